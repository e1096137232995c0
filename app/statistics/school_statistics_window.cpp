/*
 * Computes the School Statistics pages for the session's current school and sets the window title
 * from their caption.
 */
#include "app/statistics/school_statistics_window.h"

#include "app/shell/guarded.h"

namespace tavrel::app {

SchoolStatisticsWindow::SchoolStatisticsWindow(shell::Application& application, ShowHelp showHelp,
                                               QWidget* parent)
    : ChartWindow(QStringLiteral("TF27"), QStringLiteral("&Print"), QStringLiteral("O&k"), std::move(showHelp),
                  parent),
      application_(application) {}

std::vector<indents::ChartPage> SchoolStatisticsWindow::computePages() {
  // Reset first, so if the guarded call does not assign, the title and pages come from empty
  // statistics rather than an earlier result.
  statistics_ = {};
  guarded(application_.ports().prompter, [this] {
    statistics_ = indents::schoolStatistics(application_.session(), chartDateStamp(), elapsed_);
  });
  setWindowTitle(QString::fromStdString(statistics_.caption));
  return statistics_.pages;
}

}  // namespace tavrel::app
