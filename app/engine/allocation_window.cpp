/*
 * Runs the modal Allocate All job and shows its progress. The constructor builds the option
 * switches, buttons, run panel, charts and result panel, then a RunProgress bound to the main
 * label, main bar and Stop. On each non-spontaneous show, prepareToShow creates a fresh
 * engine::AllocationRun and puts the window in its idle layout. Allocate and Resume both go
 * through startRun: enterRun switches to the run layout, the switches are written to the session,
 * and the run executes with this window as its listener, receiving labels() and tallies();
 * leaveRun and finishRun then pick the idle view from the outcome. running_ blocks a second start
 * and turns closing into Stop, busy_ tracks the wait cursor that stop() sets, and done() closes
 * and drops run_.
 */
#include "app/engine/allocation_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "app/engine/category_charts.h"
#include "app/statistics/school_statistics_window.h"
#include "app/shell/command_button.h"
#include "app/shell/guarded.h"
#include "app/shell/named_controls.h"
#include "app/engine/engine_core.h"

namespace tavrel::app {

namespace {

// Shown beside the elapsed time during a run and hidden once Stop is accepted.
constexpr const char* kNote = "Allocation job may be stopped any time and resumed later";
// Shown after Stop only while the run is rearranging, when stopping can take a while.
constexpr const char* kPleaseWait = "Please wait. Allocation will stop in a while.";
// The starting height and the least height a run needs for its bars and charts; enterRun grows a
// shorter window to it.
constexpr int kRunHeight = 640;

// A null hint leaves the button without a tooltip.
QPushButton* addButton(QLayout* layout, const char* caption, const char* name, const char* hint) {
  QPushButton* button = commandButton(caption, name, nullptr);
  if (hint) button->setToolTip(QString::fromLatin1(hint));
  layout->addWidget(button);
  return button;
}

QProgressBar* makeBar(const char* name, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setTextVisible(false);
  return bar;
}

// QString::fromStdString reads the bytes as UTF-8, which the name records.
QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

AllocationWindow::AllocationWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("TF17"));
  setModal(true);
  setSizeGripEnabled(true);

  buildOptions();
  buildButtons();
  buildRunPanel();
  buildResultPanel();

  auto* top = new QHBoxLayout;
  top->addWidget(options_, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {allocate_, resume_, stop_, statistics_, close_}) buttons->addWidget(button);
  buttons->addStretch(1);
  top->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(runPanel_);
  layout->addWidget(charts_, 1);
  layout->addWidget(resultPanel_, 1);
  layout->addStretch(0);

  // Created after buildRunPanel and buildButtons because it needs mainLabel_, mainBar_ and stop_
  // to exist.
  progress_ = std::make_unique<RunProgress>(mainLabel_, mainBar_, stop_);
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  // Ticks once a second to refresh the elapsed time through showElapsed.
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { showElapsed(); });
  addHelpKey(*this, "F17", showHelp_);
  resize(820, kRunHeight);
}

AllocationWindow::~AllocationWindow() = default;

// ---- Building the window ---------------------------------------------------------------------

void AllocationWindow::buildOptions() {
  options_ = new QGroupBox(QStringLiteral("Options"), this);
  options_->setObjectName(QStringLiteral("PnlOptions"));
  auto* layout = new QVBoxLayout(options_);
  subjectPerDay_ = addCheck(layout, "Apply for Class per Day upper limit of Subject", "DBChBxSUL");
  resourcePerClassDay_ = addCheck(layout, "Apply for Class per Day upper limit of Resource", "DBChBxTUL");
  resourcePerDay_ = addCheck(layout, "Apply per Day upper limit of Resource", "DBChBxTULD");
  continuity_ = addCheck(layout, "Apply Resource Continuity Sequence upper limit", "DBChBxSQUL");
  clusterPermission_ = addCheck(layout, "Apply Cluster Permission for Regular indents", "ChBxClusPermit");
  autoSave_ = addCheck(layout, "Auto QuickSave at 20% intervals while allocating", "DBChBxASve");
}

