// A window's command button: its caption, its control name as object name (so tests find it),
// and no auto-default, so that Enter in a box of the window is the box's own and presses nothing.
#pragma once

#include <QPushButton>
#include <QString>

namespace tavrel::app {

inline QPushButton* commandButton(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace tavrel::app
