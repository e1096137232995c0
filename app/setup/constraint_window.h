// The "Constraint" window (`TF7`): the conditions that restrict where an indent's periods go, built
// as readable text in three panels — the list of conditions ("A&rrange such that:"), the condition
// being built ("Build Constraint:") and the value chooser ("Compared to:"). Every rule is the core's
// `ConstraintEditor`; the window shows its state and hands it one command per button.
#pragma once

#include <QDialog>
#include <optional>

#include "app/shell/help_key.h"
#include "core/ports/prompter.h"
#include "core/setup/constraint_editor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrel::app {

class ConstraintWindow final : public QDialog {
  Q_OBJECT
 public:
  // `caption`: the school name + " - Allocation Constraint" or " - Proxy Constraint".
  ConstraintWindow(const QString& caption, const std::string& storedText, int clusterSize,
                   setup::ConstraintWeek week, Prompter& prompter, ShowHelp showHelp, QWidget* parent = nullptr);

  // The values derived on "O&k(1)"; none after Cancel.
  const std::optional<setup::ConstraintValues>& outcome() const { return editor_.outcome(); }
  setup::ConstraintEditor& editor() { return editor_; }

  // Panel boxes, for the tests and the pictures.
  QGroupBox* conditionsPanel() const { return conditions_; }
  QGroupBox* buildPanel() const { return build_; }
  QGroupBox* valuePanel() const { return value_; }

 private:
  void buildConditionsPanel();
  void buildBuildPanel();
  void buildValuePanel();
  void run(Status outcome);   // shows a refusal, then the state
  void showState();  // the editor's state into the controls
  void showValueChooser();
  void chooseFromControls();  // the chooser's choices from its controls

  Prompter& prompter_;
  setup::ConstraintEditor editor_;
  bool showing_ = false;

  QGroupBox* conditions_ = nullptr;
  QListWidget* lines_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* append_ = nullptr;
  QPushButton* delete_ = nullptr;

  QGroupBox* build_ = nullptr;
  QLabel* andWhere_ = nullptr;
  QComboBox* dimension_ = nullptr;
  QComboBox* comparison_ = nullptr;
  QLineEdit* comparedTo_ = nullptr;

  QGroupBox* value_ = nullptr;
  QLabel* singleCaption_ = nullptr;
  QComboBox* single_ = nullptr;
  QLabel* hint_ = nullptr;
  QLabel* lowCaption_ = nullptr;
  QComboBox* low_ = nullptr;
  QLabel* highCaption_ = nullptr;
  QComboBox* high_ = nullptr;
  QLabel* listCaption_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* selectAll_ = nullptr;
};

}  // namespace tavrel::app
