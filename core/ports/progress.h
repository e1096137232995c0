// Progress of long work: a bar with a text, and the hand-over to the event loop after each unit of
// work. `pump()` is where the app lets the window repaint and where Stop or Cancel is noticed.
#pragma once

#include <functional>
#include <string_view>

namespace tavrel {

// What a unit of work that cannot hand over by itself is to the run (`Progress::runAside`).
enum class AsideWork {
  Stoppable,     // a Stop asked meanwhile is reported by the next `pump()`
  LastOfTheRun,  // the run's final commit: nothing is left for a Stop to end, so none is taken
};

class Progress {
 public:
  virtual ~Progress() = default;
  virtual void show(std::string_view text, int maximum) = 0;  // position back to 0
  virtual void step(int count = 1) = 0;
  virtual void text(std::string_view text) = 0;
  virtual bool pump() = 0;  // true when the person asked to stop or cancel
  virtual void hide() = 0;
  // Runs `work`, which cannot pump (a durable commit waits for the disk, up to a good part of a
  // second). A window may run it on another thread and keep repainting meanwhile, so the caller
  // touches nothing until it returns and `work` must use only what the caller would (the store).
  virtual void runAside(const std::function<void()>& work, AsideWork = AsideWork::Stoppable) { work(); }
};

// Progress nobody watches: for batch work and tests that do not look at it.
class SilentProgress final : public Progress {
 public:
  void show(std::string_view, int) override {}
  void step(int) override {}
  void text(std::string_view) override {}
  bool pump() override { return false; }
  void hide() override {}
};

}  // namespace tavrel
