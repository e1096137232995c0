// The school view's three picture grids: their filters, loading, and which cell is chosen.
#include "app/setup/school_view.h"
#include "app/setup/school_view_internal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/setup/item_grid_model.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/guarded.h"

namespace tavrel::app {

using setup::GridKind;
using namespace school_view_internal;

namespace {

// Every column of a grid is as wide as the widest name it shows, so that names are read whole. A
// column grows no further than the longest name a name box takes needs in average capitals: a
// wider name is elided there, and the tooltip of its cell gives it in full.
void fitColumnsToNames(QTableView& view) {
  constexpr int kPadding = 16;  // the delegate's margins around the picture and the text
  // The cap is the width of kNameWidth (25) capital N's in the view's font. The icon width (22,
  // set in buildGrid) and the padding are added to it.
  const int longest = view.fontMetrics().horizontalAdvance(QString(kNameWidth, QLatin1Char('N')));
  const int widestAllowed = longest + view.iconSize().width() + kPadding;
  // sizeHintForColumn is public on QAbstractItemView; calling it through this reference still
  // reaches the table's override.
  const QAbstractItemView& cells = view;  // the table view keeps its column hint protected
  // Starting from kCellWidth (128) means columns never shrink below the default. For example, if
  // the widest hint is 90, columns stay 128; if it is 400 and the cap is 300, they become 300.
  int widest = kCellWidth;
  for (int column = 0; column < view.model()->columnCount(); ++column)
    widest = std::max(widest, cells.sizeHintForColumn(column));
  // One default size serves every column, since buildGrid fixes the section resize mode.
  view.horizontalHeader()->setDefaultSectionSize(std::min(widest, widestAllowed));
}

}  // namespace

// ---- The grids and their filters -------------------------------------------------------------------

void SchoolView::buildGrid(GridKind kind, const char* title, const char* name) {
  Grid& shown = grid(kind);
  // Model, box, view and filter widgets are kept in this kind's Grid slot. The view is a fixed
  // grid whose height fits kRows rows plus 22 pixels.
  shown.model = new ItemGridModel(kind, this);
  shown.box = new QGroupBox(QString::fromLatin1(title), this);
  shown.view = new QTableView(shown.box);
  shown.view->setObjectName(QString::fromLatin1(name));
  shown.view->setModel(shown.model);
  shown.view->horizontalHeader()->setVisible(false);
  shown.view->verticalHeader()->setVisible(false);
  shown.view->horizontalHeader()->setDefaultSectionSize(kCellWidth);
  shown.view->verticalHeader()->setDefaultSectionSize(kCellHeight);
  shown.view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  shown.view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  shown.view->setIconSize(QSize(22, 22));
  shown.view->setTextElideMode(Qt::ElideRight);
  shown.view->setSelectionMode(QAbstractItemView::SingleSelection);
  shown.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  shown.view->setShowGrid(false);
  shown.view->setWordWrap(false);
  shown.view->setFixedHeight(kCellHeight * setup::ItemGrid::kRows + 22);
  shown.view->setContextMenuPolicy(Qt::CustomContextMenu);
  // SchoolView receives this view's events through its event filter.
  shown.view->installEventFilter(this);
  QTableView* view = shown.view;
  // Names can change width after a reload or an edit, so the columns are refitted after either
  // signal.
  connect(shown.model, &QAbstractItemModel::modelReset, view, [view] { fitColumnsToNames(*view); });
  connect(shown.model, &QAbstractItemModel::dataChanged, view, [view] { fitColumnsToNames(*view); });
  connect(shown.view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, kind](const QModelIndex& now) {
            guarded(prompter(), [&] { chooseCell(kind, ItemGridModel::cellOf(now)); });
          });
  // A right click first enters the grid so the captions and commands fit this kind. Clicking
  // another cell moves the current index, which chooses it through currentChanged. Clicking the
  // current cell or empty space chooses the current cell again, refreshing the menu's enabling.
  // The popup opens outside guarded, so it appears even if choosing failed.
  connect(shown.view, &QWidget::customContextMenuRequested, this, [this, kind](const QPoint& where) {
    guarded(prompter(), [&] {
      enterGrid(kind);
      const QModelIndex index = grid(kind).view->indexAt(where);
      if (index.isValid() && index != grid(kind).view->currentIndex()) {
        grid(kind).view->setCurrentIndex(index);
      } else {
        chooseCell(kind, ItemGridModel::cellOf(grid(kind).view->currentIndex()));
      }
    });
    gridMenu_->popup(grid(kind).view->viewport()->mapToGlobal(where));
  });

  shown.filters = new QWidget(shown.box);
  shown.status = new QComboBox(shown.filters);
  const QString prefix = kind == GridKind::Class ? QStringLiteral("Cls")
                         : kind == GridKind::Resource ? QStringLiteral("Tch")
                                                      : QStringLiteral("Sub");
  shown.status->setObjectName(QStringLiteral("CBx") + prefix + QStringLiteral("Status"));
  shown.status->addItems({QStringLiteral("All"), QStringLiteral("Allocated"), QStringLiteral("Incomplete"),
                          QStringLiteral("No Active Indent"), QStringLiteral("Passive Present")});
  // The combo's index is zero-based and the stored status one-based: "All" at index 0 is status 1,
  // and setStatus reverses this with status - 1.
  connect(shown.status, &QComboBox::activated, this, [this, kind](int index) { setStatus(kind, index + 1); });
  shown.basis = new QComboBox(shown.filters);
  shown.basis->setObjectName(QStringLiteral("CBx") + prefix + QStringLiteral("Basis"));
  shown.basis->addItem(QStringLiteral("Indented"));
  // The basis lists differ: Class offers Indented and Available, Resource offers Indented and
  // Maximum, and Subject offers only Indented.
  if (kind == GridKind::Class) shown.basis->addItem(QStringLiteral("Available"));
  if (kind == GridKind::Resource) shown.basis->addItem(QStringLiteral("Maximum"));
  connect(shown.basis, &QComboBox::activated, this, [this, kind](int index) { setBasis(kind, index + 1); });
  const char* filterCaption = kind == GridKind::Class      ? "Class Filter:"
                              : kind == GridKind::Resource ? "Resource Filter:"
                                                           : "Subject Filter";
  auto* filterLayout = new QHBoxLayout(shown.filters);
  filterLayout->setContentsMargins(0, 0, 0, 0);
  filterLayout->addWidget(new QLabel(QString::fromLatin1(filterCaption), shown.filters));
  filterLayout->addWidget(shown.status);
  filterLayout->addWidget(new QLabel(QStringLiteral("w.r.t."), shown.filters));
  filterLayout->addWidget(shown.basis);
  filterLayout->addStretch(1);

