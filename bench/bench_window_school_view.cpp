// How long the school view takes to open on a large school: 200 classes, 200 resources and 200
// subjects. "First" builds the window and shows it, as the first use in a session does; "Again"
// shows the kept window once more, as every later use does. Both include filling the three grids
// and painting the window once (offscreen).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>

#include "app/setup/school_view.h"
#include "bench/bench_data_set.h"
#include "core/ports/clock.h"
#include "core/ports/progress.h"
#include "core/shell/application.h"

namespace {

using namespace tavrel;

constexpr int kItems = 200;

class LargeSchool {
 public:
  LargeSchool()
      : folder_(makeFolder()),
        application_(store::ProgramFolders{folder_.string()}, shell::Ports{prompter_, progress_, clock_}) {
    if (!application_.start()) throw std::runtime_error("start");
    store::Store& store = application_.store();
    store::TSchl school;
    school.SCHOOLCODE = 1;
    school.SNAME = "LARGE SCHOOL";
    school.SWRKDAYS = 912;
    school.SREGN = "STANDARD";
    school.STOTLEC = 108;
    school.SMAXLEC = 12;
    school.STOTCLS = kItems;
    school.STOTTCH = kItems;
    store.table<store::TSchl>().insert(school);
    for (int code = 1; code <= kItems; ++code) {
      store::TClas row;
      row.CSCHOOL = 1;
      row.CLSCODE = code;
      row.CLSNAME = "CLASS " + std::to_string(code);
      row.CLSOPTION = "N";
      store.table<store::TClas>().insert(row);
      store::TTeac resource;
      resource.TSCHOOL = 1;
      resource.TCHCODE = code;
      resource.TCHNAME = "RESOURCE " + std::to_string(code);
      resource.TCHOPTION = "N";
      resource.TPARTTIME = code % 7 == 0 ? "Y" : "N";
      store.table<store::TTeac>().insert(resource);
      store::TSubj subject;
      subject.SUBCODE = code;
      subject.SUBNAME = "SUBJECT " + std::to_string(code);
      store.table<store::TSubj>().insert(subject);
    }
    store::Session& session = application_.session();
    session.setSchool(1);
    session.flush(store::kFlushClasses);
    session.flush(store::kFlushResources);
    session.flush(store::kFlushSubjects);
  }
  ~LargeSchool() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  shell::Application& application() { return application_; }

 private:
  static std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    return pattern;
  }

  std::filesystem::path folder_;
  bench::QuietPrompter prompter_{false};
  SilentProgress progress_;
  SystemClock clock_;
  shell::Application application_;
};

LargeSchool& largeSchool() {
  static LargeSchool school;
  return school;
}

void open(app::SchoolView& view) {
  view.show();
  QApplication::processEvents();
  view.repaint();
}

void BM_SchoolViewFirst(benchmark::State& state) {
  LargeSchool& school = largeSchool();
  for (auto _ : state) {
    app::SchoolView view(school.application(), {});
    open(view);
    view.hide();
  }
}
BENCHMARK(BM_SchoolViewFirst)->Unit(benchmark::kMillisecond);

void BM_SchoolViewAgain(benchmark::State& state) {
  LargeSchool& school = largeSchool();
  app::SchoolView view(school.application(), {});
  open(view);
  view.hide();
  for (auto _ : state) {
    open(view);
    view.hide();
  }
}
BENCHMARK(BM_SchoolViewAgain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