void AllocationWindow::buildButtons() {
  // Deleting a layout leaves its widgets alone, so the buttons survive and the constructor adds
  // them to its own column.
  auto* holder = new QVBoxLayout;  // the buttons are laid out by the constructor
  allocate_ = addButton(holder, "&Allocate", "BAlloc", "Click here to allocate afresh");
  resume_ = addButton(holder, "&Resume", "BRsume", "Click here to resume an incomplete allocation");
  stop_ = addButton(holder, "&Stop", "BStop", "Click here to abort or resume later");
  statistics_ = addButton(holder, "S&tatistics", "BStats", nullptr);
  close_ = addButton(holder, "&Close", "BPRunCncl", nullptr);
  delete holder;
  connect(allocate_, &QPushButton::clicked, this, [this] { allocate(); });
  connect(resume_, &QPushButton::clicked, this, [this] { resume(); });
  connect(stop_, &QPushButton::clicked, this, [this] { stop(); });
  connect(close_, &QPushButton::clicked, this, [this] { reject(); });
  // The same statistics window is reused each time, here with no elapsed time and opening on page
  // 1.
  connect(statistics_, &QPushButton::clicked, this, [this] { schoolStatisticsWindow(std::nullopt, 1).exec(); });
}

void AllocationWindow::buildRunPanel() {
  runPanel_ = new QWidget(this);
  runPanel_->setObjectName(QStringLiteral("PnlRun"));
  mainLabel_ = makeLabel("LblMain", runPanel_);
  QFont bold = mainLabel_->font();
  bold.setBold(true);
  mainLabel_->setFont(bold);
  mainBar_ = makeBar("PBMain", runPanel_);
  allocatedLabel_ = makeLabel("LblAllocated", runPanel_);
  failedBar_ = makeBar("PBFailed", runPanel_);
  failedLabel_ = makeLabel("LblFailed", runPanel_);
  processedBar_ = makeBar("PBProcessed", runPanel_);
  processedLabel_ = makeLabel("LblProcessed", runPanel_);
  categoryLabel_ = makeLabel("LblCategory", runPanel_);
  timeLabel_ = makeLabel("LblTime", runPanel_);
  note_ = makeLabel("LblNote", runPanel_);
  note_->setText(QString::fromLatin1(kNote));
  wait_ = makeLabel("LblWait", runPanel_);
  wait_->setText(QString::fromLatin1(kPleaseWait));
  wait_->setStyleSheet(QStringLiteral("color: darkred"));

  auto* grid = new QGridLayout(runPanel_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(mainLabel_, 0, 0, 1, 2);
  grid->addWidget(mainBar_, 1, 0);
  grid->addWidget(allocatedLabel_, 1, 1);
  grid->addWidget(failedBar_, 2, 0);
  grid->addWidget(failedLabel_, 2, 1);
  grid->addWidget(processedBar_, 3, 0);
  grid->addWidget(processedLabel_, 3, 1);
  grid->addWidget(categoryLabel_, 4, 0, 1, 2);
  grid->addWidget(timeLabel_, 5, 0);
  grid->addWidget(note_, 5, 1);
  grid->addWidget(wait_, 6, 0, 1, 2);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);

  charts_ = new CategoryCharts(this);
}

void AllocationWindow::buildResultPanel() {
  resultPanel_ = new QWidget(this);
  resultPanel_->setObjectName(QStringLiteral("PnlResult"));
  resultLabel_ = makeLabel("LblResult", resultPanel_);
  resultLabel_->setWordWrap(true);
  incomplete_ = new QListWidget(resultPanel_);
  incomplete_->setObjectName(QStringLiteral("LBxIncomplete"));
  incomplete_->setMinimumHeight(120);
  auto* layout = new QVBoxLayout(resultPanel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(resultLabel_);
  layout->addWidget(incomplete_, 1);
}

// ---- Opening and closing ---------------------------------------------------------------------

void AllocationWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows, such as un-minimizing, come from the window system and do not reset a
  // window that may hold a result.
  if (!event->spontaneous()) guarded(prompter(), [this] { prepareToShow(); });
}

