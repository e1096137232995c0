/*
 * Checks how a finished proxy run is reported. The fixture runs one proxy of ADAMS's two lessons,
 * and resultsOf turns the ProxyOutcome into ProxyResults. The tests check the share per substitute
 * and per partner class, the title lines, the two pie chart pages from resultPages, the plain text
 * lines, the undo wording, and which timetables are selected for printing.
 */
#include "core/proxy/proxy_results.h"
#include "core/proxy/results_charts.h"

#include <gtest/gtest.h>

#include "core/grid/availability_change.h"
#include "core/store/lookups.h"
#include "tests/core/proxy/proxy_school.h"

namespace tavrel::proxy {
namespace {

using namespace store;
using testing::ProxySchool;

// ADAMS teaches 1A Maths at day 1 period 1 and 1B Art at day 2 period 2. BAKER is away at day 2
// period 2, so BAKER takes 1A's period and CLARK 1B's.
class ProxyResultsTest : public ::testing::Test {
 protected:
  // The lessons and BAKER's unavailability must be in place before run is called, because the run
  // reads them from the store.
  ProxyResultsTest() {
    school.lesson({.cls = school.x, .resource = school.adams, .subject = school.maths, .periods = 1},
                  {{1, 1}});
    school.lesson({.cls = school.y, .resource = school.adams, .subject = school.art, .periods = 1}, {{2, 2}});
    grid::makeNotAvailable(school.session(), {grid::GridKind::Resource, school.baker}, 2, 2);
    // BAKER is listed before CLARK, and the substitute order affects who takes each period.
    outcome = school.run(school.table(ItemKind::Resource, school.adams), {school.baker, school.clark});
    // The results are built for Operation::Proxy; the undo wording is checked separately.
    results = resultsOf(school.store(), 1, Operation::Proxy, outcome);
  }

  ProxySchool school;
  ProxyOutcome outcome;
  ProxyResults results;
};

TEST_F(ProxyResultsTest, ProxiedByShowsEachSubstituteAndProxiedToEachPartner) {
  // Each Share holds a code, a name and a period count, listed in the order the lists expect.
  EXPECT_EQ(results.proxiedBy, (std::vector<Share>{{school.baker, "BAKER", 1}, {school.clark, "CLARK", 1}}));
  EXPECT_EQ(results.proxiedTo, (std::vector<Share>{{school.x, "1A", 1}, {school.y, "1B", 1}}));
  EXPECT_TRUE(school.auditPasses());
}

TEST_F(ProxyResultsTest, TheTitleNamesTheSchoolAndTheRun) {
  // The date must be set, or the title check below would pass with an empty date.
  ASSERT_FALSE(outcome.date.empty());
  // The title is the school name followed by "done/total periods proxied (date time)", here 2/2.
  EXPECT_EQ(results.titleLines(),
            (std::vector<std::string>{schoolName(school.store(), 1),
                                      "2/2 periods proxied (" + outcome.date + " " + outcome.time + ")"}));
}

TEST_F(ProxyResultsTest, TheTwoPiesCarryTheTitleAndOneSlicePerItem) {
  using indents::Colour;
  using indents::Slice;
  const std::vector<indents::ChartPage> pages = resultPages(results);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].caption, "Proxied By");
  EXPECT_EQ(pages[1].caption, "Proxied To");
  for (const indents::ChartPage& page : pages) {
    EXPECT_EQ(page.title, results.titleLines());
    EXPECT_EQ(page.kind, indents::ChartKind::Pie);
  }
  // The two slices of each pie are coloured White and then Black, in the order of the shares.
  EXPECT_EQ(pages[0].slices, (std::vector<Slice>{{"BAKER", 1, Colour::White}, {"CLARK", 1, Colour::Black}}));
  EXPECT_EQ(pages[1].slices, (std::vector<Slice>{{"1A", 1, Colour::White}, {"1B", 1, Colour::Black}}));

  // A substitute that took nothing has no slice.
  ProxyResults empty = results;
  // A share with a count of 0 adds no slice, so the first page still has 2 slices.
  empty.proxiedBy.push_back({99, "DAVIS", 0});
  EXPECT_EQ(resultPages(empty)[0].slices.size(), 2u);
}

TEST_F(ProxyResultsTest, AsTextTheTitleIsFollowedByEachTabsSlices) {
  std::vector<std::string> expected = results.titleLines();
  for (const char* line : {"Proxied By:", "  BAKER: 1", "  CLARK: 1", "Proxied To:", "  1A: 1", "  1B: 1"})
    expected.emplace_back(line);
  EXPECT_EQ(results.textLines(), expected);
}

// For an undo, total 5 with 2 done and 1 failed gives "2/5 proxy periods undone", and the failure
// line counts against the 5 − 2 = 3 periods not done.
TEST_F(ProxyResultsTest, FailedRestorationAddsALineAndUndoItsOwnWords) {
  ProxyOutcome undone = outcome;
  undone.total = 5;
  undone.done = 2;
  undone.failedRestoration = 1;
  const ProxyResults shown = resultsOf(school.store(), 1, Operation::UndoProxy, undone);
  // The date and time come from the outcome that was passed in.
  EXPECT_EQ(shown.runLine, "2/5 proxy periods undone (" + outcome.date + " " + outcome.time + ")");
  EXPECT_EQ(shown.failedLine, "1/3 failed restoration");
  // The failure line becomes a third title line after the school name and the run line.
  EXPECT_EQ(shown.titleLines().size(), 3u);
}

// selectTimetablesToPrint writes the tab's items into the TRPCode table and returns the name of
// the report to print.
TEST_F(ProxyResultsTest, PrintingATabsTimetablesSelectsItsItems) {
  auto selected = [&] {
    std::vector<std::string> names;
    // Reading the table in primary order makes the selected names comparable as a list.
    for (const TRPCode& row : school.store().table<TRPCode>().range(TRPCode::primary))
      names.push_back(row.RPTNAME);
    return names;
  };
  EXPECT_EQ(selectTimetablesToPrint(school.store(), 1, results, ResultsTab::ProxiedBy, ItemKind::Resource,
                                    school.adams),
            "Resource Timetable");
  // The Proxied By tab selects the absent ADAMS together with the substitutes BAKER and CLARK.
  EXPECT_EQ(selected(), (std::vector<std::string>{"ADAMS", "BAKER", "CLARK"}));
  EXPECT_EQ(selectTimetablesToPrint(school.store(), 1, results, ResultsTab::ProxiedTo, ItemKind::Resource,
                                    school.adams),
            "Class Timetable");
  EXPECT_EQ(selected(), (std::vector<std::string>{"1A", "1B"}));
  // When the absent item is a class, each tab prints the other kind of timetable.
  EXPECT_EQ(timetableReportFor(ResultsTab::ProxiedBy, ItemKind::Class), "Class Timetable");
  EXPECT_EQ(timetableReportFor(ResultsTab::ProxiedTo, ItemKind::Class), "Resource Timetable");
}

}  // namespace
}  // namespace tavrel::proxy
