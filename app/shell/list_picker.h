// The list from which a window picks one item by name ("Select"): schools for "&Open School",
// classes or resources for the availability window. It is the selection list for a single
// choice among the items the window hands it: the current item comes up selected; a double
// click or "O&k" confirms the choice.
#pragma once

#include "app/reports/selection_list.h"

namespace tavrel::app {

class ListPicker : public SelectionList {
  Q_OBJECT
 public:
  ListPicker(const std::vector<Item>& items, int currentCode, const QString& label,
             QWidget* parent = nullptr);
};

}  // namespace tavrel::app