  auto* layout = new QVBoxLayout(shown.box);
  layout->addWidget(shown.filters);
  layout->addWidget(shown.view);
}

void SchoolView::loadGrid(GridKind kind) {
  BusyCursor busy;
  // The hint panel is shown only while sequence_ holds a value.
  hintPanel_->setVisible(sequence_.has_value());
  hidePanels();
  enableItemCommands({}, false);
  header_->setText(QString());
  // A cell of -1 means no choice; chosenCode returns nothing until a cell is chosen again.
  chosenKind_.reset();
  chosenCell_ = -1;
  const char viewKind = session().viewKind;
  // The model loads with the session's view kind switched to this grid's kind, and the previous
  // kind is restored afterwards.
  session().viewKind = setup::viewKindOf(kind);
  grid(kind).model->load(session());
  session().viewKind = viewKind;
  showFilter(kind);
  enableGridCommands();
}

void SchoolView::showFilter(GridKind kind) {
  grid(kind).filters->setVisible(grid(kind).model->grid().filterShown());
}

void SchoolView::setStatus(GridKind kind, int status) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    // The first argument is 1 here and 2 in setBasis.
    session().set_gb_f(1, setup::viewKindOf(kind), status);
    // Keeps the combo in step with the stored status when setStatus is called from somewhere other
    // than the combo.
    grid(kind).status->setCurrentIndex(status - 1);
    loadGrid(kind);
  });
}

void SchoolView::setBasis(GridKind kind, int basis) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    session().set_gb_f(2, setup::viewKindOf(kind), basis);
    loadGrid(kind);
  });
}

// ---- Entering a grid and choosing a cell --------------------------------------------------------

void SchoolView::enterGrid(GridKind kind) {
  for (GridKind other : kKinds) {
    // Only the details panel of the entered kind may stay visible.
    if (other != kind) panel(other).box->setVisible(false);
  }
  const KindWords& w = words(kind);
  // These captions are left alone when this grid is already focused and holds the chosen item. The
  // subject grid never sets the timetable captions, because its words for them are empty.
  if (focused_ != kind || !chosenKind_ || *chosenKind_ != kind) {
    itemView_->setText(QString::fromLatin1(w.itemViewPopup));
    itemView_->setToolTip(QString::fromLatin1(w.itemView));
    if (kind != GridKind::Subject) {
      itemTimetable_->setText(QString::fromLatin1(w.timetablePopup));
      itemTimetable_->setToolTip(QString::fromLatin1(w.timetableHint));
    }
    itemListSelect_->setText(QString::fromLatin1(w.listPopup));
    itemListSelect_->setToolTip(QString::fromLatin1(w.listHint) + QStringLiteral(" (F5)"));
  }
  focused_ = kind;
  createMultiple_->setText(QString::fromLatin1(w.createMultiple));
  deleteAll_->setText(QString::fromLatin1(w.deleteAll));
  gridHelp_->setText(QString::fromLatin1(w.gridHelp));
  statisticsAll_->setText(QString::fromLatin1(w.statisticsAll));
  enableGridCommands();
}

void SchoolView::enableGridCommands() {
  // The grid counts as having items when its first cell is non-empty. For an empty grid, list
  // select, delete all, help and statistics are disabled, while create multiple depends only on
  // sequence_.
  const bool any = !grid(focused_).model->grid().cell(0).empty();
  const bool free = !sequence_;
  itemListSelect_->setEnabled(any && free);
  deleteAll_->setEnabled(any && free);
  gridHelp_->setEnabled(any);
  statisticsAll_->setEnabled(any);
  createMultiple_->setEnabled(free);
}

void SchoolView::selectCell(GridKind kind, int cell) {
  QTableView* view = grid(kind).view;
  const QModelIndex index = grid(kind).model->indexOfCell(cell);
  // If the index is already current, currentChanged will not fire, so the cell is chosen directly;
  // otherwise setCurrentIndex leads to chooseCell through that signal. Either way the view scrolls
  // to the cell.
  if (view->currentIndex() == index) {
    chooseCell(kind, cell);
  } else {
    view->setCurrentIndex(index);
  }
  view->scrollTo(index);
}

void SchoolView::selectCode(GridKind kind, int code) {
  // A code not found in the grid selects nothing.
  if (auto cell = grid(kind).model->grid().indexOf(code)) selectCell(kind, *cell);
}

std::optional<int> SchoolView::chosenCode() const {
  if (!chosenKind_ || chosenCell_ < 0) return std::nullopt;
  return grid(*chosenKind_).model->grid().codeAt(chosenCell_);
}

}  // namespace tavrel::app
