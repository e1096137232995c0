// A window's command button: its caption, its control name as object name (so tests find it),
// and no auto-default, so that Enter in a box of the window is the box's own and presses nothing.
// And the row of such buttons at the foot of a panel.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <initializer_list>

namespace tavrel::app {

inline QPushButton* commandButton(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// A row of buttons at the foot of a panel, right-aligned.
inline QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

}  // namespace tavrel::app