void AllocationWindow::prepareToShow() {
  store::Session& data = session();
  data.pendingWindow = 'N';
  const auto school = data.school();
  // With no current school the title is only " - Allocate All".
  setWindowTitle(fromUtf8((school ? school->SNAME : std::string()) + " - Allocate All"));
  // Each showing replaces any earlier run object, so resumability is read fresh from the session.
  run_ = std::make_unique<engine::AllocationRun>(
      data, engine::EnginePorts{prompter(), *progress_, application_.ports().clock});
  charts_->clear();
  charts_->setVisible(false);
  resultPanel_->setVisible(false);
  incomplete_->clear();
  for (QLabel* label : {mainLabel_, allocatedLabel_, failedLabel_, processedLabel_, categoryLabel_, timeLabel_}) {
    label->clear();
  }
  runPanel_->setVisible(false);
  // An invalid timer makes showElapsed do nothing until enterRun starts it.
  elapsed_.invalidate();
  // Idle, the window is as tall as its switches; a run makes room for its bars and charts.
  layout()->activate();
  // Activating the layout first makes minimumSizeHint reflect the panels just hidden.
  resize(width(), minimumSizeHint().height());
  showSwitches();
  enableIdleCommands();
  // Opened to resume an interrupted job: Resume is the button at hand.
  (resume_->isEnabled() ? resume_ : allocate_)->setFocus();
  // The timer is stopped again in done, so it ticks only while the window is open.
  timer_->start();
}

void AllocationWindow::done(int result) {
  if (running_) {
    stop();  // closing the window while a run works is taken as Stop; the window stays
    return;
  }
  // Steps run in order: the timer stops, the statistics window closes, and the run closes before
  // run_ is dropped.
  timer_->stop();
  if (schoolStatistics_ && schoolStatistics_->isVisible()) schoolStatistics_->reject();
  guarded(prompter(), [this] {
    if (run_) run_->close();  // a saved job becomes resumable after a restart
  });
  run_.reset();
  QDialog::done(result);
}

void AllocationWindow::closeEvent(QCloseEvent* event) {
  // Same rule as done: a close during a run becomes Stop and the window stays open.
  if (running_) {
    event->ignore();
    stop();
    return;
  }
  QDialog::closeEvent(event);
}

void AllocationWindow::showSwitches() {
  // Ticks come from the session each time, so the boxes reflect the stored switches and not
  // whatever was last clicked.
  const engine::AllocationOptions switches = engine::allocationOptions(session());
  subjectPerDay_->setChecked(switches.subjectPerDay);
  resourcePerClassDay_->setChecked(switches.resourcePerClassDay);
  resourcePerDay_->setChecked(switches.resourcePerDay);
  continuity_->setChecked(switches.continuity);
  clusterPermission_->setChecked(switches.clusterPermission);
  autoSave_->setChecked(engine::autoQuickSave(session()));
}

void AllocationWindow::postSwitches() {
  // Written before every run, so a run always starts from what the boxes show.
  engine::saveAllocationOptions(session(), {.subjectPerDay = subjectPerDay_->isChecked(),
                                            .resourcePerClassDay = resourcePerClassDay_->isChecked(),
                                            .resourcePerDay = resourcePerDay_->isChecked(),
                                            .continuity = continuity_->isChecked(),
                                            .clusterPermission = clusterPermission_->isChecked()});
  // Offered only to a school with more than 25 indent serials; the institution's own setting
  // stays as it is for the others.
  if (autoSave_->isEnabled()) engine::saveAutoQuickSave(session(), autoSave_->isChecked());
}

void AllocationWindow::enableIdleCommands() {
  options_->setEnabled(true);
  allocate_->setEnabled(true);
  // Resume needs a run object that reports a resumable job; before the first show or after done,
  // run_ is null.
  resume_->setEnabled(run_ && run_->resumeEnabled());
  // A stopped job waiting: Resume is the button Enter presses.
  resume_->setDefault(resume_->isEnabled());
  allocate_->setDefault(!resume_->isEnabled());
  stop_->setVisible(false);
  statistics_->setEnabled(true);
  close_->setEnabled(true);
  const bool autoSaveOffered = run_ && run_->autoQuickSaveAvailable();
  autoSave_->setEnabled(autoSaveOffered);
  // Unchecked when unavailable so the box does not show a setting that postSwitches will not save.
  if (!autoSaveOffered) autoSave_->setChecked(false);
}

