/*
 * Checks runProxy through ProxySchool::run, which takes a CellTable of the absent item's
 * timetable, an ordered list of substitutes and ProxyOptions. The run moves periods into copies of
 * the affected indents and writes proxy records. It returns a ProxyOutcome with the counts of
 * total, done and failed-restoration periods, the share per substitute, and the stopped and
 * refused flags. Undo Proxy uses the same run with a table built for Operation::UndoProxy and no
 * substitutes. Every test ends with auditPasses, which checks the store after the run.
 */
#include "core/proxy/proxy_run.h"

#include <gtest/gtest.h>

#include "core/grid/availability_change.h"
#include "core/grid/period_release.h"
#include "core/proxy/proxy_items.h"
#include "core/proxy/proxy_records.h"
#include "tests/core/proxy/proxy_school.h"

namespace tavrel::proxy {
namespace {

using namespace store;
using testing::ProxySchool;

class ProxyRunTest : public ::testing::Test {
 protected:
  ProxySchool school;

  // ADAMS teaches 1A Maths at day 1 period 1 and day 2 period 3.
  int adamsMaths() {
    // The lesson has two periods, at day 1 period 1 and day 2 period 3. Its serial is returned so
    // tests can follow the original indent.
    return school.lesson({.cls = school.x, .resource = school.adams, .subject = school.maths, .periods = 2},
                         {{1, 1}, {2, 3}});
  }
  // The resource's own lesson with 1B at (day, period): it is busy there.
  void busy(int resource, int day, int period) {
    // The busy lesson uses class 1B, so it blocks the resource without touching 1A's cells.
    school.lesson({.cls = school.y, .resource = resource, .subject = school.art, .periods = 1},
                  {{day, period}});
  }
  // With no options given, the defaults of ProxyOptions apply.
  ProxyOutcome proxyAdams(const std::vector<int>& substitutes, ProxyOptions options = {}) {
    return school.run(school.table(ItemKind::Resource, school.adams), substitutes, options);
  }
};

// ---- A simple proxy ---------------------------------------------------------------------------------

struct KindCase {
  const char* name;
  ItemKind kind;
};

class SimpleProxy : public ProxyRunTest, public ::testing::WithParamInterface<KindCase> {};

// The test runs twice: once with ADAMS absent and BAKER as substitute, and once with class 1A
// absent and 1B as substitute.
TEST_P(SimpleProxy, MovesEveryPeriodToTheFreeSubstituteAndDeletesTheEmptiedIndent) {
  const ItemKind kind = GetParam().kind;
  const int serial = adamsMaths();
  const int absent = kind == ItemKind::Resource ? school.adams : school.x;
  const int substitute = kind == ItemKind::Resource ? school.baker : school.y;
  // Comparing with the last serial shows that exactly one new indent is left after the run.
  const int serialsBefore = school.lastSerial();

  const ProxyOutcome outcome = school.run(school.table(kind, absent), {substitute});

  EXPECT_EQ(outcome.total, 2);
  EXPECT_EQ(outcome.done, 2);
  EXPECT_EQ(outcome.failedRestoration, 0);
  EXPECT_FALSE(school.indentExists(serial)) << "the emptied indent goes";
  // One copy took both periods; the next copy was never used and gave its serial back.
  EXPECT_EQ(school.lastSerial(), serialsBefore + 1);
  const TAlloc copy = school.s.f.indent(serialsBefore + 1);
  EXPECT_EQ(indentItem(copy, kind), substitute);
  EXPECT_EQ(copy.ANOOFLEC, 2);
  EXPECT_EQ(copy.ANOLECALL, 2);
  EXPECT_EQ(copy.AACTIVE, "Y");
  // At both slots the copy is held in the class row and the resource row.
  for (auto [day, period] : {std::pair{1, 1}, std::pair{2, 3}}) {
    EXPECT_EQ(school.classCell(kind == ItemKind::Resource ? school.x : school.y, day, period).TSERIAL,
              copy.ASERIALNO);
    EXPECT_EQ(
        school.resourceCell(kind == ItemKind::Resource ? school.baker : school.adams, day, period).TSERIAL,
        copy.ASERIALNO);
  }
  const auto records = school.proxyRecords();
  ASSERT_EQ(records.size(), 1u);
  // The record's type is "T" for a resource proxy and "C" for a class proxy.
  EXPECT_EQ(records[0].PXTYPE, kind == ItemKind::Resource ? "T" : "C");
  EXPECT_EQ(records[0].PXFORCODE, absent);
  EXPECT_EQ(records[0].PXBYCODE, substitute);
  EXPECT_EQ(records[0].PXBYSERIALNO, copy.ASERIALNO);
  // The record is dated from the school's clock.
  EXPECT_EQ(records[0].PXDATE, school.clock.todayIso());
  EXPECT_TRUE(school.auditPasses());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimpleProxy,
                         ::testing::Values(KindCase{"Resource", ItemKind::Resource},
                                           KindCase{"Class", ItemKind::Class}),
                         testing::CaseName{});

// ---- Priority and options -----------------------------------------------------------------------------

struct PriorityCase {
  const char* name;
  bool clarkFirst;
  bool bakerAwayAtFirstPeriod;  // BAKER not available at day 1 period 1
  int bakerTakes;
  int clarkTakes;
};

class PriorityOrder : public ProxyRunTest, public ::testing::WithParamInterface<PriorityCase> {};

// Substitutes are tried in the order given, and each one takes every period it is free for before
// the next is asked.
TEST_P(PriorityOrder, TheFirstTickedSubstituteTakesWhatItCan) {
  const PriorityCase& c = GetParam();
  adamsMaths();
  // With BAKER away at day 1 period 1, BAKER takes only day 2 period 3 and CLARK takes the other
  // period.
  if (c.bakerAwayAtFirstPeriod)
    grid::makeNotAvailable(school.session(), {grid::GridKind::Resource, school.baker}, 1, 1);
  const std::vector<int> order = c.clarkFirst ? std::vector<int>{school.clark, school.baker}
                                              : std::vector<int>{school.baker, school.clark};

  const ProxyOutcome outcome = proxyAdams(order);

  // The expected shares follow the substitute order and skip any substitute that took nothing.
  std::vector<Share> expected;
  for (int code : order) {
    const int periods = code == school.baker ? c.bakerTakes : c.clarkTakes;
    if (periods > 0) expected.push_back({code, code == school.baker ? "BAKER" : "CLARK", periods});
  }
  EXPECT_EQ(outcome.bySubstitute, expected);
  EXPECT_EQ(outcome.done, 2);
  // There is one proxy record per substitute that took periods.
  EXPECT_EQ(school.proxyRecords().size(), expected.size());
  EXPECT_TRUE(school.auditPasses());
}

INSTANTIATE_TEST_SUITE_P(Cases, PriorityOrder,
                         ::testing::Values(PriorityCase{"BakerFirst", false, false, 2, 0},
                                           PriorityCase{"ClarkFirst", true, false, 0, 2},
                                           PriorityCase{"BakerAwayForOnePeriod", false, true, 1, 1}),
                         testing::CaseName{});

// ADAMS is skipped in its own substitute list, so BAKER takes both periods.
TEST_F(ProxyRunTest, TheAbsentItemIsNeverItsOwnSubstitute) {
  adamsMaths();
  const ProxyOutcome outcome = proxyAdams({school.adams, school.baker});
  EXPECT_EQ(outcome.bySubstitute, (std::vector<Share>{{school.baker, "BAKER", 2}}));
  EXPECT_TRUE(school.auditPasses());
}

class SameSubjectOption : public ProxyRunTest, public ::testing::WithParamInterface<bool> {};

// CLARK teaches Maths, BAKER does not; BAKER is ticked first.
TEST_P(SameSubjectOption, KeepsOnlySubstitutesThatTeachTheSubject) {
  const bool sameSubject = GetParam();
  adamsMaths();
  // The lesson at day 5 period 5 makes CLARK a Maths teacher without clashing with the slots being
  // proxied.
  school.lesson({.cls = school.y, .resource = school.clark, .subject = school.maths, .periods = 1}, {{5, 5}});

  // With sameSubject on, BAKER is passed over even though it comes first in the list.
  const ProxyOutcome outcome = proxyAdams({school.baker, school.clark}, {.sameSubject = sameSubject});

  ASSERT_EQ(outcome.bySubstitute.size(), 1u);
  EXPECT_EQ(outcome.bySubstitute[0].code, sameSubject ? school.clark : school.baker);
  EXPECT_EQ(outcome.done, 2);
  EXPECT_TRUE(school.auditPasses());
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, SameSubjectOption, ::testing::Bool());

// With samePeriod left at its default, a substitute can only take a period at the same day and
// period, so a BAKER busy at both slots takes nothing.
TEST_F(ProxyRunTest, AtTheSamePeriodASubstituteBusyThereTakesNothingAndTheIndentGetsItsCellsBack) {
  const int serial = adamsMaths();
  busy(school.baker, 1, 1);
  busy(school.baker, 2, 3);
  const int serialsBefore = school.lastSerial();

  // Shuffle is turned off.
  const ProxyOutcome outcome = proxyAdams({school.baker}, {.shuffle = false});

  // Nothing is done, and nothing fails restoration, because both periods go back to the original
  // indent.
  EXPECT_EQ(outcome.done, 0);
  EXPECT_EQ(outcome.failedRestoration, 0);
  EXPECT_TRUE(outcome.bySubstitute.empty());
  EXPECT_EQ(school.s.f.indent(serial).ANOOFLEC, 2);
  EXPECT_EQ(school.s.f.indent(serial).ANOLECALL, 2);
  EXPECT_EQ(school.resourceCell(school.adams, 1, 1).TSERIAL, serial);
  EXPECT_EQ(school.resourceCell(school.adams, 2, 3).TSERIAL, serial);
  EXPECT_EQ(school.lastSerial(), serialsBefore) << "the unused copy gives its serial back";
  EXPECT_TRUE(school.proxyRecords().empty());
  EXPECT_TRUE(school.auditPasses());
}

// With samePeriod off, BAKER's clashes no longer block the proxy, and both periods are placed at
// other slots.
TEST_F(ProxyRunTest, AnywhereInTheWeekTheBusySubstituteTakesThePeriodsElsewhere) {
  adamsMaths();
  busy(school.baker, 1, 1);
  busy(school.baker, 2, 3);

  const ProxyOutcome outcome = proxyAdams({school.baker}, {.shuffle = false, .samePeriod = false});

  EXPECT_EQ(outcome.done, 2);
  const TAlloc copy = school.s.f.indent(school.lastSerial());
  EXPECT_EQ(copy.ATEACHER, school.baker);
  EXPECT_EQ(school.s.f.cellsHolding(copy.ASERIALNO).size(), 4u);  // two periods, class and resource rows
  // BAKER's busy slot at day 1 period 1 still holds its own lesson, not the copy.
  EXPECT_NE(school.resourceCell(school.baker, 1, 1).TSERIAL, copy.ASERIALNO);
  EXPECT_TRUE(school.auditPasses());
}

TEST_F(ProxyRunTest, PeriodsNoSubstituteTakesAndThatCannotGoBackFailRestoration) {
  // The indent may only use day 3, where 1A is away: its periods at days 1 and 2 can leave, but
  // they cannot be placed again.
  const int serial = adamsMaths();
  // The indent is limited to day 3, and every period of that day is then closed for 1A.
  school.s.editIndent(serial, [](TAlloc& a) { a.ALISTDAY = ",3"; });
  for (int period = 1; period <= 12; ++period)
    grid::makeNotAvailable(school.session(), {grid::GridKind::Class, school.x}, 3, period);

  const ProxyOutcome outcome = proxyAdams({school.baker}, {.shuffle = false, .samePeriod = false});

  // The periods leave their cells, but no substitute can place them, and they cannot be placed
  // again on the original indent either. ANOLECALL drops to 0 while ANOOFLEC stays 2.
  EXPECT_EQ(outcome.done, 0);
  EXPECT_EQ(outcome.failedRestoration, 2);
  EXPECT_EQ(school.s.f.indent(serial).ANOOFLEC, 2) << "the indent keeps its size";
  EXPECT_EQ(school.s.f.indent(serial).ANOLECALL, 0);
  EXPECT_TRUE(school.auditPasses());
}

// ---- Parts of an indent, clusters ---------------------------------------------------------------------

TEST_F(ProxyRunTest, AnIgnoredCellStaysWithTheAbsentItemAndItsIndentStays) {
  const int serial = adamsMaths();
  CellTable cells = school.table(ItemKind::Resource, school.adams);
  // Toggling day 2 period 3 unticks it, so only day 1 period 1 moves.
  ASSERT_TRUE(cells.toggle(school.session(), 2, 3));

  const ProxyOutcome outcome = school.run(cells, {school.baker});

  EXPECT_EQ(outcome.done, 1);
  // The original indent shrinks to the one period left with ADAMS instead of being deleted.
  EXPECT_EQ(school.s.f.indent(serial).ANOOFLEC, 1);
  EXPECT_EQ(school.s.f.indent(serial).ANOLECALL, 1);
  EXPECT_EQ(school.resourceCell(school.adams, 2, 3).TSERIAL, serial);
  EXPECT_EQ(school.resourceCell(school.baker, 1, 1).TCLASS, school.x);
  EXPECT_TRUE(school.auditPasses());
}

// A cluster of 2 placed from day 4 period 2 fills periods 2 and 3 of that day.
TEST_F(ProxyRunTest, ACellOfAClusterMovesTheWholeBlock) {
  const int serial = school.lesson(
      {.cls = school.x, .resource = school.adams, .subject = school.art, .periods = 2, .clusterOf = 2},
      {{4, 2}});
  CellTable cells = school.table(ItemKind::Resource, school.adams);
  ASSERT_TRUE(cells.toggle(school.session(), 4, 3));  // only the block's first cell stays ticked

  const ProxyOutcome outcome = school.run(cells, {school.clark});

  // Unticking one cell does not split the block; both periods are counted and moved.
  EXPECT_EQ(outcome.total, 2) << "the whole block is counted";
  EXPECT_EQ(outcome.done, 2);
  EXPECT_FALSE(school.indentExists(serial));
  const TAlloc copy = school.s.f.indent(school.lastSerial());
  // The copy keeps the cluster settings AINCLUSOF 2 and ACLUSWEEK 1.
  EXPECT_EQ(copy.AINCLUSOF, 2);
  EXPECT_EQ(copy.ACLUSWEEK, 1);
  EXPECT_EQ(school.resourceCell(school.clark, 4, 2).TSERIAL, copy.ASERIALNO);
  EXPECT_EQ(school.resourceCell(school.clark, 4, 3).TSERIAL, copy.ASERIALNO);
  EXPECT_TRUE(school.auditPasses());
}

// ---- Groups ---------------------------------------------------------------------------------------------

TEST_F(ProxyRunTest, AGroupsPeriodInAMembersWeekCannotBeTickedAlone) {
  // The group lesson at day 3 period 3 appears in the ADAMS table as an Ignored cell marked with
  // the group's code.
  school.lesson({.cls = school.y, .resource = school.team, .subject = school.art, .periods = 1}, {{3, 3}});
  adamsMaths();
  CellTable cells = school.table(ItemKind::Resource, school.adams);
  EXPECT_EQ(cells.at(3, 3).state, CellState::Ignored);
  EXPECT_EQ(cells.at(3, 3).group, school.team);
  // Only ADAMS's two own periods are counted for proxy.
  EXPECT_EQ(cells.toProxy(), 2);

  school.prompter().expectMessage(
      MessageKind::Error,
      "ADAMS takes this period as a member of the group LAB TEAM. Proxy LAB TEAM to move it.");
  // Ticking the group cell is refused with an error, and the cell stays Ignored.
  EXPECT_FALSE(cells.toggle(school.session(), 3, 3));
  EXPECT_EQ(cells.at(3, 3).state, CellState::Ignored);
  EXPECT_TRUE(school.auditPasses());
}

TEST_F(ProxyRunTest, ACellThatBecameAGroupsPeriodSinceTheTableWasBuiltIsRefusedBeforeAnythingChanges) {
  // The table is built while day 3 period 3 holds ADAMS's own lesson.
  const int own = school.lesson(
      {.cls = school.y, .resource = school.adams, .subject = school.art, .periods = 1}, {{3, 3}});
  const int teamLesson =
      school.s.indent({.cls = school.x, .resource = school.team, .subject = school.art, .periods = 1});
  CellTable cells = school.table(ItemKind::Resource, school.adams);
  ASSERT_EQ(cells.at(3, 3).serial, own);
  // Meanwhile the period goes and the group's lesson takes the cell.
  grid::releasePeriod(school.session(), {grid::GridKind::Resource, school.adams}, 3, 3);
  school.s.f.place(teamLesson, 3, 3);

  school.prompter().expectMessage(
      MessageKind::Error,
      "ADAMS takes this period as a member of the group LAB TEAM. Proxy LAB TEAM to move it.");
  const ProxyOutcome outcome = school.run(cells, {school.baker});

  EXPECT_TRUE(outcome.refused);
  // DAVIS's cell and ADAMS's cell still hold the group lesson.
  EXPECT_EQ(school.resourceCell(school.davis, 3, 3).TSERIAL, teamLesson) << "the group's period is untouched";
  EXPECT_EQ(school.resourceCell(school.adams, 3, 3).TSERIAL, teamLesson);
  EXPECT_TRUE(school.auditPasses());
}

TEST_F(ProxyRunTest, ProxyingTheGroupMovesItsWholePeriodOffEveryMember) {
  const int serial = school.lesson(
      {.cls = school.y, .resource = school.team, .subject = school.art, .periods = 1}, {{3, 3}});

  // The group itself is the absent item, so its one period leaves the group row and the rows of
  // both members.
  const ProxyOutcome outcome = school.run(school.table(ItemKind::Resource, school.team), {school.baker});

  EXPECT_EQ(outcome.done, 1);
  EXPECT_FALSE(school.indentExists(serial));
  for (int resource : {school.team, school.adams, school.davis})
    EXPECT_EQ(school.resourceCell(resource, 3, 3).TSUBJECT, 999) << resource;
  EXPECT_EQ(school.resourceCell(school.baker, 3, 3).TCLASS, school.y);
  // Moving the group period also clears ADAMS's TCHREQMLT.
  EXPECT_EQ(school.s.f.resourceRecord(school.adams).TCHREQMLT, 0);
  EXPECT_TRUE(school.auditPasses());
}

// ---- Undo Proxy ---------------------------------------------------------------------------------------

TEST_F(ProxyRunTest, UndoProxyGivesThePeriodsBackAndDeletesTheProxyIndentWithItsRecord) {
  adamsMaths();
  // BAKER takes both periods, and the proxy indent is the newest serial.
  proxyAdams({school.baker});
  const int proxyIndent = school.lastSerial();
  // After a proxy, ADAMS appears in the list of items that can be undone.
  ASSERT_EQ(absentItems(school.store(), 1, Operation::UndoProxy, ItemKind::Resource),
            (std::vector<Item>{{school.adams, "ADAMS"}}));

  const CellTable cells = school.table(ItemKind::Resource, school.adams, Operation::UndoProxy);
  EXPECT_EQ(cells.toProxy(), 2);
  // Each undo cell shows the substitute, the proxy indent's serial and the date of the proxy.
  EXPECT_EQ(cells.at(1, 1).owner, school.baker);
  EXPECT_EQ(cells.at(1, 1).serial, proxyIndent);
  EXPECT_EQ(cells.at(1, 1).date, school.clock.todayIso());
  // An undo needs no substitutes.
  const ProxyOutcome outcome = school.run(cells, {});

  EXPECT_EQ(outcome.done, 2);
  EXPECT_FALSE(school.indentExists(proxyIndent));
  EXPECT_TRUE(school.proxyRecords().empty());
  // The periods go back into a new indent for ADAMS with both periods placed, and BAKER's cell is
  // vacated.
  const TAlloc back = school.s.f.indent(school.lastSerial());
  EXPECT_EQ(back.ATEACHER, school.adams);
  EXPECT_EQ(back.ANOLECALL, 2);
  EXPECT_EQ(school.resourceCell(school.adams, 1, 1).TSERIAL, back.ASERIALNO);
  EXPECT_EQ(school.resourceCell(school.adams, 2, 3).TSERIAL, back.ASERIALNO);
  EXPECT_EQ(school.resourceCell(school.baker, 1, 1).TSUBJECT, 999);
  // Once the proxy is undone, ADAMS no longer appears as undoable.
  EXPECT_TRUE(absentItems(school.store(), 1, Operation::UndoProxy, ItemKind::Resource).empty());
  EXPECT_TRUE(school.auditPasses());
}

TEST_F(ProxyRunTest, UndoTakesBackProxyPeriodsOfTwoSubstitutesAtTheSameCell) {
  // Proxies made anywhere in the week can put two substitutes' periods at one day and period.
  const int byBaker =
      school.lesson({.cls = school.x, .resource = school.baker, .subject = school.maths, .periods = 1}, {{1, 1}});
  const int byClark =
      school.lesson({.cls = school.y, .resource = school.clark, .subject = school.art, .periods = 1}, {{1, 1}});
  {
    // The records are written directly with appendProxyRecord, inside a committed transaction,
    // rather than by a run.
    Transaction tx(school.store());
    appendProxyRecord(school.store(), 1, ItemKind::Resource, school.adams, school.baker, byBaker, "2026-01-05");
    appendProxyRecord(school.store(), 1, ItemKind::Resource, school.adams, school.clark, byClark, "2026-01-05");
    tx.commit();
  }
  const CellTable cells = school.table(ItemKind::Resource, school.adams, Operation::UndoProxy);
  EXPECT_EQ(cells.toProxy(), 2);
  // The two proxy periods give two period cells even though they share one day and period.
  EXPECT_EQ(cells.periodCells().size(), 2u);

  // samePeriod is off because both periods cannot return to the single slot at day 1 period 1.
  const ProxyOutcome outcome = school.run(cells, {}, {.samePeriod = false});

  EXPECT_EQ(outcome.done, 2);
  EXPECT_FALSE(school.indentExists(byBaker));
  EXPECT_FALSE(school.indentExists(byClark));
  EXPECT_TRUE(school.proxyRecords().empty());
  // ADAMS ends with 2 allocated periods.
  EXPECT_EQ(school.s.f.resourceRecord(school.adams).TALLOCLEC, 2);
  EXPECT_TRUE(school.auditPasses());
}

// ---- Stop -----------------------------------------------------------------------------------------------

TEST_F(ProxyRunTest, StopEndsTheRunAfterTheIndentInHand) {
  // The test relies on the Y-priority lesson being the indent the run handles first.
  const int first = school.lesson(
      {.cls = school.x, .resource = school.adams, .subject = school.maths, .periods = 1, .priority = "Y"},
      {{1, 1}});
  const int second = school.lesson(
      {.cls = school.y, .resource = school.adams, .subject = school.art, .periods = 1}, {{4, 4}});
  // The stop is requested once the progress position reaches 1, after the first period.
  school.progress.stopWhen = [](const testing::RunProgress& p) { return p.position >= 1; };
  school.prompter().expectMessage(MessageKind::Information,
                                  "Please wait. Proxy allocation will stop in a while.");

  const ProxyOutcome outcome = proxyAdams({school.baker});

  // The stop shows the waiting message. The indent in hand is finished, and the run reports itself
  // stopped after 1 period.
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.done, 1);
  EXPECT_FALSE(school.indentExists(first));
  EXPECT_EQ(school.resourceCell(school.adams, 4, 4).TSERIAL, second) << "the next indent was not started";
  EXPECT_TRUE(school.auditPasses());
}

// Stop clicked while the first indent is being offered to its substitute: that indent is
// finished, the next one is not started.
TEST_F(ProxyRunTest, StopWithinAnIndentEndsTheRunAfterThatIndent) {
  const int first = school.lesson(
      {.cls = school.x, .resource = school.adams, .subject = school.maths, .periods = 1, .priority = "Y"},
      {{1, 1}});
  const int second = school.lesson(
      {.cls = school.y, .resource = school.adams, .subject = school.art, .periods = 1}, {{4, 4}});
  // This time the stop is requested while the progress label names BAKER, during the first
  // indent's attempt.
  school.progress.stopWhen = [](const testing::RunProgress& p) { return p.label == "Attempting Proxy (BAKER)..."; };
  school.prompter().expectMessage(MessageKind::Information,
                                  "Please wait. Proxy allocation will stop in a while.");

  const ProxyOutcome outcome = proxyAdams({school.baker});

  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.done, 1);
  EXPECT_FALSE(school.indentExists(first));
  EXPECT_EQ(school.resourceCell(school.adams, 4, 4).TSERIAL, second) << "the next indent was not started";
  EXPECT_TRUE(school.auditPasses());
}

