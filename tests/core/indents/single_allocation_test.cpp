/*
 * Drives the allocation of one active indent through MakeAlloc and AllocateIndent. It uses an
 * engine that is not wired, a fixture engine, and a wrapper around that engine. The tests check
 * the parameter rows the engine is handed, the messages and questions put to the person in their
 * order, and the follow-up each answer leads to. Expected prompts are queued on the fixture's
 * prompter before the call that raises them.
 */
#include "core/indents/single_allocation.h"

#include <gtest/gtest.h>

#include "core/indents/activation.h"
#include "core/store/counter_recount.h"
#include "tests/core/indents/indent_school.h"
#include "tests/core/indents/test_allocator.h"

namespace tavrel::indents {
namespace {

using testing::SchoolFixture;

struct OneIndent {
  SchoolFixture f;
  Uncommitted scratch{f.store()};
  int c1 = f.addClass("1A");
  int c2 = f.addClass("1B");
  int group = f.addClass("1A+1B", {c1, c2});
  int r1 = f.addResource("ADAMS");
  int team = f.addResource("TEAM", {r1});
  int maths = f.addSubject("Maths");
  // Every expected message reports 0:0:0 elapsed.
  FixedClock clock;

  int active(IndentFields fields) {
    const int serial = makeIndent(f, fields);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(MakeActv(f.session(), serial, Interaction::Interactive).activated);
    return serial;
  }
  IndentFields withCount(int count) const {
    // A group class and a group resource, so every allocation here goes through group handling.
    return {.cls = group, .resource = team, .subject = maths, .count = count};
  }
};

TEST(SingleAllocation, TheEngineReceivesTheMissingPeriodsInItsParameterRows) {
  OneIndent s;
  const int serial = s.active(s.withCount(3));
  s.f.place(serial, 1, 1);
  UnwiredAllocator none;
  const AllocationResult result = MakeAlloc(s.f.session(), none, serial);
  EXPECT_FALSE(result.report.attempted);
  // The missing count, 3 - 1 = 2, goes to PNOOFLEC and to the rearrangement row's RNOOFLEC;
  // PNOLECALL stays 0.
  const auto rows = s.f.store().table<store::TAPara>().all();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].PSERIALNO, serial);
  EXPECT_EQ(rows[0].PNOOFLEC, 2);
  EXPECT_EQ(rows[0].PNOLECALL, 0);
  EXPECT_EQ(rows[0].PREARRNG, "R");
  const auto rearrange = s.f.store().table<store::TRPara>().all();
  ASSERT_EQ(rearrange.size(), 1u);
  EXPECT_EQ(rearrange[0].RNOOFLEC, 2);
  EXPECT_EQ(rearrange[0].RREARRNG, "T");

  // Without an engine nothing is placed, and the person is told so rather than that it failed.
  s.f.prompter().expectMessage(MessageKind::Information, kEngineNotWired);
  EXPECT_EQ(AllocateIndent(s.f.session(), none, s.clock, serial).followUp, AllocateFollowUp::None);
  // The period placed by hand is still the only one.
  EXPECT_EQ(s.f.indent(serial).ANOLECALL, 1);
}