// ---- The run ---------------------------------------------------------------------------------

void AllocationWindow::allocate() {
  startRun(false);
}

void AllocationWindow::resume() {
  startRun(true);
}

void AllocationWindow::startRun(bool resuming) {
  // A click that arrives while the run pumps events, or with no run object, is ignored.
  if (running_ || !run_) return;
  enterRun();
  // Reset before the run so that a failed guarded call leaves a default outcome for finishRun, not
  // the previous run's.
  outcome_ = engine::RunOutcome{};
  guarded(prompter(), [this, resuming] {
    postSwitches();
    engine::RunSettings& settings = run_->settings();
    settings.seed = seed_;
    settings.rearrangeLimit = rearrangeLimit_;
    settings.clusterPermission = clusterPermission_->isChecked();
    // Makes the engine report to labels() and tallies() of this window while the run works.
    settings.listener = this;
    outcome_ = resuming ? run_->resume() : run_->allocate();
  });
  // Called once the run call returns, whether or not the guarded block succeeded.
  leaveRun();
  guarded(prompter(), [this] { finishRun(); });
}

void AllocationWindow::enterRun() {
  running_ = true;
  progress_->startRun();
  elapsed_.start();
  options_->setEnabled(false);
  for (QPushButton* button : {allocate_, resume_, close_, statistics_}) button->setEnabled(false);
  charts_->clear();
  charts_->setVisible(true);
  resultPanel_->setVisible(false);
  // Only grows the window; a taller window keeps its height.
  if (height() < kRunHeight) resize(width(), kRunHeight);
  for (QLabel* label : {mainLabel_, allocatedLabel_, failedLabel_, processedLabel_, categoryLabel_}) label->clear();
  for (QProgressBar* bar : {mainBar_, failedBar_, processedBar_}) bar->setValue(0);
  runPanel_->setVisible(true);
  wait_->setVisible(false);
  stop_->setVisible(true);
  stop_->setEnabled(true);
  note_->setVisible(true);
  showElapsed();
}

void AllocationWindow::leaveRun() {
  if (busy_) QApplication::restoreOverrideCursor();  // set by Stop
  busy_ = false;
  running_ = false;
  showElapsed();
  // The run's labels and bars go; the elapsed time and the charts stay to be read.
  for (QWidget* widget : std::initializer_list<QWidget*>{mainLabel_, mainBar_, allocatedLabel_, failedLabel_,
                                                         failedBar_, processedLabel_, processedBar_, note_, wait_}) {
    widget->setVisible(false);
  }
  stop_->setVisible(false);
}

void AllocationWindow::finishRun() {
  enableIdleCommands();
  // Declined and Refused hide the run panel and charts; Stopped keeps them on screen; only
  // Completed goes on to the result.
  switch (outcome_.end) {
    case engine::RunEnd::Declined:
    case engine::RunEnd::Refused:
      runPanel_->setVisible(false);
      charts_->setVisible(false);
      return;
    case engine::RunEnd::Stopped:
      // Resume (enabled when the run was saved) is the next thing to do.
      if (resume_->isEnabled()) resume_->setFocus();
      return;
    case engine::RunEnd::Completed:
      break;
  }
  if (!outcome_.anyIncomplete) {
    accept();  // the engine has shown the completion message
    return;
  }
  // Each incomplete indent takes the reason whose serial matches; when several reasons share a
  // serial, the last one found wins.
  std::vector<indents::IncompleteIndent> indents = indents::incompleteIndents(session());
  // Each short indent with what the completion stage found in its way.
  for (indents::IncompleteIndent& indent : indents) {
    for (const engine::ShortIndentReason& reason : outcome_.shortIndents)
      if (reason.serial == indent.serial) indent.reason = reason.why();
  }
  std::vector<std::string> lines;
  for (const indents::IncompleteIndent& indent : indents) lines.push_back(indents::incompleteLine(indent));
  showResult(lines);
  // The message comes first, then the statistics window opens on the allocation status page with
  // this run's elapsed time.
  prompter().info(indents::incompleteRunMessage(outcome_.done, outcome_.totalPeriods, outcome_.elapsed, indents));
  // Opened window-modal, not run: the result panel stays live behind it.
  schoolStatisticsWindow(outcome_.elapsed, SchoolStatisticsWindow::kAllocationStatusPage).open();
}

