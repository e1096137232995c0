// What the window benchmarks share: the program started on a fresh temporary program folder
// (removed again afterwards) for the data a benchmark puts in, a window shown and painted once as
// a person would first see it, and the main that runs the benchmarks offscreen.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "bench/bench_data_set.h"
#include "core/ports/clock.h"
#include "core/ports/progress.h"
#include "core/shell/application.h"

namespace tavrel::bench {

class StartedProgram {
 public:
  StartedProgram()
      : folder_(makeFolder()),
        application_(store::ProgramFolders{folder_.string()}, shell::Ports{prompter_, progress_, clock_}) {
    if (!application_.start()) throw std::runtime_error("start");
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  ~StartedProgram() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  shell::Application& application() { return application_; }
  store::Store& store() { return application_.store(); }
  store::Session& session() { return application_.session(); }

 private:
  static std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    return pattern;
  }

  std::filesystem::path folder_;
  QuietPrompter prompter_{false};
  SilentProgress progress_;
  SystemClock clock_;
  shell::Application application_;
};

// Shows the window and paints it once (offscreen).
inline void showAndPaint(QWidget& window) {
  window.show();
  QApplication::processEvents();
  window.repaint();
}

inline int runWindowBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tavrel::bench
