/*
 * Tests AllocationRun and allocateIndent on small schools built in a test store, mostly
 * MixedSchool with 29 periods spread over the five categories. Each test sets up its fixture run
 * with a prompter, a RunProgress and a FakeClock, and states the expected messages and questions
 * before calling allocate or resume. A stop is simulated through progress.stopWhen, and the
 * quick-save state is read back from the school record (SSAVEDONE, SSAVEPOS, SSAVESRL) and from
 * the quick-save folder. TearDown audits MixedSchool after every test. The last tests cover table
 * mode for one indent and a generated school that is known to be feasible.
 */
#include "core/engine/allocation_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine/quick_save.h"
#include "tests/core/engine/engine_school.h"
#include "tests/core/engine/run_ports.h"
#include "tests/support/generated_school.h"

namespace tavrel::engine {
namespace {

namespace fs = std::filesystem;
using namespace store;
using testing::FakeClock;
using testing::RunProgress;
using testing::stopAtBatchPump;

// Groups of classes and of resources, a cluster, a one-per-day and a constrained indent, all of
// which fit: 29 periods.
struct MixedSchool {
  testing::EngineSchool s;
  // Serials returned by the add calls. pair is a class group of 1A and 1B, and team is a resource
  // group of ADAMS and BAKER.
  int c1, c2, pair, c3, c4, r1, r2, team, r3, r4, maths, art, music, science;
  std::vector<int> serials;

  MixedSchool() {
    auto& f = s.f;
    // Everything is added in one transaction, committed at the end of the constructor.
    Transaction tx(f.store());
    c1 = f.addClass("1A");
    c2 = f.addClass("1B");
    pair = f.addClass("1AB", {c1, c2});
    c3 = f.addClass("2A");
    c4 = f.addClass("2B");
    r1 = f.addResource("ADAMS");
    r2 = f.addResource("BAKER");
    team = f.addResource("TEAM", {r1, r2});
    r3 = f.addResource("CLARK");
    r4 = f.addResource("DAVIS");
    maths = f.addSubject("Maths");
    art = f.addSubject("Art");
    music = f.addSubject("Music");
    science = f.addSubject("Science");
    // The order matters: serials[0] is the group Maths indent that the declined-question test
    // checks. The periods add up to 3+4+4+5+4+6+3 = 29. The category labels give GROUP 3 and
    // SIMPLE 11 (4+4+3).
    serials = {
        s.indent({.cls = pair, .resource = team, .subject = maths, .periods = 3, .priority = "K"}),
        s.indent({.cls = c1, .resource = r3, .subject = art, .periods = 4}),
        s.indent({.cls = c2, .resource = r4, .subject = music, .periods = 4}),
        s.indent(
            {.cls = c3, .resource = r1, .subject = maths, .periods = 5, .priority = "X", .onePerDay = true}),
        s.indent(
            {.cls = c3, .resource = r3, .subject = science, .periods = 4, .clusterOf = 2, .priority = "V"}),
        s.indent({.cls = c4,
                  .resource = r4,
                  .subject = art,
                  .periods = 6,
                  .priority = "Y",
                  .days = ",1,2,3",
                  .periodList = ",1,2,3,4",
                  .subjectPerDay = 2,
                  .resourcePerDay = 2}),
        s.indent({.cls = c4, .resource = r2, .subject = music, .periods = 3}),
    };
    tx.commit();
  }

