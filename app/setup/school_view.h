// The school view (`TF11`): the classes, resources and subjects of the current school as three
// grids of pictures with their status filters, the details panel of the chosen item (name,
// counters, a resource's limits and part time), and the commands on one item or on a whole grid.
// Items are made here one at a time (a double click on a "Single" button), several at a time (the
// number dialog, then TAB names each and makes the next), or edited through their attribute button.
//
// A details panel is edited like one record: entering it marks the item's cell, leaving it (the
// focus moves elsewhere in this window, another cell is chosen, the window closes) posts what was
// typed through the core. A refusal keeps the person in the panel, so nothing typed is lost.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

#include "app/ports/progress_dialog.h"
#include "app/ports/progress_panel.h"
#include "app/shell/help_key.h"
#include "core/setup/item_details.h"
#include "core/setup/item_grid.h"
#include "core/shell/application.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QTabWidget;
class QToolButton;

namespace tavrel::app {

class ItemGridModel;

class SchoolView final : public QDialog {
  Q_OBJECT
 public:
  SchoolView(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);
  ~SchoolView() override;

  // The grids, their models and the panels, for the tests and the pictures.
  QTableView* gridView(setup::GridKind kind) const;
  ItemGridModel* gridModel(setup::GridKind kind) const;
  QGroupBox* detailsPanel(setup::GridKind kind) const;
  QMenu* gridMenu() const { return gridMenu_; }
  QMenu* topMenu() const { return topMenu_; }
  QLineEdit* nameBox(setup::GridKind kind) const;
  bool creating() const { return sequence_.has_value(); }

  // After items were made over the view: the grid again, its last item chosen.
  void reload(setup::GridKind kind);

  // The commands, as buttons, keys and menus run them.
  void chooseCell(setup::GridKind kind, int cell);
  void createSingle(setup::GridKind kind);
  void createMultiple(setup::GridKind kind);
  void editAttributes();
  void deleteChosenItem();
  void deleteAllItems();
  void showGridHelp();
  void showItemStatistics();
  void showStatisticsAll();
  void selectItemFromList();
  void selectSchoolFromList();
  void stepSchool(int step);  // store::Step as an int: first, next, prior, last
  void requestItemTimetable();
  void requestItemView();
  void requestInstitutionView();
  void setStatus(setup::GridKind kind, int status);  // 1 "All" to 5 "Passive Present"
  void setBasis(setup::GridKind kind, int basis);     // 1 or 2

  // How the item dialogs open: the New/Edit dialog and the subject window, made by the caller so
  // that the tests can answer them. Left empty, the view makes its own.
  using EditItem = std::function<bool(setup::GridKind kind, int code)>;
  void setItemEditor(EditItem edit) { editItem_ = std::move(edit); }
  // How the number dialog is answered; left empty, the dialog is shown.
  using AskNumber = std::function<int(const QString& caption)>;
  void setNumberAsker(AskNumber ask) { askNumber_ = std::move(ask); }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Grid;
  struct Panel;
  struct ItemCommand;
  struct Sequence {
    setup::GridKind kind;
    int total = 0;
    int created = 0;
  };

  void buildButtonBar();
  void buildCreationPages(QWidget* parent);
  void buildGrid(setup::GridKind kind, const char* title, const char* name);
  void buildPanels();
  void buildGridMenu();
  Grid& grid(setup::GridKind kind);
  const Grid& grid(setup::GridKind kind) const;
  Panel& panel(setup::GridKind kind);

  store::Session& session() { return application_.session(); }
  store::Store& store() { return application_.store(); }
  Prompter& prompter() { return application_.ports().prompter; }

  void fill();  // the whole window for the current school
  void loadGrid(setup::GridKind kind);
  void showFilter(setup::GridKind kind);
  void enterGrid(setup::GridKind kind);
  void enableGridCommands();
  void enableItemCommands(const setup::ItemCommands& allowed, bool itemChosen);
  void showDetails(setup::GridKind kind, const setup::ItemDetails& details);
  void hidePanels();
  void selectCell(setup::GridKind kind, int cell);
  void selectCode(setup::GridKind kind, int code);
  std::optional<int> chosenCode() const;
  void runItemCommand(const std::function<void(int code)>& work);

  void focusMoved(QWidget* old, QWidget* now);
  void enterDetails(setup::GridKind kind);
  bool postDetails();
  bool leaveLimitBox(QLineEdit* box);

  std::optional<int> createOne(setup::GridKind kind);
  void continueSequence();
  void endSequence();
  void enableOutsideSequence(bool enabled);
  bool defaultEditItem(setup::GridKind kind, int code);

  shell::Application& application_;
  ShowHelp showHelp_;
  EditItem editItem_;
  AskNumber askNumber_;

  std::array<Grid*, 3> grids_{};
  std::array<Panel*, 3> panels_{};
  setup::GridKind focused_ = setup::GridKind::Class;
  std::optional<setup::GridKind> chosenKind_;
  int chosenCell_ = -1;
  int schoolCode_ = 0;

  bool editing_ = false;
  setup::GridKind editingKind_ = setup::GridKind::Class;
  int editingCell_ = -1;
  bool posting_ = false;
  bool checking_ = false;  // a limit box is being checked
  bool deletingAll_ = false;
  QString valueAtEntry_;
  std::optional<Sequence> sequence_;

  QWidget* buttonBar_ = nullptr;
  QAction* itemView_ = nullptr;
  QAction* itemTimetable_ = nullptr;
  QAction* institutionView_ = nullptr;
  QAction* itemListSelect_ = nullptr;
  QAction* schoolListSelect_ = nullptr;
  QAction* close_ = nullptr;
  std::array<QToolButton*, 4> navigator_{};
  QTabWidget* pages_ = nullptr;
  QGroupBox* hintPanel_ = nullptr;
  QLabel* priorItem_ = nullptr;
  QLabel* tabHint_ = nullptr;
  QMenu* topMenu_ = nullptr;
  QMenu* gridMenu_ = nullptr;
  QAction* createMultiple_ = nullptr;
  QAction* header_ = nullptr;
  QAction* deleteItem_ = nullptr;
  QAction* deleteAll_ = nullptr;
  QAction* gridHelp_ = nullptr;
  QAction* itemStatistics_ = nullptr;
  QAction* statisticsAll_ = nullptr;
  std::vector<ItemCommand*> itemCommands_;

  ProgressPanel progress_;
  ProgressDialog rowsProgress_;
};

}  // namespace tavrel::app
