// "Allocate All" on a realistic school that is known to be feasible: 40 classes (4 of them groups),
// 60 resources (4 groups, 8 part-time), about 1,600 periods of regular, one-per-day, cluster,
// constrained and group indents over a week of 6 days of 8 periods. Measured: the whole command
// (load, batch with rearrangement, write-back, commit), the load alone and the write-back alone,
// the share of the periods placed (every period placed is the goal), and the longest time the run,
// and a proxy run on the allocated school, go without handing control to the window's event loop.
//
// `--generate=generated|limits --program-folder=DIR` only writes a school for bench/cli-timings.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_data_set.h"
#include "core/engine/allocation_run.h"
#include "core/engine/audit.h"
#include "core/engine/placement.h"
#include "core/engine/rearrangement.h"
#include "core/engine/working_set.h"
#include "core/engine/write_back.h"
#include "core/ports/clock.h"
#include "core/ports/progress.h"
#include "core/ports/prompter.h"
#include "core/proxy/cell_table.h"
#include "core/proxy/proxy_run.h"
#include "core/store/session.h"
#include "core/store/store.h"
#include "core/util/worker_thread.h"
#include "tests/support/generated_school.h"

namespace {

using namespace tavrel;
using namespace tavrel::engine;
using namespace tavrel::store;
using tavrel::bench::QuietPrompter;
using tavrel::bench::TemporaryDataSet;

class BenchSchool {
 public:
  explicit BenchSchool(bool continuity = false) {
    generated_ = testing::writeGeneratedSchool(data_.store(), {});
    Transaction tx(data_.store());
    TInst institution = data_.store().institution();
    institution.ITSQUL = continuity;
    data_.store().saveInstitution(institution);
    tx.commit();
    session_ = std::make_unique<Session>(data_.store(), prompter_);
    session_->setSchool(generated_.school);
  }

  Session& session() { return *session_; }
  Store& store() { return data_.store(); }
  const testing::GeneratedSchool& generated() const { return generated_; }
  EnginePorts ports() { return EnginePorts{prompter_, progress_, clock_}; }
  EnginePorts ports(Progress& progress) { return EnginePorts{prompter_, progress, clock_}; }

 private:
  TemporaryDataSet data_;
  QuietPrompter prompter_{true};
  SilentProgress progress_;
  SystemClock clock_;
  std::unique_ptr<Session> session_;
  testing::GeneratedSchool generated_;
};

void report(benchmark::State& state, long placed, long total, long audited, long runs) {
  state.counters["periods"] = static_cast<double>(total) / static_cast<double>(runs);
  state.counters["placed_share"] = static_cast<double>(placed) / static_cast<double>(total);
  state.counters["unplaced_per_run"] = static_cast<double>(total - placed) / static_cast<double>(runs);
  state.counters["audit_failures"] = static_cast<double>(audited);
}

void allocateAll(benchmark::State& state, bool continuity, bool complete = true, bool rearrange = true) {
  BenchSchool school(continuity);
  std::uint64_t seed = 1;
  long placed = 0;
  long total = 0;
  long auditFailures = 0;
  long runs = 0;
  for (auto _ : state) {
    RunSettings settings{.seed = seed++, .complete = complete};
    if (!rearrange) {
      settings.rearrangeLimit = std::chrono::seconds(0);
      settings.reattemptPass = false;
    }
    AllocationRun run(school.session(), school.ports(), settings);
    RunOutcome outcome = run.allocate();
    state.PauseTiming();
    placed += outcome.done;
    total += outcome.totalPeriods;
    ++runs;
    if (!check(school.store(), school.generated().school).passed()) ++auditFailures;
    state.ResumeTiming();
  }
  report(state, placed, total, auditFailures, runs);
}

void BM_AllocateAll(benchmark::State& state) {
  allocateAll(state, false);
}
void BM_AllocateAllWithContinuity(benchmark::State& state) {
  allocateAll(state, true);
}
// The heuristic alone, as before the completion stage existed.
void BM_AllocateAllWithoutCompletion(benchmark::State& state) {
  allocateAll(state, false, false);
}
// The completion stage at work on a whole school: the batch places without rearranging, and the
// stage completes what it left.
void BM_CompletionAfterTheBatchAlone(benchmark::State& state) {
  allocateAll(state, false, true, false);
}

void BM_LoadWorkingSet(benchmark::State& state) {
  BenchSchool school;
  SilentProgress progress;
  for (auto _ : state) {
    WorkingSet set;
    set.load(school.store(), school.generated().school, LoadMode::Fresh, progress);
    benchmark::DoNotOptimize(set.CTBL.Count());
  }
}

// The window can repaint, and see a Stop click, only when the run hands control to the event loop
// (`pump()`), or while a commit runs aside on a worker thread and the window's event loop turns
// (`runAside`, done here as the window does it). This progress keeps the longest stretch without
// either, from the click on "&Allocate" to the end of the run, with the run's labels where that
// stretch began and ended. Given a time, it answers Stop from then on, as a click would.
class PumpGaps final : public Progress {
 public:
  // `aside` false: commits run in place, holding the window as a run did before it handed them over.
  explicit PumpGaps(bool aside, std::optional<std::chrono::milliseconds> stopAfter = std::nullopt)
      : aside_(aside), stopAfter_(stopAfter) {}