  // Hard-coded to match the sum of the periods above.
  int totalPeriods() const { return 29; }
};

class AllocationRunTest : public ::testing::Test {
 protected:
  // Built on each call, sharing the fixture's progress and clock, so progress counts and stop
  // rules cover every run in a test.
  EnginePorts ports() { return EnginePorts{school.s.f.prompter(), progress, clock}; }
  std::unique_ptr<AllocationRun> window(RunSettings settings = {}) {
    // An unset or zero seed becomes 11, so a test that gives no seed still runs the same way every
    // time.
    if (!settings.seed) settings.seed = 11;
    return std::make_unique<AllocationRun>(school.s.f.session(), ports(), settings);
  }
  TSchl record() { return *school.s.f.session().school(); }
  // FakeClock makes the elapsed time always read 0:0:0, so the whole completion message can be
  // matched.
  void expectComplete(int total) {
    school.s.f.prompter().expectMessage(MessageKind::Information,
                                        std::to_string(total) + "/" + std::to_string(total) +
                                            " periods allocated. 100 % complete. Time elapsed: 0:0:0.");
  }
  void TearDown() override {
    // Runs after every test, including the tests that build their own school, so MixedSchool must
    // always pass the audit.
    EXPECT_TRUE(school.s.audit().passed()) << ::testing::PrintToString(school.s.audit().texts());
  }

