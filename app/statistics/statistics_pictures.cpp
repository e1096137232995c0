/*
 * Makes a PNG picture of one chart window from a picture code, then ends the event loop. Exit code
 * 0 means the PNG was saved; 2 means the window could not be built or the save failed. parse
 * checks the code and its page range. The queued work makes a senior school current, refreshes the
 * main window, builds the window through makeWindow, shows it on the asked page and grabs it after
 * a layout delay.
 */
#include "app/statistics/statistics_pictures.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <map>

#include "app/proxy/proxy_results_window.h"
#include "app/shell/main_window.h"
#include "app/statistics/active_grid_statistics_window.h"
#include "app/statistics/item_kind_statistics_window.h"
#include "app/statistics/school_statistics_window.h"
#include "core/ports/progress.h"
#include "app/engine/engine_core.h"

namespace tavrel::app {

namespace {

// Delay between show() and the grab, so the window is laid out and painted first.
constexpr int kLayoutDelayMs = 400;

// "TF10", "TF10-4", "TF12T", ...: the window, its variant letter and the page (from 1).
struct PictureCode {
  QString window;
  QString variant;
  int page = 1;
};

std::optional<PictureCode> parse(const QString& code) {
  static const QRegularExpression form(QStringLiteral("^(TF10|TF12|TF27|TF34)([TS]?)(?:-([0-9]+))?$"));
  const QRegularExpressionMatch match = form.match(code);
  if (!match.hasMatch()) return std::nullopt;
  // For example "TF12S-3" gives window TF12, variant S, page 3; "TF10" has no page group and gets
  // page 1.
  PictureCode parsed{match.captured(1), match.captured(2), match.captured(3).isEmpty() ? 1 : match.captured(3).toInt()};
  // Page counts are TF10 10, TF12 5, TF27 4, and 2 for TF34, the only other window the pattern
  // allows.
  const int pages = parsed.window == QStringLiteral("TF10")   ? 10
                    : parsed.window == QStringLiteral("TF12") ? 5
                    : parsed.window == QStringLiteral("TF27") ? 4
                                                              : 2;
  // Rejects out-of-range pages such as "TF27-5" or "TF10-0".
  if (parsed.page < 1 || parsed.page > pages) return std::nullopt;
  // Only TF12 takes a variant letter, so "TF27T" is rejected.
  if (!parsed.variant.isEmpty() && parsed.window != QStringLiteral("TF12")) return std::nullopt;
  return parsed;
}

// Makes current the first school in primary order whose name contains SENIOR; with none, the
// current school stays.
void chooseSeniorSchool(store::Session& session) {
  for (const store::TSchl& school : session.store().table<store::TSchl>().range(store::TSchl::primary)) {
    if (school.SNAME.find("SENIOR") != std::string::npos) {
      session.setSchool(school.SCHOOLCODE);
      return;
    }
  }
}

// Counts this school's indents by class under the ALLOFLAG key with "Y". Only a strictly larger
// count replaces the best, so ties go to the lowest class code: counts {3:5, 7:5} give 3. With no
// indents the result is 0.
int busiestClass(store::Store& store, int school) {
  std::map<int, int> counts;
  store.table<store::TAlloc>().forEach(store::TAlloc::ALLOFLAG, {school, "Y"},
                                       [&](const store::TAlloc& indent) { ++counts[indent.ACLASS]; });
  int best = 0, most = 0;
  for (const auto& [code, count] : counts) {
    if (count > most) {
      best = code;
      most = count;
    }
  }
  return best;
}

// The first resource with allocated periods is away; every other resource may stand in.
std::optional<proxy::ProxyResults> proxyTheFirstResource(shell::Application& application, int& absent) {
  store::Session& session = application.session();
  store::Store& store = session.store();
  const int school = session.schoolCode();
  // With no absent resource there is nothing to proxy, and absent is left as it was.
  const auto items = proxy::absentItems(store, school, proxy::Operation::Proxy, proxy::ItemKind::Resource);
  if (items.empty()) return std::nullopt;
  // Written through the reference so makeWindow can hand the same code to the results window.
  absent = items.front().code;
  std::vector<int> substitutes;
  for (const proxy::Item& item :
       proxy::candidates(store, school, proxy::ItemKind::Resource, absent, proxy::CandidateFilter::All)) {
    substitutes.push_back(item.code);
  }
  const proxy::CellTable cells =
      proxy::CellTable::build(store, school, proxy::Operation::Proxy, proxy::ItemKind::Resource, absent);
  SilentProgress progress;
  const proxy::ProxyOutcome outcome =
      proxy::runProxy(session, engine::EnginePorts{application.ports().prompter, progress, application.ports().clock},
                      cells, substitutes, {.shuffle = false, .seed = 1});
  return proxy::resultsOf(store, school, proxy::Operation::Proxy, outcome);
}

// Only the TF34 path can return null, when no resource can be proxied.
std::unique_ptr<ChartWindow> makeWindow(MainWindow& mainWindow, const PictureCode& code) {
  shell::Application& application = mainWindow.application();
  const ShowHelp help = mainWindow.helpOpener();
  if (code.window == QStringLiteral("TF10")) {
    auto window = std::make_unique<ActiveGridStatisticsWindow>(application, help, &mainWindow);
    // TF10 charts the busiest class, view kind 'C'.
    window->setItem('C', busiestClass(application.store(), application.session().schoolCode()));
    return window;
  }
  if (code.window == QStringLiteral("TF12")) {
    auto window = std::make_unique<ItemKindStatisticsWindow>(application, help, &mainWindow);
    // Plain TF12 shows classes; TF12T and TF12S pass their letter as the view kind.
    window->setViewKind(code.variant.isEmpty() ? 'C' : code.variant.front().toLatin1());
    return window;
  }
  if (code.window == QStringLiteral("TF27")) {
    auto window = std::make_unique<SchoolStatisticsWindow>(application, help, &mainWindow);
    // A fixed elapsed time makes the allocation status page show the line an Allocate All run
    // would add.
    if (code.page == SchoolStatisticsWindow::kAllocationStatusPage) window->setElapsed("0:0:41");
    return window;
  }
  // Anything else parse accepts is TF34.
  int absent = 0;
  std::optional<proxy::ProxyResults> results = proxyTheFirstResource(application, absent);
  if (!results) return nullptr;
  auto window = std::make_unique<ProxyResultsWindow>(application, help, &mainWindow);
  window->setResults(*results, proxy::ItemKind::Resource, absent);
  return window;
}

}  // namespace

bool isStatisticsPicture(const QString& code) {
  return parse(code).has_value();
}

bool saveStatisticsPicture(MainWindow& mainWindow, const QString& code, const QString& file) {
  const std::optional<PictureCode> parsed = parse(code);
  if (!parsed) return false;
  // Queued with zero delay so the work runs once the event loop turns. parsed and file are
  // captured by value because this function returns first.
  QTimer::singleShot(0, &mainWindow, [&mainWindow, parsed = *parsed, file] {
    chooseSeniorSchool(mainWindow.application().session());
    mainWindow.refresh();
    // A shared_ptr lets the delayed grab below keep the window alive after this lambda ends.
    std::shared_ptr<ChartWindow> window = makeWindow(mainWindow, parsed);
    if (!window) {
      QCoreApplication::exit(2);
      return;
    }
    // A variant of TF12 shows the page of its incomplete items.
    window->setFirstPage(parsed.variant.isEmpty() ? parsed.page : 4);
    window->show();
    QTimer::singleShot(kLayoutDelayMs, &mainWindow, [window, file] {
      const bool saved = window->grab().save(file, "PNG");
      window->close();
      // The exit code is the caller's only sign of whether the PNG was written.
      QCoreApplication::exit(saved ? 0 : 2);
    });
  });
  // True only means the code was valid and the work is queued.
  return true;
}

}  // namespace tavrel::app
