// The completion stage of "Allocate All": a feasible school the heuristic alone leaves short is
// completed, an over-full one is explained in plain words, and Stop leaves the heuristic's
// timetable for the resume to complete.
#include "core/engine/completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/engine/allocation_run.h"
#include "core/engine/completion_model.h"
#include "core/engine/working_set.h"
#include "core/ports/collecting_prompter.h"
#include "tests/core/engine/engine_school.h"
#include "tests/core/engine/run_ports.h"

namespace tavrel::engine {
namespace {

using namespace store;
using testing::FakeClock;
using testing::RunProgress;

// A one-day week of 12 periods. 1A has 10 periods of Maths with ADAMS, placed first, and 2 of Art
// with BAKER, who is available only in periods 11 and 12: the batch places Maths at random and, with
// no time to rearrange, leaves Art short unless Maths happened to avoid both of BAKER's periods.
// Maths may be "SPECIFIC" (priority B: it fills the class's day), which the rearrangement never
// moves; the completion stage does, within its rules.
struct CrowdedDay {
  testing::EngineSchool s{testing::SchoolFixture::Options{.swrkdays = 112}};
  int cls = 0, adams = 0, baker = 0, maths = 0, art = 0, mathsIndent = 0, artIndent = 0;

  explicit CrowdedDay(const char* mathsPriority = "M") {
    auto& f = s.f;
    Transaction tx(f.store());
    cls = f.addClass("1A");
    adams = f.addResource("ADAMS");
    baker = f.addResource("BAKER");
    maths = f.addSubject("Maths");
    art = f.addSubject("Art");
    mathsIndent = s.indent({.cls = cls, .resource = adams, .subject = maths, .periods = 10, .priority = mathsPriority});
    artIndent = s.indent({.cls = cls, .resource = baker, .subject = art, .periods = 2});
    tx.commit();
    for (int period = 1; period <= 10; ++period) {
      s.editCell('T', baker, 1, period, [](TTtbl& cell) { cell.TSUBJECT = 0; });
    }
  }
};

// The heuristic without its rearrangement or re-attempt: only the batch's random placement.
RunSettings heuristicOnly(std::uint64_t seed, bool complete) {
  return RunSettings{.seed = seed,
                     .rearrangeLimit = std::chrono::seconds(0),
                     .clusterPermission = true,
                     .reattemptPass = false,
                     .complete = complete};
}

class CompletionTest : public ::testing::Test {
 protected:
  EnginePorts ports(testing::EngineSchool& s) { return EnginePorts{s.f.prompter(), progress, clock}; }

  RunProgress progress;
  FakeClock clock;
};

// The crowded day beside an over-full one: CARTER teaches MUSIC to 2A and DRAMA to 3A, and both may
// go only in period 3, so one of them can never be placed.
struct CrowdedAndOverFull : CrowdedDay {
  int other = 0, third = 0, carter = 0, music = 0, drama = 0, musicIndent = 0, dramaIndent = 0;

