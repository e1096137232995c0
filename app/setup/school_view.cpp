/*
 * Builds the school view, fills it for the current school each time the application shows it, and
 * handles choosing a cell and closing. The constructor lays out the button bar, three grids, their
 * details panels, a hint panel and a progress strip, then listens to the application's focus
 * changes so that focusMoved can start and post detail editing. Choosing another cell, reloading a
 * grid and closing all call postDetails first; when it refuses, the window stays on the item being
 * edited. The Grid and Panel records sit in fixed arrays indexed by slot(kind), and the destructor
 * frees them.
 */
#include "app/setup/school_view.h"
#include "app/setup/school_view_internal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/setup/item_grid_model.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/guarded.h"
#include "core/setup/items.h"

namespace tavrel::app {

using setup::GridKind;
using namespace school_view_internal;

// ---- Building the window -------------------------------------------------------------------------

SchoolView::SchoolView(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent),
      application_(application),
      showHelp_(std::move(showHelp)),
      progress_(this),
      rowsProgress_(this) {
  setObjectName(QStringLiteral("TF11"));
  setModal(true);
  resize(1000, 720);

  // grid(kind) dereferences its grids_ entry without a check, so every Grid record must exist
  // before buildGrid or anything else reaches it.
  buildButtonBar();
  buildGrid(GridKind::Class, "Class Grid:", "DGCls");
  buildGrid(GridKind::Resource, "Resource Grid:", "DGTch");
  buildGrid(GridKind::Subject, "Subject Grid:", "DGSub");
  buildPanels();
  buildGridMenu();

  // The hint panel is shown only while a creation sequence runs: createMultiple makes it visible
  // and endSequence hides it again.
  hintPanel_ = new QGroupBox(this);
  hintPanel_->setObjectName(QStringLiteral("PnlHint"));
  priorItem_ = new QLabel(hintPanel_);
  priorItem_->setObjectName(QStringLiteral("STxtPrior"));
  tabHint_ = new QLabel(hintPanel_);
  auto* hintLayout = new QHBoxLayout(hintPanel_);
  hintLayout->addWidget(priorItem_);
  hintLayout->addWidget(tabHint_);
  hintLayout->addWidget(new QLabel(QStringLiteral("Press F3 to discontinue."), hintPanel_));
  hintLayout->addWidget(new QLabel(QStringLiteral("Press F4 to edit attributes."), hintPanel_));
  hintLayout->addStretch(1);
  hintPanel_->setVisible(false);

  auto* gridsColumn = new QVBoxLayout;
  // The order of kKinds sets the top-to-bottom order of the grids and of their details panels.
  for (GridKind kind : kKinds) gridsColumn->addWidget(grid(kind).box);
  auto* detailsColumn = new QVBoxLayout;
  for (GridKind kind : kKinds) detailsColumn->addWidget(panel(kind).box);
  detailsColumn->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(gridsColumn, 1);
  auto* detailsHolder = new QWidget(this);
  detailsHolder->setLayout(detailsColumn);
  detailsHolder->setFixedWidth(250);
  middle->addWidget(detailsHolder);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buttonBar_);
  layout->addWidget(hintPanel_);
  layout->addLayout(middle, 1);
  layout->addWidget(progress_.widget());

  auto* topMenuKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
  // F2 opens the top menu at the window's top-left corner, mapped to screen coordinates.
  connect(topMenuKey, &QShortcut::activated, this, [this] { topMenu_->popup(mapToGlobal(QPoint(0, 0))); });
  addHelpKey(*this, "F11", showHelp_);
  // Focus changes are watched for the whole application; focusMoved ignores any widget outside
  // this window.
  connect(qApp, &QApplication::focusChanged, this, &SchoolView::focusMoved);
}

SchoolView::~SchoolView() {
  // Disconnecting first stops focusMoved from running against the Grid and Panel records while
  // they are freed below.
  disconnect(qApp, nullptr, this, nullptr);
  for (Grid* shown : grids_) delete shown;
  for (Panel* shown : panels_) delete shown;
  for (ItemCommand* command : itemCommands_) delete command;
}

SchoolView::Grid& SchoolView::grid(GridKind kind) {
  // slot(kind) gives the index into the three-entry grids_ array.
  return *grids_[static_cast<std::size_t>(slot(kind))];
}
const SchoolView::Grid& SchoolView::grid(GridKind kind) const {
  return *grids_[static_cast<std::size_t>(slot(kind))];
}
SchoolView::Panel& SchoolView::panel(GridKind kind) {
  return *panels_[static_cast<std::size_t>(slot(kind))];
}
QTableView* SchoolView::gridView(GridKind kind) const {
  return grid(kind).view;
}
ItemGridModel* SchoolView::gridModel(GridKind kind) const {
  return grid(kind).model;
}
QGroupBox* SchoolView::detailsPanel(GridKind kind) const {
  return panels_[static_cast<std::size_t>(slot(kind))]->box;
}
QLineEdit* SchoolView::nameBox(GridKind kind) const {
  return panels_[static_cast<std::size_t>(slot(kind))]->name;
}

// ---- Opening and filling ---------------------------------------------------------------------------

