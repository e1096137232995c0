// The two grids of the indent window for one viewed class, resource or subject: the passive grid
// (indents being prepared) and the active grid (indents taking part in allocation), both in the
// order the engine takes them, priority letter then serial. The active grid can be narrowed to
// the allocated or the incomplete indents and to one value of each of the view's two other
// dimensions (a resource and a subject in class view), so that a busy class stays readable.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/indents/indent_creation.h"
#include "core/indents/indent_grid.h"
#include "core/store/store.h"

namespace tavrel::indents {

enum class Dimension { Class, Resource, Subject };

// The view's two other dimensions, in the order the window shows them: class view Resource,
// Subject; resource view Class, Subject; subject view Resource, Class.
std::array<Dimension, 2> otherDimensions(char viewKind);
// "Class", "Resource", "Subject".
std::string dimensionCaption(Dimension dimension);
int dimensionCode(const store::TAlloc& indent, Dimension dimension);
std::string dimensionName(store::Store& store, const store::TAlloc& indent, Dimension dimension);

enum class AllocationFilter { All, Allocated, Incomplete };

// "Active Grid Filters:": the radio choice and a restriction per other dimension (the chosen code
// and the name the restriction button then shows).
struct ActiveGridFilter {
  struct Restriction {
    int code = 0;
    std::string name;
  };
  AllocationFilter status = AllocationFilter::All;
  std::array<std::optional<Restriction>, 2> restriction;

  bool restricted() const { return restriction[0] || restriction[1]; }
  // Anything that could hide an indent: a status other than "All" or a restriction.
  bool narrowed() const { return status != AllocationFilter::All || restricted(); }
  bool passes(const store::TAlloc& indent, char viewKind) const;
};

// The view's active (`active` "Y") or passive ("N") indents in the grid's order (`ALLOCLAS`,
// `ALLOTEAC` or `ALLOSUBJ`: priority, then serial).
std::vector<store::TAlloc> indentsOfView(store::Store& store, int school, IndentView view, const char* active);

// `LoadAlloc`, one grid at a time: the passive grid with codes 1 (regular) and 5 (cluster); the
// active grid with `FigureTyp`'s codes, the filter applied.
void loadPassiveGrid(store::Store& store, int school, IndentView view, IndentGrid& grid);
void loadActiveGrid(store::Store& store, int school, IndentView view, const ActiveGridFilter& filter,
                    IndentGrid& grid);

// The passive grid's code of an indent.
int passiveCode(const store::TAlloc& indent);

struct NamedCode {
  int code = 0;
  std::string name;
};

// What a restriction button offers: the distinct values of that dimension (0 or 1) among the view's
// active indents that pass the filter in force, that dimension's own restriction set aside, in name
// order. Empty: the window says "No items in the list.".
std::vector<NamedCode> restrictionChoices(store::Store& store, int school, IndentView view,
                                          const ActiveGridFilter& filter, int which);

}  // namespace tavrel::indents