  CrowdedAndOverFull() {
    auto& f = s.f;
    Transaction tx(f.store());
    other = f.addClass("2A");
    third = f.addClass("3A");
    carter = f.addResource("CARTER");
    music = f.addSubject("MUSIC");
    drama = f.addSubject("DRAMA");
    musicIndent = s.indent({.cls = other, .resource = carter, .subject = music, .periods = 1});
    dramaIndent = s.indent({.cls = third, .resource = carter, .subject = drama, .periods = 1});
    tx.commit();
    for (int indent : {musicIndent, dramaIndent}) s.editIndent(indent, [](TAlloc& row) { row.ALISTLEC = ",3"; });
  }
};

// The first seed for which the batch alone leaves 1A's Art short (a lucky seed completes the day and
// says so, which nobody watches here).
template <typename School = CrowdedDay, typename... Args>
std::uint64_t seedLeavingArtShort(Args... args) {
  for (std::uint64_t seed = 1; seed < 50; ++seed) {
    School school(args...);
    RunProgress progress;
    FakeClock clock;
    CollectingPrompter prompter;
    AllocationRun run(school.s.f.session(), EnginePorts{prompter, progress, clock}, heuristicOnly(seed, false));
    run.allocate();
    if (school.s.f.indent(school.artIndent).ANOLECALL < 2) return seed;
  }
  return 0;
}

TEST_F(CompletionTest, CompletesAFeasibleSchoolTheHeuristicLeftShort) {
  for (const char* mathsPriority : {"M", "B"}) {
    SCOPED_TRACE(mathsPriority);
    const std::uint64_t seed = seedLeavingArtShort(mathsPriority);
    ASSERT_NE(seed, 0u) << "no seed left the batch short";

    CrowdedDay school(mathsPriority);
    school.s.f.prompter().expectMessage(MessageKind::Information,
                                        "12/12 periods allocated. 100 % complete. Time elapsed: 0:0:0.");
    RunProgress runProgress;
    AllocationRun run(school.s.f.session(), EnginePorts{school.s.f.prompter(), runProgress, clock},
                      heuristicOnly(seed, true));
    const RunOutcome outcome = run.allocate();

    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(outcome.done, 12);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_GT(outcome.completed, 0);
    EXPECT_FALSE(outcome.anyIncomplete);
    EXPECT_TRUE(outcome.shortIndents.empty());
    EXPECT_EQ(runProgress.timesShown(kCompletingLabel), 1);
    EXPECT_EQ(school.s.f.indent(school.artIndent).ANOLECALL, 2);
    EXPECT_EQ(school.s.f.indent(school.mathsIndent).ANOLECALL, 10);
    for (int period : {11, 12}) EXPECT_EQ(school.s.f.cell('T', school.baker, 1, period).TSUBJECT, school.art);
    EXPECT_TRUE(school.s.audit().passed()) << ::testing::PrintToString(school.s.audit().texts());
  }
}

// A five-day week of 12 periods, full: 7C has 55 periods of ART with BAKER and 5 of MATHS with
// SMITH, one per day, and SMITH teaches only in the last period of each day.
struct OnePerDayInAFullWeek {
  testing::EngineSchool s{testing::SchoolFixture::Options{.swrkdays = 512}};
  int cls = 0, smith = 0, maths = 0, mathsIndent = 0;

