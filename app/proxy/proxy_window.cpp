/*
 * Runs proxy allocation as a three-panel wizard in a QStackedWidget. On Proxy For the user picks a
 * kind, an operation and an absent item. On Periods a day-by-period grid over a CellTable can be
 * toggled, filtered and constrained. On Proxy By substitutes are ticked in priority order and
 * proxy::runProxy runs, reporting through a RunProgress tied to the run label and bar. Whenever
 * code changes a widget, showing_ is set so the widget's handlers ignore the change and only user
 * actions feed back. selection_, cells_, candidates_ and substitutes_ carry state between panels,
 * and next and back rebuild them in order.
 */
#include "app/proxy/proxy_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/engine/allocate_options_window.h"
#include "app/grid/availability_window.h"
#include "app/proxy/proxy_results_window.h"
#include "app/setup/constraint_window.h"
#include "app/shell/command_button.h"
#include "app/shell/guarded.h"
#include "app/shell/named_controls.h"
#include "app/shell/list_picker.h"
#include "app/statistics/statistics_windows.h"
#include "core/grid/grid_navigation.h"
#include "core/setup/constraint_derivation.h"
#include "core/setup/constraint_editor.h"
#include "core/setup/constraint_text.h"
#include "core/store/indent_description.h"
#include "core/store/week_frame.h"

namespace tavrel::app {

using proxy::CellState;
using proxy::ItemKind;
using proxy::Operation;

namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

QRadioButton* makeRadio(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The colours of the grid and its legend: to proxy, ignored, free, not available.
QColor colourOf(CellState state) {
  switch (state) {
    case CellState::ToProxy:
      return QColor(0x9c, 0xd9, 0x8f);
    case CellState::Ignored:
      return QColor(0xf2, 0xd0, 0x8a);
    case CellState::Free:
      return QColor(Qt::white);
    case CellState::NotAvailable:
      return QColor(0x80, 0x80, 0x80);
  }
  // Reached only when state holds a value outside the four enumerators.
  return QColor(Qt::white);
}

QLabel* legendEntry(const char* name, CellState state, QWidget* parent) {
  QLabel* label = makeLabel(name, parent);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, colourOf(state));
  // White text on the not-available swatch, black on the others.
  palette.setColor(QPalette::WindowText,
                   state == CellState::NotAvailable ? QColor(Qt::white) : QColor(Qt::black));
  label->setPalette(palette);
  label->setMargin(3);
  return label;
}

// "(DAY ...) and where (PERIOD ...)": one line per condition.
QStringList conditionLines(const std::string& text) {
  // For example "(DAY 1) and where (PERIOD 2)" gives the two lines "(DAY 1)" and "(PERIOD 2)";
  // empty pieces are dropped.
  return fromUtf8(text).split(QStringLiteral(" and where "), Qt::SkipEmptyParts);
}

}  // namespace

ProxyWindow::ProxyWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("TF32"));
  setWindowTitle(QStringLiteral("Proxy"));
  setModal(true);
  setSizeGripEnabled(true);
  // The stack's order must match the Panel enum, because panel() casts currentIndex straight to
  // Panel.
  panels_ = new QStackedWidget(this);
  panels_->addWidget(buildProxyForPanel());
  panels_->addWidget(buildPeriodsPanel());
  panels_->addWidget(buildProxyByPanel());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panels_);
  // runText_ and bar_ exist only after buildProxyByPanel has called buildRunControls, so this must
  // follow the panels.
  progress_ = std::make_unique<RunProgress>(runText_, bar_);
  timer_ = new QTimer(this);
  // Ticks once a second while a run is on, refreshing the elapsed-time label.
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { showElapsed(); });
  // Returns the code of the chosen entry, or 0 when the picker is cancelled; callers treat 0 as
  // "nothing picked".
  picker_ = [this](const std::vector<proxy::Item>& items, const QString& label) {
    std::vector<ListPicker::Item> entries;
    for (const proxy::Item& item : items) entries.push_back({item.code, fromUtf8(item.name)});
    ListPicker picker(entries, 0, label, this);
    return picker.exec() == QDialog::Accepted ? picker.chosen() : 0;
  };
  // Returns nullopt when the constraint window is cancelled; without a school, the window gets a
  // fixed fallback week instead of the school's.
  chooseConstraint_ = [this](const QString& caption,
                             const std::string& text) -> std::optional<setup::ConstraintValues> {
    const std::optional<store::TSchl> school = session().school();
    ConstraintWindow window(caption, text, 0,
                            school ? setup::constraintWeek(*school) : setup::constraintWeek(912, "STANDARD"),
                            prompter(), showHelp_, this);
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.outcome();
  };
  addHelpKey(*this, "F32", showHelp_);
  resize(760, 560);
}

ProxyWindow::~ProxyWindow() = default;

// ---- Building the panels ---------------------------------------------------------------------

