// The edit boxes the setup windows share: a name box that keeps what is typed in upper case, and a
// limit box that takes digits only.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QString>

#include "core/setup/schools.h"

namespace tavrel::app {

// Names and remarks are kept in upper case as the person types them; the cursor stays where it was.
inline void keepUpperCase(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = QString::fromStdString(setup::upperCase(text.toStdString()));
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}

// A box of at most `digits` digits: any other key is simply not taken.
inline QLineEdit* limitBox(QWidget* parent, const char* name, int digits, int width) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setMaxLength(digits);
  box->setMaximumWidth(width);
  box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  return box;
}

}  // namespace tavrel::app
