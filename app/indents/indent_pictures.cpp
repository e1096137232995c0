/*
 * Saves one of three indent windows (TF2, TF35, TF21) as a PNG, then ends the event loop with 0 if
 * saved and 2 otherwise. A 50 ms timer watches the active modal widget. It accepts message boxes,
 * asks the indent window for the table or help, and once the window with the requested code shows,
 * it stops and grabs the window after a 400 ms delay. Meanwhile a zero-delay call picks the
 * busiest class, switches to its school and opens the indent window on it.
 */
#include "app/indents/indent_pictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <map>

#include "app/indents/indent_window.h"
#include "app/shell/main_window.h"

namespace tavrel::app {

namespace {

constexpr int kLayoutDelayMs = 400;

struct BusiestClass {
  int school = 0;
  int cls = 0;
  int serial = 0;  // its first active indent, if any
};

// The class with the most indents, in the senior school when the data set has one.
BusiestClass busiestClass(store::Store& store) {
  // Schools are walked in primary order. The first senior school resets the count, and later
  // non-senior schools are skipped, so a senior class wins even with fewer indents.
  BusiestClass found;
  int most = -1;
  bool seniorSeen = false;
  for (const store::TSchl& school : store.table<store::TSchl>().range(store::TSchl::primary)) {
    const bool senior = school.SNAME.find("SENIOR") != std::string::npos;
    if (seniorSeen && !senior) continue;
    if (senior && !seniorSeen) {
      seniorSeen = true;
      most = -1;
    }
    std::map<int, int> counts;
    for (const store::TAlloc& indent : store.table<store::TAlloc>().range(store::TAlloc::primary, {school.SCHOOLCODE}))
      ++counts[indent.ACLASS];
    for (const auto& [cls, count] : counts) {
      // Class 0 is ignored. With count <= most, the first class to reach a count keeps it on a
      // tie.
      if (cls == 0 || count <= most) continue;
      most = count;
      found = {school.SCHOOLCODE, cls, 0};
    }
  }
  if (found.cls != 0) {
    // The serial is the first indent that the ALLOCLAS key finds under "Y" for that class. It
    // stays 0 when there is none.
    const auto active = store.table<store::TAlloc>().range(store::TAlloc::ALLOCLAS, {found.school, "Y", found.cls});
    if (!active.empty()) found.serial = active.front().ASERIALNO;
  }
  return found;
}

void finish(QWidget* shown, bool saved) {
  shown->close();
  QCoreApplication::exit(saved ? 0 : 2);
}

}  // namespace

bool isIndentPicture(const QString& code) {
  return code == QStringLiteral("TF2") || code == QStringLiteral("TF35") || code == QStringLiteral("TF21");
}

bool saveIndentPicture(MainWindow& mainWindow, const QString& code, const QString& file) {
  // Other codes start nothing and return false.
  if (!isIndentPicture(code)) return false;
  auto* watch = new QTimer(&mainWindow);
  QObject::connect(watch, &QTimer::timeout, &mainWindow, [watch, code, file] {
    QWidget* shown = QApplication::activeModalWidget();
    // Message boxes are accepted so they do not block the way to the window sought.
    if (auto* box = qobject_cast<QMessageBox*>(shown)) {
      box->accept();
      return;
    }
    if (!shown) return;
    // For TF2 the indent window is itself the target, so it falls through to the name check.
    if (auto* window = qobject_cast<IndentWindow*>(shown); window && code != QStringLiteral("TF2")) {
      // The table and the help open from the indent window, as a person opens them.
      QTimer::singleShot(kLayoutDelayMs, window, [window, code] {
        if (code == QStringLiteral("TF35")) {
          window->viewAsTable(true);
        } else {
          window->indentHelp();
        }
      });
      return;
    }
    if (shown->objectName() != code) return;
    watch->stop();
    QApplication::setActiveWindow(shown);
    // The delay gives the window time to lay out before it is grabbed.
    QTimer::singleShot(kLayoutDelayMs, shown, [shown, file] { finish(shown, shown->grab().save(file, "PNG")); });
  });
  watch->start(50);
  QTimer::singleShot(0, &mainWindow, [&mainWindow] {
    const BusiestClass busiest = busiestClass(mainWindow.application().store());
    // Exit code 2 results when no class has indents or its school cannot be set.
    if (busiest.cls == 0 || !mainWindow.application().session().setSchool(busiest.school)) {
      QCoreApplication::exit(2);
      return;
    }
    mainWindow.showIndentWindowOn('C', busiest.cls, busiest.serial);
  });
  return true;
}

}  // namespace tavrel::app