QWidget* ProxyWindow::buildProxyForPanel() {
  // The radio buttons act on clicked, which only user clicks emit, so prepareToShow can check them
  // in code without refilling the list.
  auto* panel = new QGroupBox(QStringLiteral("Proxy For:"), this);
  panel->setObjectName(QStringLiteral("PnlProxyFor"));
  auto* kinds = new QGroupBox(QStringLiteral("Item Group"), panel);
  kinds->setObjectName(QStringLiteral("RGItemGroup"));
  resourceKind_ = makeRadio("Resource", "RBResource", kinds);
  classKind_ = makeRadio("Class", "RBClass", kinds);
  auto* kindLayout = new QVBoxLayout(kinds);
  kindLayout->addWidget(resourceKind_);
  kindLayout->addWidget(classKind_);
  connect(resourceKind_, &QRadioButton::clicked, this, [this] { chooseKind(ItemKind::Resource); });
  connect(classKind_, &QRadioButton::clicked, this, [this] { chooseKind(ItemKind::Class); });

  auto* operations = new QGroupBox(QStringLiteral("Operation:"), panel);
  operations->setObjectName(QStringLiteral("RGOperation"));
  proxyOperation_ = makeRadio("Proxy", "RBProxy", operations);
  undoOperation_ = makeRadio("Undo Proxy", "RBUndoProxy", operations);
  auto* operationLayout = new QVBoxLayout(operations);
  operationLayout->addWidget(proxyOperation_);
  operationLayout->addWidget(undoOperation_);
  connect(proxyOperation_, &QRadioButton::clicked, this, [this] { chooseOperation(Operation::Proxy); });
  connect(undoOperation_, &QRadioButton::clicked, this, [this] { chooseOperation(Operation::UndoProxy); });

  itemList_ = new QListWidget(panel);
  itemList_->setObjectName(QStringLiteral("LBxItems"));
  // Rows set while the list is being filled arrive with showing_ set and are ignored; only a
  // user's choice moves absentRow_.
  connect(itemList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_) chooseAbsentItem(row);
  });
  // A double-click does the same as "&Next", including its check for an absent item.
  connect(itemList_, &QListWidget::itemDoubleClicked, this, [this] { next(); });

  statisticsAll_ = commandButton("Statistics &All", "BStatsAll", panel);
  connect(statisticsAll_, &QPushButton::clicked, this, [this] { showStatisticsAll(); });
  statisticsItem_ = commandButton("Statistics &Item", "BStatsItem", panel);
  connect(statisticsItem_, &QPushButton::clicked, this, [this] { showItemStatistics(absentCode(), 5); });
  next1_ = commandButton("&Next", "BNext1", panel);
  QPushButton* close = commandButton("&Close", "BClose1", panel);
  connect(next1_, &QPushButton::clicked, this, [this] { next(); });
  connect(close, &QPushButton::clicked, this, [this] { reject(); });

  auto* left = new QVBoxLayout;
  left->addWidget(kinds);
  left->addWidget(operations);
  left->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(itemList_, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(top, 1);
  layout->addLayout(buttonRow({statisticsAll_, statisticsItem_, next1_, close}));
  return panel;
}

QWidget* ProxyWindow::buildPeriodsPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlPeriods"));
  periodsCaption_ = makeLabel("STxtPeriods", panel);
  QFont bold = periodsCaption_->font();
  bold.setBold(true);
  periodsCaption_->setFont(bold);

  grid_ = new QTableWidget(panel);
  grid_->setObjectName(QStringLiteral("DGPeriods"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Rows are periods and columns days, both zero-based: row 2 column 0 selects day 1 period 3; -1
  // arrives when the grid loses its current cell.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (!showing_ && row >= 0 && column >= 0) selectCell(column + 1, row + 1);
  });

  toProxy_ = makeLabel("STxtToProxy", panel);
  toIgnore_ = makeLabel("STxtToIgnore", panel);
  proxied_ = makeLabel("STxtProxied", panel);
  auto* detailsCaption = makeLabel("LblDetails", panel, "Period details:");
  details_ = makeLabel("STxtDetails", panel);
  details_->setWordWrap(true);
  proxiedOnCaption_ = makeLabel("LblProxiedOn", panel, "Proxied on:");
  proxiedOn_ = makeLabel("STxtProxiedOn", panel);
  cellBox_ = makeCheck("Proxy", "ChBxProxy", panel);
  // clicked is user-only; showSelectedCell sets the box's state in code without toggling the cell.
  connect(cellBox_, &QCheckBox::clicked, this, [this] { toggleSelectedCell(); });
  legendProxy_ = legendEntry("LblLegendProxy", CellState::ToProxy, panel);
  legendIgnore_ = legendEntry("LblLegendIgnore", CellState::Ignored, panel);
  QLabel* legendNotAvailable = legendEntry("LblLegendNotAvailable", CellState::NotAvailable, panel);
  legendNotAvailable->setText(QStringLiteral("NotAvailable"));

  auto* filters = new QGroupBox(QStringLiteral("&Grid Period Filters"), panel);
  filters->setObjectName(QStringLiteral("RGPeriodFilters"));
  periodSubject_ = makeRadio("&Subject", "RBPeriodSubject", filters);
  periodPartner_ = makeRadio("&Class", "RBPeriodPartner", filters);
  periodAll_ = makeRadio("&All", "RBPeriodAll", filters);
  auto* filterLayout = new QVBoxLayout(filters);
  for (QRadioButton* button : {periodSubject_, periodPartner_, periodAll_}) filterLayout->addWidget(button);
  connect(periodSubject_, &QRadioButton::clicked, this,
          [this] { choosePeriodFilter(proxy::PeriodFilterKind::Subject); });
  connect(periodPartner_, &QRadioButton::clicked, this,
          [this] { choosePeriodFilter(proxy::PeriodFilterKind::Partner); });
  connect(periodAll_, &QRadioButton::clicked, this,
          [this] { choosePeriodFilter(proxy::PeriodFilterKind::All); });

  constraintBox_ = makeCheck("Apply Constraint", "ChBxConstraint", panel);
  connect(constraintBox_, &QCheckBox::clicked, this, [this](bool on) { applyConstraint(on); });
  auto* constraintCaption = makeLabel("LblConstraint", panel, "Constraint:");
  constraintList_ = new QListWidget(panel);
  constraintList_->setObjectName(QStringLiteral("LBxConstraint"));
  constraintList_->setMaximumHeight(70);

  QPushButton* showTimetable = commandButton("&Show Timetable", "BShowTimetable", panel);
  QPushButton* back = commandButton("&Back", "BBack2", panel);
  QPushButton* next = commandButton("&Next", "BNext2", panel);
  QPushButton* close = commandButton("&Close", "BClose2", panel);
  connect(showTimetable, &QPushButton::clicked, this, [this] { this->showTimetable(); });
  connect(back, &QPushButton::clicked, this, [this] { this->back(); });
  connect(next, &QPushButton::clicked, this, [this] { this->next(); });
  connect(close, &QPushButton::clicked, this, [this] { reject(); });

  auto* side = new QVBoxLayout;
  for (QLabel* label : {toProxy_, toIgnore_, proxied_}) side->addWidget(label);
  side->addWidget(cellBox_);
  side->addWidget(detailsCaption);
  side->addWidget(details_);
  side->addWidget(proxiedOnCaption_);
  side->addWidget(proxiedOn_);
  side->addWidget(filters);
  side->addWidget(constraintBox_);
  side->addWidget(constraintCaption);
  side->addWidget(constraintList_);
  side->addStretch(1);
  auto* legend = new QHBoxLayout;
  for (QLabel* label : {legendProxy_, legendIgnore_, legendNotAvailable}) legend->addWidget(label);
  legend->addStretch(1);
  auto* gridColumn = new QVBoxLayout;
  gridColumn->addWidget(periodsCaption_);
  gridColumn->addWidget(grid_, 1);
  gridColumn->addLayout(legend);
  auto* top = new QHBoxLayout;
  top->addLayout(gridColumn, 3);
  top->addLayout(side, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(top, 1);
  layout->addLayout(buttonRow({showTimetable, back, next, close}));
  return panel;
}

