// "Class Statistics", "Resource Statistics", "Subject Statistics" (`TF12`): how all classes,
// resources or subject links of the school are made up and how far each is allocated, against
// its indents and against what it has available, in five pies.
#pragma once

#include "app/statistics/chart_window.h"
#include "core/indents/item_kind_statistics.h"
#include "core/shell/application.h"

namespace tavrel::app {

class ItemKindStatisticsWindow final : public ChartWindow {
  Q_OBJECT
 public:
  ItemKindStatisticsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  // The kind the next showing charts: "C", "T" or "S".
  void setViewKind(char viewKind) { viewKind_ = viewKind; }
  const indents::ItemKindStatistics& statistics() const { return statistics_; }

 protected:
  std::vector<indents::ChartPage> computePages() override;
  std::string helpTopic() const override { return "F12"; }

 private:
  shell::Application& application_;
  char viewKind_ = 'C';
  indents::ItemKindStatistics statistics_;
};

}  // namespace tavrel::app
