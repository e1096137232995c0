// The indent window (`TF2`): the indents of one class, resource or subject of the current school
// in two grids of glyphs, the passive grid (indents being prepared) and the active grid (indents
// taking part in allocation), with the edit panel of the indent in hand on the left. Indents are
// created, edited, activated, allocated one at a time, undone and made passive here. Every rule is
// the core's (core/indents): the window shows the grids, collects input and makes one core call per
// command. Questions and messages go through the session's prompter.
//
//   IndentWindow window(application, showHelp, parent);
//   window.prepare(schoolCode, 'C', classCode, serialToSelect);
//   window.exec();
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "app/shell/help_key.h"
#include "app/engine/engine_core.h"
#include "core/shell/application.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;

namespace tavrel::app {

class IndentGridView;

class IndentWindow final : public QDialog {
  Q_OBJECT
 public:
  IndentWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);
  ~IndentWindow() override;

  // What the next showing shows: the school made current, the view kind ("C", "T", "S"), the
  // viewed item and, optionally, the indent to select. False when the school or item is not there.
  bool prepare(int school, char viewKind, int itemCode, std::optional<int> serial = std::nullopt);
  // Shows the session's current item of its view kind (as the main window's view commands open it).
  bool prepareCurrent(std::optional<int> serial = std::nullopt);

  // The state, as tests and the pictures read it.
  indents::IndentView view() const { return view_; }
  const indents::IndentGrid& passiveGrid() const { return passive_; }
  const indents::IndentGrid& activeGrid() const { return active_; }
  const indents::ActiveGridFilter& filter() const { return filter_; }
  std::optional<int> selectedSerial() const;
  bool editing() const { return editing_; }

  // The commands, as the buttons, menus and keys run them.
  void selectCell(bool activeGrid, int cell);
  int newIndent(indents::IndentKind kind);          // returns the new serial, 0 when none
  void newIndents(indents::IndentKind kind, int n);  // the multiple creation after its number
  void askAndCreateIndents(indents::IndentKind kind);
  bool save();
  void activate();
  void activateAll();
  void deactivate();
  void passiveAll();
  void deleteIndent();
  void deleteAll(bool activeGrid);
  void allocate();
  void undoAllocation();
  void undoAllocationAll();
  void chooseConstraint();
  void occurrence(bool subjectLimits);
  void defaults();
  void allocateOptions();
  void indentHelp();
  void viewAsTable(bool activeGrid);
  void setFilterStatus(indents::AllocationFilter status);
  void chooseRestriction(int which);
  void setRestriction(int which, const indents::NamedCode& choice);
  void resetRestrictions();
  void step(store::Step step);
  void listSelect();
  void switchView(char viewKind);
  void requestWindow(char pending, char viewKind);  // leaves a pending-window code and closes
  void pickItem(indents::Dimension dimension);      // the "..." beside a field
  void newItem(indents::Dimension dimension);       // "&New Class" and its kin
  void editItem(indents::Dimension dimension);      // "&Edit"
  // "Active Grid Statistics" of the viewed item on `page` (the active grid's "&Statistics", and the
  // capacity refusal's second page); the item menu's of the item in a field.
  void openStatistics(int page);
  void openItemStatistics(indents::Dimension dimension);
  int fieldItemCode(indents::Dimension dimension) const;

  // Field edits, as leaving a field runs them: true when the value was kept.
  bool leaveField(QLineEdit* field);
  void setOnePerDay(bool ticked);
  void chooseItem(indents::Dimension dimension, int code);