QWidget* ProxyWindow::buildProxyByPanel() {
  auto* panel = new QGroupBox(QStringLiteral("Proxy By"), this);
  panel->setObjectName(QStringLiteral("PnlProxyBy"));
  candidateControls_ = new QWidget(panel);
  candidateControls_->setObjectName(QStringLiteral("PnlCandidates"));
  auto* hint = makeLabel("LblTagHint", candidateControls_, "Tag one or more items in the order of priority");
  candidateList_ = new QListWidget(candidateControls_);
  candidateList_->setObjectName(QStringLiteral("CLBxCandidates"));
  // itemChanged also fires for check states set in code by showCandidates and tickCandidate;
  // showing_ keeps those from being ticked twice.
  connect(candidateList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!showing_) tickCandidate(candidateList_->row(item), item->checkState() == Qt::Checked);
  });
  // Not filtered by showing_: every change of highlighted row refreshes the Total, Proxy and
  // Priority labels.
  connect(candidateList_, &QListWidget::currentRowChanged, this, [this] { showCandidateDetails(); });
  selectAll_ = makeCheck("Select All", "ChBxSelectAll", candidateControls_);
  connect(selectAll_, &QCheckBox::clicked, this, [this] { selectAllCandidates(); });

  auto* filters = new QGroupBox(QStringLiteral("'Proxy By' Filters"), candidateControls_);
  filters->setObjectName(QStringLiteral("RGProxyByFilters"));
  bySubject_ = makeRadio("&Subject", "RBBySubject", filters);
  byPartner_ = makeRadio("&Class", "RBByPartner", filters);
  byAll_ = makeRadio("&Alll", "RBByAll", filters);
  auto* filterLayout = new QVBoxLayout(filters);
  for (QRadioButton* button : {bySubject_, byPartner_, byAll_}) filterLayout->addWidget(button);
  connect(bySubject_, &QRadioButton::clicked, this,
          [this] { chooseCandidateFilter(proxy::CandidateFilter::Subject); });
  connect(byPartner_, &QRadioButton::clicked, this,
          [this] { chooseCandidateFilter(proxy::CandidateFilter::Partner); });
  connect(byAll_, &QRadioButton::clicked, this,
          [this] { chooseCandidateFilter(proxy::CandidateFilter::All); });
  total_ = makeLabel("STxtTotal", candidateControls_);
  proxyCount_ = makeLabel("STxtProxyCount", candidateControls_);
  priority_ = makeLabel("STxtPriority", candidateControls_);

  auto* details = new QVBoxLayout;
  details->addWidget(filters);
  for (QLabel* label : {total_, proxyCount_, priority_}) details->addWidget(label);
  details->addStretch(1);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(hint);
  listColumn->addWidget(candidateList_, 1);
  listColumn->addWidget(selectAll_);
  auto* candidates = new QHBoxLayout(candidateControls_);
  candidates->setContentsMargins(0, 0, 0, 0);
  candidates->addLayout(listColumn, 2);
  candidates->addLayout(details, 1);

  shuffle_ = makeCheck("Shuffle the timetable, if necessary", "ChBxShuffle", panel);
  // Both captions start empty; captionForOperation writes them for the kind and operation chosen.
  sameSubject_ = makeCheck("", "ChBxSameSubject", panel);
  samePeriod_ = makeCheck("", "ChBxSamePeriod", panel);

  options_ = commandButton("Allocate Options", "BAllocOptions", panel);
  timetable_ = commandButton("&Timetable", "BTimetable", panel);
  itemStatistics_ = commandButton("&Item Statistics", "BItemStats", panel);
  // Statistics of the highlighted candidate, or of the absent item in Undo, opened on page 1.
  connect(itemStatistics_, &QPushButton::clicked, this, [this] { showItemStatistics(shownItemCode(), 1); });
  allocate_ = commandButton("&Allocate Proxy", "BAllocate", panel);
  back3_ = commandButton("&Back", "BBack3", panel);
  close3_ = commandButton("&Close", "BClose3", panel);
  connect(options_, &QPushButton::clicked, this, [this] { allocateOptions(); });
  connect(timetable_, &QPushButton::clicked, this, [this] { showTimetable(); });
  connect(allocate_, &QPushButton::clicked, this, [this] { run(); });
  connect(back3_, &QPushButton::clicked, this, [this] { back(); });
  connect(close3_, &QPushButton::clicked, this, [this] { reject(); });

  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(candidateControls_, 1);
  for (QCheckBox* box : {shuffle_, sameSubject_, samePeriod_}) layout->addWidget(box);
  layout->addWidget(buildRunControls(panel));
  layout->addLayout(buttonRow({options_, timetable_, itemStatistics_, allocate_, back3_, close3_}));
  return panel;
}

