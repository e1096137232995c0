// "School Statistics" (`TF27`): the periods of the school's active indents by priority category
// and by letter (bars, each with its advice panel), simple against controlled, and the allocation
// status, which at the end of an "Allocate All" run also shows how long the run took. F1 opens the
// window's topic, and on the "Allocation Status" page that page's own.
#pragma once

#include <optional>

#include "app/statistics/chart_window.h"
#include "core/indents/school_statistics.h"
#include "core/shell/application.h"

namespace tavrel::app {

class SchoolStatisticsWindow final : public ChartWindow {
  Q_OBJECT
 public:
  static constexpr int kAllocationStatusPage = 4;

  SchoolStatisticsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  // The run's elapsed time ("<h>:<m>:<s>") when the window opens at the end of a run; none otherwise.
  void setElapsed(std::optional<std::string> elapsed) { elapsed_ = std::move(elapsed); }
  const indents::SchoolStatistics& statistics() const { return statistics_; }

 protected:
  std::vector<indents::ChartPage> computePages() override;
  std::string helpTopic() const override { return visiblePage() == kAllocationStatusPage ? "F99" : "F27"; }

 private:
  shell::Application& application_;
  std::optional<std::string> elapsed_;
  indents::SchoolStatistics statistics_;
};

}  // namespace tavrel::app