TEST_F(ProxyRunTest, TheSessionsCancelFlagStopsTheRunBeforeItStarts) {
  const int serial = adamsMaths();
  // With the cancel flag already set, the run stops before any period moves, and the indent keeps
  // both placed periods.
  school.session().cancelFlag = true;
  school.prompter().expectMessage(MessageKind::Information,
                                  "Please wait. Proxy allocation will stop in a while.");

  const ProxyOutcome outcome = proxyAdams({school.baker});

  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.done, 0);
  EXPECT_EQ(school.s.f.indent(serial).ANOLECALL, 2);
  EXPECT_TRUE(school.auditPasses());
}

// A run reports progress through the school's progress recorder, and runProxy can also report to a
// listener.
TEST_F(ProxyRunTest, TheRunShowsItsProgress) {
  adamsMaths();
  // The listener records each text passed to periodsDone.
  struct Listener final : ProxyRunListener {
    std::vector<std::string> lines;
    void periodsDone(std::string_view text) override { lines.emplace_back(text); }
  } listener;
  school.run(school.table(ItemKind::Resource, school.adams), {school.baker});
  // The first run shows one label, a maximum of 2, and ends at position 2.
  EXPECT_EQ(school.progress.shown, (std::vector<std::string>{"Attempting Proxy..."}));
  EXPECT_EQ(school.progress.maximumShown, 2);
  EXPECT_EQ(school.progress.position, 2);
  // The second run, from BAKER's table to CLARK with seed 7, reports "2/2 periods done" to the
  // listener.
  runProxy(school.session(), school.ports(), school.table(ItemKind::Resource, school.baker), {school.clark},
           {.seed = 7}, &listener);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"2/2 periods done"}));
  // The attempt label differs between Proxy and Undo Proxy and names the substitute in brackets.
  EXPECT_EQ(attemptText(Operation::Proxy, "BAKER"), "Attempting Proxy (BAKER)...");
  EXPECT_EQ(attemptText(Operation::UndoProxy, "BAKER"), "Undoing Proxy (BAKER)...");
  EXPECT_TRUE(school.auditPasses());
}

}  // namespace
}  // namespace tavrel::proxy
