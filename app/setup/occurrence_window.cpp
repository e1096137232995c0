/*
 * Lists, for each class, the per-day maximum occurrence of each subject or resource in a
 * three-column table, where only the maximum can be edited. showEvent and toggleView call
 * readRows, which resets the search index, sets the captions and rebuilds both rows_ and the table
 * from the store. rows_ holds each table row's class and item code in the same order, for editing,
 * selection, navigation and list picking. filling_ is set while the code writes cells, so that
 * itemChanged does not treat those writes as edits. Both kinds of limit are flushed when the
 * dialog closes.
 */
#include "app/setup/occurrence_window.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "app/shell/guarded.h"
#include "app/shell/list_picker.h"
#include "app/shell/navigator.h"
#include "app/shell/pictures.h"
#include "core/setup/occurrence_limits.h"
#include "core/store/session.h"

namespace tavrel::app {

using store::LimitKind;

namespace {

// Only the value column is left editable when the rows are filled.
constexpr int kClassColumn = 0;
constexpr int kItemColumn = 1;
constexpr int kValueColumn = 2;

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

OccurrenceWindow::OccurrenceWindow(shell::Application& application, LimitKind kind, ShowHelp showHelp,
                                   QWidget* parent)
    : QDialog(parent), application_(application), kind_(kind) {
  setObjectName(QStringLiteral("TF9"));
  setModal(true);

  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("DBGrid"));
  grid_->setColumnCount(3);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setVisible(false);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // filling_ filters out the dialog's own writes, including the rewrite in valueEdited, which
    // would otherwise call valueEdited again.
    if (!filling_ && item->column() == kValueColumn) guarded(prompter(), [&] { valueEdited(item->row()); });
  });
  // The names are shown, not typed: their cells say so when a person tries.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    // The name cells have no editable flag, so a double-click on them only shows a message.
    if (column != kValueColumn) prompter().info(setup::kOnlyMaximumEditable);
  });

  index_ = new QComboBox(this);
  index_->setObjectName(QStringLiteral("RGIndex"));
  // activated fires only when the person chooses, so the calls to setCurrentIndex in code do not
  // refill the rows through this lambda.
  connect(index_, &QComboBox::activated, this, [this](int chosen) { setSearchIndex(chosen); });

  auto* bar = new QHBoxLayout;
  for (QToolButton* button :
       makeNavigatorButtons(this, "record", [this](store::Step moved) { step(static_cast<int>(moved)); }))
    bar->addWidget(button);
  listSelect_ = new QAction(picture(kPictureListSelect), QString(), this);
  listSelect_->setObjectName(QStringLiteral("actionListSelect"));
  listSelect_->setShortcut(QKeySequence(Qt::Key_F5));
  connect(listSelect_, &QAction::triggered, this, [this] { selectFromList(); });
  addAction(listSelect_);
  toggle_ = new QAction(QStringLiteral("Subject-Resource Occurence &Toggle"), this);
  toggle_->setObjectName(QStringLiteral("actionToggle"));
  toggle_->setToolTip(QStringLiteral("Toggle View"));
  connect(toggle_, &QAction::triggered, this, [this] { toggleView(); });
  auto* close = new QAction(picture(kPictureExit), QStringLiteral("C&lose"), this);
  close->setObjectName(QStringLiteral("actionClose"));
  close->setToolTip(QStringLiteral("Close"));
  connect(close, &QAction::triggered, this, &QDialog::accept);
  for (auto [name, action] : {std::pair{"SBLstSelct", listSelect_}, {"SBToggle", toggle_}, {"SBCls", close}}) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setIconSize(QSize(24, 24));
    bar->addWidget(button);
  }
  bar->addSpacing(16);
  bar->addWidget(new QLabel(QStringLiteral("Search Index"), this));
  bar->addWidget(index_);
  bar->addStretch(1);

  auto* top = new QMenu(this);
  top->setObjectName(QStringLiteral("PMTop"));
  top->addAction(listSelect_);
  top->addAction(toggle_);
  top->addAction(close);
  auto* topKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
  // F2 opens the same three actions as a menu at the dialog's top-left corner.
  connect(topKey, &QShortcut::activated, this, [this, top] { top->popup(mapToGlobal(QPoint(0, 0))); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(grid_, 1);
  resize(640, 480);
  addHelpKey(*this, "F9", std::move(showHelp));
}

void OccurrenceWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore after minimising, and they
  // keep the current rows. Only a show requested by the program reloads them.
  if (event->spontaneous()) return;
  guarded(prompter(), [this] {
    session().pendingWindow = 'N';
    readRows();
  });
}