  void start() {
    last_ = begun_ = std::chrono::steady_clock::now();
    label_ = "(before the first label)";
    lastAt_ = "(the click)";
  }
  // The stretch after the last hand-over, up to the end of the run, is a gap like the others.
  void finish() {
    const auto now = std::chrono::steady_clock::now();
    afterLastPump_ = now - last_;
    note("(the end of the run)");
    if (stopAsked_) stopToEnd_ = now - *stopAsked_;
  }

  void show(std::string_view text, int) override { label_ = std::string(text); }
  void step(int) override {}
  void text(std::string_view text) override { label_ = std::string(text); }
  bool pump() override {
    note(label_);
    const auto now = std::chrono::steady_clock::now();
    if (!stopAfter_ || now - begun_ < *stopAfter_) return false;
    if (!stopAsked_) stopAsked_ = now;
    return true;
  }
  void hide() override {}
  void runAside(const std::function<void()>& work, AsideWork) override {
    const auto from = std::chrono::steady_clock::now();
    if (aside_) {
      util::runOnWorkerThread(work, util::kWorkerWaitTurn, [this] { note("(a commit aside)"); });
    } else {
      work();
    }
    longestAside_ = std::max(longestAside_, std::chrono::steady_clock::now() - from);
  }

  double longestMs() const { return milliseconds(longest_); }
  double afterLastPumpMs() const { return milliseconds(afterLastPump_); }
  double longestAsideMs() const { return milliseconds(longestAside_); }
  double stopToEndMs() const { return milliseconds(stopToEnd_); }
  const std::string& longestAt() const { return longestAt_; }
  long pumps() const { return pumps_; }

 private:
  void note(const std::string& at) {
    const auto now = std::chrono::steady_clock::now();
    ++pumps_;
    if (now - last_ > longest_) {
      longest_ = now - last_;
      longestAt_ = "from \"" + lastAt_ + "\" to \"" + at + "\"";
    }
    last_ = now;
    lastAt_ = at;
  }

  static double milliseconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
  }

  bool aside_;
  std::optional<std::chrono::milliseconds> stopAfter_;
  std::optional<std::chrono::steady_clock::time_point> stopAsked_;
  std::chrono::steady_clock::time_point begun_{};
  std::chrono::steady_clock::time_point last_{};
  std::chrono::steady_clock::duration longest_{};
  std::chrono::steady_clock::duration afterLastPump_{};
  std::chrono::steady_clock::duration longestAside_{};
  std::chrono::steady_clock::duration stopToEnd_{};
  std::string label_;
  std::string lastAt_;
  std::string longestAt_;
  long pumps_ = 0;
};

