/*
 * Supplies the indent window's caption, the duplicate options and constraint lines of the indent
 * in hand, and the limit panel of an active indent. limitsOfActiveIndent reads the class's per-day
 * limits for the indent's subject and resource. When either row is missing, it first writes the
 * institution's default in one transaction, and then reads the resource's own limits from its
 * TTeac row. storeResourceLimit writes one of those resource limits back and then calls
 * session.flush with kFlushResources. Here too 'T' and 'S' select resource and subject view, and
 * any other kind is class view.
 */
#include "core/indents/indent_panel.h"

#include "core/indents/indent_facts.h"
#include "core/setup/constraint_editor.h"
#include "core/store/default_constraint.h"
#include "core/store/lookups.h"

namespace tavrel::indents {

using namespace store;

std::string viewedName(Store& store, int school, IndentView view) {
  switch (view.kind) {
    case 'T':
      return resourceName(store, school, view.code);
    case 'S':
      return subjectName(store, view.code);
    default:
      return className(store, school, view.code);
  }
}

std::string indentWindowCaption(Store& store, int school, IndentView view) {
  const char* piece = view.kind == 'T' ? " - Resource View (" : view.kind == 'S' ? " - Subject View (" : " - Class View (";
  return schoolName(store, school) + piece + viewedName(store, school, view) + ")";
}

DuplicateAvailability duplicateAvailability(const std::optional<TAlloc>& current) {
  if (!current) return {};
  // Each option follows one field of the indent. A dimension code of 0 or an ANOOFLEC of 0 leaves
  // that option off.
  return DuplicateAvailability{.cls = current->ACLASS > 0,
                               .resource = current->ATEACHER > 0,
                               .subject = current->ASUBJECT > 0,
                               .count = current->ANOOFLEC >= 1,
                               .constraint = hasConstraint(*current),
                               .recessPermissible = current->ARECESS == "N"};
}

std::string recessOptionCaption(const std::optional<TAlloc>& current) {
  // Without an indent in hand the caption is also "Recess Permissible".
  return current && !isCluster(*current) ? "One per day" : "Recess Permissible";
}

std::vector<std::string> constraintDisplay(const TAlloc& indent) {
  return setup::constraintLines(indent.AQUERY);
}

void applyConstraint(TAlloc& indent, const setup::ConstraintValues& values) {
  // The window's values map one to one onto the default constraint: the text to AQUERY, the first
  // and last period to ASTLEC and AENLEC, the first and last day to ASTDAY and AENDAY, and the
  // period and day lists to ALISTLEC and ALISTDAY.
  AsgnDefault(indent, DefaultConstraint{.AQUERY = values.text,
                                        .ASTLEC = values.firstPeriod,
                                        .AENLEC = values.lastPeriod,
                                        .ASTDAY = values.firstDay,
                                        .AENDAY = values.lastDay,
                                        .ALISTLEC = values.periodList,
                                        .ALISTDAY = values.dayList});
}

ActiveIndentLimits limitsOfActiveIndent(Session& session, int serial) {
  ActiveIndentLimits limits;
  const std::optional<TAlloc> indent = findIndent(session, serial);
  // An unknown serial gives all-zero limits and writes nothing.
  if (!indent) return limits;
  Store& store = session.store();
  // The school is taken from the indent's ASCHOOL, not from the session.
  const int school = indent->ASCHOOL;
  std::optional<int> subject = classLimit(store, school, LimitKind::Subject, indent->ACLASS, indent->ASUBJECT);
  std::optional<int> resource = classLimit(store, school, LimitKind::Resource, indent->ACLASS, indent->ATEACHER);
  // A transaction opens only when a row is missing, and both missing rows are committed together.
  // After that both flushes are called, even when only one row was written.
  if (!subject || !resource) {
    const TInst institution = store.institution();
    Transaction tx(store);
    if (!subject) {
      subject = institution.IDSUL_CLASS;
      setClassLimit(store, school, LimitKind::Subject, indent->ACLASS, indent->ASUBJECT, *subject);
    }
    if (!resource) {
      resource = institution.IDTUL_CLASS;
      setClassLimit(store, school, LimitKind::Resource, indent->ACLASS, indent->ATEACHER, *resource);
    }
    tx.commit();
    session.flush(kFlushSubjectLimits);
    session.flush(kFlushResourceLimits);
  }
  limits.subjectPerDay = *subject;
  limits.resourcePerDay = *resource;
  // Without a TTeac row for the resource, its day, week and sequence limits stay 0.
  if (auto row = store.table<TTeac>().find(TTeac::TEACCODE, {school, indent->ATEACHER})) {
    limits.resourceDay = row->TMAXLEC;
    limits.resourceWeek = row->TMAXLECWK;
    limits.resourceSequence = row->TMAXCON;
  }
  return limits;
}

void storeResourceLimit(Session& session, int resourceCode, IndentField field, int value) {
  Store& store = session.store();
  // Here the school comes from the session, unlike limitsOfActiveIndent.
  std::optional<TTeac> row = store.table<TTeac>().find(TTeac::TEACCODE, {session.schoolCode(), resourceCode});
  if (!row) return;
  switch (field) {
    case IndentField::ResourcePerDay:
      row->TMAXLEC = value;
      break;
    case IndentField::ResourcePerWeek:
      row->TMAXLECWK = value;
      break;
    case IndentField::ResourceSequence:
      row->TMAXCON = value;
      break;
    default:
      return;  // the indent's own fields are saved with the indent
  }
  // The row is changed in memory first and written only once the field is known to be a resource
  // limit; the other fields return before any transaction opens.
  Transaction tx(store);
  store.table<TTeac>().update(*row);
  tx.commit();
  session.flush(kFlushResources);
}

}  // namespace tavrel::indents
