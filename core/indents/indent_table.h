// "View as Table": the indents of one grid of the indent window as rows of text, in the grid's
// order, for a person who prefers reading names to glyphs.
#pragma once

#include <string>
#include <vector>

#include "core/indents/indent_creation.h"
#include "core/store/store.h"

namespace tavrel::indents {

struct IndentTableRow {
  int serial = 0;
  std::string className;
  std::string resource;
  std::string subject;
  std::string priority;
};

// The viewed item's passive or active indents (`ALLOCLAS`, `ALLOTEAC` or `ALLOSUBJ`).
std::vector<IndentTableRow> indentTable(store::Store& store, int school, IndentView view, bool activeGrid);

// "View as Table - " + "Passive Grid" or "Active Grid" + " - " + the viewed item's name.
std::string indentTableCaption(store::Store& store, int school, IndentView view, bool activeGrid);

}  // namespace tavrel::indents
