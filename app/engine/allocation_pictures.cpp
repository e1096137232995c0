#include "app/engine/allocation_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/engine/allocate_options_window.h"
#include "app/engine/allocate_select_window.h"
#include "app/engine/allocation_assistance_window.h"
#include "app/engine/allocation_window.h"
#include "app/shell/main_window.h"

namespace tavrel::app {

namespace {

constexpr int kLayoutDelayMs = 400;
const QStringList kCodes = {QStringLiteral("TF17"), QStringLiteral("TF17R"), QStringLiteral("TF17S"),
                            QStringLiteral("TF17E"), QStringLiteral("TF23"),  QStringLiteral("TF24"),
                            QStringLiteral("TF24C"), QStringLiteral("TF26")};

void finish(bool saved) {
  QCoreApplication::exit(saved ? 0 : 2);
}

// The senior school of the sample (or the current school of another data set).
void chooseSeniorSchool(store::Session& session) {
  for (const store::TSchl& school : session.store().table<store::TSchl>().range(store::TSchl::primary)) {
    if (school.SNAME.find("SENIOR") != std::string::npos) {
      session.setSchool(school.SCHOOLCODE);
      return;
    }
  }
}

int processedPercent(AllocationWindow& window) {
  auto* label = window.findChild<QLabel*>(QStringLiteral("LblProcessed"));
  return label ? label->text().section(QLatin1Char('('), 1).section(QLatin1Char('%'), 0, 0).toInt() : 0;
}

// The run pictures: the run starts from the window; a watch that ticks while the run pumps takes
// the picture in the middle (and stops the run), after the stop, or of the final message.
void runAndPicture(AllocationWindow& window, const QString& code, const QString& file) {
  auto* watch = new QTimer(&window);
  auto saved = std::make_shared<bool>(false);
  QObject::connect(watch, &QTimer::timeout, &window, [&window, code, file, saved] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      // A question before the run (the sample applies the continuity limit) is answered Yes.
      if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
        yes->click();
        return;
      }
      if (code == QStringLiteral("TF17E")) *saved = box->grab().save(file, "PNG");
      box->accept();
      return;
    }
    if (code == QStringLiteral("TF17R") && window.running() && !*saved && processedPercent(window) >= 40) {
      window.repaint();
      *saved = window.grab().save(file, "PNG");
      window.stop();
    } else if (code == QStringLiteral("TF17S") && window.running() && processedPercent(window) >= 40) {
      window.stop();
    }
  });
  watch->start(20);
  window.setSeed(1);
  window.allocate();
  watch->stop();
  if (code == QStringLiteral("TF17S")) {
    QTimer::singleShot(kLayoutDelayMs, &window, [&window, file] {
      const bool pictured = window.grab().save(file, "PNG");
      window.reject();
      finish(pictured);
    });
    return;
  }
  if (window.isVisible()) window.reject();
  finish(*saved);
}

// Tags the first two items and highlights the second; for "TF24C" goes on to the categories and
// tags two of them.
void tagForPicture(AllocateSelectWindow& window, bool categories) {
  window.tagItem(0, true);
  window.tagItem(1, true);
  if (auto* items = window.findChild<QListWidget*>(QStringLiteral("CLBxItems"))) items->setCurrentRow(1);
  if (!categories) return;
  window.next();
  window.tagCategory(3, true);
  window.tagCategory(6, true);
  if (auto* list = window.findChild<QListWidget*>(QStringLiteral("CLBxCategories"))) list->setCurrentRow(3);
}

}  // namespace

bool isAllocationPicture(const QString& code) {
  return kCodes.contains(code);
}

bool saveAllocationPicture(MainWindow& mainWindow, const QString& code, const QString& file) {
  if (!isAllocationPicture(code)) return false;
  const QString windowCode = code.left(4);

  // Work windows are modal: the watch runs from the event loop of the window itself.
  auto* watch = new QTimer(&mainWindow);
  QObject::connect(watch, &QTimer::timeout, &mainWindow, [watch, code, windowCode, file] {
    QWidget* shown = QApplication::activeModalWidget();
    if (!shown || shown->objectName() != windowCode) return;
    watch->stop();
    QTimer::singleShot(0, shown, [shown, code, file] {
      if (auto* allocation = qobject_cast<AllocationWindow*>(shown); allocation && code != QStringLiteral("TF17")) {
        runAndPicture(*allocation, code, file);
        return;
      }
      if (auto* select = qobject_cast<AllocateSelectWindow*>(shown)) {
        tagForPicture(*select, code == QStringLiteral("TF24C"));
      }
      QTimer::singleShot(kLayoutDelayMs, shown, [shown, file] {
        const bool saved = shown->grab().save(file, "PNG");
        shown->close();
        finish(saved);
      });
    });
  });
  watch->start(50);

  QTimer::singleShot(0, &mainWindow, [&mainWindow, windowCode] {
    shell::Application& application = mainWindow.application();
    store::Session& session = application.session();
    chooseSeniorSchool(session);
    mainWindow.refresh();
    if (windowCode == QStringLiteral("TF17")) {
      mainWindow.openAllocateAll();
    } else if (windowCode == QStringLiteral("TF24")) {
      mainWindow.openAllocateSelect();
    } else if (windowCode == QStringLiteral("TF23")) {
      AllocateOptionsWindow window(application, mainWindow.helpOpener(), &mainWindow);
      window.exec();
    } else {
      // The assistance as it opens for an indent whose attempt found nothing to relax.
      const auto indents = application.store().table<store::TAlloc>().range(store::TAlloc::ALLOFLAG,
                                                                             {session.schoolCode(), "Y"});
      if (indents.empty()) return finish(false);
      AllocationAssistanceWindow window(application, indents.front().ASERIALNO, engine::Diagnosis{},
                                        mainWindow.helpOpener(), &mainWindow);
      window.exec();
    }
  });
  return true;
}

}  // namespace tavrel::app