  MixedSchool school;
  RunProgress progress;
  FakeClock clock;
};

TEST_F(AllocationRunTest, PlacesEverythingThatFitsAndSaysSo) {
  expectComplete(29);
  RunOutcome outcome = window()->allocate();
  EXPECT_EQ(outcome.end, RunEnd::Completed);
  EXPECT_EQ(outcome.done, 29);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_FALSE(outcome.anyIncomplete);
  for (int serial : school.serials) {
    EXPECT_EQ(school.s.f.indent(serial).ANOLECALL, school.s.f.indent(serial).ANOOFLEC) << serial;
  }
  // A completed run leaves SSAVEDONE "N", writes one TAPara and one TRPara row, and beeps once.
  EXPECT_EQ(record().SSAVEDONE, "N");
  EXPECT_EQ(school.s.f.store().table<TAPara>().all().size(), 1u);
  EXPECT_EQ(school.s.f.store().table<TRPara>().all().size(), 1u);
  EXPECT_EQ(school.s.f.prompter().beeps, 1);
  // The tallies come in the fixed order of the categories the run works through.
  const std::vector<std::string> categories = {"GROUP", "CLUSTER", "ONE PER DAY", "CONSTRAINT", "SIMPLE"};
  ASSERT_EQ(outcome.tallies.size(), categories.size());
  for (std::size_t i = 0; i < categories.size(); ++i) EXPECT_EQ(outcome.tallies[i].category, categories[i]);
}

// What the window's labels would show, as the run reports it.
class RecordingListener final : public RunListener {
 public:
  void labels(const RunLabels& shown) override {
    last = shown;
    // Adds a category only when it differs from the last one recorded, so the repeated label
    // updates within one category add a single entry.
    if (!shown.category.empty() && (categories.empty() || categories.back() != shown.category)) {
      categories.push_back(shown.category);
    }
  }
  RunLabels last;
  std::vector<std::string> categories;
};

TEST_F(AllocationRunTest, ReportsItsProgressInTheWindowsWords) {
  RecordingListener listener;
  expectComplete(29);
  window({.listener = &listener})->allocate();
  EXPECT_EQ(listener.last.allocated, "29/29 periods allocated (100%)");
  EXPECT_EQ(listener.last.failed, "0/29 periods failed allocation (0%)");
  EXPECT_EQ(listener.last.processed, "29/29 periods processed (100%)");
  EXPECT_EQ(listener.categories.front(), "GROUP: 0/3 periods failed allocation");
  EXPECT_EQ(listener.categories.back(), "SIMPLE: 0/11 periods failed allocation");
  for (const char* label : {"Loading...", "Allocating GROUP periods...", "Allocating CLUSTER periods...",
                            "Allocating ONE PER DAY periods...", "Allocating CONSTRAINT periods...",
                            "Allocating SIMPLE periods...", "Saving..."}) {
    // Each phase label is shown exactly once during the run.
    EXPECT_EQ(progress.timesShown(label), 1) << label;
  }
}

std::vector<TTtbl> timetable(Store& store) {
  // Every timetable row of school 1, read through the TIMESCHL index. Comparing these vectors
  // compares whole timetables.
  return store.table<TTtbl>().range(TTtbl::TIMESCHL, {1});
}

TEST_F(AllocationRunTest, TheSameSeedGivesTheSameTimetable) {
  expectComplete(29);
  window({.seed = 5})->allocate();
  // A second, freshly built MixedSchool with the same seed 5 must produce equal rows. The one with
  // seed 6 below must differ.
  MixedSchool again;
  again.s.f.prompter().expectMessage(MessageKind::Information,
                                     "29/29 periods allocated. 100 % complete. Time elapsed: 0:0:0.");
  AllocationRun(again.s.f.session(), EnginePorts{again.s.f.prompter(), progress, clock}, {.seed = 5})
      .allocate();
  EXPECT_EQ(timetable(school.s.f.store()), timetable(again.s.f.store()));
  MixedSchool other;
  other.s.f.prompter().expectMessage(MessageKind::Information,
                                     "29/29 periods allocated. 100 % complete. Time elapsed: 0:0:0.");
  AllocationRun(other.s.f.session(), EnginePorts{other.s.f.prompter(), progress, clock}, {.seed = 6})
      .allocate();
  EXPECT_NE(timetable(school.s.f.store()), timetable(other.s.f.store()));
}

TEST_F(AllocationRunTest, AnIndentThatCannotBePlacedIsCountedAsFailed) {
  // Two periods, but the constraint offers one cell.
  const int tight = school.s.indent({.cls = school.c4,
                                     .resource = school.r3,
                                     .subject = school.science,
                                     .periods = 2,
                                     .priority = "Y",
                                     .days = ",4",
                                     .periodList = ",6"});
  // With a period left unplaced there is no completion message. The totals become 29 + 2 = 31
  // periods, with 30 done and 1 failed, since only one of the tight indent's two periods fits the
  // single cell.
  RunOutcome outcome = window()->allocate();  // no completion message: the statistics open instead
  EXPECT_EQ(outcome.end, RunEnd::Completed);
  EXPECT_TRUE(outcome.anyIncomplete);
  EXPECT_EQ(outcome.done, 30);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(school.s.f.indent(tight).ANOLECALL, 1);
  auto constraint = std::find_if(outcome.tallies.begin(), outcome.tallies.end(),
                                 [](const CategoryTally& t) { return t.category == "CONSTRAINT"; });
  ASSERT_NE(constraint, outcome.tallies.end());
  EXPECT_EQ(constraint->failed, 1);
}

TEST_F(AllocationRunTest, ASchoolWithoutPeriodsCompletesAtZeroPercent) {
  testing::EngineSchool empty;
  empty.f.addClass("1A");
  // With no periods the run still completes and reports 0 % rather than dividing by zero.
  empty.f.prompter().expectMessage(MessageKind::Information,
                                   "0/0 periods allocated. 0 % complete. Time elapsed: 0:0:0.");
  RunOutcome outcome =
      AllocationRun(empty.f.session(), EnginePorts{empty.f.prompter(), progress, clock}).allocate();
  EXPECT_EQ(outcome.end, RunEnd::Completed);
  EXPECT_EQ(outcome.totalPeriods, 0);
  EXPECT_TRUE(empty.audit().passed());
}

TEST_F(AllocationRunTest, AFreshRunDiscardsEarlierAllocationsOfPassiveIndents) {
  const int passive = school.s.indent(
      {.cls = school.c1, .resource = school.r4, .subject = school.science, .periods = 2, .active = false});
  // A passive indent is given a cell before the run. A fresh allocation removes both the cell and
  // its count.
  school.s.f.place(passive, 9, 1);
  expectComplete(29);
  window()->allocate();
  EXPECT_EQ(school.s.f.indent(passive).ANOLECALL, 0);
  EXPECT_TRUE(school.s.f.cellsHolding(passive).empty());
}

TEST_F(AllocationRunTest, StopDuringTheBatchQuickSavesAndResumeFinishesInMemory) {
  // Stops at the second batch pump. The same object keeps its state in memory, so resume() on it
  // carries on from there.
  progress.stopWhen = stopAtBatchPump(2);
  auto allocation = window();
  RunOutcome stopped = allocation->allocate();
  EXPECT_EQ(stopped.end, RunEnd::Stopped);
  TSchl saved = record();
  EXPECT_EQ(saved.SSAVEDONE, "Y");
  EXPECT_EQ(saved.SSAVEPOS, "B");
  EXPECT_TRUE(allocation->resumeEnabled());
  EXPECT_TRUE(fs::exists(quickSaveFolder(school.s.f.store(), 1) / "CTBL"));
  // The batch works apart from the tables: the indent recorded in SSAVESRL is still at 0 placed
  // until the write-back.
  EXPECT_EQ(school.s.f.indent(saved.SSAVESRL).ANOLECALL, 0);  // tables untouched until the end

  progress.stopWhen = nullptr;
  expectComplete(29);
  RunOutcome resumed = allocation->resume();
  EXPECT_EQ(resumed.end, RunEnd::Completed);
  EXPECT_EQ(resumed.done, 29);
  EXPECT_EQ(record().SSAVEDONE, "N");
  // A completed resume clears the stopped state and removes the quick-save folder.
  EXPECT_FALSE(fs::exists(quickSaveFolder(school.s.f.store(), 1)));
}

TEST_F(AllocationRunTest, AJobSavedBeforeTheWindowClosedResumesFromItsFiles) {
  progress.stopWhen = stopAtBatchPump(3);
  // Destroying the object after the stop marks the job "R". A new AllocationRun then resumes from
  // the quick-save files alone.
  EXPECT_EQ(window()->allocate().end, RunEnd::Stopped);  // the window closes with the object
  EXPECT_EQ(record().SSAVEDONE, "R");
  progress.stopWhen = nullptr;
  expectComplete(29);
  RunOutcome resumed = window()->resume();
  EXPECT_EQ(resumed.end, RunEnd::Completed);
  EXPECT_EQ(resumed.done, 29);
}

TEST_F(AllocationRunTest, AResumeWhoseFilesNoLongerFitIsRefused) {
  progress.stopWhen = stopAtBatchPump(2);
  EXPECT_EQ(window()->allocate().end, RunEnd::Stopped);
  progress.stopWhen = nullptr;
  // Adding a class changes the school's size, so the saved CSUBPOS (5 elements against the 6 now
  // needed) no longer fits and resume is refused.
  school.s.f.addClass("3A");
  school.s.f.prompter().expectMessage(MessageKind::Error,
                                      "SCHOOL1: the allocation cannot be resumed because the quick-save file "
                                      "CSUBPOS holds 5 elements and the "
                                      "school now needs 6. Select Allocate to start afresh.");
  RunOutcome refused = window()->resume();
  EXPECT_EQ(refused.end, RunEnd::Refused);
  // Start afresh instead.
  school.s.f.prompter().expectQuestion(MessageKind::Information,
                                       "Your previous allocation job is incomplete. If you select Yes, the "
                                       "allocation will start afresh. Select No "
                                       "to exit and use Resume to continue your incomplete job.",
                                       true);
  expectComplete(29);
  EXPECT_EQ(window()->allocate().end, RunEnd::Completed);
}

TEST_F(AllocationRunTest, DecliningAQuestionChangesNothing) {
  // ITSQUL makes allocate ask about the continuity limit. Answering false ends with Declined, with
  // SSAVEDONE still "N" and nothing placed.
  school.s.editInstitution([](TInst& i) { i.ITSQUL = true; });
  school.s.f.prompter().expectQuestion(MessageKind::Information,
                                       "Applying Resource continuity sequence upper limit slows  the "
                                       "allocation process. It may take more time if "
                                       "the allocation is complex. Select Yes to continue.",
                                       false);
  EXPECT_EQ(window()->allocate().end, RunEnd::Declined);
  EXPECT_EQ(record().SSAVEDONE, "N");
  EXPECT_TRUE(school.s.f.cellsHolding(school.serials[0]).empty());
}

TEST_F(AllocationRunTest, StopDuringTheWriteBackIsFinishedByTheResume) {
  // rfind with position 0 tests for a prefix, so the run stops on the first progress label
  // starting with "108/", which falls during the write-back.
  progress.stopWhen = [](const RunProgress& p) { return p.label.rfind("108/", 0) == 0; };
  RunOutcome stopped = window()->allocate();
  EXPECT_EQ(stopped.end, RunEnd::Stopped);
  TSchl saved = record();
  // A stop during the write-back is saved as position "C", with the next class in SSAVESRL, and is
  // finished by resume().
  EXPECT_EQ(saved.SSAVEPOS, "C");
  EXPECT_EQ(saved.SSAVESRL, 2);  // the next class
  EXPECT_EQ(saved.SDNSAVE, 0);
  EXPECT_EQ(saved.SSAVEDONE, "R");
  progress.stopWhen = nullptr;
  expectComplete(29);
  EXPECT_EQ(window()->resume().end, RunEnd::Completed);
}

TEST_F(AllocationRunTest, AutomaticQuickSavesAtEveryFifthOfThePeriodsAndAtTheEnd) {
  testing::EngineSchool many;
  Transaction tx(many.f.store());
  const int cls = many.f.addClass("1A");
  const int resource = many.f.addResource("ADAMS");
  const int subject = many.f.addSubject("Maths");
  // 26 one-period indents, with per-day limits of 12 so they all fit in one class and one
  // resource. This number of serials makes the automatic quick save available.
  for (int i = 0; i < 26; ++i)
    many.indent({.cls = cls,
                 .resource = resource,
                 .subject = subject,
                 .periods = 1,
                 .subjectPerDay = 12,
                 .resourcePerDay = 12});
  tx.commit();
  many.editInstitution([](TInst& i) { i.IASAVE = true; });
  many.f.prompter().expectMessage(MessageKind::Information,
                                  "26/26 periods allocated. 100 % complete. Time elapsed: 0:0:0.");
  AllocationRun run(many.f.session(), EnginePorts{many.f.prompter(), progress, clock}, {.seed = 3});
  EXPECT_TRUE(run.autoQuickSaveAvailable());
  EXPECT_EQ(run.allocate().end, RunEnd::Completed);
  // Five automatic quick saves in total, counted over the fifths of the periods and the end of the
  // run.
  EXPECT_EQ(progress.timesShown("Quick saving work done..."), 5);
  EXPECT_TRUE(many.audit().passed());
}

TEST_F(AllocationRunTest, WithTwentyFiveSerialsThereIsNoAutomaticQuickSave) {
  school.s.editInstitution([](TInst& i) { i.IASAVE = true; });
  expectComplete(29);
  auto allocation = window();
  // MixedSchool's seven indents do not make the automatic quick save available, even with IASAVE
  // set, so none is shown.
  EXPECT_FALSE(allocation->autoQuickSaveAvailable());
  allocation->allocate();
  EXPECT_EQ(progress.timesShown("Quick saving work done..."), 0);
}

// ---- Table mode ----------------------------------------------------------------------------------

TEST_F(AllocationRunTest, OneIndentInTableModeAddsToWhatIsThere) {
  expectComplete(29);
  window()->allocate();
  const int extra =
      school.s.indent({.cls = school.c2, .resource = school.r3, .subject = school.science, .periods = 3});
  const auto before = timetable(school.s.f.store());
  // Table mode places one indent on top of the finished timetable without moving the others, which
  // all stay fully placed.
  IndentAllocation result = allocateIndent(school.s.f.session(), ports(), extra, {.seed = 2});
  EXPECT_EQ(result.gained, 3);
  EXPECT_EQ(result.missing, 0);
  EXPECT_EQ(school.s.f.indent(extra).ANOLECALL, 3);
  // Three periods give six cells, one in the class row and one in the resource row for each
  // period.
  EXPECT_EQ(school.s.f.cellsHolding(extra).size(), 6u);  // class and resource rows
  for (int serial : school.serials)
    EXPECT_EQ(school.s.f.indent(serial).ANOLECALL, school.s.f.indent(serial).ANOOFLEC);
  const TTtbl placed = school.s.f.cellsHolding(extra).front();
  EXPECT_EQ(placed.TSTARTLECT, 1);
  EXPECT_EQ(placed.TENDLECT, 12);
}

TEST_F(AllocationRunTest, TableModeDiagnosisNamesTheLimitInTheWay) {
  // A zero TMAXLEC leaves CLARK no room on any day. With rearranging off and diagnosis on, the one
  // missing period is put down to NeedResourceDay.
  school.s.editResource(school.r3, [](TTeac& r) { r.TMAXLEC = 0; });
  const int blocked =
      school.s.indent({.cls = school.c2, .resource = school.r3, .subject = school.science, .periods = 1});
  IndentAllocation result = allocateIndent(school.s.f.session(), ports(), blocked,
                                           {.seed = 2, .rearrange = false, .diagnose = true});
  EXPECT_EQ(result.gained, 0);
  EXPECT_EQ(result.missing, 1);
  EXPECT_EQ(result.diagnosis.NeedResourceDay, 1);
  EXPECT_TRUE(result.diagnosis.anyFinding());
}

// ---- A whole school -------------------------------------------------------------------------------

// A realistic school known to be feasible (its timetable was planted first): every period must be
// placed, with and without the continuity limit.
class FeasibleSchool : public ::testing::TestWithParam<bool> {};

TEST_P(FeasibleSchool, GetsEveryPeriodPlaced) {
  testing::SchoolFixture f;
  // The generated school comes with a timetable that was planted first. It must pass the audit
  // before it is allocated afresh.
  const testing::GeneratedSchool generated = testing::writeGeneratedSchool(f.store(), {.seed = 3});
  Transaction tx(f.store());
  TInst institution = f.store().institution();
  institution.ITSQUL = GetParam();
  f.store().saveInstitution(institution);
  tx.commit();
  ASSERT_TRUE(f.session().setSchool(generated.school));
  ASSERT_TRUE(check(f.store(), generated.school).passed());
  // The continuity question is asked only when ITSQUL is on, and it is answered Yes.
  if (GetParam()) {
    f.prompter().expectQuestion(
        MessageKind::Information,
        "Applying Resource continuity sequence upper limit slows  the allocation process. "
        "It may take more time if the allocation is complex. Select Yes to continue.",
        true);
  }
  f.prompter().expectMessage(MessageKind::Information,
                             std::to_string(generated.periods) + "/" + std::to_string(generated.periods) +
                                 " periods allocated. 100 % complete. Time elapsed: 0:0:0.");
  SilentProgress progress;
  FakeClock clock;
  RunOutcome outcome =
      AllocationRun(f.session(), EnginePorts{f.prompter(), progress, clock}, {.seed = 8}).allocate();
  EXPECT_EQ(outcome.done, generated.periods);
  AuditReport audit = check(f.store(), generated.school);
  EXPECT_TRUE(audit.passed()) << ::testing::PrintToString(audit.texts());
}

// Runs GetsEveryPeriodPlaced twice, with the continuity limit off (false) and on (true).
INSTANTIATE_TEST_SUITE_P(ContinuityOffAndOn, FeasibleSchool, ::testing::Bool());

}  // namespace
}  // namespace tavrel::engine
