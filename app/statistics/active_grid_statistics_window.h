// "Active Grid Statistics" (`TF10`): the active indents of one class, resource or subject in ten
// pies (active indents, indented and allocated periods, the six pages of the item's two other
// dimensions, and the substitutes of its proxies). Showing the window recounts the item's own
// indented and allocated counters from its active indents, through the core.
#pragma once

#include "app/statistics/chart_window.h"
#include "core/indents/active_grid_statistics.h"
#include "core/shell/application.h"

namespace tavrel::app {

class ActiveGridStatisticsWindow final : public ChartWindow {
  Q_OBJECT
 public:
  ActiveGridStatisticsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  // The item the next showing charts: view kind "C", "T" or "S" and its code.
  void setItem(char viewKind, int code);
  // What the last showing computed.
  const indents::ActiveGridStatistics& statistics() const { return statistics_; }

 protected:
  std::vector<indents::ChartPage> computePages() override;
  std::string helpTopic() const override { return "F10"; }

 private:
  shell::Application& application_;
  char viewKind_ = 'C';
  int code_ = 0;
  indents::ActiveGridStatistics statistics_;
};

}  // namespace tavrel::app
