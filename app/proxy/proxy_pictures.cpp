/*
 * Drives the proxy window along a fixed path and saves a PNG of it, for the codes "TF32" and
 * "TF32B" only. saveProxyPicture queues the work on the main window's event loop. There it picks
 * the first school whose name contains "SENIOR" and opens a modal ProxyWindow. From inside that
 * dialog's own loop it walks to the periods panel, and for "TF32B" on to Proxy By with two
 * candidates ticked. It then waits kLayoutDelayMs, grabs the window and closes it, and the
 * application exits with 0 when the file was saved and 2 otherwise.
 */
#include "app/proxy/proxy_pictures.h"

#include <QApplication>
#include <QTimer>

#include "app/proxy/proxy_window.h"
#include "app/shell/main_window.h"

namespace tavrel::app {

namespace {

constexpr int kLayoutDelayMs = 400;

// Schools are scanned in primary-key order and the first match wins; when no name contains
// "SENIOR", the session's school is left as it was.
void chooseSeniorSchool(store::Session& session) {
  for (const store::TSchl& school : session.store().table<store::TSchl>().range(store::TSchl::primary)) {
    if (school.SNAME.find("SENIOR") != std::string::npos) {
      session.setSchool(school.SCHOOLCODE);
      return;
    }
  }
}

// The first cell that holds a period to proxy.
void selectFirstPeriod(ProxyWindow& window) {
  if (!window.cells()) return;
  // Day-major order: day 1 period 7 is chosen before day 2 period 1; if no cell is ToProxy nothing
  // is selected.
  for (int day = 1; day <= 9; ++day) {
    for (int period = 1; period <= 12; ++period) {
      if (window.cells()->at(day, period).state != proxy::CellState::ToProxy) continue;
      window.selectCell(day, period);
      return;
    }
  }
}

void walkTo(ProxyWindow& window, const QString& code) {
  window.next();
  selectFirstPeriod(window);
  // "TF32" stops on the periods panel; only "TF32B" goes on to Proxy By and ticks the rows 2 and 0
  // of its candidate list.
  if (code != QStringLiteral("TF32B")) return;
  window.next();
  window.tickCandidate(2, true);
  window.tickCandidate(0, true);
}

}  // namespace

bool isProxyPicture(const QString& code) {
  return code == QStringLiteral("TF32") || code == QStringLiteral("TF32B");
}

bool saveProxyPicture(MainWindow& mainWindow, const QString& code, const QString& file) {
  if (!isProxyPicture(code)) return false;
  // The zero-delay timer runs this once the event loop is running, after saveProxyPicture has
  // already returned true.
  QTimer::singleShot(0, &mainWindow, [&mainWindow, code, file] {
    shell::Application& application = mainWindow.application();
    chooseSeniorSchool(application.session());
    mainWindow.refresh();
    ProxyWindow window(application, mainWindow.helpOpener(), &mainWindow);
    bool saved = false;
    // This fires inside window.exec()'s loop, so the window is shown; window and saved live on the
    // outer lambda's stack, which stays alive while exec blocks.
    QTimer::singleShot(0, &window, [&window, &saved, code, file] {
      walkTo(window, code);
      QTimer::singleShot(kLayoutDelayMs, &window, [&window, &saved, file] {
        saved = window.grab().save(file, "PNG");
        window.reject();
      });
    });
    window.exec();
    // Exit code 0 means the PNG was written, 2 means grab or save failed.
    QCoreApplication::exit(saved ? 0 : 2);
  });
  return true;
}

}  // namespace tavrel::app
