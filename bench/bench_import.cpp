// Importing a school from an exchange file, at the sizes a school office meets and at the
// documented limits: N classes and N resources with 12 active indents each (2 periods of one of
// 12 subjects), in a week of 6 days of 8 periods. The import makes every class and resource with
// its 108 timetable rows, every indent, and activates them, all in one transaction; its time must
// grow in proportion to the school, not with its square.
//   bench_import --benchmark_filter='/50$'    the small school only
#include <benchmark/benchmark.h>

#include "bench/bench_data_set.h"
#include "core/exchange/import_school.h"
#include "core/ports/progress.h"

namespace {

using namespace tavrel;

constexpr int kIndentsPerClass = 12;

exchange::SchoolDocument schoolOf(int items) {
  exchange::SchoolDocument document;
  document.name = "BENCH SCHOOL";
  document.days = 6;
  document.periodsPerDay = 8;
  for (int s = 1; s <= kIndentsPerClass; ++s) document.subjects.push_back({"SUBJECT " + std::to_string(s), ""});
  for (int i = 1; i <= items; ++i) {
    document.classes.push_back({"CLASS " + std::to_string(i), {}, {}, ""});
    exchange::ResourceEntry resource;
    resource.name = "TEACHER " + std::to_string(i);
    resource.perWeek = 48;
    document.resources.push_back(resource);
  }
  for (int i = 0; i < items; ++i) {
    for (int s = 0; s < kIndentsPerClass; ++s) {
      exchange::IndentEntry indent;
      indent.className = "CLASS " + std::to_string(i + 1);
      indent.resource = "TEACHER " + std::to_string((i + s * 7) % items + 1);
      indent.subject = "SUBJECT " + std::to_string(s + 1);
      indent.periods = 2;
      indent.active = true;
      document.indents.push_back(indent);
    }
  }
  return document;
}

void BM_ImportSchool(benchmark::State& state) {
  const exchange::SchoolDocument document = schoolOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::TemporaryDataSet data;
      SilentProgress progress;
      state.ResumeTiming();
      auto report = exchange::importSchool(data.store(), progress, document);
      state.PauseTiming();
      if (!report) {
        state.SkipWithError(report.error().c_str());
      } else {
        state.counters["indents"] = report->indents;
        state.counters["activated"] = report->activated;
      }
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportSchool)->Arg(50)->Arg(200)->Arg(999)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