TEST(SingleAllocation, ClosingMessagesAndTheHelpForAnIncompleteIndent) {
  OneIndent s;
  FixtureAllocator engine(s.f);
  const int complete = s.active(s.withCount(3));
  s.f.prompter().expectMessage(MessageKind::Information,
                               "3/3 periods allocated for this indent.Time elapsed: 0:0:0.");
  EXPECT_EQ(AllocateIndent(s.f.session(), engine, s.clock, complete).followUp, AllocateFollowUp::None);
  EXPECT_EQ(s.f.indent(complete).ANOLECALL, 3);

  // With a limit of 1, each attempt places one more period: 1/3 on the first call and 2/3 on the
  // second.
  FixtureAllocator slow(s.f, 1);
  const int unconstrained = s.active(s.withCount(3));
  const std::string incomplete =
      "1/3 periods allocated for this indent.Time elapsed: 0:0:0. Select Yes for assistance.";
  // The person declines help, so no assistance follows.
  s.f.prompter().expectQuestion(MessageKind::Information, incomplete, false);
  EXPECT_EQ(AllocateIndent(s.f.session(), slow, s.clock, unconstrained).followUp, AllocateFollowUp::None);
  // Accepting help while the diagnosis names no reason gives the not-feasible message and still no
  // follow-up.
  s.f.prompter().expectQuestion(
      MessageKind::Information,
      "2/3 periods allocated for this indent.Time elapsed: 0:0:0. Select Yes for assistance.", true);
  s.f.prompter().expectMessage(MessageKind::Information,
                               "Allocation of this indent is not feasible.The reason could be that there are "
                               "too many indents with constraints "
                               "- as a result Tavrel does not have the opportunity to shuffle the timetable "
                               "to make the allocation possible.");
  EXPECT_EQ(AllocateIndent(s.f.session(), slow, s.clock, unconstrained).followUp, AllocateFollowUp::None);

  // Once the diagnosis names a reason, accepting the offer leads to OpenAssistance.
  slow.report.diagnosis.NeedContinuity = 2;
  const int blocked = s.active(s.withCount(2));
  s.f.prompter().expectQuestion(
      MessageKind::Information,
      "1/2 periods allocated for this indent.Time elapsed: 0:0:0. Select Yes for assistance.", true);
  EXPECT_EQ(AllocateIndent(s.f.session(), slow, s.clock, blocked).followUp, AllocateFollowUp::OpenAssistance);
  // After all three allocations the stored counters match a full recount.
  EXPECT_TRUE(store::recountCounters(s.f.store(), 1).clean());
}

TEST(SingleAllocation, AConstrainedIndentMayDropItsConstraintAndTryAgain) {
  OneIndent s;
  IndentFields fields = s.withCount(3);
  fields.constraint = "(Day in [MONDAY])";
  fields.days = ",1";
  fields.periods = ",1,2,3,4,5,6,7,8,9,10,11,";
  const int serial = s.active(fields);
  FixtureAllocator engine(s.f, 1);
  // Both shortages are groups, so the question names both and asks for their members'
  // availability.
  engine.report.shortOf = {{store::OwnerKind::Class, s.group}, {store::OwnerKind::Resource, s.team}};
  s.f.prompter().expectQuestion(
      MessageKind::Information,
      "1/3 periods allocated for this indent.Time elapsed: 0:0:0. Select Yes for assistance.", true);
  s.f.prompter().expectQuestion(MessageKind::Information,
                                "Change the indent constraint after reviewing the availability of 1A+1B and "
                                "TEAM.You will need to check the "
                                "availability of each of the group constituents since the 1A+1B and TEAM are "
                                "a group. Select Yes to remove the "
                                "constraint altogether and allocate.",
                                true);
  s.f.prompter().expectMessage(MessageKind::Information,
                               "3/3 periods allocated for this indent.Time elapsed: 0:0:0.");
  // The first attempt places one block only; the second, without the constraint, the rest.
  struct Widening final : IndentAllocator {
    FixtureAllocator& inner;
    explicit Widening(FixtureAllocator& e) : inner(e) {}
    bool wired() const override { return true; }
    // The first attempt runs with the limit of 1. Raising the limit afterwards lets the retry
    // without the constraint place the remaining two periods.
    EngineReport allocate(store::Session& session, int serial) override {
      EngineReport report = inner.allocate(session, serial);
      inner.limit_ = 1000;
      return report;
    }
  } widening(engine);
  EXPECT_EQ(AllocateIndent(s.f.session(), widening, s.clock, serial).followUp, AllocateFollowUp::None);
  // Dropping the constraint sets the query to "None" and widens the day list to days 1 to 9.
  EXPECT_EQ(s.f.indent(serial).AQUERY, "None");
  EXPECT_EQ(s.f.indent(serial).ALISTDAY, ",1,2,3,4,5,6,7,8,9");
  EXPECT_EQ(engine.attempts, 2);
}

TEST(SingleAllocation, ElapsedTimeIsUnpadded) {
  using namespace std::chrono;
  EXPECT_EQ(elapsedText(seconds(0)), "Time elapsed: 0:0:0");
  // Fields are not zero-padded and hours do not wrap, so 13 h 5 min 9 s reads 13:5:9.
  EXPECT_EQ(elapsedText(hours(13) + minutes(5) + seconds(9)), "Time elapsed: 13:5:9");
}

}  // namespace
}  // namespace tavrel::indents
