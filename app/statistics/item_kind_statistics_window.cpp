/*
 * Supplies the class, resource or subject statistics pages: setViewKind picks the kind, and each
 * showing recomputes that kind's school-wide statistics, keeps them for statistics(), sets the
 * title from their caption and returns their pages.
 */
#include "app/statistics/item_kind_statistics_window.h"

#include "app/shell/guarded.h"

namespace tavrel::app {

ItemKindStatisticsWindow::ItemKindStatisticsWindow(shell::Application& application, ShowHelp showHelp,
                                                   QWidget* parent)
    : ChartWindow(QStringLiteral("TF12"), QStringLiteral("&Print"), QStringLiteral("O&k"), std::move(showHelp),
                  parent),
      application_(application) {}

std::vector<indents::ChartPage> ItemKindStatisticsWindow::computePages() {
  // Cleared first, so an earlier showing's caption and pages do not reappear when the guarded call
  // does not assign.
  statistics_ = {};
  guarded(application_.ports().prompter, [this] {
    statistics_ = indents::itemKindStatistics(application_.session(), viewKind_, chartDateStamp());
  });
  setWindowTitle(QString::fromStdString(statistics_.caption));
  return statistics_.pages;
}

}  // namespace tavrel::app
