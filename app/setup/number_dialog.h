// The number dialog (`TF18`): how many classes, resources or subjects a multiple creation makes.
// One box of up to four digits; every other key is refused with its message, and "O&k" hands the
// number on only when it is above 0.
#pragma once

#include <QDialog>

#include "core/ports/prompter.h"

class QLineEdit;
class QPushButton;

namespace tavrel::app {

class NumberDialog final : public QDialog {
  Q_OBJECT
 public:
  // `caption`: "Enter the number of Classes to create" and its twins.
  NumberDialog(const QString& caption, Prompter& prompter, QWidget* parent = nullptr);

  QLineEdit* box() const { return box_; }
  int number() const { return number_; }  // 0 until "O&k" accepted one

  void confirm();  // "O&k"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Prompter& prompter_;
  QLineEdit* box_;
  int number_ = 0;
};

}  // namespace tavrel::app