SchoolStatisticsWindow& AllocationWindow::schoolStatisticsWindow(std::optional<std::string> elapsed, int firstPage) {
  // Created on first use with this window as parent, then reused with new settings each call.
  if (!schoolStatistics_) schoolStatistics_ = new SchoolStatisticsWindow(application_, showHelp_, this);
  schoolStatistics_->setElapsed(std::move(elapsed));
  schoolStatistics_->setFirstPage(firstPage);
  return *schoolStatistics_;
}

void AllocationWindow::showResult(const std::vector<std::string>& lines) {
  const int total = outcome_.totalPeriods;
  // Multiplies in long before dividing so that done*100 cannot overflow int: 45 of 60 periods
  // gives 4500/60 = 75; a total of zero shows 0.
  const int percent = total > 0 ? static_cast<int>(static_cast<long>(outcome_.done) * 100 / total) : 0;
  resultLabel_->setText(QStringLiteral("%1/%2 periods allocated. %3 % complete. Not allocated:")
                            .arg(outcome_.done)
                            .arg(total)
                            .arg(percent));
  incomplete_->clear();
  for (const std::string& line : lines) incomplete_->addItem(fromUtf8(line));
  resultPanel_->setVisible(true);
}

void AllocationWindow::stop() {
  // Refused during the final commit, when every row is written and Stop is disabled: the run ends
  // complete a moment later.
  if (!running_ || !progress_->requestStop()) return;
  stop_->setVisible(false);
  note_->setVisible(false);
  // The wait notice appears only when the run is rearranging at the moment Stop is pressed.
  if (run_ && run_->rearranging()) wait_->setVisible(true);
  // busy_ keeps repeated stops from stacking override cursors, because leaveRun restores the
  // cursor only once.
  if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
  busy_ = true;
}

void AllocationWindow::showElapsed() {
  if (!elapsed_.isValid()) return;
  // Once a run ends, the label keeps its final time and later ticks leave it unchanged; it is
  // rewritten only while running or while empty.
  if (running_ || timeLabel_->text().isEmpty()) {
    timeLabel_->setText(fromUtf8("Time elapsed: " +
                                 engine::elapsedText(std::chrono::milliseconds(elapsed_.elapsed()))));
  }
  timeLabel_->setVisible(true);
}

// ---- What the run reports --------------------------------------------------------------------

void AllocationWindow::labels(const engine::RunLabels& labels) {
  allocatedLabel_->setText(fromUtf8(labels.allocated));
  failedLabel_->setText(fromUtf8(labels.failed));
  processedLabel_->setText(fromUtf8(labels.processed));
  // An empty category keeps the previous one on screen.
  if (!labels.category.empty()) categoryLabel_->setText(fromUtf8(labels.category));
  // A negative total is clamped to an empty range of 0..0.
  for (QProgressBar* bar : {failedBar_, processedBar_}) bar->setRange(0, std::max(labels.total, 0));
  failedBar_->setValue(std::min(labels.failedCount, labels.total));
  // Processed counts placed and failed periods together, capped at the total: 30 done plus 5
  // failed of 40 shows 35.
  processedBar_->setValue(std::min(labels.done + labels.failedCount, labels.total));
  for (QWidget* widget : std::initializer_list<QWidget*>{allocatedLabel_, failedLabel_, failedBar_, processedLabel_,
                                                         processedBar_}) {
    widget->setVisible(true);
  }
}

void AllocationWindow::tallies(const std::vector<engine::CategoryTally>& tallies) {
  // The one-second timer waits while the charts are redrawn.
  timer_->stop();
  charts_->showTallies(tallies);
  timer_->start();
}

}  // namespace tavrel::app
