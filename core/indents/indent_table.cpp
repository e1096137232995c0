/*
 * Lists a view's active or passive indents as table rows (serial, class, resource and subject
 * names, priority). Because it reads through indentsOfView, the rows come in the grid's order. It
 * also builds the table window's caption from the grid's name and the viewed name.
 */
#include "core/indents/indent_table.h"

#include "core/indents/indent_grids.h"
#include "core/indents/indent_panel.h"
#include "core/store/lookups.h"

namespace tavrel::indents {

using namespace store;

std::vector<IndentTableRow> indentTable(Store& store, int school, IndentView view, bool activeGrid) {
  std::vector<IndentTableRow> rows;
  for (const TAlloc& indent : indentsOfView(store, school, view, activeGrid ? "Y" : "N")) {
    rows.push_back({indent.ASERIALNO, L_ACLASSNM(store, indent), L_ATEACHERNM(store, indent),
                    L_ASUBJECTNM(store, indent), indent.APRIORITY});
  }
  return rows;
}

std::string indentTableCaption(Store& store, int school, IndentView view, bool activeGrid) {
  return std::string("View as Table - ") + (activeGrid ? "Active Grid" : "Passive Grid") + " - " +
         viewedName(store, school, view);
}

}  // namespace tavrel::indents