// The longest time "Allocate All" keeps the window from repainting (and Stop from being seen),
// over whole runs, its final commit included (which runs aside); where the longest stretch lay goes
// to stderr. `longest_commit_aside_ms` is how long that commit kept the worker thread. Argument 1
// runs the commits aside as the window does; 0 runs them in place, for comparison.
void BM_LongestGapBetweenPumps(benchmark::State& state) {
  const bool aside = state.range(0) != 0;
  BenchSchool school;
  std::uint64_t seed = 1;
  double longest = 0;
  double afterLastPump = 0;
  double longestAside = 0;
  std::string where;
  long pumps = 0;
  for (auto _ : state) {
    PumpGaps gaps(aside);
    AllocationRun run(school.session(), school.ports(gaps), RunSettings{.seed = seed++});
    gaps.start();
    run.allocate();
    gaps.finish();
    pumps += gaps.pumps();
    afterLastPump = std::max(afterLastPump, gaps.afterLastPumpMs());
    longestAside = std::max(longestAside, gaps.longestAsideMs());
    if (gaps.longestMs() > longest) {
      longest = gaps.longestMs();
      where = gaps.longestAt();
    }
  }
  state.counters["longest_gap_ms"] = longest;
  state.counters["after_last_pump_ms"] = afterLastPump;
  state.counters["longest_commit_aside_ms"] = longestAside;
  state.counters["pumps_per_run"] = static_cast<double>(pumps) / static_cast<double>(state.iterations());
  std::cerr << "Allocate All, commits " << (aside ? "aside" : "in place") << ", longest gap between pumps: " << longest
            << " ms, " << where << "\n";
}

// The proxy run of the school's busiest resources in turn (each run one more), every other plain
// resource a substitute, stopped after two seconds as a click would stop it: the longest gap
// between hand-overs, and how long the run took from the Stop to its end (it finishes the indent
// in hand). The argument as above.
void BM_LongestGapOfAProxyRun(benchmark::State& state) {
  const bool aside = state.range(0) != 0;
  BenchSchool school;
  AllocationRun(school.session(), school.ports(), RunSettings{.seed = 1}).allocate();
  std::vector<TTeac> plain;
  for (const TTeac& resource : school.store().table<TTeac>().range(TTeac::TEACCODE, {school.generated().school}))
    if (resource.TCHOPTION != "Y") plain.push_back(resource);
  std::sort(plain.begin(), plain.end(), [](const TTeac& a, const TTeac& b) { return a.TALLOCLEC > b.TALLOCLEC; });
  double longest = 0;
  double stopToEnd = 0;
  std::string where;
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int absent = plain.at(next++).TCHCODE;
    const proxy::CellTable cells = proxy::CellTable::build(school.store(), school.generated().school,
                                                           proxy::Operation::Proxy, proxy::ItemKind::Resource, absent);
    std::vector<int> substitutes;
    for (const TTeac& resource : plain)
      if (resource.TCHCODE != absent) substitutes.push_back(resource.TCHCODE);
    state.ResumeTiming();
    PumpGaps gaps(aside, std::chrono::seconds(2));
    gaps.start();
    proxy::runProxy(school.session(), school.ports(gaps), cells, substitutes,
                    proxy::ProxyOptions{.seed = next, .rearrangeLimit = std::chrono::seconds(2)});
    gaps.finish();
    stopToEnd = std::max(stopToEnd, gaps.stopToEndMs());
    if (gaps.longestMs() > longest) {
      longest = gaps.longestMs();
      where = gaps.longestAt();
    }
  }
  state.counters["longest_gap_ms"] = longest;
  state.counters["stop_to_end_ms"] = stopToEnd;
  std::cerr << "proxy run, commits " << (aside ? "aside" : "in place") << ", longest gap between pumps: " << longest
            << " ms, " << where << "\n";
}

