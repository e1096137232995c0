/*
 * Each function shows one statistics window modally for a given school. A scope guard makes that
 * school current. The window is then set up, put on its first page and run with exec. The guard
 * makes the previous school current again when the call returns.
 */
#include "app/statistics/statistics_windows.h"

#include "app/statistics/active_grid_statistics_window.h"
#include "app/statistics/item_kind_statistics_window.h"
#include "app/statistics/school_statistics_window.h"

namespace tavrel::app {

namespace {

// The school the window charts is current while it is shown; the one before comes back after.
class SchoolForTheWhile {
 public:
  // Remembers the current school and switches only when a different one is asked for.
  SchoolForTheWhile(store::Session& session, int school) : session_(session), before_(session.schoolCode()) {
    if (school != before_) session_.setSchool(school);
  }
  // Restores in the destructor, so it also restores on an exception. It switches back only if
  // another school is current by then.
  ~SchoolForTheWhile() {
    if (session_.schoolCode() != before_) session_.setSchool(before_);
  }
  // Not copyable, so a single guard owns each restore.
  SchoolForTheWhile(const SchoolForTheWhile&) = delete;
  SchoolForTheWhile& operator=(const SchoolForTheWhile&) = delete;

 private:
  store::Session& session_;
  int before_;
};

void showOnPage(ChartWindow& window, int firstPage) {
  window.setFirstPage(firstPage);
  // exec blocks until the window closes, so the caller's guard holds the school for the whole
  // visit.
  window.exec();
}

}  // namespace

void openActiveGridStatistics(shell::Application& application, ShowHelp showHelp, QWidget* parent, int school,
                              char viewKind, int item, int firstPage) {
  // Declared before the window, so the window is destroyed first and the school is restored after
  // it.
  SchoolForTheWhile current(application.session(), school);
  ActiveGridStatisticsWindow window(application, std::move(showHelp), parent);
  window.setItem(viewKind, item);
  showOnPage(window, firstPage);
}

void openItemKindStatistics(shell::Application& application, ShowHelp showHelp, QWidget* parent, int school,
                            char viewKind, int firstPage) {
  SchoolForTheWhile current(application.session(), school);
  ItemKindStatisticsWindow window(application, std::move(showHelp), parent);
  window.setViewKind(viewKind);
  showOnPage(window, firstPage);
}

void openSchoolStatistics(shell::Application& application, ShowHelp showHelp, QWidget* parent, int school,
                          std::optional<std::string> elapsed, int firstPage) {
  SchoolForTheWhile current(application.session(), school);
  SchoolStatisticsWindow window(application, std::move(showHelp), parent);
  window.setElapsed(std::move(elapsed));
  showOnPage(window, firstPage);
}

}  // namespace tavrel::app
