// How long the school view takes to open on a large school: 200 classes, 200 resources and 200
// subjects. "First" builds the window and shows it, as the first use in a session does; "Again"
// shows the kept window once more, as every later use does. Both include filling the three grids
// and painting the window once (offscreen).
#include "app/setup/school_view.h"
#include "bench/bench_window.h"

namespace {

using namespace tavrel;

constexpr int kItems = 200;

class LargeSchool {
 public:
  LargeSchool() {
    store::Store& store = program_.store();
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
    store::Session& session = program_.session();
    session.setSchool(1);
    session.flush(store::kFlushClasses);
    session.flush(store::kFlushResources);
    session.flush(store::kFlushSubjects);
  }
  shell::Application& application() { return program_.application(); }

 private:
  bench::StartedProgram program_;
};

LargeSchool& largeSchool() {
  static LargeSchool school;
  return school;
}

void BM_SchoolViewFirst(benchmark::State& state) {
  LargeSchool& school = largeSchool();
  for (auto _ : state) {
    app::SchoolView view(school.application(), {});
    bench::showAndPaint(view);
    view.hide();
  }
}
BENCHMARK(BM_SchoolViewFirst)->Unit(benchmark::kMillisecond);

void BM_SchoolViewAgain(benchmark::State& state) {
  LargeSchool& school = largeSchool();
  app::SchoolView view(school.application(), {});
  bench::showAndPaint(view);
  view.hide();
  for (auto _ : state) {
    bench::showAndPaint(view);
    view.hide();
  }
}
BENCHMARK(BM_SchoolViewAgain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tavrel::bench::runWindowBenchmarks(argc, argv);
}