QWidget* ProxyWindow::buildRunControls(QWidget* panel) {
  auto* controls = new QWidget(panel);
  controls->setObjectName(QStringLiteral("PnlRun"));
  runText_ = makeLabel("LblRun", controls);
  done_ = makeLabel("LblDone", controls);
  time_ = makeLabel("LblTime", controls);
  bar_ = new QProgressBar(controls);
  bar_->setObjectName(QStringLiteral("PB"));
  stop_ = commandButton("&Stop", "BStop", controls);
  connect(stop_, &QPushButton::clicked, this, [this] { stop(); });
  auto* layout = new QGridLayout(controls);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(runText_, 0, 0, 1, 2);
  layout->addWidget(bar_, 1, 0);
  layout->addWidget(stop_, 1, 1);
  layout->addWidget(done_, 2, 0);
  layout->addWidget(time_, 2, 1);
  // Run widgets stay hidden until enterRun shows them.
  for (QWidget* widget : std::initializer_list<QWidget*>{runText_, done_, time_, bar_, stop_})
    widget->setVisible(false);
  return controls;
}

// ---- Opening and closing ---------------------------------------------------------------------

void ProxyWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show asked for by the application resets the wizard; a spontaneous show from the window
  // system keeps the current panel and state.
  if (!event->spontaneous()) guarded(prompter(), [this] { prepareToShow(); });
}

// Every opening starts on the first panel with Proxy of a resource.
void ProxyWindow::prepareToShow() {
  // Saved so done can put the session's view kind back, since fillAbsentItems changes it.
  viewKindBefore_ = session().viewKind;
  kind_ = ItemKind::Resource;
  operation_ = Operation::Proxy;
  outcome_.reset();
  showing_ = true;
  resourceKind_->setChecked(true);
  proxyOperation_->setChecked(true);
  showing_ = false;
  // Fills the list for Resource and Proxy and selects its first row before panel 1 is brought
  // forward.
  fillAbsentItems();
  panels_->setCurrentIndex(static_cast<int>(Panel::ProxyFor));
}

void ProxyWindow::done(int result) {
  if (running_) {
    // done is also reached through reject, so every "&Close" button and the window's close go
    // through this check.
    stop();  // closing the window while a run works is taken as Stop; the window stays
    return;
  }
  timer_->stop();
  // The view kind is restored only while the application is still open.
  if (application_.isOpen()) session().viewKind = viewKindBefore_;
  QDialog::done(result);
}

ProxyWindow::Panel ProxyWindow::panel() const {
  return static_cast<Panel>(panels_->currentIndex());
}

int ProxyWindow::absentCode() const {
  // 0 when the list is empty or no row is chosen; next, showItemStatistics and showTimetable read
  // 0 as "no item".
  return absentRow_ >= 0 && absentRow_ < static_cast<int>(absentItems_.size())
             ? absentItems_[static_cast<std::size_t>(absentRow_)].code
             : 0;
}

QString ProxyWindow::absentName() const {
  return absentRow_ >= 0 && absentRow_ < static_cast<int>(absentItems_.size())
             ? fromUtf8(absentItems_[static_cast<std::size_t>(absentRow_)].name)
             : QString();
}

// ---- Panel 1: the absent item ----------------------------------------------------------------

void ProxyWindow::chooseKind(ItemKind kind) {
  kind_ = kind;
  fillAbsentItems();
}

void ProxyWindow::chooseOperation(Operation operation) {
  operation_ = operation;
  fillAbsentItems();
}

void ProxyWindow::fillAbsentItems() {
  guarded(prompter(), [this] {
    // The session's view kind follows the chosen kind from here until the window closes.
    session().viewKind = proxy::viewKindOf(kind_);
    absentItems_ = proxy::absentItems(store(), school(), operation_, kind_);
  });
  showing_ = true;
  itemList_->clear();
  for (const proxy::Item& item : absentItems_) itemList_->addItem(fromUtf8(item.name));
  // The first row is chosen whenever the list has items, so absentCode is non-zero right after a
  // refill; -1 on an empty list gives 0.
  absentRow_ = absentItems_.empty() ? -1 : 0;
  itemList_->setCurrentRow(absentRow_);
  showing_ = false;
  // An empty list disables the list and its buttons.
  const bool any = !absentItems_.empty();
  for (QWidget* needsItem : std::initializer_list<QWidget*>{itemList_, statisticsAll_, statisticsItem_, next1_})
    needsItem->setEnabled(any);
}

