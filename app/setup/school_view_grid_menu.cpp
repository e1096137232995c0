// The school view's grid popup: the bulk commands on the chosen item, deleting items, grid help.
#include "app/setup/school_view.h"
#include "app/setup/school_view_internal.h"

#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "app/engine/engine_core.h"
#include "app/setup/grid_help_dialog.h"
#include "app/setup/item_grid_model.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/guarded.h"
#include "app/shell/not_available.h"
#include "app/statistics/statistics_windows.h"
#include "core/setup/item_deletion.h"

namespace tavrel::app {

using setup::GridKind;
using namespace school_view_internal;

// ---- The grid popup --------------------------------------------------------------------------------

void SchoolView::buildGridMenu() {
  // The menu is built once and shared by all three grids: enterGrid rewrites its kind-dependent
  // captions, and enableItemCommands and enableGridCommands switch its actions on and off before
  // it pops up.
  gridMenu_ = new QMenu(this);
  gridMenu_->setObjectName(QStringLiteral("PMGrid"));
  gridMenu_->setToolTipsVisible(true);
  // Each action gets an object name as well as a caption, and the lambda returns the action so the
  // caller can keep it in a member.
  auto add = [this](const char* caption, const char* name) {
    QAction* made = gridMenu_->addAction(QString::fromLatin1(caption));
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  createMultiple_ = add("Create &Multiple", "actionCreateMultiple");
  // focused_ is read when the action fires, not when the menu is built, so the command acts on
  // whichever grid last had the focus.
  connect(createMultiple_, &QAction::triggered, this, [this] { createMultiple(focused_); });
  gridMenu_->addSeparator();
  // Disabled, so this line can show text but never be triggered; loadGrid blanks it.
  header_ = add("", "actionHeader");
  header_->setEnabled(false);
  gridMenu_->addSeparator();

  using setup::ItemCommands;
  // Each indent command pairs its action with a pointer to a bool member of ItemCommands, so
  // enableItemCommands can set every one of them from a single ItemCommands value. The work gets
  // the chosen item's code and runs inside runItemCommand, which posts details, sets the busy
  // cursor and hides the progress panel afterwards.
  auto itemCommand = [&](const char* caption, const char* name, bool ItemCommands::*allowed,
                         std::function<void(int)> work) {
    QAction* made = add(caption, name);
    itemCommands_.push_back(new ItemCommand{made, allowed});
    connect(made, &QAction::triggered, this, [this, work] { runItemCommand(work); });
  };
  using indents::BulkCaller;
  // Enabled by the deleteActive flag, the same one used by the active-indent commands below.
  itemCommand("&Undo Timetable Allocations", "actionUndoAllocations", &ItemCommands::deleteActive, [this](int code) {
    indents::undoItemAllocations(session(), scopeOf(focused_, code), BulkCaller::Person);
  });
  gridMenu_->addSeparator();
  itemCommand("Make Passive Indents &Active", "actionMakePassiveActive", &ItemCommands::deletePassive,
              [this](int code) {
                indents::MakeActive1Click(session(), progress_, scopeOf(focused_, code), BulkCaller::Person);
              });
  itemCommand("Make Active Indents &Passive", "actionMakeActivePassive", &ItemCommands::deleteActive,
              [this](int code) {
                indents::MakePassive1Click(session(), progress_, scopeOf(focused_, code),
                                           indents::PassiveMode::MakePassive, BulkCaller::Person);
              });
  gridMenu_->addSeparator();
  itemCommand("Delete Passi&ve Indents", "actionDeletePassive", &ItemCommands::deletePassive, [this](int code) {
    indents::ZapP1Click(session(), progress_, scopeOf(focused_, code));
  });
  itemCommand("Delete A&ctive Indents", "actionDeleteActive", &ItemCommands::deleteActive, [this](int code) {
    // The same MakePassive1Click as the command above, told by PassiveMode::Delete to delete the
    // active indents rather than make them passive.
    indents::MakePassive1Click(session(), progress_, scopeOf(focused_, code), indents::PassiveMode::Delete,
                               BulkCaller::Person);
  });
  itemCommand("Delete &Both Passive and Active Indents", "actionDeleteBoth", &ItemCommands::deleteBoth,
              [this](int code) { indents::deleteBothPassiveAndActive(session(), progress_, scopeOf(focused_, code)); });
  gridMenu_->addSeparator();
  itemCommand("Apply &School Availability", "actionApplyAvailability", &ItemCommands::applySchoolAvailability,
              [this](int code) {
                // This command takes an owner kind instead of an indent scope: the class grid maps
                // to Class owners, and any other focused grid, Subject included, maps to Resource
                // owners.
                indents::applySchoolAvailabilityToItem(
                    session(), progress_,
                    focused_ == GridKind::Class ? store::OwnerKind::Class : store::OwnerKind::Resource, code);
              });
  gridMenu_->addSeparator();
  deleteItem_ = add("&Delete Item", "actionDeleteItem");
  connect(deleteItem_, &QAction::triggered, this, [this] { deleteChosenItem(); });
  deleteAll_ = add("Delete A&ll", "actionDeleteAll");
  connect(deleteAll_, &QAction::triggered, this, [this] { deleteAllItems(); });
  gridMenu_->addSeparator();
  gridHelp_ = add("Class Grid &Help", "actionGridHelp");
  connect(gridHelp_, &QAction::triggered, this, [this] { showGridHelp(); });
  gridMenu_->addSeparator();
  itemStatistics_ = add("Item S&tatistics", "actionItemStatistics");
  connect(itemStatistics_, &QAction::triggered, this, [this] { showItemStatistics(); });
  statisticsAll_ = add("&Statistics All", "actionStatisticsAll");
  connect(statisticsAll_, &QAction::triggered, this, [this] { showStatisticsAll(); });
  // Kept in the menu but disabled; its tooltip shows because setToolTipsVisible was turned on
  // above.
  QAction* whatsThis = add("What's this?", "actionWhatsThis");
  whatsThis->setToolTip(QString::fromLatin1(kNotAvailable));
  whatsThis->setEnabled(false);
}

void SchoolView::showItemStatistics() {
  guarded(prompter(), [this] {
    // If postDetails reports failure, no window opens.
    if (!postDetails()) return;
    const std::optional<int> code = chosenCode();
    if (!code) return;
    // Safe to dereference: chosenCode returns a value only when chosenKind_ is set.
    const GridKind kind = *chosenKind_;
    // The kind and cell are saved so the same cell can be chosen again once the window has opened.
    const int cell = chosenCell_;
    openActiveGridStatistics(application_, showHelp_, this, schoolCode_, viewKindOf(kind), *code);
    chooseCell(kind, cell);  // the window recounts the item's counters: show what they are now
  });
}

void SchoolView::showStatisticsAll() {
  guarded(prompter(), [this] {
    if (!postDetails()) return;
    // Covers every item of the focused grid's kind, so unlike showItemStatistics it needs no
    // chosen item.
    openItemKindStatistics(application_, showHelp_, this, schoolCode_, viewKindOf(focused_));
  });
}

void SchoolView::enableItemCommands(const setup::ItemCommands& allowed, bool itemChosen) {
  // Each indent command follows its own flag. For example, loadGrid passes an empty ItemCommands
  // and false, which disables all of them along with Delete, statistics, item view and timetable,
  // and restores the long captions.
  for (ItemCommand* command : itemCommands_) command->action->setEnabled(allowed.*(command->allowed));
  // Delete stays off while sequence_ holds a value.
  deleteItem_->setEnabled(itemChosen && !sequence_);
  deleteItem_->setText(itemChosen ? QStringLiteral("&Delete") : QStringLiteral("&Delete Item"));
  itemStatistics_->setText(itemChosen ? QStringLiteral("S&tatistics") : QStringLiteral("Item S&tatistics"));
  // An item with indents, active or passive, has statistics to show.
  itemStatistics_->setEnabled(itemChosen && (allowed.deleteActive || allowed.deletePassive));
  itemView_->setEnabled(itemChosen);
  // Never enabled for the subject grid; its timetable captions are empty.
  itemTimetable_->setEnabled(itemChosen && chosenKind_ && *chosenKind_ != GridKind::Subject);
}

// ---- Item commands --------------------------------------------------------------------------------

void SchoolView::runItemCommand(const std::function<void(int code)>& work) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    const std::optional<int> code = chosenCode();
    if (!code) return;
    const GridKind kind = *chosenKind_;
    const int cell = chosenCell_;
    {
      BusyCursor busy;
      struct HideBar {
        ProgressPanel& bar;
        ~HideBar() { bar.hide(); }
      } hideBar{progress_};
      work(*code);
    }
    chooseCell(kind, cell);  // the counters and the commands follow what the item has now
  });
}

