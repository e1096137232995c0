/*
 * Loads the indent window's two grids for one view, and supplies the active grid's filter and the
 * choices of its restriction buttons. The view kind picks a table index (class, resource or
 * subject), keyed by school, active flag and viewed code. Both grids and the restriction lists
 * read through indentsOfView. The active grid keeps only the indents that pass ActiveGridFilter,
 * which checks allocation status first and then each of the view's two other dimensions by code.
 * Any view kind other than 'T' or 'S' is handled as class view.
 */
#include "core/indents/indent_grids.h"

#include <algorithm>

#include "core/indents/indent_facts.h"
#include "core/indents/priority.h"
#include "core/store/lookups.h"

namespace tavrel::indents {

using namespace store;

std::array<Dimension, 2> otherDimensions(char viewKind) {
  switch (viewKind) {
    case 'T':
      return {Dimension::Class, Dimension::Subject};
    case 'S':
      return {Dimension::Resource, Dimension::Class};
    default:
      return {Dimension::Resource, Dimension::Subject};
  }
}

std::string dimensionCaption(Dimension dimension) {
  switch (dimension) {
    case Dimension::Class:
      return "Class";
    case Dimension::Resource:
      return "Resource";
    case Dimension::Subject:
      return "Subject";
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

int dimensionCode(const TAlloc& indent, Dimension dimension) {
  switch (dimension) {
    case Dimension::Class:
      return indent.ACLASS;
    case Dimension::Resource:
      return indent.ATEACHER;
    case Dimension::Subject:
      return indent.ASUBJECT;
  }
  return 0;
}

std::string dimensionName(Store& store, const TAlloc& indent, Dimension dimension) {
  switch (dimension) {
    case Dimension::Class:
      return L_ACLASSNM(store, indent);
    case Dimension::Resource:
      return L_ATEACHERNM(store, indent);
    case Dimension::Subject:
      return L_ASUBJECTNM(store, indent);
  }
  return {};
}

namespace {

bool passesStatus(const TAlloc& indent, AllocationFilter status) {
  switch (status) {
    case AllocationFilter::Allocated:
      // Allocated means ANOLECALL equals ANOOFLEC exactly. Incomplete takes every other pair,
      // including one where more periods are allocated than asked for.
      return indent.ANOLECALL == indent.ANOOFLEC;
    case AllocationFilter::Incomplete:
      return indent.ANOLECALL != indent.ANOOFLEC;
    case AllocationFilter::All:
      break;
  }
  return true;
}

int viewIndex(char viewKind) {
  switch (viewKind) {
    case 'T':
      return TAlloc::ALLOTEAC;
    case 'S':
      return TAlloc::ALLOSUBJ;
    default:
      return TAlloc::ALLOCLAS;
  }
}

}  // namespace

bool ActiveGridFilter::passes(const TAlloc& indent, char viewKind) const {
  if (!passesStatus(indent, status)) return false;
  const std::array<Dimension, 2> dimensions = otherDimensions(viewKind);
  for (std::size_t which = 0; which < dimensions.size(); ++which) {
    // Each restriction is matched against the dimension at the same position. Example: in class
    // view, restriction[0] with code 7 keeps only indents whose ATEACHER is 7.
    if (restriction[which] && dimensionCode(indent, dimensions[which]) != restriction[which]->code) return false;
  }
  return true;
}

std::vector<TAlloc> indentsOfView(Store& store, int school, IndentView view, const char* active) {
  return store.table<TAlloc>().range(viewIndex(view.kind), {school, active, view.code});
}

int passiveCode(const TAlloc& indent) {
  return isCluster(indent) ? IndentGrid::kPassiveCluster : IndentGrid::kPassiveRegular;
}

void loadPassiveGrid(Store& store, int school, IndentView view, IndentGrid& grid) {
  grid.clear();
  // The passive grid takes every passive indent of the view; no filter applies to it.
  for (const TAlloc& indent : indentsOfView(store, school, view, "N")) grid.append(passiveCode(indent), indent.ASERIALNO);
}

void loadActiveGrid(Store& store, int school, IndentView view, const ActiveGridFilter& filter, IndentGrid& grid) {
  grid.clear();
  for (const TAlloc& indent : indentsOfView(store, school, view, "Y")) {
    // FigureTyp's code depends on the view kind as well as on the indent.
    if (filter.passes(indent, view.kind)) grid.append(FigureTyp(store, indent, view.kind), indent.ASERIALNO);
  }
}

std::vector<NamedCode> restrictionChoices(Store& store, int school, IndentView view, const ActiveGridFilter& filter,
                                          int which) {
  // This button's own restriction is cleared so that it offers alternatives to the current choice.
  // The other restriction and the status filter still narrow the list.
  ActiveGridFilter others = filter;
  others.restriction[which].reset();
  const Dimension dimension = otherDimensions(view.kind)[which];
  std::vector<NamedCode> choices;
  for (const TAlloc& indent : indentsOfView(store, school, view, "Y")) {
    if (!others.passes(indent, view.kind)) continue;
    const int code = dimensionCode(indent, dimension);
    // Values are made distinct by code; the first indent met with a code supplies its name.
    const bool listed =
        std::any_of(choices.begin(), choices.end(), [code](const NamedCode& choice) { return choice.code == code; });
    if (!listed) choices.push_back({code, dimensionName(store, indent, dimension)});
  }
  // The stable sort keeps first-seen order among entries with equal names.
  std::stable_sort(choices.begin(), choices.end(),
                   [](const NamedCode& a, const NamedCode& b) { return a.name < b.name; });
  return choices;
}

}  // namespace tavrel::indents