void ProxyWindow::chooseAbsentItem(int row) {
  absentRow_ = row;
  // The list is moved only when called from code, as back does; a user's click has already moved
  // it.
  if (itemList_->currentRow() != row) {
    showing_ = true;
    itemList_->setCurrentRow(row);
    showing_ = false;
  }
}

// ---- "&Next" and "&Back" ---------------------------------------------------------------------

void ProxyWindow::next() {
  switch (panel()) {
    case Panel::ProxyFor:
      // Without an absent item the first panel stays.
      if (absentCode() == 0) return;
      // Each new item starts with no subject or partner filter and no constraint; the widgets are
      // reset under showing_ so their handlers stay silent.
      selection_ = {};
      constraint_.reset();
      showing_ = true;
      periodAll_->setChecked(true);
      constraintBox_->setChecked(false);
      constraintList_->clear();
      showing_ = false;
      // The captions come first because they read the operation and the absent item's name that
      // this panel now shows.
      captionForOperation();
      rebuildCells();
      panels_->setCurrentIndex(static_cast<int>(Panel::Periods));
      return;
    case Panel::Periods:
      // The panel stays when there is no table or when the table does not confirm the selection.
      if (!cells_ || !cells_->confirmSelection(session())) return;
      substitutes_.clear();
      showing_ = true;
      byAll_->setChecked(true);
      showing_ = false;
      // Called directly because setChecked emits no clicked; this fills the candidates for All and
      // clears any earlier ticks.
      chooseCandidateFilter(proxy::CandidateFilter::All);
      panels_->setCurrentIndex(static_cast<int>(Panel::ProxyBy));
      return;
    case Panel::ProxyBy:
      // The last panel has no next; "&Allocate Proxy" takes over there.
      return;
  }
}

void ProxyWindow::back() {
  // No going back while a run is on; leaveRun enables Back again.
  if (running_) return;
  switch (panel()) {
    case Panel::ProxyFor:
      return;
    case Panel::Periods: {
      // The list may have changed with a run: an item without periods (or proxies) has left it.
      const int code = absentCode();
      fillAbsentItems();
      for (std::size_t i = 0; i < absentItems_.size(); ++i)
        if (absentItems_[i].code == code) chooseAbsentItem(static_cast<int>(i));
      panels_->setCurrentIndex(static_cast<int>(Panel::ProxyFor));
      return;
    }
    case Panel::ProxyBy:
      // The cells are read again because a run on Proxy By may have changed them.
      rebuildCells();
      panels_->setCurrentIndex(static_cast<int>(Panel::Periods));
      return;
  }
}

// The captions that follow the operation and the item kind.
void ProxyWindow::captionForOperation() {
  const bool proxying = operation_ == Operation::Proxy;
  const QString name = absentName();
  // For example Proxy of "SMITH" reads "Periods engaged by SMITH to be proxied:", Undo reads
  // "Periods proxied for SMITH to be undone:".
  periodsCaption_->setText(QStringLiteral("Periods ") +
                           (proxying
                                ? QStringLiteral("engaged by ") + name + QStringLiteral(" to be proxied:")
                                : QStringLiteral("proxied for ") + name + QStringLiteral(" to be undone:")));
  cellBox_->setText(proxying ? QStringLiteral("Proxy") : QStringLiteral("Undo Proxy"));
  legendProxy_->setText(proxying ? QStringLiteral("Proxy") : QStringLiteral("Undo Proxy"));
  legendIgnore_->setText(proxying ? QStringLiteral("Do not Proxy") : QStringLiteral("Do not Undo Proxy"));
  proxied_->setVisible(proxying);
  proxiedOnCaption_->setVisible(!proxying);
  proxiedOn_->setVisible(!proxying);
  // The partner kind: the classes of a resource, the resources of a class.
  const QString partner =
      kind_ == ItemKind::Resource ? QStringLiteral("&Class") : QStringLiteral("&Resource");
  periodPartner_->setText(partner);
  byPartner_->setText(partner);
  sameSubject_->setText(
      kind_ == ItemKind::Resource
          ? QStringLiteral("Ensure that the Resource engages and is compatible with the same subject")
          : QStringLiteral("Ensure that the Class engages and is compatible with the same subject"));
  samePeriod_->setText(proxying ? QStringLiteral("Proxy at the same period and day")
                                : QStringLiteral("Restore at the same period and day"));
  allocate_->setText(proxying ? QStringLiteral("&Allocate Proxy") : QStringLiteral("&Undo Proxy"));
  // In Undo the absent item itself takes its periods back: there is no one to choose.
  candidateControls_->setVisible(proxying);
  // Each Next from the first panel resets these three boxes: shuffle on, same subject off, same
  // period on.
  shuffle_->setChecked(true);
  sameSubject_->setChecked(false);
  sameSubject_->setVisible(proxying);
  samePeriod_->setChecked(true);
}

// ---- Panel 2: the periods --------------------------------------------------------------------

void ProxyWindow::rebuildCells() {
  guarded(prompter(), [this] {
    // The table follows selection_: its filter, the picked subject or partner and the constraint's
    // days and periods.
    cells_ = proxy::CellTable::build(store(), school(), operation_, kind_, absentCode(), selection_);
  });
  showCells();
}

