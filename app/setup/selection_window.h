// The selection window (`TF3`, "Select Class" / "Select Resource"): the school's classes or
// resources by name, with the highlighted one's counters, members, notes and, for a resource, its
// limits and part time. It picks the item of an indent ("S&elect") and is a small manager: the
// New/Edit dialog, deleting, the item's availability, and the notes, limits and part time edited in
// place. The item of the indent being edited (the current item) cannot be deleted here.
#pragma once

#include <QDialog>
#include <functional>

#include "app/shell/help_key.h"
#include "core/setup/items.h"
#include "core/shell/application.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavrel::app {

class SelectionWindow final : public QDialog {
  Q_OBJECT
 public:
  SelectionWindow(shell::Application& application, setup::ItemKind kind, ShowHelp showHelp,
                  QWidget* parent = nullptr);

  // Before showing: the item to start on and the current item of the indent (0: none).
  void prepare(int startCode, int currentItemCode = 0);
  // How "&Availability" shows the highlighted item's week (the availability window, over this one).
  void setAvailabilityOpener(std::function<void()> open);

  int chosenCode() const { return chosen_; }  // after "S&elect"

  // The commands, as the buttons run them.
  void newItem();
  void editItem();
  void deleteItem();
  void showAvailability();
  void select();

  QListWidget* names() const { return names_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fill(int highlight);
  void highlighted(int row);
  int highlightedCode();
  void showStatistics(bool ofHighlightedItem);  // "&Item Statistics" or "&Statistics All"
  bool runItemDialog(std::optional<int> code);
  void enableCommands();
  bool leaveLimit(QLineEdit* box);
  void saveStatus();

  store::Session& session() { return application_.session(); }
  Prompter& prompter() { return application_.ports().prompter; }

  shell::Application& application_;
  setup::ItemKind kind_;
  ShowHelp showHelp_;
  std::function<void()> openAvailability_;
  int start_ = 0;
  int currentItem_ = 0;
  int chosen_ = 0;
  int shownCode_ = 0;
  QString valueAtEntry_;
  bool checking_ = false;  // a limit box is being checked

  QListWidget* names_;
  QLabel* counters_;
  QListWidget* members_;
  QPlainTextEdit* notes_;
  QGroupBox* limits_;
  QLineEdit* perDay_;
  QLineEdit* perWeek_;
  QLineEdit* sequence_;
  QCheckBox* partTime_;
  QPushButton* edit_;
  QPushButton* delete_;
  QPushButton* statisticsAll_ = nullptr;
  QPushButton* itemStatistics_ = nullptr;
  QPushButton* availability_;
  QPushButton* select_;
};

}  // namespace tavrel::app
