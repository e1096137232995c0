// The "Allocate Select" window (`TF24`): adds to the current school's timetable the incomplete
// indents of the classes, resources or subjects the person tags, of the categories the person
// tags, keeping every allocation already made. Three steps on three panels (items, categories,
// options) and a fourth while the run works, with its label, bar, counters, elapsed time and
// "&Stop". Every rule is the engine's `AllocateSelect`; the run pumps the event loop through the
// Progress port (`RunProgress`), as the allocation window's does.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/ports/run_progress.h"
#include "app/shell/help_key.h"
#include "app/engine/engine_core.h"
#include "core/shell/application.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

namespace tavrel::app {

class AllocateSelectWindow final : public QDialog, private engine::SelectListener {
  Q_OBJECT
 public:
  enum class Step { Items, Categories, Options, Running };

  AllocateSelectWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);
  ~AllocateSelectWindow() override;

  // The commands of the panels.
  void chooseList(engine::SelectList list);
  void tagAllItems(bool on);
  void tagItem(int row, bool on);
  void tagAllCategories(bool on);
  void tagCategory(int row, bool on);
  void next();
  void back();
  void allocate();
  void stop();

  Step step() const;
  bool running() const { return running_; }
  void setSeed(std::optional<std::uint64_t> seed) { seed_ = seed; }
  const engine::SelectOutcome& lastOutcome() const { return outcome_; }
  RunProgress& progress() { return *progress_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QWidget* buildItemsPanel();
  QWidget* buildCategoriesPanel();
  QWidget* buildOptionsPanel();
  QWidget* buildRunPanel();

  void prepareToShow();
  void fillItems();
  void showCounts();
  void showItemStatistics();  // "&Item Statistics"
  void showAllStatistics();   // "Statistics &All"
  void showLetters();
  std::vector<engine::SelectItem> taggedItems() const;
  std::vector<std::string> taggedCategories() const;
  engine::AllocationOptions chosenOptions() const;
  void showElapsed();

  // SelectListener
  void labels(const engine::SelectLabels& labels) override;

  store::Session& session() { return application_.session(); }
  Prompter& prompter() { return application_.ports().prompter; }

  shell::Application& application_;
  ShowHelp showHelp_;
  std::optional<engine::AllocateSelect> select_;
  engine::SelectList list_ = engine::SelectList::Class;
  std::vector<engine::SelectItem> items_;
  std::optional<std::uint64_t> seed_;
  engine::SelectOutcome outcome_;
  char viewKindBefore_ = 'C';
  bool running_ = false;
  QElapsedTimer elapsed_;

  QStackedWidget* panels_ = nullptr;
  QRadioButton* classList_ = nullptr;
  QRadioButton* resourceList_ = nullptr;
  QRadioButton* subjectList_ = nullptr;
  QListWidget* itemList_ = nullptr;
  QCheckBox* allItems_ = nullptr;
  QLabel* itemCount_ = nullptr;
  QLabel* taggedCount_ = nullptr;
  QLabel* allCount_ = nullptr;
  QListWidget* categoryList_ = nullptr;
  QCheckBox* allCategories_ = nullptr;
  QLabel* letters_ = nullptr;
  QCheckBox* subjectPerDay_ = nullptr;
  QCheckBox* resourcePerClassDay_ = nullptr;
  QCheckBox* resourcePerDay_ = nullptr;
  QCheckBox* continuity_ = nullptr;
  QCheckBox* clusterPermission_ = nullptr;

  QLabel* current_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* allocated_ = nullptr;
  QLabel* failed_ = nullptr;
  QLabel* processed_ = nullptr;
  QLabel* time_ = nullptr;
  QLabel* wait_ = nullptr;
  QPushButton* stop_ = nullptr;
  QTimer* timer_ = nullptr;
  std::unique_ptr<RunProgress> progress_;
};

}  // namespace tavrel::app
