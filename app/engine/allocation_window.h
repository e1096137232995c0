// The "Allocation Setup" window (`TF17`): "Allocate All" for the current school. It shows the
// allocation switches, runs the engine's `AllocationRun` with "&Allocate" or "&Resume", and while
// the run works shows its main label and bar, the allocated, failed and processed counts with
// their bars, the category just finished, the elapsed time and the per-category charts. "&Stop"
// ends the run after the unit of work in hand; the run is then quick-saved and "&Resume" goes on
// from there, in this window or after the program was started again.
//
// The run stays on the user-interface thread: the engine hands control to the event loop through
// the Progress port (`RunProgress`), which is also how Stop reaches it. Its commits, which wait for
// the disk, run on a worker thread while the window repaints; Stop is disabled during the final
// one, after which nothing is left to stop.
//
// A run that leaves indents short ends on the result panel, which lists them one per line with
// what is known about why, and keeps the window open so that the list can be read; the "School
// Statistics" window then opens over it on its "Allocation Status" page with the run's elapsed
// time. "S&tatistics" opens the same window whenever no run works.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <memory>
#include <optional>
#include <vector>

#include "app/ports/run_progress.h"
#include "app/shell/help_key.h"
#include "app/engine/engine_core.h"
#include "core/shell/application.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace tavrel::app {

class CategoryCharts;
class SchoolStatisticsWindow;

class AllocationWindow final : public QDialog, private engine::RunListener {
  Q_OBJECT
 public:
  AllocationWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);
  ~AllocationWindow() override;

  // "&Allocate" and "&Resume" (the buttons' commands; they return when the run has ended).
  void allocate();
  void resume();
  // "&Stop".
  void stop();

  bool running() const { return running_; }
  // The seed of the next runs (empty: from the clock), so a test can repeat a run.
  void setSeed(std::optional<std::uint64_t> seed) { seed_ = seed; }
  // The rearrangement's time limit per pass (three minutes unless a test shortens it).
  void setRearrangeLimit(std::chrono::steady_clock::duration limit) { rearrangeLimit_ = limit; }
  const engine::RunOutcome& lastOutcome() const { return outcome_; }
  RunProgress& progress() { return *progress_; }
  engine::AllocationRun* engineRun() const { return run_.get(); }
  // "School Statistics", once a run or "S&tatistics" has opened it.
  SchoolStatisticsWindow* schoolStatistics() const { return schoolStatistics_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildOptions();
  void buildButtons();
  void buildRunPanel();
  void buildResultPanel();

  void prepareToShow();
  void showSwitches();
  void postSwitches();
  void startRun(bool resuming);
  void enterRun();
  void leaveRun();
  void finishRun();
  void showResult(const std::vector<std::string>& lines);
  void showElapsed();
  void enableIdleCommands();
  SchoolStatisticsWindow& schoolStatisticsWindow(std::optional<std::string> elapsed, int firstPage);

  // RunListener
  void labels(const engine::RunLabels& labels) override;
  void tallies(const std::vector<engine::CategoryTally>& tallies) override;

  store::Session& session() { return application_.session(); }
  Prompter& prompter() { return application_.ports().prompter; }

  shell::Application& application_;
  ShowHelp showHelp_;
  std::unique_ptr<engine::AllocationRun> run_;  // lives while the window is shown
  std::unique_ptr<RunProgress> progress_;
  engine::RunOutcome outcome_;
  std::optional<std::uint64_t> seed_;
  std::chrono::steady_clock::duration rearrangeLimit_ = std::chrono::minutes(3);
  QElapsedTimer elapsed_;
  bool running_ = false;
  bool busy_ = false;  // the busy pointer of a Stop is up

  QGroupBox* options_ = nullptr;
  QCheckBox* subjectPerDay_ = nullptr;
  QCheckBox* resourcePerClassDay_ = nullptr;
  QCheckBox* resourcePerDay_ = nullptr;
  QCheckBox* continuity_ = nullptr;
  QCheckBox* clusterPermission_ = nullptr;
  QCheckBox* autoSave_ = nullptr;

  QPushButton* allocate_ = nullptr;
  QPushButton* resume_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* statistics_ = nullptr;
  QPushButton* close_ = nullptr;

  QWidget* runPanel_ = nullptr;
  QLabel* mainLabel_ = nullptr;
  QProgressBar* mainBar_ = nullptr;
  QLabel* allocatedLabel_ = nullptr;
  QLabel* failedLabel_ = nullptr;
  QProgressBar* failedBar_ = nullptr;
  QLabel* processedLabel_ = nullptr;
  QProgressBar* processedBar_ = nullptr;
  QLabel* categoryLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* wait_ = nullptr;
  QTimer* timer_ = nullptr;
  CategoryCharts* charts_ = nullptr;
  SchoolStatisticsWindow* schoolStatistics_ = nullptr;

  QWidget* resultPanel_ = nullptr;
  QLabel* resultLabel_ = nullptr;
  QListWidget* incomplete_ = nullptr;
};

}  // namespace tavrel::app