void SchoolView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows, such as restoring a minimised window, come from the window system and leave
  // the grids and the selection untouched; only the application's own show refills them.
  if (event->spontaneous()) return;
  guarded(prompter(), [this] {
    const char pending = session().pendingWindow;
    const char viewKind = session().viewKind;
    // Asked for by a window that showed an item ("S"): that item's cell is chosen again.
    std::optional<std::pair<GridKind, int>> returnTo;
    // pendingWindow 'S' means another window asked for this view. viewKind then picks which
    // current row ('C' class, 'T' resource, 'S' subject) gets its cell chosen again.
    if (pending == 'S') {
      if (viewKind == 'C') {
        if (auto row = session().classes().current()) returnTo = std::pair{GridKind::Class, row->CLSCODE};
      } else if (viewKind == 'T') {
        if (auto row = session().resources().current()) returnTo = std::pair{GridKind::Resource, row->TCHCODE};
      } else if (viewKind == 'S') {
        if (auto row = session().subjects().current()) returnTo = std::pair{GridKind::Subject, row->SUBCODE};
      }
    }
    // Resetting pendingWindow keeps the next show from returning to the same item a second time.
    session().pendingWindow = 'N';
    // fill reloads every grid and clears the chosen cell, so the returning item can only be
    // selected after it.
    fill();
    if (returnTo) {
      enterGrid(returnTo->first);
      selectCode(returnTo->first, returnTo->second);
      grid(returnTo->first).view->setFocus();
    } else {
      // With no item to return to, the view kind is cleared and the class grid takes the focus.
      session().viewKind = 'N';
      grid(GridKind::Class).view->setFocus();
      enterGrid(GridKind::Class);
    }
  });
}

void SchoolView::fill() {
  BusyCursor busy;
  // Editing and chosen state are dropped here without posting.
  editing_ = false;
  editingCell_ = -1;
  chosenKind_.reset();
  chosenCell_ = -1;
  std::optional<store::TSchl> school = session().school();
  schoolCode_ = school ? school->SCHOOLCODE : 0;
  setWindowTitle(fromUtf8(school ? school->SNAME : std::string()) + QStringLiteral(" - School View"));
  // School navigation is enabled only when the school table holds two or more rows.
  const bool severalSchools = store().table<store::TSchl>().count(store::TSchl::primary) >= 2;
  schoolListSelect_->setEnabled(severalSchools);
  for (QToolButton* button : navigator_) button->setEnabled(severalSchools);
  for (GridKind kind : kKinds) {
    const store::ListChoice& choice = session().choice(setup::viewKindOf(kind));
    // Status choices count from 1 and combo indexes from 0. For example, status 3 selects index 2.
    grid(kind).status->setCurrentIndex(static_cast<int>(choice.status) - 1);
    // The basis is clamped to the combo's size: basis 2 in a combo holding one entry selects index
    // 0.
    grid(kind).basis->setCurrentIndex(std::min(static_cast<int>(choice.basis), grid(kind).basis->count()) - 1);
    loadGrid(kind);
  }
}

void SchoolView::reload(GridKind kind) {
  guarded(prompter(), [&] {
    // If the typed details are refused, the grid is not reloaded and the edited item stays chosen.
    if (!postDetails()) return;
    loadGrid(kind);
    grid(kind).view->setFocus();
    enterGrid(kind);
    const int items = grid(kind).model->grid().items();
    // The last cell is chosen; an empty grid selects nothing.
    if (items > 0) selectCell(kind, items - 1);
  });
}

// ---- Choosing a cell ------------------------------------------------------------------------------

void SchoolView::chooseCell(GridKind kind, int cell) {
  // Selection changes caused while details are being posted are ignored, so chooseCell never runs
  // in the middle of postDetails.
  if (posting_) return;
  // Only a move to a different cell posts the edited details; choosing the same cell again leaves
  // them open.
  if (editing_ && (editingKind_ != kind || editingCell_ != cell) && !postDetails()) {
    // The details being edited were refused: the grid stays on their item.
    selectCell(editingKind_, editingCell_);
    return;
  }
  if (focused_ != kind) enterGrid(kind);
  session().viewKind = setup::viewKindOf(kind);
  const KindWords& w = words(kind);
  std::optional<int> code = cell >= 0 ? grid(kind).model->grid().codeAt(cell) : std::nullopt;
  std::optional<setup::ItemDetails> details;
  if (code) details = setup::itemDetails(session(), kind, *code);
  // With no cell (-1), no code, or no details from the core, the panels hide and the header falls
  // back to the kind's wording for the whole grid.
  if (!details) {
    hidePanels();
    chosenKind_.reset();
    chosenCell_ = -1;
    enableItemCommands({}, false);
    header_->setText(QString::fromLatin1(w.all));
    return;
  }
  // While every item is being deleted, the chosen cell and the panels are left unchanged.
  if (deletingAll_) return;
  chosenKind_ = kind;
  chosenCell_ = cell;
  showDetails(kind, *details);
  // Only class and resource grids change the timetable command's wording when an item is chosen.
  if (kind != GridKind::Subject) {
    itemTimetable_->setText(QString::fromLatin1(w.timetablePopupChosen));
    itemTimetable_->setToolTip(QString::fromLatin1(w.timetableHintChosen));
  }
  header_->setText(QStringLiteral("Applies to ") + fromUtf8(details->name) + QLatin1Char(':'));
  // The core decides which item commands the chosen item allows.
  enableItemCommands(setup::itemCommands(session(), kind, *code), true);
}

// ---- Closing --------------------------------------------------------------------------------------

void SchoolView::done(int result) {
  bool refused = false;
  guarded(prompter(), [&] {
    // An unfinished creation sequence is ended first, which re-enables the controls it disabled.
    if (sequence_) endSequence();
    refused = !postDetails();
  });
  // A refused post keeps the dialog open with the person still in the panel.
  if (refused) return;
  QDialog::done(result);
}

}  // namespace tavrel::app