  OnePerDayInAFullWeek() {
    auto& f = s.f;
    Transaction tx(f.store());
    cls = f.addClass("7C");
    smith = f.addResource("SMITH");
    const int baker = f.addResource("BAKER");
    maths = f.addSubject("MATHS");
    const int art = f.addSubject("ART");
    s.indent({.cls = cls, .resource = baker, .subject = art, .periods = 55});
    mathsIndent = s.indent({.cls = cls, .resource = smith, .subject = maths, .periods = 5, .onePerDay = true});
    tx.commit();
    for (int day = 1; day <= 5; ++day) {
      for (int period = 1; period <= 11; ++period) {
        s.editCell('T', smith, day, period, [](TTtbl& cell) { cell.TSUBJECT = 0; });
      }
    }
  }
};

// The model alone, on the empty week: every period of the school asked for, with SMITH's last
// period of day `closedDay` closed too (0: none), and ART free to stand beside itself (the cluster
// permission, as in the runs above). MATHS then fits on each open day exactly once.
std::optional<std::vector<std::pair<int, int>>> mathsPlaces(RuleLiterals ruleLiterals, int closedDay,
                                                            bool bySubjectLimit) {
  OnePerDayInAFullWeek school;
  // Held to one a day by the class's limit of MATHS, or only by its limit of SMITH.
  if (!bySubjectLimit) school.s.setSubjectLimit(school.cls, school.maths, 5);
  if (closedDay > 0) school.s.editCell('T', school.smith, closedDay, 12, [](TTtbl& cell) { cell.TSUBJECT = 0; });
  WorkingSet set;
  SilentProgress progress;
  EXPECT_TRUE(set.load(school.s.f.store(), school.s.f.school(), LoadMode::Fresh, progress));
  const ItemFacts facts;
  SatSolver solver;
  CompletionModel model(solver, set, PlacementRules{.clusterPermission = true}, facts, {}, ruleLiterals);
  std::vector<int> wanted{model.everyPeriodPlaced()};
  for (const RuleGroup& group : model.groups()) {
    if (group.literal != 0) wanted.push_back(group.literal);
  }
  const SolveResult result = solver.solve(wanted);
  if (result != SolveResult::Satisfiable) return std::nullopt;
  std::vector<std::pair<int, int>> places;
  for (const ModelIndent& indent : model.indents()) {
    if (indent.serial != school.mathsIndent) continue;
    for (const Placement& place : indent.places) {
      if (solver.value(place.literal)) places.emplace_back(place.day, place.start);
    }
  }
  return places;
}

// Both kinds of model count a one-per-day indent's periods right: all five days in the last period
// when SMITH has them, and no timetable at all when one of them is closed.
TEST(CompletionModelTest, CountsAOnePerDayIndentByTheDaysItTakes) {
  for (RuleLiterals ruleLiterals : {RuleLiterals::Fixed, RuleLiterals::Assumable}) {
    for (bool bySubjectLimit : {true, false}) {
      SCOPED_TRACE(std::string(ruleLiterals == RuleLiterals::Fixed ? "rules fixed" : "rules assumed") +
                   (bySubjectLimit ? ", subject limit" : ", resource limit"));
      const auto places = mathsPlaces(ruleLiterals, 0, bySubjectLimit);
      ASSERT_TRUE(places.has_value());
      EXPECT_EQ(*places, (std::vector<std::pair<int, int>>{{1, 12}, {2, 12}, {3, 12}, {4, 12}, {5, 12}}));
      EXPECT_FALSE(mathsPlaces(ruleLiterals, 3, bySubjectLimit).has_value());
    }
  }
}

// An over-full school still gets every period that fits: the period no timetable can hold is given
// up, named with the rules that keep it out, and the rest of the school is completed around it.
TEST_F(CompletionTest, AnOverFullSchoolGivesUpOnlyWhatCannotFitAndCompletesTheRest) {
  const std::uint64_t seed = seedLeavingArtShort<CrowdedAndOverFull>();
  ASSERT_NE(seed, 0u) << "no seed left the batch short";
  CrowdedAndOverFull school;
  AllocationRun run(school.s.f.session(), ports(school.s), heuristicOnly(seed, true));
  const RunOutcome outcome = run.allocate();

  EXPECT_EQ(outcome.end, RunEnd::Completed);
  EXPECT_EQ(outcome.done, 13);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(school.s.f.indent(school.artIndent).ANOLECALL, 2);
  EXPECT_EQ(school.s.f.indent(school.mathsIndent).ANOLECALL, 10);
  EXPECT_EQ(school.s.f.indent(school.musicIndent).ANOLECALL + school.s.f.indent(school.dramaIndent).ANOLECALL, 1);
  ASSERT_EQ(outcome.shortIndents.size(), 1u);
  const ShortIndentReason& reason = outcome.shortIndents.front();
  const bool musicShort = reason.serial == school.musicIndent;
  EXPECT_EQ(reason.indent, musicShort ? "2A MUSIC CARTER" : "3A DRAMA CARTER");
  EXPECT_EQ(reason.placed, 0);
  EXPECT_FALSE(reason.searchEnded);
  std::vector<std::string> rules = reason.rules;
  std::sort(rules.begin(), rules.end());
  EXPECT_EQ(rules, (std::vector<std::string>{
                       std::string(musicShort ? "3A DRAMA CARTER" : "2A MUSIC CARTER") + " may only go on period 3",
                       "CARTER is busy with other periods", "the indent may only go on period 3"}));
  EXPECT_TRUE(school.s.audit().passed()) << ::testing::PrintToString(school.s.audit().texts());
}

TEST_F(CompletionTest, WithTheStageOffTheSameRunStaysShortWithoutReasons) {
  const std::uint64_t seed = seedLeavingArtShort();
  ASSERT_NE(seed, 0u);
  CrowdedDay school;
  AllocationRun run(school.s.f.session(), ports(school.s), heuristicOnly(seed, false));
  const RunOutcome outcome = run.allocate();
  EXPECT_LT(outcome.done, 12);
  EXPECT_TRUE(outcome.shortIndents.empty());
  EXPECT_EQ(progress.timesShown(kCompletingLabel), 0);
  EXPECT_TRUE(school.s.audit().passed());
}

// A five-day week. SMITH, part time, is available on days 1 to 3 only (unless full time); 7B asks
// for 5 periods of MATHS with SMITH, one per day. ENGLISH fits beside it.
struct PartTimeTeacher {
  testing::EngineSchool s{testing::SchoolFixture::Options{.swrkdays = 512}};
  int cls = 0, smith = 0, jones = 0, maths = 0, english = 0, mathsIndent = 0, englishIndent = 0;

