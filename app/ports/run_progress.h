// The Progress port of the allocation windows: the run's main label and bar, the Stop request and
// the hand-over to the event loop.
//
// The engine pumps after every unit of work (an indent, a move attempt of the rearrangement, a
// row or block of the loading and the write-back), which on a large school is thousands of times
// a second. Handing control to the event loop each time would let the labels repaint after every
// indent and make the run slower than its own window; so `pump()` runs the event loop when
// `kPumpInterval` has passed since it last did. The window then repaints and a Stop click is seen
// within that interval plus the unit of work in hand, and everything stays on the one user
// interface thread: the engine and the window never touch the tables at the same time.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>

#include "core/ports/progress.h"

class QLabel;
class QProgressBar;

namespace tavrel::app {

class RunProgress final : public Progress {
 public:
  static constexpr std::chrono::milliseconds kPumpInterval{15};

  RunProgress(QLabel* label, QProgressBar* bar);

  // Stop: the engine sees it at its next pump and ends after the unit of work in hand.
  void requestStop();
  bool stopRequested() const { return stopRequested_; }
  // Milliseconds from the Stop request to the engine's first hand-over that reported it (-1 until
  // then): how long the unit of work in hand and the pump interval kept the run going.
  qint64 stopNoticedAfterMs() const { return stopNoticedAfter_; }
  void startRun();  // clears a Stop of the previous run
  // How often the run hands control to the event loop. Tests hand it over at every pump, so that
  // what they watch for is seen however fast the machine runs the school.
  void setPumpInterval(std::chrono::milliseconds interval) { pumpInterval_ = interval; }

  void show(std::string_view text, int maximum) override;
  void step(int count = 1) override;
  void text(std::string_view text) override;
  bool pump() override;
  void hide() override;

 private:
  QPointer<QLabel> label_;
  QPointer<QProgressBar> bar_;
  std::chrono::milliseconds pumpInterval_ = kPumpInterval;
  QElapsedTimer sincePump_;
  QElapsedTimer sinceStop_;
  qint64 stopNoticedAfter_ = -1;
  bool stopRequested_ = false;
};

}  // namespace tavrel::app
