// The "InterSchool " window (`TF16`): copies classes or resources of one school into other
// schools in three steps, each on its own panel: what to copy and from where, the schools it goes
// to, and the items with the availability rule. Every check and the copy itself are the core's
// (core/interschool/copy_items.h); the window collects the choices and shows the progress.
#pragma once

#include <QDialog>
#include <vector>

#include "app/ports/progress_panel.h"
#include "app/shell/help_key.h"
#include "core/interschool/copy_items.h"
#include "core/shell/application.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavrel::app {

class InterSchoolWindow final : public QDialog {
  Q_OBJECT
 public:
  InterSchoolWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  void okSource();        // "Ok(&1)"
  void okDestinations();  // "Ok(&2)"
  void okItems();         // "Ok(&3)": the copy
  void backToSource();    // "&Back"
  void backToDestinations();  // "Bac&k"

  QWidget* panel(int number) const { return panels_[static_cast<std::size_t>(number - 1)]; }
  const ProgressPanel& progress() const { return progress_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  std::optional<interschool::ItemKind> chosenKind() const;
  std::vector<int> tickedCodes(QListWidget* list) const;
  void fillCheckList(QListWidget* list, const std::vector<interschool::NamedCode>& entries);
  void resetItemOptions();
  void resetToFirstPanel();

  shell::Application& application_;
  std::array<QWidget*, 3> panels_{};
  QRadioButton* copyClass_;
  QRadioButton* copyResource_;
  QComboBox* fromSchool_;
  QListWidget* toSchools_;
  QGroupBox* itemBox_;
  QListWidget* items_;
  QCheckBox* selectAll_;
  QCheckBox* copyAvailability_;
  QRadioButton* allocatedAvailable_;
  QRadioButton* allocatedNotAvailable_;
  ProgressPanel progress_;
  int sourceSchool_ = 0;
  interschool::ItemKind kind_ = interschool::ItemKind::Class;
};

}  // namespace tavrel::app
