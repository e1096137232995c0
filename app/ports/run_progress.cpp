#include "app/ports/run_progress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace tavrel::app {

RunProgress::RunProgress(QLabel* label, QProgressBar* bar) : label_(label), bar_(bar) {
  sincePump_.start();
}

void RunProgress::startRun() {
  stopRequested_ = false;
  stopNoticedAfter_ = -1;
  sincePump_.restart();
}

void RunProgress::requestStop() {
  if (stopRequested_) return;
  stopRequested_ = true;
  sinceStop_.start();
}

void RunProgress::show(std::string_view text, int maximum) {
  this->text(text);
  if (!bar_) return;
  // A maximum of 0 means the amount of work is not known yet: the bar then shows that it is busy.
  bar_->setRange(0, std::max(maximum, 0));
  bar_->setValue(0);
  bar_->setVisible(true);
}

void RunProgress::step(int count) {
  if (bar_ && bar_->maximum() > 0) bar_->setValue(std::clamp(bar_->value() + count, 0, bar_->maximum()));
}

void RunProgress::text(std::string_view text) {
  if (!label_) return;
  label_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  label_->setVisible(true);
}

bool RunProgress::pump() {
  if (sincePump_.elapsed() >= pumpInterval_.count()) {
    QCoreApplication::processEvents();
    sincePump_.restart();
  }
  if (stopRequested_ && stopNoticedAfter_ < 0) stopNoticedAfter_ = sinceStop_.elapsed();
  return stopRequested_;
}

void RunProgress::hide() {
  if (bar_) bar_->setVisible(false);
}

}  // namespace tavrel::app
