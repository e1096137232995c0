/*
 * Supplies the Active Grid Statistics pages: setItem picks the view kind and code, and each
 * showing asks the core for that item's statistics, keeps them for statistics(), titles the window
 * with their caption and hands their pages to ChartWindow.
 */
#include "app/statistics/active_grid_statistics_window.h"

#include "app/shell/guarded.h"

namespace tavrel::app {

ActiveGridStatisticsWindow::ActiveGridStatisticsWindow(shell::Application& application, ShowHelp showHelp,
                                                       QWidget* parent)
    : ChartWindow(QStringLiteral("TF10"), QStringLiteral("&Print"), QStringLiteral("O&k"), std::move(showHelp),
                  parent),
      application_(application) {}

void ActiveGridStatisticsWindow::setItem(char viewKind, int code) {
  viewKind_ = viewKind;
  code_ = code;
}

std::vector<indents::ChartPage> ActiveGridStatisticsWindow::computePages() {
  // Cleared first, so the previous showing's caption and pages do not come back when the guarded
  // call does not assign.
  statistics_ = {};
  guarded(application_.ports().prompter, [this] {
    statistics_ = indents::activeGridStatistics(application_.session(), viewKind_, code_, chartDateStamp());
  });
  setWindowTitle(QString::fromStdString(statistics_.caption));
  return statistics_.pages;
}

}  // namespace tavrel::app
