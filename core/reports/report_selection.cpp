/*
 * Fills the report selection's check list and records the ticked items for the report about to be
 * built. View 'C' draws on the school's classes and 'T' on its resources; any other view draws on
 * the subjects the school uses. selectableItems marks every item as chosen before passing the rows
 * through ReportFilters, so only the panel's choice decides what is shown. previewSelection
 * rewrites TRPCode, and chosenItems reads back what it left there, so a report sees only the names
 * ticked at the last preview.
 */
#include "core/reports/report_selection.h"

#include "core/reports/report_catalogue.h"
#include "core/reports/report_filters.h"
#include "core/store/lookups.h"

namespace tavrel::reports {

using namespace store;

namespace {

// The code of the item of the view with that name in the school; none when there is no such item.
std::optional<int> itemCode(Store& store, int school, char view, const std::string& name) {
  // Classes and resources are looked up by school and name, but subjects by name alone.
  switch (view) {
    case 'C':
      if (auto row = store.table<TClas>().find(TClas::primary, {school, name})) return row->CLSCODE;
      return std::nullopt;
    case 'T':
      if (auto row = store.table<TTeac>().find(TTeac::primary, {school, name})) return row->TCHCODE;
      return std::nullopt;
    default:
      if (auto row = store.table<TSubj>().find(TSubj::primary, {name})) return row->SUBCODE;
      return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> selectableNames(Store& store, int school, char view) {
  std::vector<std::string> names;
  switch (view) {
    case 'C':
      for (const TClas& row : store.table<TClas>().range(TClas::primary, {school})) names.push_back(row.CLSNAME);
      break;
    case 'T':
      for (const TTeac& row : store.table<TTeac>().range(TTeac::primary, {school})) names.push_back(row.TCHNAME);
      break;
    default:
      for (const TSubj& row : store.table<TSubj>().range(TSubj::primary)) {
        // A subject counts as used by the school only when TSctl has a row for that school and
        // subject code.
        if (store.table<TSctl>().find(TSctl::primary, {school, row.SUBCODE})) names.push_back(row.SUBNAME);
      }
      break;
  }
  return names;
}

std::vector<SelectableItem> selectableItems(Store& store, int school, char view, const ListChoice& choice) {
  std::vector<TClas> classes;
  std::vector<TTeac> resources;
  std::vector<TSubj> subjects;
  // Every item of the view counts as chosen, so that the list filters judge the counters alone.
  ReportSelection everything;
  everything.school = school;
  // Any view other than 'C' or 'T' is treated as 'S', so the filters see one of just three views.
  everything.view = view == 'C' || view == 'T' ? view : 'S';
  everything.choice = choice;
  switch (everything.view) {
    case 'C': classes = store.table<TClas>().range(TClas::primary, {school}); break;
    case 'T': resources = store.table<TTeac>().range(TTeac::primary, {school}); break;
    default:
      for (const TSubj& row : store.table<TSubj>().range(TSubj::primary)) {
        if (store.table<TSctl>().find(TSctl::primary, {school, row.SUBCODE})) subjects.push_back(row);
      }
      break;
  }
  // Only one of the three vectors was filled by the switch above, so `chosen` holds codes of a
  // single kind.
  for (const TClas& row : classes) everything.chosen.insert(row.CLSCODE);
  for (const TTeac& row : resources) everything.chosen.insert(row.TCHCODE);
  for (const TSubj& row : subjects) everything.chosen.insert(row.SUBCODE);

  // The filters are built only after `chosen` is complete, because they take the whole selection.
  const ReportFilters filters(store, everything);
  std::vector<SelectableItem> shown;
  for (const TClas& row : classes) {
    if (filters.classRow(row)) shown.push_back({row.CLSCODE, row.CLSNAME});
  }
  for (const TTeac& row : resources) {
    if (filters.resourceRow(row)) shown.push_back({row.TCHCODE, row.TCHNAME});
  }
  for (const TSubj& row : subjects) {
    if (filters.subjectRow(row)) shown.push_back({row.SUBCODE, row.SUBNAME});
  }
  return shown;
}

std::string filterPanelCaption(char view) {
  switch (view) {
    case 'T': return "Resource Filter";
    case 'S': return "Subject Filter";
    default: return "Class Filter";
  }
}

std::string itemLabel(char view) {
  switch (view) {
    case 'L': return "School :";
    case 'T': return "Resource :";
    case 'S': return "Subject :";
    default: return "Class :";
  }
}

std::optional<SelectionStep> previewSelection(Session& session, int code, const std::vector<std::string>& tickedNames) {
  Store& store = session.store();
  // A report with a view of its own overrides the session's view; a zero view falls back to the
  // session's.
  const char view = reportView(code) ? reportView(code) : session.viewKind;
  {
    // The clear and the refill are committed together. Ticked names that match no item of the
    // school are skipped without a message.
    Transaction tx(store);
    store.table<TRPCode>().removeAll();
    for (const std::string& name : tickedNames) {
      auto found = itemCode(store, session.schoolCode(), view, name);
      if (!found) continue;
      TRPCode row;
      row.RPTNAME = name;
      row.RPTCODE = *found;
      store.table<TRPCode>().insert(row);
    }
    tx.commit();
  }
  // The table has already been emptied here, so after a refusal chosenItems returns nothing.
  if (tickedNames.empty()) {
    session.prompter().error(kNoItemsTagged);
    return std::nullopt;
  }
  // Timetable reports go on to the print setup; every other kind goes straight to the preview.
  return reportKind(code) == ReportKind::Timetable ? SelectionStep::PrintSetup : SelectionStep::Preview;
}

// Rows come back in the order of the BYCODE index.
std::vector<TRPCode> chosenItems(Store& store) { return store.table<TRPCode>().range(TRPCode::BYCODE); }

}  // namespace tavrel::reports