void SchoolView::deleteChosenItem() {
  guarded(prompter(), [this] {
    if (!postDetails() || !chosenKind_) return;
    const GridKind kind = *chosenKind_;
    const int cell = chosenCell_;
    // The navigator stays off during the deletion. It comes back on only when the store holds at
    // least two schools, so with one school it stays disabled.
    for (QToolButton* button : navigator_) button->setEnabled(false);
    bool deleted = false;
    {
      BusyCursor busy;
      deleted = setup::deleteGridItem(session(), grid(kind).model->grid(), cell);
    }
    const bool severalSchools = store().table<store::TSchl>().count(store::TSchl::primary) >= 2;
    for (QToolButton* button : navigator_) button->setEnabled(severalSchools);
    // If deleteGridItem reports nothing deleted, the grid is not reloaded and the choice is kept.
    if (!deleted) return;
    grid(kind).model->load(session());  // the columns follow the items left
    // The old choice is cleared after the reload. The same cell number is then selected and chosen
    // again, so the counters and commands follow whatever that cell now holds.
    chosenKind_.reset();
    selectCell(kind, cell);
    chooseCell(kind, cell);
    enableGridCommands();
  });
}

void SchoolView::deleteAllItems() {
  guarded(prompter(), [this] {
    if (!postDetails()) return;
    const GridKind kind = focused_;
    // deletingAll_ stays true only while deleteAllGridItems runs. Done resets it from its
    // destructor, so it is reset even if the deletion throws.
    deletingAll_ = true;
    {
      BusyCursor busy;
      struct Done {
        bool& flag;
        ~Done() { flag = false; }
      } done{deletingAll_};
      setup::deleteAllGridItems(session(), grid(kind).model->grid());
    }
    // loadGrid clears the choice, and cell 0 is then selected in the refilled grid.
    loadGrid(kind);
    selectCell(kind, 0);
  });
}

void SchoolView::showGridHelp() {
  const char viewKind = session().viewKind;
  // The session's view kind is switched to the focused grid's kind only while the modal dialog
  // runs, and is put back once exec returns.
  session().viewKind = setup::viewKindOf(focused_);
  GridHelpDialog help(focused_, this);
  help.exec();
  session().viewKind = viewKind;
}

}  // namespace tavrel::app
