// How long the indent window takes on a class with 40 indents (20 active, 20 passive, regular and
// cluster, some with a constraint) in a school of 40 resources and 20 subjects. "Open" builds the
// window and shows it, as the first use in a session does; "OpenAgain" shows the kept window once
// more; "SwitchView" goes from the class view to the resource view of the selected indent and back
// (two switches per iteration). Each includes loading both grids and painting the window once
// (offscreen).
#include "app/indents/indent_window.h"
#include "bench/bench_window.h"

namespace {

using namespace tavrel;

constexpr int kIndents = 40;
constexpr int kResources = 40;
constexpr int kSubjects = 20;

class BusyClass {
 public:
  BusyClass() {
    store::Store& store = program_.store();
    store::TSchl school;
    school.SCHOOLCODE = 1;
    school.SNAME = "BUSY SCHOOL";
    school.SWRKDAYS = 508;
    school.SREGN = "STANDARD";
    school.STOTLEC = 40;
    school.SMAXLEC = 8;
    school.SALLSERIAL = kIndents;
    store.table<store::TSchl>().insert(school);
    store::TClas cls;
    cls.CSCHOOL = 1;
    cls.CLSCODE = 1;
    cls.CLSNAME = "10C";
    cls.CLSOPTION = "N";
    store.table<store::TClas>().insert(cls);
    for (int code = 1; code <= kResources; ++code) {
      store::TTeac resource;
      resource.TSCHOOL = 1;
      resource.TCHCODE = code;
      resource.TCHNAME = "RESOURCE " + std::to_string(code);
      resource.TCHOPTION = "N";
      resource.TPARTTIME = "N";
      store.table<store::TTeac>().insert(resource);
    }
    for (int code = 1; code <= kSubjects; ++code) {
      store::TSubj subject;
      subject.SUBCODE = code;
      subject.SUBNAME = "SUBJECT " + std::to_string(code);
      store.table<store::TSubj>().insert(subject);
    }
    for (int serial = 1; serial <= kIndents; ++serial) {
      store::TAlloc indent;
      indent.ASCHOOL = 1;
      indent.ASERIALNO = serial;
      indent.ACLASS = 1;
      indent.ATEACHER = serial;
      indent.ASUBJECT = (serial - 1) % kSubjects + 1;
      indent.AINCLUSOF = serial % 4 == 0 ? 2 : 0;
      indent.ACLUSWEEK = serial % 4 == 0 ? 1 : 0;
      indent.ANOOFLEC = serial % 4 == 0 ? 2 : 1;
      indent.AQUERY = serial % 5 == 0 ? "(DAY equal to \"MONDAY\")" : "None";
      indent.ALISTDAY = serial % 5 == 0 ? ",1" : ",1,2,3,4,5";
      indent.ALISTLEC = ",1,2,3,4,5,6,7,8";
      indent.ARECESS = serial % 3 == 0 ? "N" : "Y";
      indent.AACTIVE = serial % 2 == 0 ? "Y" : "N";
      indent.APRIORITY = serial % 5 == 0 ? "Y" : "Z";
      store.table<store::TAlloc>().insert(indent);
    }
    store::Session& session = program_.session();
    session.setSchool(1);
    session.flush(store::kFlushClasses);
    session.flush(store::kFlushResources);
    session.flush(store::kFlushSubjects);
    session.flush(store::kFlushIndents);
  }
  shell::Application& application() { return program_.application(); }

 private:
  bench::StartedProgram program_;
};

BusyClass& busyClass() {
  static BusyClass school;
  return school;
}

void open(app::IndentWindow& window) {
  window.prepare(1, 'C', 1, 2);
  bench::showAndPaint(window);
}

void BM_IndentWindowOpen(benchmark::State& state) {
  BusyClass& school = busyClass();
  for (auto _ : state) {
    app::IndentWindow window(school.application(), {});
    open(window);
    window.hide();
  }
}
BENCHMARK(BM_IndentWindowOpen)->Unit(benchmark::kMillisecond);

void BM_IndentWindowOpenAgain(benchmark::State& state) {
  BusyClass& school = busyClass();
  app::IndentWindow window(school.application(), {});
  open(window);
  window.hide();
  for (auto _ : state) {
    open(window);
    window.hide();
  }
}
BENCHMARK(BM_IndentWindowOpenAgain)->Unit(benchmark::kMillisecond);

void BM_IndentWindowSwitchView(benchmark::State& state) {
  BusyClass& school = busyClass();
  app::IndentWindow window(school.application(), {});
  open(window);
  for (auto _ : state) {
    window.switchView('T');
    window.repaint();
    window.switchView('C');
    window.repaint();
  }
  window.hide();
}
BENCHMARK(BM_IndentWindowSwitchView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tavrel::bench::runWindowBenchmarks(argc, argv);
}
