// Work that blocks (a durable commit waits for the disk) run on a thread of its own, while the
// calling thread goes on doing something small at intervals: a window repaints, a benchmark notes
// that it could have.
#pragma once

#include <chrono>
#include <functional>

namespace tavrel::util {

// How often a window turns its event loop while work runs aside: often enough for its timers.
inline constexpr std::chrono::milliseconds kWorkerWaitTurn{5};

// Runs `work` on a new thread and calls `meanwhile` on this one every `interval` until `work`
// has returned; what `work` threw is thrown here. The caller must not touch what
// `work` uses until this returns, and `meanwhile` must not either.
void runOnWorkerThread(const std::function<void()>& work, std::chrono::milliseconds interval,
                       const std::function<void()>& meanwhile);

}  // namespace tavrel::util