void OccurrenceWindow::setCaptions() {
  const bool subjects = kind_ == LimitKind::Subject;
  setWindowTitle(subjects ? QStringLiteral("Subject Occurence for Class per Day")
                          : QStringLiteral("Resource Occurence for Class per Day"));
  grid_->setHorizontalHeaderLabels({QStringLiteral("Class"), subjects ? QStringLiteral("Subject") : QStringLiteral("Resource"),
                                    QStringLiteral("Maximum Occurence")});
  // Blocks index_'s signals while its list is cleared and refilled.
  const QSignalBlocker quiet(index_);
  // currentIndex is -1 on the first call, before the combo box has any item, so max turns it into
  // 0.
  const int chosen = std::max(0, index_->currentIndex());
  index_->clear();
  index_->addItems({QStringLiteral("Class"), subjects ? QStringLiteral("Subject") : QStringLiteral("Resource")});
  index_->setCurrentIndex(chosen);
  // The list action names what it picks: classes at index 0, otherwise subjects or resources.
  if (chosen == 0) {
    listSelect_->setText(QStringLiteral("Cla&ss List Select"));
    listSelect_->setToolTip(QStringLiteral("Class List Select"));
  } else if (subjects) {
    listSelect_->setText(QStringLiteral("S&ubject List Select"));
    listSelect_->setToolTip(QStringLiteral("Subject List Select"));
  } else {
    listSelect_->setText(QStringLiteral("REs&ource List Select"));
    listSelect_->setToolTip(QStringLiteral("Resource List Select"));
  }
}

void OccurrenceWindow::readRows() {
  {
    const QSignalBlocker quiet(index_);
    // readRows always starts from the Class index.
    index_->setCurrentIndex(0);
  }
  setCaptions();
  fillRows();
  // The current class with the current subject (resource), when it has a row.
  const int item = kind_ == LimitKind::Subject ? session().selectedSubject : session().selectedResource;
  // selectRow falls back to the first row when this pair has no row.
  selectRow(session().selectedClass, item);
}

void OccurrenceWindow::fillRows() {
  filling_ = true;
  rows_.clear();
  const int school = session().schoolCode();
  std::map<int, std::string> classes;
  for (const store::TClas& row : store().table<store::TClas>().range(store::TClas::CLASCODE, {school}))
    classes[row.CLSCODE] = row.CLSNAME;
  std::map<int, std::string> items;
  std::vector<std::array<int, 3>> limits;
  // Index 1 reads the limits in the order of the item index, and index 0 in primary-key order.
  const bool byItem = index_->currentIndex() == 1;
  if (kind_ == LimitKind::Subject) {
    for (const store::TSubj& row : store().table<store::TSubj>().range(store::TSubj::SUBJCODE)) items[row.SUBCODE] = row.SUBNAME;
    for (const store::TSOcc& row :
         store().table<store::TSOcc>().range(byItem ? store::TSOcc::SOSUB : store::TSOcc::primary, {school}))
      limits.push_back({row.SOCLASS, row.SOSUBJECT, row.SOCCURENCE});
  } else {
    for (const store::TTeac& row : store().table<store::TTeac>().range(store::TTeac::TEACCODE, {school}))
      items[row.TCHCODE] = row.TCHNAME;
    for (const store::TTOcc& row :
         store().table<store::TTOcc>().range(byItem ? store::TTOcc::TOTCH : store::TTOcc::primary, {school}))
      limits.push_back({row.TOCLASS, row.TOTEACHER, row.TOCCURENCE});
  }
  // The row count is set before the items, so index i of rows_ matches table row i.
  grid_->setRowCount(static_cast<int>(limits.size()));
  int row = 0;
  for (const auto& [classCode, itemCode, value] : limits) {
    rows_.push_back({classCode, itemCode});
    // std::map's operator[] yields an empty name for a code with no row, so such a cell shows
    // blank.
    auto* className = new QTableWidgetItem(fromUtf8(classes[classCode]));
    className->setFlags(className->flags() & ~Qt::ItemIsEditable);
    auto* itemName = new QTableWidgetItem(fromUtf8(items[itemCode]));
    itemName->setFlags(itemName->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, kClassColumn, className);
    grid_->setItem(row, kItemColumn, itemName);
    grid_->setItem(row, kValueColumn, new QTableWidgetItem(QString::number(value)));
    ++row;
  }
  filling_ = false;
}

void OccurrenceWindow::selectRow(int classCode, int itemCode) {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].classCode == classCode && rows_[row].itemCode == itemCode) {
      grid_->setCurrentCell(static_cast<int>(row), kValueColumn);
      return;
    }
  }
  if (!rows_.empty()) grid_->setCurrentCell(0, kValueColumn);
}

