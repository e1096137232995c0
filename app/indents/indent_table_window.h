// "View as Table" (`TF35`): the indents of one grid of the indent window as a read-only table of
// serial, class, resource, subject and priority. "&Select" makes the chosen row the indent window's
// selected indent; "&Close" leaves without a choice.
#pragma once

#include <QDialog>

#include "app/engine/engine_core.h"
#include "core/shell/application.h"

class QTableWidget;

namespace tavrel::app {

class IndentTableWindow final : public QDialog {
  Q_OBJECT
 public:
  IndentTableWindow(shell::Application& application, indents::IndentView view, bool activeGrid,
                    QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  int chosenSerial() const { return chosen_; }  // after "&Select"
  void selectRow();                             // "&Select"

 private:
  QTableWidget* table_;
  int chosen_ = 0;
};

}  // namespace tavrel::app