void ProxyWindow::showCells() {
  const std::optional<store::TSchl> school = session().school();
  // Without a school or a table, the grid keeps whatever it showed.
  if (!school || !cells_) return;
  const setup::ConstraintWeek week = setup::constraintWeek(*school);
  showing_ = true;
  grid_->clear();
  // The grid takes the school's week: 5 days and 8 periods give 5 columns and 8 rows, and cell
  // (day, period) lands at row period-1, column day-1.
  grid_->setColumnCount(week.days);
  grid_->setRowCount(week.periods);
  QStringList days;
  for (int day = 0; day < week.days; ++day) days << fromUtf8(week.dayNames[static_cast<std::size_t>(day)]);
  grid_->setHorizontalHeaderLabels(days);
  for (int day = 1; day <= week.days; ++day) {
    for (int period = 1; period <= week.periods; ++period) {
      const proxy::ProxyCell& cell = cells_->at(day, period);
      // Each cell shows its priority text on the colour of its state.
      auto* item = new QTableWidgetItem(fromUtf8(cell.priority));
      item->setTextAlignment(Qt::AlignCenter);
      item->setBackground(colourOf(cell.state));
      grid_->setItem(period - 1, day - 1, item);
    }
  }
  // A selection still inside the week is kept across rebuilds; one outside it falls back to 0,
  // which means "none".
  if (selectedDay_ >= 1 && selectedDay_ <= week.days && selectedPeriod_ >= 1 &&
      selectedPeriod_ <= week.periods) {
    grid_->setCurrentCell(selectedPeriod_ - 1, selectedDay_ - 1);
  } else {
    selectedDay_ = selectedPeriod_ = 0;
  }
  showing_ = false;
  const bool proxying = operation_ == Operation::Proxy;
  toProxy_->setText((proxying ? QStringLiteral("To Proxy: ") : QStringLiteral("To Undo: ")) +
                    QString::number(cells_->toProxy()));
  toIgnore_->setText(QStringLiteral("To Ignore: ") + QString::number(cells_->ignored()));
  // "Proxied:" is counted and shown only in Proxy; in Undo the label is hidden.
  if (proxying) {
    int periods = 0;
    guarded(prompter(),
            [&] { periods = proxy::proxiedPeriods(store(), this->school(), kind_, absentCode()); });
    proxied_->setText(QStringLiteral("Proxied: ") + QString::number(periods));
  }
  showSelectedCell();
}

void ProxyWindow::selectCell(int day, int period) {
  // Day and period are 1-based; the grid is moved under showing_ only when its current cell
  // differs, so the grid's handler does not call back here.
  selectedDay_ = day;
  selectedPeriod_ = period;
  if (grid_->currentRow() != period - 1 || grid_->currentColumn() != day - 1) {
    showing_ = true;
    grid_->setCurrentCell(period - 1, day - 1);
    showing_ = false;
  }
  showSelectedCell();
}

void ProxyWindow::showSelectedCell() {
  // With no table or no selected cell the box is cleared and disabled, so toggleSelectedCell
  // cannot be reached by a click.
  if (!cells_ || selectedDay_ == 0) {
    details_->clear();
    proxiedOn_->clear();
    cellBox_->setChecked(false);
    cellBox_->setEnabled(false);
    return;
  }
  const proxy::ProxyCell& cell = cells_->at(selectedDay_, selectedPeriod_);
  std::string description;
  // A cell whose serial is 0 or less has no period behind it, so its details stay empty.
  if (cell.serial > 0)
    guarded(prompter(), [&] { description = store::get_prd_dtls(store(), school(), cell.serial); });
  details_->setText(fromUtf8(description));
  proxiedOn_->setText(fromUtf8(cell.date));
  // Only ToProxy and Ignored cells can flip between each other; Free and NotAvailable cells show a
  // disabled box.
  cellBox_->setEnabled(cell.state == CellState::ToProxy || cell.state == CellState::Ignored);
  cellBox_->setChecked(cell.state == CellState::ToProxy);
}

void ProxyWindow::toggleSelectedCell() {
  if (!cells_ || selectedDay_ == 0) return;
  guarded(prompter(), [this] { cells_->toggle(session(), selectedDay_, selectedPeriod_); });
  // The whole grid is redrawn so the colour and the "To Proxy" and "To Ignore" counts follow the
  // toggle.
  showCells();
}

void ProxyWindow::choosePeriodFilter(proxy::PeriodFilterKind filter) {
  int picked = 0;
  if (filter != proxy::PeriodFilterKind::All) {
    picked = pickSubjectOrPartner(filter == proxy::PeriodFilterKind::Subject);
    // The radio is put back on the filter still in selection_, and the cells are not rebuilt.
    if (picked == 0) {
      // Nothing picked: the filter stays what it was.
      showing_ = true;
      (selection_.filter == proxy::PeriodFilterKind::Subject   ? periodSubject_
       : selection_.filter == proxy::PeriodFilterKind::Partner ? periodPartner_
                                                               : periodAll_)
          ->setChecked(true);
      showing_ = false;
      return;
    }
  }
  selection_.filter = filter;
  selection_.picked = picked;
  rebuildCells();
}

void ProxyWindow::applyConstraint(bool on) {
  if (on) {
    const std::optional<store::TSchl> school = session().school();
    const std::string caption =
        setup::constraintCaption(school ? school->SNAME : std::string(), setup::ConstraintUse::Proxy);
    const std::optional<setup::ConstraintValues> values = chooseConstraint_(
        fromUtf8(caption), constraint_ ? constraint_->text : std::string(setup::kNoConstraintText));
    // Choosing the no-constraint text counts as no constraint, and the box is unticked below.
    if (values && values->text != setup::kNoConstraintText) {
      constraint_ = values;
    } else {
      constraint_.reset();
    }
  } else {
    constraint_.reset();
  }
  constraintList_->clear();
  if (constraint_) {
    constraintList_->addItems(conditionLines(constraint_->text));
    // The constraint's day and period lists go into selection_ so rebuildCells applies them.
    selection_.constraintDays = constraint_->dayList;
    selection_.constraintPeriods = constraint_->periodList;
  } else {
    selection_.constraintDays.reset();
    selection_.constraintPeriods.reset();
  }
  showing_ = true;
  // The box shows whether a constraint is in force, not merely how the user last clicked it.
  constraintBox_->setChecked(constraint_.has_value());
  showing_ = false;
  rebuildCells();
}