void OccurrenceWindow::valueEdited(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  QTableWidgetItem* cell = grid_->item(row, kValueColumn);
  bool number = false;
  // The trimmed text must parse wholly as an int: ' 3 ' gives 3, while '3a' or an empty cell
  // counts as not a number.
  const int typed = cell->text().trimmed().toInt(&number);
  const Row& limit = rows_[static_cast<std::size_t>(row)];
  int stored = 0;
  if (number) {
    // The core returns the value it stored, and the cell is rewritten with that value, so a value
    // the core changes shows as stored.
    stored = setup::editOccurrenceLimit(session(), kind_, limit.classCode, limit.itemCode, typed);
  } else if (kind_ == LimitKind::Subject) {
    // Not a number: the value the row holds comes back.
    const int school = session().schoolCode();
    stored = store().table<store::TSOcc>().find(store::TSOcc::primary, {school, limit.classCode, limit.itemCode})->SOCCURENCE;
  } else {
    const int school = session().schoolCode();
    stored = store().table<store::TTOcc>().find(store::TTOcc::primary, {school, limit.classCode, limit.itemCode})->TOCCURENCE;
  }
  // filling_ keeps this setText from calling valueEdited again through itemChanged.
  filling_ = true;
  cell->setText(QString::number(stored));
  filling_ = false;
}

void OccurrenceWindow::setSearchIndex(int index) {
  {
    const QSignalBlocker quiet(index_);
    index_->setCurrentIndex(index);
  }
  setCaptions();
  guarded(prompter(), [this] { fillRows(); });
  // After the re-sort, the first row becomes current.
  if (!rows_.empty()) grid_->setCurrentCell(0, kValueColumn);
}

void OccurrenceWindow::toggleView() {
  // Flips between subject and resource limits, and readRows reloads them starting from the Class
  // index.
  kind_ = kind_ == LimitKind::Subject ? LimitKind::Resource : LimitKind::Subject;
  guarded(prompter(), [this] { readRows(); });
}

void OccurrenceWindow::step(int stepValue) {
  if (rows_.empty()) return;
  const int last = static_cast<int>(rows_.size()) - 1;
  // currentRow is -1 when no row is current. Next then gives min(last, 0) = 0, and Prior gives
  // max(0, -2) = 0.
  int row = grid_->currentRow();
  switch (static_cast<store::Step>(stepValue)) {
    case store::Step::First:
      row = 0;
      break;
    case store::Step::Prior:
      row = std::max(0, row - 1);
      break;
    case store::Step::Next:
      row = std::min(last, row + 1);
      break;
    case store::Step::Last:
      row = last;
      break;
  }
  grid_->setCurrentCell(row, kValueColumn);
}

void OccurrenceWindow::selectFromList() {
  guarded(prompter(), [this] {
    const int school = session().schoolCode();
    // At index 0 the picker offers the classes that have limits, otherwise the subjects or
    // resources that have them.
    const bool byClass = index_->currentIndex() == 0;
    const std::vector<setup::NamedCode> names =
        byClass ? setup::classesWithLimits(store(), school, kind_) : setup::itemsWithLimits(store(), school, kind_);
    std::vector<ListPicker::Item> items;
    for (const setup::NamedCode& name : names) items.push_back({name.code, fromUtf8(name.name)});
    const int row = grid_->currentRow();
    int current = 0;
    // The current row's class or item code preselects the picker, and 0 is used when no row is
    // current.
    if (row >= 0 && row < static_cast<int>(rows_.size()))
      current = byClass ? rows_[static_cast<std::size_t>(row)].classCode : rows_[static_cast<std::size_t>(row)].itemCode;
    ListPicker picker(items, current, index_->currentText() + QStringLiteral(" :"), this);
    // Cancelling, or a chosen code of 0, leaves the selection as it is.
    if (picker.exec() != QDialog::Accepted || picker.chosen() == 0) return;
    const std::optional<setup::LimitRow> found = byClass ? setup::findClassLimit(session(), kind_, picker.chosen())
                                                         : setup::findItemLimit(session(), kind_, picker.chosen());
    // selectRow goes to the found pair, or to the first row when the table has no row for it.
    if (found) selectRow(found->classCode, found->itemCode);
  });
}

void OccurrenceWindow::done(int result) {
  guarded(prompter(), [this] {
    // Both kinds are flushed, since toggleView may have let either kind be edited during one
    // opening.
    session().flush(store::kFlushResourceLimits);
    session().flush(store::kFlushSubjectLimits);
  });
  QDialog::done(result);
}

}  // namespace tavrel::app