  explicit PartTimeTeacher(bool partTime = true) {
    auto& f = s.f;
    Transaction tx(f.store());
    cls = f.addClass("7B");
    smith = f.addResource("SMITH");
    jones = f.addResource("JONES");
    maths = f.addSubject("MATHS");
    english = f.addSubject("ENGLISH");
    mathsIndent = s.indent({.cls = cls,
                            .resource = smith,
                            .subject = maths,
                            .periods = 5,
                            .priority = "X",
                            .onePerDay = true,
                            .resourcePerDay = 5});
    englishIndent = s.indent({.cls = cls, .resource = jones, .subject = english, .periods = 4});
    tx.commit();
    if (!partTime) return;
    s.editResource(smith, [](TTeac& row) { row.TPARTTIME = "Y"; });
    for (int day = 4; day <= 5; ++day) {
      for (int period = 1; period <= 12; ++period) {
        s.editCell('T', smith, day, period, [](TTtbl& cell) { cell.TSUBJECT = 0; });
      }
    }
  }
};

TEST_F(CompletionTest, ExplainsWhatNoTimetableCanHoldFromAMinimalSetOfRules) {
  PartTimeTeacher school;
  AllocationRun run(school.s.f.session(), ports(school.s), RunSettings{.seed = 3});
  const RunOutcome outcome = run.allocate();

  EXPECT_EQ(outcome.end, RunEnd::Completed);
  EXPECT_EQ(outcome.done, 7);
  EXPECT_EQ(outcome.failed, 2);
  ASSERT_EQ(outcome.shortIndents.size(), 1u);
  const ShortIndentReason& reason = outcome.shortIndents.front();
  EXPECT_EQ(reason.serial, school.mathsIndent);
  EXPECT_EQ(reason.indent, "7B MATHS SMITH");
  EXPECT_EQ(reason.periods, 5);
  EXPECT_EQ(reason.placed, 3);
  EXPECT_EQ(reason.missing(), 2);
  EXPECT_FALSE(reason.searchEnded);
  EXPECT_EQ(reason.rules,
            (std::vector<std::string>{"SMITH is available on 3 days (part time)", "the indent is one per day"}));
  EXPECT_EQ(reason.text(),
            "7B MATHS SMITH: 2 of 5 periods cannot be placed: SMITH is available on 3 days (part time) and the "
            "indent is one per day");
  EXPECT_EQ(school.s.f.indent(school.englishIndent).ANOLECALL, 4);
  EXPECT_TRUE(school.s.audit().passed()) << ::testing::PrintToString(school.s.audit().texts());
}

// With no time left for the whole school's questions, the short indent is still explained: by the
// rules that leave no room while the periods around it stay where they are, said as such.
TEST_F(CompletionTest, GivesAReasonWhenTheQuestionsHaveNoTimeLeft) {
  PartTimeTeacher school;
  AllocationRun run(school.s.f.session(), ports(school.s),
                    RunSettings{.seed = 3, .explainLimit = std::chrono::seconds(0)});
  const RunOutcome outcome = run.allocate();

  EXPECT_EQ(outcome.end, RunEnd::Completed);
  EXPECT_EQ(outcome.done, 7);
  ASSERT_EQ(outcome.shortIndents.size(), 1u);
  const ShortIndentReason& reason = outcome.shortIndents.front();
  EXPECT_EQ(reason.serial, school.mathsIndent);
  EXPECT_FALSE(reason.searchEnded);
  EXPECT_EQ(reason.text(),
            "7B MATHS SMITH: 2 of 5 periods cannot be placed: SMITH is available on 3 days (part time), the "
            "indent is one per day and the periods around it could not be moved in the time given");
  EXPECT_TRUE(school.s.audit().passed()) << ::testing::PrintToString(school.s.audit().texts());
}

// The reasons name every kind of rule in its own words; a table of small schools, each short for
// one known rule.
TEST_F(CompletionTest, NamesTheRuleThatLeavesNoRoom) {
  struct Case {
    const char* name;
    std::function<void(PartTimeTeacher&)> change;
    std::string rules;
  };
  const std::vector<Case> cases = {
      {"a per-day limit of the resource",
       [](PartTimeTeacher& p) { p.s.editResource(p.smith, [](TTeac& row) { row.TMAXLEC = 0; }); },
       "SMITH may have at most 0 periods a day"},
      {"a constraint of the indent",
       [](PartTimeTeacher& p) { p.s.editIndent(p.mathsIndent, [](TAlloc& row) { row.ALISTDAY = ",1,2"; }); },
       "the indent may only go on days 1 and 2 and the indent is one per day"},
      {"a constraint of days and periods",
       [](PartTimeTeacher& p) {
         p.s.editIndent(p.mathsIndent, [](TAlloc& row) {
           row.ALISTDAY = ",1,2,3,4";
           row.ALISTLEC = ",1,2,3";
         });
       },
       "the indent may only go on days 1-4, periods 1-3 and the indent is one per day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PartTimeTeacher school(false);
    c.change(school);
    RunProgress caseProgress;
    AllocationRun run(school.s.f.session(), EnginePorts{school.s.f.prompter(), caseProgress, clock},
                      RunSettings{.seed = 1});
    const RunOutcome outcome = run.allocate();
    ASSERT_FALSE(outcome.shortIndents.empty());
    const ShortIndentReason& reason = outcome.shortIndents.front();
    EXPECT_EQ(reason.serial, school.mathsIndent);
    std::string rules;
    for (const std::string& rule : reason.rules) rules += (rules.empty() ? "" : " and ") + rule;
    EXPECT_EQ(rules, c.rules);
    EXPECT_TRUE(school.s.audit().passed()) << ::testing::PrintToString(school.s.audit().texts());
  }
}

TEST_F(CompletionTest, StopDuringTheStageQuickSavesAndTheResumeCompletes) {
  const std::uint64_t seed = seedLeavingArtShort();
  ASSERT_NE(seed, 0u);
  CrowdedDay school;
  progress.stopWhen = [](const RunProgress& shown) { return shown.label == kCompletingLabel; };
  AllocationRun run(school.s.f.session(), ports(school.s), heuristicOnly(seed, true));
  const RunOutcome stopped = run.allocate();
  EXPECT_EQ(stopped.end, RunEnd::Stopped);
  EXPECT_TRUE(run.resumeEnabled());
  EXPECT_EQ(school.s.f.session().school()->SSAVEDONE, "Y");

  progress.stopWhen = nullptr;
  school.s.f.prompter().expectMessage(MessageKind::Information,
                                      "12/12 periods allocated. 100 % complete. Time elapsed: 0:0:0.");
  const RunOutcome resumed = run.resume();
  EXPECT_EQ(resumed.end, RunEnd::Completed);
  EXPECT_EQ(resumed.done, 12);
  EXPECT_EQ(school.s.f.indent(school.artIndent).ANOLECALL, 2);
  EXPECT_TRUE(school.s.audit().passed()) << ::testing::PrintToString(school.s.audit().texts());
}

}  // namespace
}  // namespace tavrel::engine