// The write-back of a whole run over the timetable of an earlier run, committed.
void BM_WriteBack(benchmark::State& state) {
  BenchSchool school;
  SilentProgress progress;
  QuietPrompter prompter{true};
  SystemClock clock;
  std::uint64_t seed = 100;
  for (auto _ : state) {
    state.PauseTiming();
    WorkingSet set;
    set.load(school.store(), school.generated().school, LoadMode::Fresh, progress);
    RunRandom random(seed++);
    const PlacementRules rules =
        PlacementRules::of(school.store().institution(), *school.session().school(), false);
    Placer<WorkingSet> placer(set, rules, random, prompter);
    for (int serial : set.batchOrder()) {
      const TAlloc& indent = set.indentRow(serial);
      TAPara para = allocationParameters(indent, indent.ANOOFLEC, kFirstAttempt);
      placer.lecalloc(para);
      set.addTotals(set.prepare(para), set.SRLALLO[serial]);
    }
    state.ResumeTiming();
    UnLodLim(set, school.store(), prompter, progress);
  }
}

// The floor of the write-back: the same timetable written again changes no row, so what remains is
// reading the rows and the durable commit of the tables it touches.
void BM_WriteBackUnchanged(benchmark::State& state) {
  BenchSchool school;
  SilentProgress progress;
  QuietPrompter prompter{true};
  WorkingSet set;
  set.load(school.store(), school.generated().school, LoadMode::Fresh, progress);
  UnLodLim(set, school.store(), prompter, progress);
  for (auto _ : state) UnLodLim(set, school.store(), prompter, progress);
}

}  // namespace

BENCHMARK(BM_AllocateAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AllocateAllWithContinuity)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AllocateAllWithoutCompletion)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CompletionAfterTheBatchAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LongestGapBetweenPumps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LongestGapOfAProxyRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadWorkingSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBack)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WriteBackUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);
namespace {

// `--generate=generated|limits|saturated --program-folder=DIR [--seed=N]`: writes that school into
// the program folder's live data set and stops, for the whole-program timings of
// bench/cli-timings.sh. "limits" is a school of 999 classes and 999 resources on a full week of 9
// days of 12 periods; "saturated" the benchmark's school on a week of 5 days of 8 periods, which its
// classes' 40 periods fill to the last cell.
int generateOnly(const std::string& kind, const std::filesystem::path& folder, std::uint64_t seed) {
  testing::GeneratedShape shape;
  if (kind == "saturated") {
    shape.days = 5;
    shape.periods = 8;
  } else if (kind == "limits") {
    shape = testing::GeneratedShape{.plainClasses = 995,
                                    .classGroups = 4,
                                    .plainResources = 995,
                                    .resourceGroups = 4,
                                    .days = 9,
                                    .periods = 12,
                                    .partTimeResources = 8};
  } else if (kind != "generated") {
    std::cerr << "--generate takes generated, limits or saturated\n";
    return 2;
  }
  shape.seed = seed;
  auto opened = Store::open(ProgramFolders{folder}, DataSet::Live);
  if (!opened) {
    std::cerr << opened.error() << "\n";
    return 1;
  }
  const testing::GeneratedSchool school = testing::writeGeneratedSchool(*opened.value(), shape);
  std::cout << "SCHOOL" << school.school << ": " << school.classes << " classes, " << school.resources
            << " resources, " << school.indents << " indents, " << school.periods << " periods\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string generate;
  std::optional<std::filesystem::path> folder;
  std::uint64_t seed = 1;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--generate=", 0) == 0) {
      generate = arg.substr(11);
    } else if (arg.rfind("--seed=", 0) == 0) {
      seed = std::stoull(arg.substr(7));
    } else if (arg.rfind("--program-folder=", 0) == 0) {
      folder = std::filesystem::absolute(arg.substr(17));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (!generate.empty()) {
    if (!folder) {
      std::cerr << "--generate needs --program-folder=DIR\n";
      return 2;
    }
    return generateOnly(generate, *folder, seed);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
