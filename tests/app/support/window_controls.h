// How the window tests reach a window's controls: by the control name each carries as object name.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QStringList>
#include <QTabWidget>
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

// What a modal window opened by an action was: its code, its caption and the page it opened on
// (its "PageControl1" tab, counted from 1; 0 when it has no pages). An empty code when none opened.
struct OpenedModal {
  QString code;
  QString caption;
  int page = 0;
  QString codeAndPage() const { return code + QLatin1Char(' ') + QString::number(page); }  // "TF10 7"
};

// Does `act`, which opens a modal window, and tells what opened; `look`, when given, reads the
// window further while it is up. The window is closed again.
inline OpenedModal modalOpened(const std::function<void()>& act,
                               const std::function<void(QDialog&)>& look = nullptr) {
  OpenedModal opened;
  QTimer::singleShot(0, [&opened, &look] {
    if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened.code = shown->objectName();
      opened.caption = shown->windowTitle();
      const auto* pages = shown->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
      opened.page = pages ? pages->currentIndex() + 1 : 0;
      if (look) look(*shown);
      shown->reject();
    }
  });
  act();
  return opened;
}

// The code and caption of the modal window `act` opens ("TF12 Class Statistics"); empty when none.
inline QString modalOpenedBy(const std::function<void()>& act) {
  const OpenedModal opened = modalOpened(act);
  return opened.code.isEmpty() ? QString() : opened.code + QLatin1Char(' ') + opened.caption;
}

}  // namespace tavrel::testing
