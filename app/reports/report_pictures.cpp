#include "app/reports/report_pictures.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <set>

#include "app/reports/report_preview.h"
#include "app/reports/report_setup_window.h"
#include "app/reports/selection_list.h"
#include "app/reports/timetable_print_setup.h"
#include "app/shell/main_window.h"

namespace tavrel::app {

namespace {

constexpr int kClassTimetable = 2;
constexpr int kStepMs = 50;
constexpr int kTickedClasses = 2;

// How far along the way each picture goes: report setup, selection, print setup, preview.
int depthOf(const QString& code) {
  if (code == QStringLiteral("TF19")) return 0;
  if (code == QStringLiteral("TF6")) return 1;
  if (code == QStringLiteral("TF20")) return 2;
  return 3;
}

// The senior school when the data set has one: the fullest timetables to look at.
void chooseSeniorSchool(store::Session& session) {
  for (const store::TSchl& school : session.store().table<store::TSchl>().range(store::TSchl::primary)) {
    if (school.SNAME.find("SENIOR") != std::string::npos) session.setSchool(school.SCHOOLCODE);
  }
}

}  // namespace

QString reportPictureWindow(const QString& code) {
  if (code == QStringLiteral("TF19") || code == QStringLiteral("TF6") || code == QStringLiteral("TF20") ||
      code == QStringLiteral("TF28"))
    return code;
  if (code == QStringLiteral("TF19P")) return QStringLiteral("Preview");
  return {};
}

void openReportPicture(MainWindow& mainWindow, const QString& code) {
  chooseSeniorSchool(mainWindow.application().session());
  // Each window of the way is modal: a watch from the event loop of the one in front takes the
  // next step, once per window.
  auto* walk = new QTimer(&mainWindow);
  auto taken = std::make_shared<std::set<QString>>();
  const int depth = depthOf(code);
  QObject::connect(walk, &QTimer::timeout, &mainWindow, [walk, taken, depth, code] {
    QWidget* front = QApplication::activeModalWidget();
    if (!front || taken->contains(front->objectName())) return;
    taken->insert(front->objectName());
    if (auto* setup = qobject_cast<ReportSetupWindow*>(front)) {
      setup->chooseReport(kClassTimetable);
      if (depth >= 1) QTimer::singleShot(0, setup, [setup] { setup->next(); });
    } else if (auto* selection = qobject_cast<SelectionList*>(front)) {
      QListWidget* list = selection->list();
      for (int row = 0; row < std::min(kTickedClasses, list->count()); ++row)
        list->item(row)->setCheckState(Qt::Checked);
      if (depth >= 2) QTimer::singleShot(0, selection, [selection] { selection->okButton()->click(); });
    } else if (auto* printSetup = qobject_cast<TimetablePrintSetup*>(front)) {
      if (depth >= 3) QTimer::singleShot(0, printSetup, [printSetup] { printSetup->preview(); });
    } else if (auto* preview = qobject_cast<ReportPreview*>(front)) {
      if (code == QStringLiteral("TF28"))
        QTimer::singleShot(0, preview, [preview] { preview->editPrintSettings(); });
      walk->stop();
    }
  });
  walk->start(kStepMs);
  mainWindow.openReports();
}

}  // namespace tavrel::app