// The item the panel in front is about: on "Proxy By" the highlighted candidate, elsewhere (and in
// Undo, where the absent item takes its own periods back) the absent item.
int ProxyWindow::shownItemCode() const {
  if (panel() == Panel::ProxyBy && operation_ == Operation::Proxy) {
    const int row = candidateList_->currentRow();
    // A highlighted row outside candidates_ falls through to the absent item.
    if (row >= 0 && row < static_cast<int>(candidates_.size())) return candidates_[static_cast<std::size_t>(row)].code;
  }
  return absentCode();
}

// 'C' for classes, 'T' for resources.
char ProxyWindow::viewKind() const { return kind_ == ItemKind::Class ? 'C' : 'T'; }

// "Statistics &All": the statistics of every item of the kind, on the page of the items still short.
void ProxyWindow::showStatisticsAll() {
  // Opens the statistics of the current kind on page 4.
  guarded(prompter(), [this] { openItemKindStatistics(application_, showHelp_, this, school(), viewKind(), 4); });
}

void ProxyWindow::showItemStatistics(int code, int page) {
  if (code == 0) return;
  guarded(prompter(), [&] { openActiveGridStatistics(application_, showHelp_, this, school(), viewKind(), code, page); });
}

// "&Show Timetable" (the absent item's week) and "&Timetable" (the highlighted candidate's): the
// availability window, after which the periods are read again.
void ProxyWindow::showTimetable() {
  const int code = shownItemCode();
  if (code == 0) return;
  bool selected = false;
  guarded(prompter(), [&] {
    selected = grid::selectOwner(
        session(), {kind_ == ItemKind::Class ? grid::GridKind::Class : grid::GridKind::Resource, code});
  });
  // When the owner cannot be selected, no window opens and the cells are not read again.
  if (!selected) return;
  AvailabilityWindow window(application_, showHelp_, this);
  window.exec();
  // The proxy kind's view is set again after the window, then the cells are re-read.
  session().viewKind = proxy::viewKindOf(kind_);
  rebuildCells();
}

// Both filters pick one subject, or one partner, of the absent item's active indents; "No items in
// the list." when there is none. 0 when nothing was picked.
int ProxyWindow::pickSubjectOrPartner(bool subject) {
  std::optional<std::vector<proxy::Item>> items;
  guarded(prompter(), [&] {
    items = proxy::offerPickList(
        session(), subject ? proxy::subjectsOfActiveIndents(store(), school(), kind_, absentCode())
                           : proxy::partnersOfActiveIndents(store(), school(), kind_, absentCode()));
  });
  // No list offered, or no picker set, counts as nothing picked.
  if (!items || !picker_) return 0;
  return picker_(*items, subject ? QStringLiteral("Subject :")
                                 : (kind_ == ItemKind::Resource ? QStringLiteral("Class :")
                                                                : QStringLiteral("Resource :")));
}

// ---- Panel 3: the substitutes ----------------------------------------------------------------

void ProxyWindow::chooseCandidateFilter(proxy::CandidateFilter filter) {
  int picked = 0;
  if (filter != proxy::CandidateFilter::All) {
    picked = pickSubjectOrPartner(filter == proxy::CandidateFilter::Subject);
    // A cancelled pick falls back to All, both on the radio and in the filter used below.
    if (picked == 0) {
      showing_ = true;
      byAll_->setChecked(true);
      showing_ = false;
      filter = proxy::CandidateFilter::All;
    }
  }
  guarded(prompter(),
          [&] { candidates_ = proxy::candidates(store(), school(), kind_, absentCode(), filter, picked); });
  // Every new candidate list starts with no substitutes ticked.
  substitutes_.clear();
  showCandidates();
}

void ProxyWindow::showCandidates() {
  showing_ = true;
  candidateList_->clear();
  for (const proxy::Item& item : candidates_) {
    auto* entry = new QListWidgetItem(fromUtf8(item.name), candidateList_);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(substitutes_.ticked(item.code) ? Qt::Checked : Qt::Unchecked);
  }
  // clear has left no current row, so the first candidate is highlighted whenever the list has
  // any.
  if (!candidates_.empty() && candidateList_->currentRow() < 0) candidateList_->setCurrentRow(0);
  // The "Select All" box is unticked on every refill, since the ticks may no longer cover all.
  selectAll_->setChecked(false);
  showing_ = false;
  showCandidateDetails();
}

void ProxyWindow::tickCandidate(int row, bool on) {
  // Rows outside candidates_ are ignored.
  if (row < 0 || row >= static_cast<int>(candidates_.size())) return;
  const int code = candidates_[static_cast<std::size_t>(row)].code;
  if (on) {
    substitutes_.tick(code);
  } else {
    substitutes_.untick(code);
  }
  QListWidgetItem* entry = candidateList_->item(row);
  // The check box is set only when it differs, as when ticked from code; a user's tick already
  // shows.
  if (entry && (entry->checkState() == Qt::Checked) != on) {
    showing_ = true;
    entry->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    showing_ = false;
  }
  showCandidateDetails();
}

void ProxyWindow::selectAllCandidates() {
  substitutes_.selectAll(candidates_);
  // showCandidates unticks "Select All", so it is ticked again here after the refill.
  showCandidates();
  showing_ = true;
  selectAll_->setChecked(true);
  showing_ = false;
}

