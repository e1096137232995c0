/*
 * A four-panel wizard on a QStackedWidget whose page index equals the Step value: items,
 * categories, options, then the running panel. Each show made by the program builds a fresh engine
 * AllocateSelect. next hands it the tagged items and then the tagged categories, and moves on only
 * when it accepts them. allocate runs the engine inside one call: RunProgress drives the current
 * label and the bar, a one-second timer refreshes the elapsed time, and the counters arrive
 * through labels, since the window is the engine's SelectListener. done turns a close during a run
 * into Stop; otherwise it restores the session's view kind and drops the engine.
 */
#include "app/engine/allocate_select_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/command_button.h"
#include "app/shell/guarded.h"
#include "app/shell/named_controls.h"
#include "app/statistics/statistics_windows.h"

namespace tavrel::app {

using engine::SelectList;

namespace {

// This is the text of wait_, which stop shows only while the engine is rearranging.
constexpr const char* kPleaseWait = "Please wait. Allocation will stop in a while.";

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

AllocateSelectWindow::AllocateSelectWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("TF24"));
  setModal(true);
  setSizeGripEnabled(true);
  panels_ = new QStackedWidget(this);
  // The panels must be added in Step order, because step() casts the stack's current index
  // straight to Step.
  panels_->addWidget(buildItemsPanel());
  panels_->addWidget(buildCategoriesPanel());
  panels_->addWidget(buildOptionsPanel());
  panels_->addWidget(buildRunPanel());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panels_);
  // This must follow buildRunPanel. RunProgress takes current_ and bar_, and both are null until
  // that panel is built.
  progress_ = std::make_unique<RunProgress>(current_, bar_);
  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { showElapsed(); });
  addHelpKey(*this, "F24", showHelp_);
  resize(560, 480);
}

AllocateSelectWindow::~AllocateSelectWindow() = default;

// ---- Building the panels ---------------------------------------------------------------------

