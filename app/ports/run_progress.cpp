/*
 * Drives a label, a bar and an optional Stop widget, each held in a `QPointer` that every use
 * checks, so a call whose widget is missing does nothing to it. `startRun` clears the Stop state;
 * `pump` runs the event loop only after the pump interval has passed and records when a Stop was
 * first seen. `runAside` runs work on a worker thread while the event loop turns without user
 * input.
 */
#include "app/ports/run_progress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>

#include "core/util/worker_thread.h"

namespace tavrel::app {

RunProgress::RunProgress(QLabel* label, QProgressBar* bar, QWidget* stop) : label_(label), bar_(bar), stop_(stop) {
  sincePump_.start();
}

void RunProgress::startRun() {
  stopRequested_ = false;
  // -1 marks a Stop that no pump has reported yet.
  stopNoticedAfter_ = -1;
  sincePump_.restart();
}

bool RunProgress::requestStop() {
  if (refusingStop_) return false;
  // A repeated request does not restart `sinceStop_`, so the delay is measured from the first
  // click.
  if (stopRequested_) return true;
  stopRequested_ = true;
  sinceStop_.start();
  return true;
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
  // With a maximum of 0 the bar is busy and steps are ignored. Otherwise the value is clamped: for
  // example, a maximum of 10, a value of 9 and a step of 5 give 10.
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
  // Only the first pump after the request records the delay; later pumps leave it as it is.
  if (stopRequested_ && stopNoticedAfter_ < 0) stopNoticedAfter_ = sinceStop_.elapsed();
  return stopRequested_;
}

void RunProgress::hide() {
  if (bar_) bar_->setVisible(false);
}

void RunProgress::runAside(const std::function<void()>& work, AsideWork kind) {
  // Only the user-interface thread turns the event loop; anywhere else the work runs in place.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
    work();
    return;
  }
  const bool last = kind == AsideWork::LastOfTheRun;
  const bool stopWasEnabled = stop_ && stop_->isEnabled();
  if (last) {
    // During the final aside work `requestStop` returns false and the Stop widget is disabled.
    refusingStop_ = true;
    if (stop_) stop_->setEnabled(false);
  }
  // The guard restores the Stop widget's earlier enabled state. Restarting the pump timer makes
  // the next pump wait a full interval, since the event loop has just turned.
  const auto restore = qScopeGuard([&] {
    refusingStop_ = false;
    if (last && stop_) stop_->setEnabled(stopWasEnabled);
    sincePump_.restart();
  });
  util::runOnWorkerThread(work, util::kWorkerWaitTurn, [this] {
    // Each turn of the wait processes events except user input and counts itself in `turnsAside_`.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ++turnsAside_;
  });
}

}  // namespace tavrel::app