void ProxyWindow::showCandidateDetails() {
  const bool proxying = operation_ == Operation::Proxy;
  // Allocate needs no running run; in Undo it needs nothing more, in Proxy it needs substitutes_
  // to allow allocation.
  allocate_->setEnabled(!running_ && (!proxying || substitutes_.canAllocate()));
  const int row = candidateList_->currentRow();
  if (row < 0 || row >= static_cast<int>(candidates_.size())) {
    for (QLabel* label : {total_, proxyCount_, priority_}) label->clear();
    return;
  }
  const int code = candidates_[static_cast<std::size_t>(row)].code;
  int total = 0;
  int covered = 0;
  guarded(prompter(), [&] {
    total = proxy::allocatedTotal(store(), school(), kind_, code);
    covered = proxy::periodsCoveredBy(store(), school(), kind_, code);
  });
  total_->setText(QStringLiteral("Total: ") + QString::number(total));
  proxyCount_->setText(QStringLiteral("Proxy: ") + QString::number(covered));
  priority_->setText(QStringLiteral("Priority: ") + fromUtf8(substitutes_.priorityText(code)));
}

void ProxyWindow::allocateOptions() {
  AllocateOptionsWindow window(application_, showHelp_, this);
  window.exec();
}

// ---- The run ---------------------------------------------------------------------------------

proxy::ProxyOptions ProxyWindow::chosenOptions() const {
  proxy::ProxyOptions options;
  options.shuffle = shuffle_->isChecked();
  // Same subject counts only in Proxy, where its box is visible.
  options.sameSubject = operation_ == Operation::Proxy && sameSubject_->isChecked();
  options.samePeriod = samePeriod_->isChecked();
  options.seed = seed_;
  return options;
}

void ProxyWindow::run() {
  // Runs only from Proxy By, with a cell table and no run already on.
  if (running_ || !cells_ || panel() != Panel::ProxyBy) return;
  if (operation_ == Operation::Proxy && !substitutes_.canAllocate()) return;
  // enterRun and leaveRun bracket the run, so controls come back even when guarded reports a
  // failure.
  enterRun();
  std::optional<proxy::ProxyOutcome> outcome;
  guarded(prompter(), [&] {
    outcome =
        proxy::runProxy(session(), engine::EnginePorts{prompter(), *progress_, application_.ports().clock},
                        *cells_, substitutes_.order(), chosenOptions(), this);
  });
  leaveRun();
  outcome_ = outcome;
  // A failed or refused run shows no results and leaves the cells as they are.
  if (!outcome || outcome->refused) return;
  std::optional<proxy::ProxyResults> results;
  guarded(prompter(), [&] { results = proxy::resultsOf(store(), school(), operation_, *outcome); });
  if (results) showResults(*results);
  // The periods left to proxy are read again; when none are left the periods panel shows so.
  rebuildCells();
  // When nothing is left to proxy, the periods panel comes forward showing zero.
  if (cells_ && cells_->toProxy() == 0) panels_->setCurrentIndex(static_cast<int>(Panel::Periods));
}

void ProxyWindow::showResults(const proxy::ProxyResults& results) {
  // One "Results" window serves every run of this window; it opens window-modal, so the
  // proxy window stays behind it on the panel the run left.
  if (!resultsWindow_) resultsWindow_ = new ProxyResultsWindow(application_, showHelp_, this);
  // Each run replaces the results shown by the previous one.
  resultsWindow_->setResults(results, kind_, absentCode());
  resultsWindow_->open();
}

void ProxyWindow::enterRun() {
  running_ = true;
  progress_->startRun();
  elapsed_.start();
  // Allocate is disabled with the rest; Stop stays enabled as the way to end the run.
  for (QWidget* widget :
       std::initializer_list<QWidget*>{candidateControls_, shuffle_, sameSubject_, samePeriod_, options_,
                                       timetable_, allocate_, back3_, close3_}) {
    widget->setEnabled(false);
  }
  done_->clear();
  bar_->setValue(0);
  for (QWidget* widget : std::initializer_list<QWidget*>{runText_, done_, time_, bar_, stop_})
    widget->setVisible(true);
  stop_->setEnabled(true);
  showElapsed();
  timer_->start();
}

void ProxyWindow::leaveRun() {
  timer_->stop();
  showElapsed();
  running_ = false;
  for (QWidget* widget : std::initializer_list<QWidget*>{
           candidateControls_, shuffle_, sameSubject_, samePeriod_, options_, timetable_, back3_, close3_}) {
    widget->setEnabled(true);
  }
  for (QWidget* widget : std::initializer_list<QWidget*>{runText_, bar_, stop_}) widget->setVisible(false);
  showCandidateDetails();
}

// "&Stop": the run sees it at its next hand-over, says "Please wait. Proxy allocation will stop in
// a while." and ends after the indent in hand.
void ProxyWindow::stop() {
  if (!running_) return;
  // The stop request goes through the RunProgress the run reports to.
  progress_->requestStop();
  // Hidden so Stop cannot be asked for twice; enterRun shows it again.
  stop_->setVisible(false);
}

void ProxyWindow::showElapsed() {
  // Before the first run the timer has never started, so no time is shown.
  if (!elapsed_.isValid()) return;
  time_->setText(
      fromUtf8("Time elapsed: " + engine::elapsedText(std::chrono::milliseconds(elapsed_.elapsed()))));
}

void ProxyWindow::periodsDone(std::string_view text) {
  // The view need not end in a null, so its size is passed explicitly.
  done_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace tavrel::app
