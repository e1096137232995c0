// End-to-end tests of `tavrel-cli allocate` and `tavrel-cli check`: the built tool on a school known
// to be feasible.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "tests/core/cli/tool_run.h"
#include "tests/support/generated_school.h"
#include "tests/support/live_data_set.h"
#include "tests/support/temp_folder.h"

namespace tavrel::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

using tool::readFile;
using tool::runOn;
using tool::ToolRun;

// Each test gets a fresh program folder holding a generated school, written with seed 2 straight
// into the live data set. The opened data set is local to SetUp, so it goes out of scope before
// any test body runs the tool on the same folder.
class CliEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = testing::openLiveData(home.path());
    ASSERT_TRUE(opened);
    // The returned GeneratedSchool supplies the total number of periods that the tests compare the
    // tool's summary lines against.
    generated = testing::writeGeneratedSchool(*opened, {.seed = 2});
  }

  TempFolder home;
  testing::GeneratedSchool generated;
};

TEST_F(CliEngine, AllocatesEveryPeriodAndTheCheckFindsNothing) {
  ToolRun allocate = runOn(home.path(), {"allocate", "--school", "SCHOOL1", "--seed", "4"});
  ASSERT_EQ(allocate.exitCode, 0) << allocate.err;
  const std::string total = std::to_string(generated.periods);
  // rfind with a start position of 0 can only match at the very start, so this is a prefix test.
  // For example, a school of 40 periods must make stdout begin with "40/40 periods allocated
  // (100%), 0 failed.".
  EXPECT_EQ(allocate.out.rfind(total + "/" + total + " periods allocated (100%), 0 failed.\n", 0), 0u)
      << allocate.out;
  EXPECT_NE(allocate.out.find("Seed: 4\n"), std::string::npos);
  // The same totals also reach stderr, as an information line.
  EXPECT_NE(allocate.err.find("information: " + total + "/" + total + " periods allocated. 100 % complete."),
            std::string::npos)
      << allocate.err;

  ToolRun check = runOn(home.path(), {"check", "--school", "SCHOOL1"});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(check.out, "SCHOOL1: the timetable keeps every rule.\n");
}

TEST_F(CliEngine, CheckListsEveryViolationAndFails) {
  // A complete allocation is the starting point, so the single edit below is the only fault that
  // check can find.
  ASSERT_EQ(runOn(home.path(), {"allocate", "--school", "SCHOOL1", "--seed", "1"}).exitCode, 0);
  {
    auto opened = testing::openLiveData(home.path());
    ASSERT_TRUE(opened);
    store::Store& data = *opened;
    // The edit runs in a transaction that is committed before the block closes the data set, so
    // the tool opens it with the change already stored.
    store::Transaction tx(data);
    // The row under primary key {1, 1} is dereferenced without a test, so the allocation above
    // must have left it in place.
    store::TAlloc indent = *data.table<store::TAlloc>().find(store::TAlloc::primary, {1, 1});
    // Raising ANOLECALL by one puts that stored figure out of line with the rest of the timetable,
    // and check must name it for indent 1.
    indent.ANOLECALL += 1;
    data.table<store::TAlloc>().update(indent);
    tx.commit();
  }
  ToolRun check = runOn(home.path(), {"check", "--school", "SCHOOL1"});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_NE(check.out.find("indent 1: ANOLECALL is "), std::string::npos) << check.out;
  // Exactly one violation is counted, so the edit broke one rule and nothing else.
  EXPECT_NE(check.err.find("error: SCHOOL1: 1 violation."), std::string::npos) << check.err;
}

// A small generated school (six classes), where the search has time to spare whatever the machine.
class CliShortIndents : public ::testing::Test {
 protected:
  // Six plain classes, with no class groups, resource groups or part-time resources, so the one
  // resource picked below cannot share its indents with a group.
  void SetUp() override {
    auto opened = testing::openLiveData(home.path());
    ASSERT_TRUE(opened);
    generated = testing::writeGeneratedSchool(
        *opened, {.plainClasses = 6, .classGroups = 0, .resourceGroups = 0, .partTimeResources = 0, .seed = 3});
  }

  TempFolder home;
  testing::GeneratedSchool generated;
};

