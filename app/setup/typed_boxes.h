// The edit boxes the setup windows share: a name box that keeps what is typed in upper case, a
// limit box that takes digits only, and the check of a resource's limit box as it is left.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QString>

#include "app/shell/guarded.h"
#include "core/setup/items.h"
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

// A resource's limit box being left, one of its per day, per week and sequence boxes: the core
// checks what it holds against the school's week and shows its message on a refusal; a refused
// value gives way to the one the box had on entry, and the focus stays in the box.
inline bool leaveResourceLimitBox(store::Session& session, Prompter& prompter, QLineEdit* box,
                                  const QLineEdit* perDay, const QLineEdit* perWeek, const QString& valueAtEntry) {
  const setup::ResourceLimit limit = box == perDay    ? setup::ResourceLimit::PerDay
                                     : box == perWeek ? setup::ResourceLimit::PerWeek
                                                      : setup::ResourceLimit::Sequence;
  bool accepted = true;
  guarded(prompter, [&] {
    accepted = setup::checkResourceLimit(session, limit, box->text().toStdString(), setup::DayBound::SchoolPeriods);
  });
  if (!accepted) {
    box->setText(valueAtEntry);
    box->setFocus();
  }
  return accepted;
}

}  // namespace tavrel::app
