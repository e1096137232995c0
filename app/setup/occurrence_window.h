// The "Occurence" window (`TF9`): the per-day limits of the current school's classes for each
// subject (kind "S") or resource (kind "T"), in a grid whose only editable column is "Maximum
// Occurence". A value below what the class's active indents need is raised by the core to that
// minimum. The rows of a class, subject or resource are found through the list select.
#pragma once

#include <QDialog>

#include "app/shell/help_key.h"
#include "core/shell/application.h"
#include "core/store/per_day_limits.h"

class QComboBox;
class QTableWidget;
class QAction;

namespace tavrel::app {

class OccurrenceWindow final : public QDialog {
  Q_OBJECT
 public:
  OccurrenceWindow(shell::Application& application, store::LimitKind kind, ShowHelp showHelp,
                   QWidget* parent = nullptr);

  store::LimitKind kind() const { return kind_; }
  QTableWidget* grid() const { return grid_; }
  QComboBox* searchIndex() const { return index_; }

  // The commands, as the buttons run them.
  void toggleView();
  void selectFromList();
  void setSearchIndex(int index);  // 0 "Class", 1 "Subject"/"Resource"
  void step(int step);             // store::Step as an int

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  struct Row {
    int classCode;
    int itemCode;
  };
  void readRows();  // the kind's rows, in the search index's order
  void fillRows();
  void selectRow(int classCode, int itemCode);
  void valueEdited(int row);
  void setCaptions();

  store::Session& session() { return application_.session(); }
  store::Store& store() { return application_.store(); }
  Prompter& prompter() { return application_.ports().prompter; }

  shell::Application& application_;
  store::LimitKind kind_;
  std::vector<Row> rows_;
  bool filling_ = false;

  QTableWidget* grid_;
  QComboBox* index_;
  QAction* listSelect_;
  QAction* toggle_;
};

}  // namespace tavrel::app