QWidget* AllocateSelectWindow::buildItemsPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlItems"));
  auto* kinds = new QGroupBox(QStringLiteral("ListBox Item"), panel);
  kinds->setObjectName(QStringLiteral("RGItem"));
  auto* kindLayout = new QHBoxLayout(kinds);
  classList_ = new QRadioButton(QStringLiteral("Class"), kinds);
  classList_->setObjectName(QStringLiteral("RBClass"));
  resourceList_ = new QRadioButton(QStringLiteral("Resource"), kinds);
  resourceList_->setObjectName(QStringLiteral("RBResource"));
  subjectList_ = new QRadioButton(QStringLiteral("Subject"), kinds);
  subjectList_->setObjectName(QStringLiteral("RBSubject"));
  for (QRadioButton* button : {classList_, resourceList_, subjectList_}) kindLayout->addWidget(button);
  connect(classList_, &QRadioButton::clicked, this, [this] { chooseList(SelectList::Class); });
  connect(resourceList_, &QRadioButton::clicked, this, [this] { chooseList(SelectList::Resource); });
  connect(subjectList_, &QRadioButton::clicked, this, [this] { chooseList(SelectList::Subject); });

  itemList_ = new QListWidget(panel);
  itemList_->setObjectName(QStringLiteral("CLBxItems"));
  // itemChanged fires on every tick, so the Tagged total follows each one. fillItems and
  // tagAllItems block these signals while they change many rows.
  connect(itemList_, &QListWidget::itemChanged, this, [this] { showCounts(); });
  connect(itemList_, &QListWidget::currentRowChanged, this, [this] { showCounts(); });
  allItems_ = new QCheckBox(QStringLiteral("Select All"), panel);
  allItems_->setObjectName(QStringLiteral("ChBxAllItems"));
  // Bound to clicked, so the setChecked calls made by code elsewhere do not start another tag-all
  // pass.
  connect(allItems_, &QCheckBox::clicked, this, [this](bool on) { tagAllItems(on); });

  auto* counts = new QGroupBox(QStringLiteral("Incomplete periods  (View only):"), panel);
  counts->setObjectName(QStringLiteral("GBCounts"));
  auto* countLayout = new QGridLayout(counts);
  itemCount_ = makeLabel("STxtItem", counts, "0");
  taggedCount_ = makeLabel("STxtTagged", counts, "0");
  allCount_ = makeLabel("STxtAll", counts, "0");
  countLayout->addWidget(new QLabel(QStringLiteral("Item:"), counts), 0, 0);
  countLayout->addWidget(itemCount_, 0, 1);
  countLayout->addWidget(new QLabel(QStringLiteral("Tagged:"), counts), 1, 0);
  countLayout->addWidget(taggedCount_, 1, 1);
  countLayout->addWidget(new QLabel(QStringLiteral("All:"), counts), 2, 0);
  countLayout->addWidget(allCount_, 2, 1);
  countLayout->setColumnStretch(1, 1);

  QPushButton* itemStatistics = commandButton("&Item Statistics", "BItemStats", panel);
  QPushButton* allStatistics = commandButton("Statistics &All", "BStatsAll", panel);
  connect(itemStatistics, &QPushButton::clicked, this, [this] { showItemStatistics(); });
  connect(allStatistics, &QPushButton::clicked, this, [this] { showAllStatistics(); });
  QPushButton* nextButton = commandButton("&Next", "BNext1", panel);
  QPushButton* closeButton = commandButton("&Close", "BClose1", panel);
  connect(nextButton, &QPushButton::clicked, this, [this] { next(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });

  auto* side = new QVBoxLayout;
  side->addWidget(counts);
  side->addWidget(itemStatistics);
  side->addWidget(allStatistics);
  side->addStretch(1);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(new QLabel(QStringLiteral("Tag items to allocate:"), panel));
  listColumn->addWidget(itemList_, 1);
  listColumn->addWidget(allItems_);
  auto* middle = new QHBoxLayout;
  middle->addLayout(listColumn, 2);
  middle->addLayout(side, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(kinds);
  layout->addLayout(middle, 1);
  layout->addLayout(buttonRow({nextButton, closeButton}));
  return panel;
}

QWidget* AllocateSelectWindow::buildCategoriesPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlCategories"));
  categoryList_ = new QListWidget(panel);
  categoryList_->setObjectName(QStringLiteral("CLBxCategories"));
  // The category rows are made once, when the window is built. next unticks them all again
  // whenever the items step is passed.
  for (const std::string& category : engine::selectCategories()) {
    auto* row = new QListWidgetItem(fromUtf8(category), categoryList_);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
  }
  // The letters follow the highlighted category, not the ticked ones.
  connect(categoryList_, &QListWidget::currentRowChanged, this, [this] { showLetters(); });
  allCategories_ = new QCheckBox(QStringLiteral("Select All"), panel);
  allCategories_->setObjectName(QStringLiteral("ChBxAllCategories"));
  connect(allCategories_, &QCheckBox::clicked, this, [this](bool on) { tagAllCategories(on); });
  letters_ = makeLabel("STxtLetters", panel);

  QPushButton* backButton = commandButton("&Back", "BBack2", panel);
  QPushButton* closeButton = commandButton("&Close", "BClose2", panel);
  QPushButton* nextButton = commandButton("&Next", "BNext2", panel);
  connect(backButton, &QPushButton::clicked, this, [this] { back(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(nextButton, &QPushButton::clicked, this, [this] { next(); });

  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(new QLabel(QStringLiteral("Tag categories to allocate for the selcted items:"), panel));
  layout->addWidget(categoryList_, 1);
  layout->addWidget(allCategories_);
  auto* letters = new QHBoxLayout;
  letters->addWidget(new QLabel(QStringLiteral("Consists of priorities (View only):"), panel));
  letters->addWidget(letters_, 1);
  layout->addLayout(letters);
  layout->addLayout(buttonRow({backButton, closeButton, nextButton}));
  return panel;
}

QWidget* AllocateSelectWindow::buildOptionsPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlOptions"));
  auto* switches = new QGroupBox(QStringLiteral("Options"), panel);
  auto* switchLayout = new QVBoxLayout(switches);
  // These are the same five switches as the Allocate Options window. They are filled from the
  // stored options on each show, and chosenOptions reads them for the run.
  subjectPerDay_ = addCheck(switchLayout, "Apply For Class Per Day upper limit of Subject", "DBChBxSUL");
  resourcePerClassDay_ = addCheck(switchLayout, "Apply For Class Per Day upper limit of Resource", "DBChBxTUL");
  resourcePerDay_ = addCheck(switchLayout, "Apply Per Day upper limit of Resource", "DBChBxTULD");
  continuity_ = addCheck(switchLayout, "Apply Resource continuity sequence upper limit", "DBChBxSQUL");
  clusterPermission_ = addCheck(switchLayout, "Apply Cluster Permission for Regular Indents", "ChBxClusPermit");

  QPushButton* backButton = commandButton("&Back", "BBack3", panel);
  QPushButton* allocateButton = commandButton("&Allocate", "BAlloc", panel);
  QPushButton* closeButton = commandButton("&Close", "BClose3", panel);
  connect(backButton, &QPushButton::clicked, this, [this] { back(); });
  connect(allocateButton, &QPushButton::clicked, this, [this] { allocate(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });

  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(switches);
  layout->addStretch(1);
  layout->addLayout(buttonRow({backButton, allocateButton, closeButton}));
  return panel;
}

QWidget* AllocateSelectWindow::buildRunPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlRun"));
  current_ = makeLabel("LblCurrent", panel, "Allocating...");
  bar_ = new QProgressBar(panel);
  bar_->setObjectName(QStringLiteral("PB"));
  allocated_ = makeLabel("LblAllocated", panel);
  failed_ = makeLabel("LblFailed", panel);
  processed_ = makeLabel("LblProcessed", panel);
  time_ = makeLabel("LblTime", panel);
  wait_ = makeLabel("LblWait", panel, kPleaseWait);
  wait_->setStyleSheet(QStringLiteral("color: darkred"));
  stop_ = commandButton("&Stop", "BStop", panel);
  connect(stop_, &QPushButton::clicked, this, [this] { stop(); });

  auto* layout = new QVBoxLayout(panel);
  // The order of this list is the top-to-bottom order of the running panel.
  for (QWidget* widget : std::initializer_list<QWidget*>{current_, bar_, allocated_, failed_, processed_, time_, wait_}) {
    layout->addWidget(widget);
  }
  layout->addStretch(1);
  layout->addLayout(buttonRow({stop_}));
  return panel;
}

// ---- Opening and closing ---------------------------------------------------------------------

void AllocateSelectWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show made by the program resets the wizard. A spontaneous one, such as restoring from
  // minimised, leaves the current step and ticks in place.
  if (!event->spontaneous()) guarded(prompter(), [this] { prepareToShow(); });
}

void AllocateSelectWindow::prepareToShow() {
  store::Session& data = session();
  data.pendingWindow = 'N';
  // Kept so that done can put the session's view kind back.
  viewKindBefore_ = data.viewKind;
  const auto school = data.school();
  // With no current school the title is just " - Allocate Select".
  setWindowTitle(fromUtf8((school ? school->SNAME : std::string()) + " - Allocate Select"));
  engine::SelectSettings settings;
  settings.seed = seed_;
  settings.listener = this;
  // emplace replaces any engine left from an earlier show. The seed set through setSeed before the
  // show reaches the engine here.
  select_.emplace(data, engine::EnginePorts{prompter(), *progress_, application_.ports().clock}, settings);
  const engine::AllocationOptions options = engine::allocationOptions(data);
  subjectPerDay_->setChecked(options.subjectPerDay);
  resourcePerClassDay_->setChecked(options.resourcePerClassDay);
  resourcePerDay_->setChecked(options.resourcePerDay);
  continuity_->setChecked(options.continuity);
  clusterPermission_->setChecked(options.clusterPermission);
  // Every show starts again on the class list at the items step, with nothing tagged.
  classList_->setChecked(true);
  allItems_->setChecked(false);
  chooseList(SelectList::Class);
  panels_->setCurrentIndex(static_cast<int>(Step::Items));
}

void AllocateSelectWindow::done(int result) {
  // The dialog stays open. The run ends inside allocate, which then returns to the options panel.
  if (running_) {
    stop();  // closing while the run works is taken as Stop
    return;
  }
  timer_->stop();
  // select_.reset() drops the engine, so a later fillItems before the next show gives an empty
  // list.
  session().viewKind = viewKindBefore_;
  select_.reset();
  QDialog::done(result);
}

// ---- Step 1: items ---------------------------------------------------------------------------

void AllocateSelectWindow::chooseList(SelectList list) {
  list_ = list;
  guarded(prompter(), [this] { fillItems(); });
}

void AllocateSelectWindow::fillItems() {
  // With no engine the list is empty, and the counts all show 0.
  items_ = select_ ? select_->items(list_) : std::vector<engine::SelectItem>{};
  // Blocks the list's signals while rows are rebuilt. Otherwise showCounts would run against
  // items_ while rows are still missing. One showCounts at the end covers the whole list.
  const QSignalBlocker quiet(itemList_);
  itemList_->clear();
  for (const engine::SelectItem& item : items_) {
    auto* row = new QListWidgetItem(fromUtf8(item.name), itemList_);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
  }
  allItems_->setChecked(false);
  // Highlighting the first row gives the Item count a value straight away.
  if (!items_.empty()) itemList_->setCurrentRow(0);
  showCounts();
}

namespace {

char viewKindOf(engine::SelectList list) {
  return list == engine::SelectList::Class ? 'C' : list == engine::SelectList::Resource ? 'T' : 'S';
}

}  // namespace

// The highlighted item's "Active Grid Statistics" on its seventh page; opening it recounts the
// item's counters, so the incomplete periods are read again afterwards.
void AllocateSelectWindow::showItemStatistics() {
  const int row = itemList_->currentRow();
  // With nothing highlighted, the button does nothing.
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  openActiveGridStatistics(application_, showHelp_, this, session().schoolCode(), viewKindOf(list_),
                           items_[static_cast<std::size_t>(row)].code, 7);
  // The ticks are saved because fillItems clears them, and they are put back by row position. If
  // the refreshed list is shorter, ticks past its end are dropped; new rows past the old end stay
  // unticked.
  std::vector<Qt::CheckState> ticks;
  for (int i = 0; i < itemList_->count(); ++i) ticks.push_back(itemList_->item(i)->checkState());
  guarded(prompter(), [this] { fillItems(); });
  for (int i = 0; i < itemList_->count() && i < static_cast<int>(ticks.size()); ++i) {
    // These changes are not blocked, so each one runs showCounts through itemChanged. The last
    // call after the loop also covers a list with no ticks to restore.
    tagItem(i, ticks[static_cast<std::size_t>(i)] == Qt::Checked);
  }
  itemList_->setCurrentRow(row);
  showCounts();
}

void AllocateSelectWindow::showAllStatistics() {
  openItemKindStatistics(application_, showHelp_, this, session().schoolCode(), viewKindOf(list_), 4);
}

// Blocking keeps a list of N rows from calling showCounts N times; a single call after the loop is
// enough. Setting allItems_ keeps the box in step when code calls this without a click.
void AllocateSelectWindow::tagAllItems(bool on) {
  {
    const QSignalBlocker quiet(itemList_);
    for (int row = 0; row < itemList_->count(); ++row) {
      itemList_->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
  }
  allItems_->setChecked(on);
  showCounts();
}

void AllocateSelectWindow::tagItem(int row, bool on) {
  // A row out of range is ignored, because item() gives null for it.
  if (QListWidgetItem* item = itemList_->item(row)) item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// All adds up the incomplete periods of every item, Tagged only those of ticked rows, and Item
// those of the highlighted row. With incomplete counts 3, 5 and 2, rows one and three ticked and
// row two highlighted, the labels show All 10, Tagged 5, Item 5.
void AllocateSelectWindow::showCounts() {
  int tagged = 0;
  int all = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    all += items_[i].incomplete;
    if (itemList_->item(static_cast<int>(i))->checkState() == Qt::Checked) tagged += items_[i].incomplete;
  }
  const int row = itemList_->currentRow();
  itemCount_->setText(QString::number(row >= 0 && row < static_cast<int>(items_.size()) ? items_[row].incomplete : 0));
  taggedCount_->setText(QString::number(tagged));
  allCount_->setText(QString::number(all));
}

std::vector<engine::SelectItem> AllocateSelectWindow::taggedItems() const {
  std::vector<engine::SelectItem> tagged;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Rows and items_ share their order, because fillItems adds one row per item in sequence.
    if (itemList_->item(static_cast<int>(i))->checkState() == Qt::Checked) tagged.push_back(items_[i]);
  }
  return tagged;
}

// ---- Step 2: categories ----------------------------------------------------------------------

void AllocateSelectWindow::tagAllCategories(bool on) {
  // These changes are not blocked. categoryList_ has no itemChanged handler, so nothing reacts to
  // each tick.
  for (int row = 0; row < categoryList_->count(); ++row) {
    categoryList_->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  allCategories_->setChecked(on);
}

void AllocateSelectWindow::tagCategory(int row, bool on) {
  if (QListWidgetItem* item = categoryList_->item(row)) item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void AllocateSelectWindow::showLetters() {
  const QListWidgetItem* item = categoryList_->currentItem();
  // The category's text goes back to the engine as UTF-8 to look up its priority letters.
  letters_->setText(item ? fromUtf8(engine::categoryLetters(item->text().toStdString())) : QString());
}

std::vector<std::string> AllocateSelectWindow::taggedCategories() const {
  std::vector<std::string> tagged;
  for (int row = 0; row < categoryList_->count(); ++row) {
    // Categories are passed by their displayed text, the same names selectCategories gave.
    if (categoryList_->item(row)->checkState() == Qt::Checked) tagged.push_back(categoryList_->item(row)->text().toStdString());
  }
  return tagged;
}

// ---- Moving between the steps ----------------------------------------------------------------

AllocateSelectWindow::Step AllocateSelectWindow::step() const {
  return static_cast<Step>(panels_->currentIndex());
}

void AllocateSelectWindow::next() {
  guarded(prompter(), [this] {
    // Without an engine there is nothing to tag, so the step stays where it is. On the options
    // step, next does nothing.
    if (!select_) return;
    if (step() == Step::Items) {
      // When the engine refuses the tagged items, the person stays on the items panel.
      if (!select_->tagItems(list_, taggedItems())) return;
      tagAllCategories(false);  // every category starts untagged, the first highlighted
      categoryList_->setCurrentRow(0);
      showLetters();
      panels_->setCurrentIndex(static_cast<int>(Step::Categories));
    } else if (step() == Step::Categories) {
      // When the engine refuses the tagged categories, the person stays on the categories panel.
      if (!select_->tagCategories(taggedCategories())) return;
      panels_->setCurrentIndex(static_cast<int>(Step::Options));
    }
  });
}

void AllocateSelectWindow::back() {
  // The order of the two checks matters. From Categories the first check moves to Items, so the
  // second no longer matches. In the other order, Options would jump straight back to Items.
  if (step() == Step::Categories) panels_->setCurrentIndex(static_cast<int>(Step::Items));
  if (step() == Step::Options) panels_->setCurrentIndex(static_cast<int>(Step::Categories));
}

engine::AllocationOptions AllocateSelectWindow::chosenOptions() const {
  return {.subjectPerDay = subjectPerDay_->isChecked(),
          .resourcePerClassDay = resourcePerClassDay_->isChecked(),
          .resourcePerDay = resourcePerDay_->isChecked(),
          .continuity = continuity_->isChecked(),
          .clusterPermission = clusterPermission_->isChecked()};
}

// ---- The run ---------------------------------------------------------------------------------

void AllocateSelectWindow::allocate() {
  // While the run works, the event loop still delivers clicks, so running_ keeps a second Allocate
  // from starting another run. A run can start only from the options panel.
  if (running_ || !select_ || step() != Step::Options) return;
  running_ = true;
  progress_->startRun();
  for (QLabel* label : {allocated_, failed_, processed_}) label->clear();
  current_->setText(QStringLiteral("Allocating..."));
  wait_->setVisible(false);
  stop_->setVisible(true);
  stop_->setEnabled(true);
  elapsed_.start();
  // Shows 0 at once instead of waiting for the first timer tick.
  showElapsed();
  timer_->start();
  // The options are read before the panel switches away from their boxes.
  const engine::AllocationOptions options = chosenOptions();
  panels_->setCurrentIndex(static_cast<int>(Step::Running));
  // Cleared first, so that a run failing inside guarded leaves an empty outcome rather than the
  // last run's.
  outcome_ = engine::SelectOutcome{};
  guarded(prompter(), [this, &options] { outcome_ = select_->allocate(options); });
  timer_->stop();
  running_ = false;
  stop_->setVisible(false);
  showElapsed();
  // Returns to the options panel with the same tags, so another run can start without repeating
  // the steps.
  panels_->setCurrentIndex(static_cast<int>(Step::Options));
}

void AllocateSelectWindow::stop() {
  if (!running_) return;
  // This only asks the run to stop. The run ends when the engine next checks its progress port,
  // and Stop is disabled so the request is sent once.
  progress_->requestStop();
  stop_->setEnabled(false);
  if (select_ && select_->rearranging()) wait_->setVisible(true);
}

void AllocateSelectWindow::showElapsed() {
  // Before the first run the timer is invalid, so the label stays empty.
  if (elapsed_.isValid()) {
    time_->setText(fromUtf8("Time elapsed: " + engine::elapsedText(std::chrono::milliseconds(elapsed_.elapsed()))));
  }
}

void AllocateSelectWindow::labels(const engine::SelectLabels& labels) {
  // An empty current text keeps the previous one. The three counters are always replaced, even by
  // empty text.
  if (!labels.current.empty()) current_->setText(fromUtf8(labels.current));
  allocated_->setText(fromUtf8(labels.allocated));
  failed_->setText(fromUtf8(labels.failed));
  processed_->setText(fromUtf8(labels.processed));
}

}  // namespace tavrel::app
