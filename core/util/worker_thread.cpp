/*
 * Runs work on a new thread while the calling thread calls meanwhile every interval until it
 * finishes; after joining, any exception from work is rethrown here.
 */
#include "core/util/worker_thread.h"

#include <exception>
#include <future>
#include <thread>

namespace tavrel::util {

void runOnWorkerThread(const std::function<void()>& work, std::chrono::milliseconds interval,
                       const std::function<void()>& meanwhile) {
  std::promise<void> finished;
  std::future<void> done = finished.get_future();
  std::thread worker([&work, &finished] {
    try {
      work();
      finished.set_value();
    } catch (...) {
      finished.set_exception(std::current_exception());
    }
  });
  while (done.wait_for(interval) != std::future_status::ready) meanwhile();
  worker.join();
  done.get();
}

}  // namespace tavrel::util