  // Controls.
  IndentGridView* passiveView() const { return passiveView_; }
  IndentGridView* activeView() const { return activeView_; }
  QMenu* passiveMenu() const { return passiveMenu_; }
  QMenu* activeMenu() const { return activeMenu_; }
  QMenu* topMenu() const { return topMenu_; }
  QMenu* itemMenu() const { return itemMenu_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildToolBar();
  void buildEditPanel();
  void buildGridArea();
  void buildMenus();

  store::Session& session() { return application_.session(); }
  store::Store& store() { return application_.store(); }
  Prompter& prompter() { return application_.ports().prompter; }
  template <class Work>
  void command(Work work);

  void loadGrids(std::optional<int> select);
  void reloadActive();
  void showGrids();
  void showPanel();
  void showLimits();
  void enableCommands();
  void setFilterCaptions();
  void fillLookups();
  void selectSerial(std::optional<int> serial);
  void enterEditing();
  bool panelFieldEntered(QWidget* field);
  void focusFailure(indents::FailureKind failure);
  indents::DuplicateOptions duplicateOptions() const;
  std::optional<store::TAlloc> storedCurrent();

  shell::Application& application_;
  ShowHelp showHelp_;
  indents::IndentView view_;
  std::optional<int> pendingSerial_;
  indents::IndentGrid passive_;
  indents::IndentGrid active_;
  indents::ActiveGridFilter filter_;
  struct Selection {
    bool activeGrid = false;
    int cell = 0;
    int serial = 0;
  };
  std::optional<Selection> selection_;
  std::optional<store::TAlloc> current_;  // the indent in hand as the panel edits it
  bool editing_ = false;
  bool showing_ = false;  // the panel is being filled: no edit is made
  QString valueAtEntry_;
  bool checking_ = false;

  QToolBar* toolBar_ = nullptr;
  QLabel* viewed_ = nullptr;
  QGroupBox* panel_ = nullptr;
  QComboBox* class_ = nullptr;
  QComboBox* resource_ = nullptr;
  QComboBox* subject_ = nullptr;
  QPushButton* pickClass_ = nullptr;
  QPushButton* pickResource_ = nullptr;
  QPushButton* pickSubject_ = nullptr;
  QLineEdit* constraint_ = nullptr;
  QPushButton* pickConstraint_ = nullptr;
  QListWidget* constraintLines_ = nullptr;
  QLabel* constraintCaption_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QLineEdit* count_ = nullptr;
  QLabel* clusterLabel_ = nullptr;
  QLineEdit* cluster_ = nullptr;
  QLabel* occurenceLabel_ = nullptr;
  QLineEdit* occurence_ = nullptr;
  QLabel* timesPerWeek_ = nullptr;
  QCheckBox* recess_ = nullptr;
  QRadioButton* passiveState_ = nullptr;
  QRadioButton* activeState_ = nullptr;
  QGroupBox* allocation_ = nullptr;
  QLineEdit* allocated_ = nullptr;
  QLineEdit* priority_ = nullptr;
  QGroupBox* limits_ = nullptr;
  QLineEdit* subjectLimit_ = nullptr;
  QLineEdit* resourceLimit_ = nullptr;
  QLineEdit* resourceDay_ = nullptr;
  QLineEdit* resourceWeek_ = nullptr;
  QLineEdit* resourceSequence_ = nullptr;
  QPushButton* saveButton_ = nullptr;

  QTabWidget* newTabs_ = nullptr;
  QGroupBox* duplicatePanel_ = nullptr;
  std::array<QCheckBox*, 2> duplicateItems_{};
  QCheckBox* duplicateCount_ = nullptr;
  QCheckBox* duplicateConstraint_ = nullptr;
  QCheckBox* duplicateRecess_ = nullptr;
  QPushButton* activeButton_ = nullptr;
  QPushButton* passiveButton_ = nullptr;
  QPushButton* activeAllButton_ = nullptr;
  QPushButton* passiveAllButton_ = nullptr;
  IndentGridView* passiveView_ = nullptr;
  IndentGridView* activeView_ = nullptr;
  QWidget* filterPanel_ = nullptr;
  QRadioButton* filterAll_ = nullptr;
  QRadioButton* filterAllocated_ = nullptr;
  QRadioButton* filterIncomplete_ = nullptr;
  std::array<QPushButton*, 2> restrictionButtons_{};
  QPushButton* reset_ = nullptr;

  QAction* listSelect_ = nullptr;
  QAction* allocateIndent_ = nullptr;
  QAction* classAvailability_ = nullptr;
  QAction* resourceAvailability_ = nullptr;
  QAction* institutionView_ = nullptr;
  QAction* schoolView_ = nullptr;
  QAction* classView_ = nullptr;
  QAction* resourceView_ = nullptr;
  QAction* subjectView_ = nullptr;
  std::vector<QAction*> navigator_;
  QMenu* topMenu_ = nullptr;
  QMenu* passiveMenu_ = nullptr;
  QMenu* activeMenu_ = nullptr;
  QMenu* itemMenu_ = nullptr;
  indents::Dimension itemMenuDimension_ = indents::Dimension::Class;
  // Passive-grid and active-grid commands that need an indent or a non-empty grid.
  QAction* passiveDelete_ = nullptr;
  QAction* passiveDeleteAll_ = nullptr;
  QAction* passiveActivate_ = nullptr;
  QAction* passiveActivateAll_ = nullptr;
  QAction* passiveTable_ = nullptr;
  QAction* activeTable_ = nullptr;
  QAction* activeDelete_ = nullptr;
  QAction* activeDeleteAll_ = nullptr;
  QAction* activePassive_ = nullptr;
  QAction* activePassiveAll_ = nullptr;
  QAction* activeAllocate_ = nullptr;
  QAction* activeUndo_ = nullptr;
  QAction* activeUndoAll_ = nullptr;
};

}  // namespace tavrel::app
