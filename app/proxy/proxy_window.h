// The "Proxy" window (`TF32`): gives the allocated periods of an absent resource or class to
// substitutes, and later gives them back ("Undo Proxy"). Three panels in turn: the absent item
// ("Proxy For:"), its periods as a week grid with the filters and the proxy constraint, and the
// substitutes ("Proxy By") in the order they are ticked, with the options and the run. Every rule
// is the core's (`core/proxy`): the window shows its state and calls one core function per command.
//
// The run stays on the user-interface thread and hands control to the event loop through the
// Progress port (`RunProgress`), as the allocation windows' runs do: the window repaints, the
// elapsed time moves and "&Stop" reaches the run, which ends after the indent in hand.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/engine/engine_core.h"
#include "app/ports/run_progress.h"
#include "app/shell/help_key.h"
#include "core/shell/application.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTimer;

namespace tavrel::app {

class ProxyResultsWindow;

class ProxyWindow final : public QDialog, private proxy::ProxyRunListener {
  Q_OBJECT
 public:
  enum class Panel { ProxyFor, Periods, ProxyBy };

  // Picks one item of a filter's list (the selection list window); 0 when the person picked none.
  using Picker = std::function<int(const std::vector<proxy::Item>& items, const QString& label)>;
  // Opens the proxy constraint window (`TF7`) with the caption given; its values, or none after
  // Cancel.
  using ConstraintChooser =
      std::function<std::optional<setup::ConstraintValues>(const QString& caption, const std::string& text)>;

  ProxyWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);
  ~ProxyWindow() override;

  // Panel 1.
  void chooseKind(proxy::ItemKind kind);
  void chooseOperation(proxy::Operation operation);
  void chooseAbsentItem(int row);
  // Panel 2.
  void selectCell(int day, int period);
  void toggleSelectedCell();
  void choosePeriodFilter(proxy::PeriodFilterKind filter);
  void applyConstraint(bool on);
  void showTimetable();
  void showStatisticsAll();
  void showItemStatistics(int code, int page);
  // Panel 3.
  void chooseCandidateFilter(proxy::CandidateFilter filter);
  void tickCandidate(int row, bool on);
  void selectAllCandidates();
  void allocateOptions();
  // "&Next", "&Back".
  void next();
  void back();
  // "&Allocate Proxy" / "&Undo Proxy" (returns when the run has ended) and "&Stop".
  void run();
  void stop();

  Panel panel() const;
  bool running() const { return running_; }
  const std::optional<proxy::CellTable>& cells() const { return cells_; }
  const proxy::SubstituteList& substitutes() const { return substitutes_; }
  const std::vector<proxy::Item>& absentItems() const { return absentItems_; }
  const std::vector<proxy::Item>& candidateItems() const { return candidates_; }
  const std::optional<proxy::ProxyOutcome>& lastOutcome() const { return outcome_; }
  // The "Results" window of the last run, open over this window until closed (null before a run).
  ProxyResultsWindow* resultsWindow() const { return resultsWindow_; }
  RunProgress& progress() { return *progress_; }
  // What the run is given besides the options on the panel, so that a test can repeat a run.
  void setSeed(std::optional<std::uint64_t> seed) { seed_ = seed; }
  void setPicker(Picker picker) { picker_ = std::move(picker); }
  void setConstraintChooser(ConstraintChooser chooser) { chooseConstraint_ = std::move(chooser); }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QWidget* buildProxyForPanel();
  QWidget* buildPeriodsPanel();
  QWidget* buildProxyByPanel();
  QWidget* buildRunControls(QWidget* panel);

  void prepareToShow();
  void fillAbsentItems();
  void rebuildCells();
  void showCells();
  void showSelectedCell();
  void showCandidates();
  void showCandidateDetails();
  void captionForOperation();
  int pickSubjectOrPartner(bool subject);
  proxy::ProxyOptions chosenOptions() const;
  void enterRun();
  void leaveRun();
  void showElapsed();
  // Shows what a run did. The proxy results window takes this over; until then a message box.
  void showResults(const proxy::ProxyResults& results);

