// How the window tests reach a window's controls: by the control name each carries as object name.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tavrel::testing {

// The control of that name and type, or null with a warning naming it (the test then fails on it).
template <class Widget>
Widget* control(QWidget& window, const char* name) {
  auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
  if (!found) qWarning("no control %s", name);
  return found;
}

// The texts of a list's rows, in order.
inline QStringList listed(QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  return texts;
}

// Does `act`, which opens a modal window, and gives that window's code and caption
// ("TF12 Class Statistics"); the window is closed again. Empty when no window opened.
inline QString modalOpenedBy(const std::function<void()>& act) {
  QString opened;
  QTimer::singleShot(0, [&opened] {
    if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = shown->objectName() + QLatin1Char(' ') + shown->windowTitle();
      shown->reject();
    }
  });
  act();
  return opened;
}

}  // namespace tavrel::testing
