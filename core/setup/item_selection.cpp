/*
 * Reads class or resource records for the selection window and writes back its notes and resource
 * limits. Lists and details come from the TClas or TTeac record; a group's members come from its
 * TOptn rows under type "C" or "T". Deleting asks first, then refuses the indent's current item,
 * and leaves the group-member check and the cascade to deleteItem; the cached list is flushed only
 * after a deletion succeeds.
 */
#include "core/setup/item_selection.h"

#include <algorithm>

#include "core/setup/item_deletion.h"
#include "core/setup/item_details.h"
#include "core/setup/notes.h"

namespace tavrel::setup {

using namespace store;

namespace {

GridKind gridKind(ItemKind kind) {
  return kind == ItemKind::Class ? GridKind::Class : GridKind::Resource;
}

// Member codes with no record are skipped; names are sorted before returning.
std::vector<std::string> memberNames(Store& store, int school, ItemKind kind, int group) {
  std::vector<std::string> names;
  const char* type = kind == ItemKind::Class ? "C" : "T";
  for (const TOptn& row : store.table<TOptn>().range(TOptn::primary, {school, type, group})) {
    if (kind == ItemKind::Class) {
      if (auto member = store.table<TClas>().find(TClas::CLASCODE, {school, row.OPSUBCODE}))
        names.push_back(member->CLSNAME);
    } else if (auto member = store.table<TTeac>().find(TTeac::TEACCODE, {school, row.OPSUBCODE})) {
      names.push_back(member->TCHNAME);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Entries follow the primary index range, which is keyed by school and name.
std::vector<SelectionEntry> selectionList(Store& store, int school, ItemKind kind) {
  std::vector<SelectionEntry> entries;
  if (kind == ItemKind::Class) {
    for (const TClas& row : store.table<TClas>().range(TClas::primary, {school})) entries.push_back({row.CLSCODE, row.CLSNAME});
  } else {
    for (const TTeac& row : store.table<TTeac>().range(TTeac::primary, {school})) entries.push_back({row.TCHCODE, row.TCHNAME});
  }
  return entries;
}

// Nothing when the code has no record in the school.
std::optional<SelectionDetails> selectionDetails(Session& session, ItemKind kind, int code) {
  Store& store = session.store();
  const int school = session.schoolCode();
  SelectionDetails details;
  bool group = false;
  if (kind == ItemKind::Class) {
    auto row = store.table<TClas>().find(TClas::CLASCODE, {school, code});
    if (!row) return std::nullopt;
    details.name = row->CLSNAME;
    details.available = row->CLSTOTLEC;
    details.indented = row->CLSREQLEC;
    details.indentedMulti = row->CLSREQMLT;
    details.allocated = row->CLSTOTALL;
    details.allocatedMulti = row->CLSMLTALL;
    details.notes = row->CLSNOTES;
    group = row->CLSOPTION == "Y";
    // An active indent is any allocation row under the key (school, "Y", code) of the class index.
    details.hasActiveIndent = store.table<TAlloc>().count(TAlloc::ALLOCLS, {school, "Y", code}) > 0;
  } else {
    auto row = store.table<TTeac>().find(TTeac::TEACCODE, {school, code});
    if (!row) return std::nullopt;
    details.name = row->TCHNAME;
    details.available = row->TCHTOTLEC;
    details.indented = row->TCHREQLEC;
    details.indentedMulti = row->TCHREQMLT;
    details.allocated = row->TALLOCLEC;
    details.allocatedMulti = row->TCHMLTALL;
    details.notes = row->TCHNOTES;
    details.perDay = row->TMAXLEC;
    details.perWeek = row->TMAXLECWK;
    details.sequence = row->TMAXCON;
    details.partTime = row->TPARTTIME == "Y";
    group = row->TCHOPTION == "Y";
    // Same test through the resource index.
    details.hasActiveIndent = store.table<TAlloc>().count(TAlloc::ALLOTCH, {school, "Y", code}) > 0;
  }
  details.consistsOf = group ? memberNames(store, school, kind, code) : std::vector<std::string>{"SELF"};
  return details;
}

// An unchanged note or a missing record returns true without a prompt or write; a refused note
// returns false with nothing stored.
bool saveItemNotes(Session& session, ItemKind kind, int code, const std::string& notes) {
  Store& store = session.store();
  const int school = session.schoolCode();
  if (kind == ItemKind::Class) {
    auto row = store.table<TClas>().find(TClas::CLASCODE, {school, code});
    if (!row || row->CLSNOTES == notes) return true;
    if (notesRefused(session.prompter(), notes)) return false;
    row->CLSNOTES = notes;
    store.table<TClas>().update(*row);
    session.flush(kFlushClasses);
  } else {
    auto row = store.table<TTeac>().find(TTeac::TEACCODE, {school, code});
    if (!row || row->TCHNOTES == notes) return true;
    if (notesRefused(session.prompter(), notes)) return false;
    row->TCHNOTES = notes;
    store.table<TTeac>().update(*row);
    session.flush(kFlushResources);
  }
  return true;
}

// The panel carries the record's own name, so only limits and part time can differ; checking and
// storing are left to postResourceDetails, whose result is returned.
bool saveResourceStatus(Session& session, int code, const std::string& perDay, const std::string& perWeek,
                        const std::string& sequence, bool partTime) {
  auto row = session.store().table<TTeac>().find(TTeac::TEACCODE, {session.schoolCode(), code});
  if (!row) return false;
  ResourcePanel panel;
  panel.name = row->TCHNAME;
  panel.partTime = partTime;
  panel.perDay = perDay;
  panel.perWeek = perWeek;
  panel.perSequence = sequence;
  return postResourceDetails(session, code, panel);
}

// The question comes before the current-item check, so the refusal is shown only after the person
// says Ok; No returns false.
bool deleteSelectedItem(Session& session, ItemKind kind, int code, int currentItemCode) {
  auto details = selectionDetails(session, kind, code);
  if (!details) return false;
  Prompter& prompter = session.prompter();
  if (!prompter.ask(MessageKind::Warning, "Ok to delete " + details->name + "?")) return false;
  if (code == currentItemCode) {
    prompter.error(kind == ItemKind::Class ? "Cannot delete. Class used in current indent."
                                           : "Cannot delete. Resource used in current indent.");
    return false;
  }
  const bool deleted = deleteItem(session, gridKind(kind), code);
  // The cached list is flushed only when the item actually went.
  if (deleted) session.flush(kind == ItemKind::Class ? kFlushClasses : kFlushResources);
  return deleted;
}

}  // namespace tavrel::setup
