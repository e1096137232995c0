// A window's labels and check boxes, made with their control name as object name (so tests and the
// pictures find them), beside the command buttons of app/shell/command_button.h.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QString>

namespace tavrel::app {

inline QLabel* makeLabel(const char* name, QWidget* parent, const char* text = "") {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

inline QCheckBox* makeCheck(const char* caption, const char* name, QWidget* parent = nullptr) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// A check box added to the end of `layout`, which gives it its parent.
inline QCheckBox* addCheck(QLayout* layout, const char* caption, const char* name) {
  QCheckBox* box = makeCheck(caption, name);
  layout->addWidget(box);
  return box;
}

}  // namespace tavrel::app