// A resource that may teach nothing on any day: every indent it is in stays short, and the tool
// says why in one line each.
TEST_F(CliShortIndents, SaysWhyEachIndentLeftShortCannotBePlaced) {
  // The name of the chosen resource, the number of its active indents and the sum of their
  // periods, all gathered before the tool runs.
  std::string resource;
  int shortIndents = 0;
  int shortPeriods = 0;
  {
    auto opened = testing::openLiveData(home.path());
    ASSERT_TRUE(opened);
    store::Store& data = *opened;
    store::Transaction tx(data);
    // Neither a group nor a member of one, so that only its own indents are short.
    std::set<int> inGroups;
    // TOptn rows with OPTYPE "T" name resources that belong to a group; their OPSUBCODE values are
    // collected here.
    data.table<store::TOptn>().forEach(store::TOptn::primary, {generated.school}, [&](const store::TOptn& row) {
      if (row.OPTYPE == "T") inGroups.insert(row.OPSUBCODE);
    });
    std::optional<store::TTeac> plain;
    data.table<store::TTeac>().forEach(store::TTeac::TEACCODE, {generated.school}, [&](const store::TTeac& row) {
      // The first resource that is neither a group itself (TCHOPTION "Y") nor a member of one is
      // kept; later rows leave the choice alone.
      if (!plain && row.TCHOPTION != "Y" && !inGroups.count(row.TCHCODE)) plain = row;
    });
    ASSERT_TRUE(plain);
    resource = plain->TCHNAME;
    // A TMAXLEC of 0 is what the tool later reports as "may have at most 0 periods a day", so none
    // of this resource's periods can be placed.
    plain->TMAXLEC = 0;
    data.table<store::TTeac>().update(*plain);
    data.table<store::TAlloc>().forEach(store::TAlloc::primary, {generated.school}, [&](const store::TAlloc& row) {
      // Passive indents are not allocated at all, so only active ones count as short.
      if (row.ATEACHER != plain->TCHCODE || row.AACTIVE != "Y") return;
      ++shortIndents;
      shortPeriods += row.ANOOFLEC;
    });
    tx.commit();
  }
  // Without at least one short indent the test below would pass without testing anything.
  ASSERT_GT(shortIndents, 0);
  ToolRun allocate =
      runOn(home.path(), {"allocate", "--school", "SCHOOL1", "--seed", "2", "--time-limit", "0.01"});
  ASSERT_EQ(allocate.exitCode, 0) << allocate.err;
  const std::string total = std::to_string(generated.periods);
  // Placed periods are the total minus the short ones. For example, with 40 periods in all and 6
  // short, stdout begins "34/40 periods allocated".
  EXPECT_EQ(allocate.out.rfind(std::to_string(generated.periods - shortPeriods) + "/" + total +
                                   " periods allocated",
                               0),
            0u)
      << allocate.out;
  const std::string reason = " cannot be placed: " + resource + " may have at most 0 periods a day\n";
  int lines = 0;
  // Each search starts one past the last match, so every reason line is counted once.
  for (std::size_t at = allocate.out.find(reason); at != std::string::npos; at = allocate.out.find(reason, at + 1))
    ++lines;
  EXPECT_EQ(lines, shortIndents) << allocate.out;

  ToolRun check = runOn(home.path(), {"check", "--school", "SCHOOL1"});
  // Periods left unplaced are not rule violations, so check still passes.
  EXPECT_EQ(check.exitCode, 0) << check.out;

  ToolRun without = runOn(home.path(), {"allocate", "--school", "SCHOOL1", "--seed", "2", "--time-limit", "0.01",
                                        "--no-complete"});
  ASSERT_EQ(without.exitCode, 0) << without.err;
  // --no-complete leaves out the explanation lines.
  EXPECT_EQ(without.out.find("cannot be placed"), std::string::npos) << without.out;
}

// 0 stops each pass of the rearrangement at once: the run places what fits directly and ends.
TEST_F(CliEngine, ATimeLimitOfZeroRunsWithoutRearrangingAndOneOutOfRangeIsNamed) {
  ToolRun allocate = runOn(home.path(), {"allocate", "--school", "SCHOOL1", "--seed", "4", "--time-limit", "0"});
  ASSERT_EQ(allocate.exitCode, 0) << allocate.err;
  // Only the denominator is checked, because the number placed without rearranging may vary.
  EXPECT_NE(allocate.out.find("/" + std::to_string(generated.periods) + " periods allocated"), std::string::npos)
      << allocate.out;
  EXPECT_EQ(runOn(home.path(), {"check", "--school", "SCHOOL1"}).exitCode, 0);

  // A negative value, one above 86400, one that overflows a double, NaN and a non-number are each
  // refused as a usage error with status 2, and the message quotes them as typed.
  for (const char* wrong : {"-1", "86401", "1e400", "nan", "soon"}) {
    ToolRun refused = runOn(home.path(), {"allocate", "--school", "SCHOOL1", "--time-limit", wrong});
    EXPECT_EQ(refused.exitCode, 2) << wrong;
    EXPECT_NE(refused.err.find(std::string("--time-limit: ") + wrong +
                               " is not a number of seconds from 0 (no rearrangement) to 86400"),
              std::string::npos)
        << refused.err;
  }
}

TEST_F(CliEngine, AnUnknownSchoolIsRefused) {
  ToolRun run = runOn(home.path(), {"allocate", "--school", "NOWHERE"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("error: There is no school named NOWHERE."), std::string::npos) << run.err;
  ToolRun check = runOn(home.path(), {"check", "--school", "NOWHERE"});
  // check refuses the unknown school as well, with the same status 1.
  EXPECT_EQ(check.exitCode, 1);
}

}  // namespace
}  // namespace tavrel::cli
