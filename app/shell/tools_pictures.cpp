/*
 * Takes the review picture of a file-command window or of the inter-school copy. A watch timer
 * polls until the modal window named by the code is active, prepares it, waits for it to lay
 * itself out, saves it as PNG, closes it and ends the program with exit code 0, or 2 when the save
 * fails. The window is opened afterwards through a zero-delay timer, so the watch is already
 * ticking when the modal window's own loop takes over.
 */
#include "app/shell/tools_pictures.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/shell/main_window.h"

namespace tavrel::app {

namespace {

constexpr int kLayoutDelayMs = 400;

// Each folder-command code maps to the mode that window opens in; "TF16" gives no mode, which is
// how the opening step tells the inter-school copy apart.
std::optional<shell::BackupMode> modeOfPicture(const QString& code) {
  if (code == QStringLiteral("TF31")) return shell::BackupMode::Backup;
  if (code == QStringLiteral("TF31R")) return shell::BackupMode::Restore;
  if (code == QStringLiteral("TF33")) return shell::BackupMode::Zip;
  if (code == QStringLiteral("TF33U")) return shell::BackupMode::Unzip;
  return std::nullopt;
}

// The window's object name is the code's first four characters, so "TF31R" waits for "TF31" and
// "TF33U" for "TF33".
QString windowCodeOf(const QString& code) {
  return code.left(4);
}

// Resources of the first school, going to every other school: the third panel with all three shown.
void reachTheItemPanel(QWidget& window) {
  // Steps follow the panels in order, each skipped when its widget is not found; the school list
  // and item list are filled only after the OK that precedes them has been clicked.
  if (auto* resource = window.findChild<QRadioButton*>(QStringLiteral("RBResource"))) resource->setChecked(true);
  if (auto* from = window.findChild<QComboBox*>(QStringLiteral("CBxFromSchool"))) from->setCurrentIndex(0);
  if (auto* ok = window.findChild<QPushButton*>(QStringLiteral("BOk1"))) ok->click();
  if (auto* schools = window.findChild<QListWidget*>(QStringLiteral("CLBxToSchools"))) {
    for (int row = 0; row < schools->count(); ++row) schools->item(row)->setCheckState(Qt::Checked);
  }
  if (auto* ok = window.findChild<QPushButton*>(QStringLiteral("BOk2"))) ok->click();
  if (auto* items = window.findChild<QListWidget*>(QStringLiteral("CLBxItems"))) {
    // At most three items are ticked, fewer when the list is shorter.
    for (int row = 0; row < std::min(3, items->count()); ++row) items->item(row)->setCheckState(Qt::Checked);
  }
}

}  // namespace

bool isToolsPicture(const QString& code) {
  return modeOfPicture(code) || code == QStringLiteral("TF16");
}

bool saveToolsPicture(MainWindow& mainWindow, const QString& code, const QString& file) {
  if (!isToolsPicture(code)) return false;
  const QString windowCode = windowCodeOf(code);
  // Polls every 50 ms and stops itself once the wanted window is the active modal widget; other
  // modal widgets are ignored.
  auto* watch = new QTimer(&mainWindow);
  QObject::connect(watch, &QTimer::timeout, &mainWindow, [watch, windowCode, file] {
    QWidget* shown = QApplication::activeModalWidget();
    if (!shown || shown->objectName() != windowCode) return;
    watch->stop();
    QApplication::setActiveWindow(shown);
    if (windowCode == QStringLiteral("TF16")) reachTheItemPanel(*shown);
    // The pause lets the window finish laying itself out before it is grabbed.
    QTimer::singleShot(kLayoutDelayMs, shown, [shown, file] {
      const bool saved = shown->grab().save(file, "PNG");
      shown->close();
      QCoreApplication::exit(saved ? 0 : 2);
    });
  });
  watch->start(50);
  QTimer::singleShot(0, &mainWindow, [&mainWindow, code] {
    if (auto mode = modeOfPicture(code)) {
      mainWindow.openFolderCommand(*mode);
    } else {
      mainWindow.openInterSchool();
    }
  });
  return true;
}

}  // namespace tavrel::app
