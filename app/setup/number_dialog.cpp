/*
 * Asks for a count in a modal dialog with one line edit, and has the core judge it twice.
 * numberDialogKey judges each typed character in the event filter, and parseItemCount judges the
 * whole text on Ok or Return. Any refusal is reported through the prompter, and number() stays 0
 * until a count is accepted.
 */
#include "app/setup/number_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/setup/items.h"

namespace tavrel::app {

namespace {

constexpr int kDigits = 4;

}  // namespace

NumberDialog::NumberDialog(const QString& caption, Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), box_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("TF18"));
  setWindowTitle(caption);
  setModal(true);

  box_->setObjectName(QStringLiteral("Edit1"));
  box_->setMaxLength(kDigits);
  box_->installEventFilter(this);
  auto* label = new QLabel(caption + QLatin1Char(':'), this);
  label->setBuddy(box_);

  auto* ok = new QPushButton(QStringLiteral("O&k"), this);
  ok->setObjectName(QStringLiteral("BOk"));
  // Neither button is auto-default, so Return in the box reaches the event filter rather than
  // pressing a button.
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &NumberDialog::confirm);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("BCancel"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(box_);
  layout->addLayout(buttons);
  setMinimumWidth(360);
}

void NumberDialog::confirm() {
  Result<int> count = setup::parseItemCount(box_->text().toStdString());
  if (!count) {
    prompter_.error(count.error());
    box_->setFocus();
    return;
  }
  number_ = *count;
  accept();
}

bool NumberDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Return and Enter run confirm and are consumed, so the box never sees them.
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    confirm();
    return true;
  }
  // Moving about the box and leaving it are not typing; only a typed character is judged.
  const QString typed = key->text();
  // Backspace is excluded by its key code as well, so it always reaches the box unjudged.
  if (typed.isEmpty() || !typed.at(0).isPrint() || key->key() == Qt::Key_Backspace) return false;
  // Only the first character of the key's text is judged, taken as Latin-1. A refused key is
  // consumed, so it never reaches the box.
  Status accepted = setup::numberDialogKey(typed.at(0).toLatin1());
  if (accepted) return false;
  prompter_.error(accepted.error());
  return true;
}

}  // namespace tavrel::app
