// The Progress port of the allocation windows: the run's main label and bar, the Stop request and
// the hand-over to the event loop.
//
// The engine pumps after every unit of work (an indent, a move attempt of the rearrangement, a
// row or block of the loading and the write-back), which on a large school is thousands of times
// a second. Handing control to the event loop each time would let the labels repaint after every
// indent and make the run slower than its own window; so `pump()` runs the event loop when
// `kPumpInterval` has passed since it last did. The window then repaints and a Stop click is seen
// within that interval plus the unit of work in hand.
//
// A durable commit cannot pump: it waits for the disk, at the end of "Allocate All" for a good part
// of a second. `runAside` runs it on a worker thread while this thread goes on repainting and
// delivering timers, but holds back the person's input (clicks, keys) until it is done: nothing
// the window does may touch the tables while the worker uses their connections, and the engine
// waits. A Stop asked meanwhile is reported at the next pump; during the final commit of a run,
// which leaves nothing to stop, Stop is disabled and refused.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>

#include "core/ports/progress.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace tavrel::app {

class RunProgress final : public Progress {
 public:
  static constexpr std::chrono::milliseconds kPumpInterval{15};

  // `stop` (optional) is the window's Stop button, disabled while Stop would be refused.
  RunProgress(QLabel* label, QProgressBar* bar, QWidget* stop = nullptr);

  // Stop: the engine sees it at its next pump and ends after the unit of work in hand. False when
  // refused: the run is in its final commit.
  bool requestStop();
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
  void runAside(const std::function<void()>& work, AsideWork kind) override;
  // Event-loop turns while work ran aside, since the window was built: how a test sees that the
  // window stayed live through a commit.
  long turnsAside() const { return turnsAside_; }

 private:
  QPointer<QLabel> label_;
  QPointer<QProgressBar> bar_;
  QPointer<QWidget> stop_;
  long turnsAside_ = 0;
  bool refusingStop_ = false;
  std::chrono::milliseconds pumpInterval_ = kPumpInterval;
  QElapsedTimer sincePump_;
  QElapsedTimer sinceStop_;
  qint64 stopNoticedAfter_ = -1;
  bool stopRequested_ = false;
};

}  // namespace tavrel::app
