/*
 * Saves PNG pictures of setup windows picked by code. saveSetupWindowPicture starts a 50 ms
 * polling timer and, on the next event-loop turn, opens the window for the code through
 * openWindow. The windows run modal exec loops, so the timer fires inside them. When the active
 * modal widget's object name matches the expected window, polling stops and the window is
 * prepared. After kLayoutDelayMs it is grabbed, closed, and the application exits with 0 if the
 * save succeeded or 2 if it failed. PMGrid and TF22 wait for the TF11 school view and grab its
 * grid menu or grid help instead.
 */
#include "app/setup/setup_window_pictures.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "app/engine/defaults_window.h"
#include "app/setup/constraint_window.h"
#include "app/setup/grid_help_dialog.h"
#include "app/setup/item_dialog.h"
#include "app/setup/item_grid_model.h"
#include "app/setup/number_dialog.h"
#include "app/setup/occurrence_window.h"
#include "app/setup/school_view.h"
#include "app/setup/selection_window.h"
#include "app/setup/subject_window.h"
#include "app/shell/main_window.h"
#include "core/setup/constraint_derivation.h"

namespace tavrel::app {

namespace {

// The wait between a window showing and its grab, so that layout has settled.
constexpr int kLayoutDelayMs = 400;

// The codes accepted; the static list is built on the first call and reused after.
const QStringList& codes() {
  static const QStringList all = {QStringLiteral("TF11"), QStringLiteral("PMGrid"), QStringLiteral("TF22"),
                                  QStringLiteral("TF4"),  QStringLiteral("TF18"),   QStringLiteral("TF8"),
                                  QStringLiteral("TF7"),  QStringLiteral("TF9"),    QStringLiteral("TF25"),
                                  QStringLiteral("TF3")};
  return all;
}

// The first class of the school view chosen, so that its details and the popup's item commands show.
void chooseFirstClass(SchoolView& view) {
  QTableView* grid = view.gridView(setup::GridKind::Class);
  grid->setFocus();
  // Cell 0 of the class grid becomes current while the grid has focus.
  grid->setCurrentIndex(view.gridModel(setup::GridKind::Class)->indexOfCell(0));
}

// A resource of the school, a group when it has one, for the New/Edit dialog.
int resourceToEdit(store::Session& session) {
  // Returns the first row whose TCHOPTION is "Y"; otherwise the first row's code, or 0 if there
  // are no rows.
  int chosen = 0;
  for (const store::TTeac& row : session.resources().rows()) {
    if (chosen == 0) chosen = row.TCHCODE;
    if (row.TCHOPTION == "Y") return row.TCHCODE;
  }
  return chosen;
}

// The constraint window with its first condition being edited and the value chooser open.
void openAllPanels(ConstraintWindow& window) {
  // Each button is looked up by object name, and a missing one is skipped; Edit is clicked before
  // the value chooser.
  if (auto* edit = window.findChild<QPushButton*>(QStringLiteral("BEdit"))) edit->click();
  if (auto* choose = window.findChild<QPushButton*>(QStringLiteral("BComp"))) choose->click();
}

void openWindow(MainWindow& mainWindow, const QString& code) {
  shell::Application& application = mainWindow.application();
  store::Session& session = application.session();
  ShowHelp help = mainWindow.helpOpener();
  // These three codes all open the school view; saveSetupWindowPicture waits for TF11 for each of
  // them.
  if (code == QStringLiteral("TF11") || code == QStringLiteral("PMGrid") || code == QStringLiteral("TF22")) {
    mainWindow.openSchoolView();
  } else if (code == QStringLiteral("TF25")) {
    mainWindow.openDefaults();
  } else if (code == QStringLiteral("TF4")) {
    ItemDialog dialog(application, setup::ItemKind::Resource, help, &mainWindow);
    // The dialog runs only if startEdit accepts the chosen resource code.
    if (dialog.startEdit(resourceToEdit(session))) dialog.exec();
  } else if (code == QStringLiteral("TF18")) {
    NumberDialog dialog(QStringLiteral("Enter the number of Classes to create"), application.ports().prompter,
                        &mainWindow);
    dialog.exec();
  } else if (code == QStringLiteral("TF8")) {
    SubjectWindow window(application, help, &mainWindow);
    const std::optional<store::TSubj> first = session.subjects().current();
    window.prepare(SubjectWindow::Mode::Browse, first ? first->SUBCODE : 0);
    window.exec();
  } else if (code == QStringLiteral("TF7")) {
    const std::optional<store::TSchl> school = session.school();
    const QString name = QString::fromStdString(school ? school->SNAME : std::string());
    // The window gets a fixed sample condition. Without a school in the session, its week is built
    // from fixed arguments instead of the school's row.
    ConstraintWindow window(
        QString::fromStdString(setup::constraintCaption(name.toStdString(), setup::ConstraintUse::Allocation)),
        "(DAY in the list \"MONDAY\",\"WEDNESDAY\") and where (PERIOD before and equal to \"4\")", 0,
        school ? setup::constraintWeek(*school) : setup::constraintWeek(912, "STANDARD"),
        application.ports().prompter, help, &mainWindow);
    window.exec();
  } else if (code == QStringLiteral("TF3")) {
    SelectionWindow window(application, setup::ItemKind::Resource, help, &mainWindow);
    window.prepare(resourceToEdit(session));
    window.exec();
  } else if (code == QStringLiteral("TF9")) {
    OccurrenceWindow window(application, store::LimitKind::Subject, help, &mainWindow);
    window.exec();
  }
}

void finish(QWidget* shown, bool saved) {
  shown->close();
  // Ends the application's event loop with exit code 0 when the picture was saved and 2 otherwise.
  QCoreApplication::exit(saved ? 0 : 2);
}

}  // namespace

bool isSetupWindowPicture(const QString& code) {
  return codes().contains(code);
}

bool saveSetupWindowPicture(MainWindow& mainWindow, const QString& code, const QString& file) {
  if (!isSetupWindowPicture(code)) return false;
  // PMGrid and TF22 are taken from inside the TF11 window, so polling waits for that window.
  const QString windowCode = code == QStringLiteral("PMGrid") || code == QStringLiteral("TF22")
                                 ? QStringLiteral("TF11")
                                 : code;
  auto* watch = new QTimer(&mainWindow);
  QObject::connect(watch, &QTimer::timeout, &mainWindow, [watch, code, windowCode, file] {
    QWidget* shown = QApplication::activeModalWidget();
    // A message box that comes up first is saved next to the target, for example "out/tf3.png" as
    // "out/tf3_notice.png", and accepted so polling can go on.
    if (auto* box = qobject_cast<QMessageBox*>(shown)) {
      QString noticeFile = file;
      noticeFile.replace(QStringLiteral(".png"), QStringLiteral("_notice.png"));
      box->grab().save(noticeFile, "PNG");
      box->accept();
      return;
    }
    // Polling continues until the expected window is the active modal widget.
    if (!shown || shown->objectName() != windowCode) return;
    watch->stop();
    QApplication::setActiveWindow(shown);
    if (auto* view = qobject_cast<SchoolView*>(shown)) chooseFirstClass(*view);
    if (auto* constraint = qobject_cast<ConstraintWindow*>(shown)) openAllPanels(*constraint);
    // The singleShot is tied to the shown window as its context, so it does not run if that window
    // is destroyed first.
    QTimer::singleShot(kLayoutDelayMs, shown, [shown, code, file] {
      auto* view = qobject_cast<SchoolView*>(shown);
      if (view && code == QStringLiteral("PMGrid")) {
        QMenu* menu = view->gridMenu();
        QTableView* grid = view->gridView(setup::GridKind::Class);
        // The grid menu pops up 40 by 20 pixels inside the class grid's viewport and is grabbed
        // after a second delay.
        menu->popup(grid->viewport()->mapToGlobal(QPoint(40, 20)));
        QTimer::singleShot(kLayoutDelayMs, shown, [shown, menu, file] {
          const bool saved = menu->grab().save(file, "PNG");
          menu->close();
          finish(shown, saved);
        });
        return;
      }
      if (view && code == QStringLiteral("TF22")) {
        GridHelpDialog help(setup::GridKind::Resource, view);
        help.show();
        // The lambda holds the help dialog by reference; it runs inside help.exec(), and its close
        // ends that exec before help goes out of scope.
        QTimer::singleShot(kLayoutDelayMs, shown, [shown, &help, file] {
          const bool saved = help.grab().save(file, "PNG");
          help.close();
          finish(shown, saved);
        });
        help.exec();
        return;
      }
      finish(shown, shown->grab().save(file, "PNG"));
    });
  });
  // Polling starts before the window opens, so no window is missed.
  watch->start(50);
  // Opening is queued, so this function returns true before the window's modal exec blocks.
  QTimer::singleShot(0, &mainWindow, [&mainWindow, code] { openWindow(mainWindow, code); });
  return true;
}

}  // namespace tavrel::app
