// Whether a window's event loop turns while a run's commit works on a worker thread. A timer ticks
// every millisecond; each commit that runs off the user-interface thread is held at its commit
// point until two ticks have passed, so that no commit is too quick to be seen on a fast disk and
// the turns counted are turns during a commit, not a race with it. A window that does not turn
// during a commit shows as no turns (the hold gives up after ten seconds), never as a hang.
#pragma once

#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/store/store.h"

namespace tavrel::testing {

class AsideCommitWatch {
 public:
  // `turn` is called at each tick, told whether a commit was in hand.
  using Turn = std::function<void(bool duringCommit)>;

  explicit AsideCommitWatch(Turn turn = {}) : turn_(std::move(turn)), gui_(std::this_thread::get_id()) {
    store::Store::setCommitPointHook([this] { holdUntilTwoTicks(); });
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
  }
  ~AsideCommitWatch() { store::Store::setCommitPointHook(nullptr); }
  AsideCommitWatch(const AsideCommitWatch&) = delete;
  AsideCommitWatch& operator=(const AsideCommitWatch&) = delete;

  long ticksDuringCommits() const { return duringCommits_; }
  long commitsAside() const { return commitsAside_; }

 private:
  void tick() {
    const bool during = inCommit_.load();
    if (during) ++duringCommits_;
    if (turn_) turn_(during);
    ticks_.fetch_add(1);
  }

  // Runs on the thread that commits.
  void holdUntilTwoTicks() {
    if (std::this_thread::get_id() == gui_) return;
    ++commitsAside_;
    inCommit_ = true;
    const long from = ticks_.load();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ticks_.load() < from + 2 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    inCommit_ = false;
  }

  Turn turn_;
  std::thread::id gui_;
  QTimer timer_;
  std::atomic<long> ticks_{0};
  std::atomic<bool> inCommit_{false};
  std::atomic<long> commitsAside_{0};
  long duringCommits_ = 0;
};

}  // namespace tavrel::testing