  // ProxyRunListener
  void periodsDone(std::string_view text) override;

  store::Session& session() { return application_.session(); }
  store::Store& store() { return application_.store(); }
  Prompter& prompter() { return application_.ports().prompter; }
  int school() { return session().schoolCode(); }
  int absentCode() const;
  int shownItemCode() const;
  char viewKind() const;
  QString absentName() const;

  shell::Application& application_;
  ProxyResultsWindow* resultsWindow_ = nullptr;
  ShowHelp showHelp_;
  proxy::ItemKind kind_ = proxy::ItemKind::Resource;
  proxy::Operation operation_ = proxy::Operation::Proxy;
  std::vector<proxy::Item> absentItems_;
  int absentRow_ = -1;
  proxy::CellSelection selection_;
  std::optional<setup::ConstraintValues> constraint_;
  std::optional<proxy::CellTable> cells_;
  int selectedDay_ = 0;
  int selectedPeriod_ = 0;
  std::vector<proxy::Item> candidates_;
  proxy::SubstituteList substitutes_;
  std::optional<proxy::ProxyOutcome> outcome_;
  std::optional<std::uint64_t> seed_;
  Picker picker_;
  ConstraintChooser chooseConstraint_;
  bool running_ = false;
  bool showing_ = false;  // controls being filled: their signals are not commands
  char viewKindBefore_ = 'C';
  QElapsedTimer elapsed_;
  std::unique_ptr<RunProgress> progress_;

  QStackedWidget* panels_ = nullptr;
  // Panel 1.
  QRadioButton* resourceKind_ = nullptr;
  QRadioButton* classKind_ = nullptr;
  QRadioButton* proxyOperation_ = nullptr;
  QRadioButton* undoOperation_ = nullptr;
  QListWidget* itemList_ = nullptr;
  QPushButton* statisticsAll_ = nullptr;
  QPushButton* statisticsItem_ = nullptr;
  QPushButton* next1_ = nullptr;
  // Panel 2.
  QLabel* periodsCaption_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLabel* toProxy_ = nullptr;
  QLabel* toIgnore_ = nullptr;
  QLabel* proxied_ = nullptr;
  QLabel* details_ = nullptr;
  QLabel* proxiedOnCaption_ = nullptr;
  QLabel* proxiedOn_ = nullptr;
  QCheckBox* cellBox_ = nullptr;
  QLabel* legendProxy_ = nullptr;
  QLabel* legendIgnore_ = nullptr;
  QRadioButton* periodSubject_ = nullptr;
  QRadioButton* periodPartner_ = nullptr;
  QRadioButton* periodAll_ = nullptr;
  QCheckBox* constraintBox_ = nullptr;
  QListWidget* constraintList_ = nullptr;
  // Panel 3.
  QListWidget* candidateList_ = nullptr;
  QCheckBox* selectAll_ = nullptr;
  QRadioButton* bySubject_ = nullptr;
  QRadioButton* byPartner_ = nullptr;
  QRadioButton* byAll_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* proxyCount_ = nullptr;
  QLabel* priority_ = nullptr;
  QWidget* candidateControls_ = nullptr;
  QCheckBox* shuffle_ = nullptr;
  QCheckBox* sameSubject_ = nullptr;
  QCheckBox* samePeriod_ = nullptr;
  QPushButton* allocate_ = nullptr;
  QPushButton* options_ = nullptr;
  QPushButton* timetable_ = nullptr;
  QPushButton* itemStatistics_ = nullptr;
  QPushButton* back3_ = nullptr;
  QPushButton* close3_ = nullptr;
  QPushButton* stop_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* runText_ = nullptr;
  QLabel* done_ = nullptr;
  QLabel* time_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace tavrel::app
