/*
 * Builds a ListPicker as a single-choice SelectionList, handing the base class options with the
 * given current code preselected and the given label.
 */
#include "app/shell/list_picker.h"

namespace tavrel::app {

namespace {

SelectionList::Options singleChoice(int currentCode, const QString& label) {
  SelectionList::Options options;
  options.mode = SelectionList::Mode::Single;
  options.chosen = {currentCode};
  options.label = label;
  return options;
}

}  // namespace

ListPicker::ListPicker(const std::vector<Item>& items, int currentCode, const QString& label, QWidget* parent)
    : SelectionList(items, singleChoice(currentCode, label), parent) {}

}  // namespace tavrel::app
