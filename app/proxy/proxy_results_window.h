// "Results" (`TF34`): what one proxy run (or its undo) did, in two pies, "Proxied By" (periods per
// substitute) and "Proxied To" (periods per partner), under the school's name and the run's line.
// "Print &Timetable(s)" selects the timetables of the visible tab's items (for "Proxied By" also
// the absent item's) and opens the timetable print setup on them; "Print &Chart" prints the
// visible pie; "Animate" turns both.
#pragma once

#include "app/statistics/chart_window.h"
#include "core/shell/application.h"
#include "app/engine/engine_core.h"

namespace tavrel::app {

class ProxyResultsWindow final : public ChartWindow {
  Q_OBJECT
 public:
  ProxyResultsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  // The run the next showing charts: its results, the kind of the absent item and its code.
  void setResults(proxy::ProxyResults results, proxy::ItemKind kind, int absent);

  // "Print &Timetable(s)".
  void printTimetables();

 protected:
  std::vector<indents::ChartPage> computePages() override;
  std::string helpTopic() const override { return "F34"; }

 private:
  void previewTimetables(int code, const reports::ReportOptions& options);

  shell::Application& application_;
  ShowHelp showHelp_;
  proxy::ProxyResults results_;
  proxy::ItemKind kind_ = proxy::ItemKind::Resource;
  int absent_ = 0;
};

// Shows the Results of a run modally over `parent` (the proxy window opens it after each run) and
// returns when it closes.
void openProxyResults(shell::Application& application, ShowHelp showHelp, QWidget* parent,
                      const proxy::ProxyResults& results, proxy::ItemKind kind, int absent);

}  // namespace tavrel::app
