// `tavrel-cli report` run as a person would run it, on a program folder holding the report school.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "tests/core/cli/tool_run.h"
#include "tests/support/live_data_set.h"
#include "tests/support/report_school.h"
#include "tests/support/temp_folder.h"

namespace tavrel::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

using tool::quoted;
using tool::readFile;
using tool::ToolRun;

class CliReport : public ::testing::Test {
 protected:
  // Runs before every test. It writes the report school into a fresh live data set under `home`.
  void SetUp() override {
    auto opened = testing::openLiveData(home.path());
    ASSERT_TRUE(opened);
    testing::writeReportSchool(*opened);
  }

  ToolRun run(std::vector<std::string> args) {
    // Every call is a report on SENIOR SCHOOL with a fixed --date, so the printed-on line checked
    // below is predictable.
    args.insert(args.begin(), {"report", "--school", "SENIOR SCHOOL", "--date", "2025-03-07"});
    return tool::runOn(home.path(), args);
  }

  // Output goes to `streams`, a folder apart from `home`, so the program folder holds only data.
  fs::path output(const std::string& name) const { return streams.path() / name; }

  TempFolder home;
  TempFolder streams;
};

TEST_F(CliReport, PrintsAListOfTheChosenItemsAsText) {
  // --items takes several values. Only 7A and EIGHTH GRADE HONOURS are listed, and the check for
  // no 7B shows that the other classes are left out.
  const ToolRun result = run({"--code", "1", "--items", "7A", "EIGHTH GRADE HONOURS", "--format", "txt",
                              "--out", output("classes.txt").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "Wrote Class List of SENIOR SCHOOL: 1 page to " + output("classes.txt").string() + ".\n");
  const std::string text = readFile(output("classes.txt"));
  EXPECT_NE(text.find("Class List (All)"), std::string::npos);
  EXPECT_NE(text.find("EIGHTH GRADE HONOURS"), std::string::npos);
  EXPECT_EQ(text.find("7B"), std::string::npos);
  EXPECT_NE(text.find("Printed on: 07 Mar 2025"), std::string::npos);
}

TEST_F(CliReport, TagsTheDaysAndPeriodsOfTheFreePeriodReport) {
  // One row per class for the single chosen day and period, with CRLF line endings.
  const ToolRun result = run({"--code", "4", "--days", "Tuesday", "--periods", "2", "--format", "csv",
                              "--out", output("free.csv").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string csv = readFile(output("free.csv"));
  EXPECT_NE(
      csv.find("Day,Period,Class\r\nTuesday,2,7A\r\nTuesday,2,7B\r\nTuesday,2,EIGHTH GRADE HONOURS\r\n"),
      std::string::npos)
      << csv;
}

TEST_F(CliReport, RefusesAsTheReportWindowsDo) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  };
  // Each refusal names what was wrong. The out-of-range --periods value exits with 2, and the
  // other refusals exit with 1.
  for (const Case& c : {Case{{"--code", "2", "--items", "7Z"}, 1, "No class named 7Z in SENIOR SCHOOL."},
                        Case{{"--code", "2", "--days", "Someday"}, 1, "No day Someday in the print setup"},
                        Case{{"--code", "2", "--periods", "13"}, 2, "--periods"},
                        Case{{"--code", "22"}, 1, "No report has code 22"},
                        Case{{"--code", "12", "--paper", "A3"}, 1, "Unknown paper A3"}}) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--format", "html", "--out", output("refused.html").string()});
    const ToolRun result = run(args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.err << "\n" << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  // No refused case may create the output file.
  EXPECT_FALSE(fs::exists(output("refused.html")));
}

TEST_F(CliReport, ASchoolWithoutActiveIndentsHasNoTimetableToPrint) {
  {
    auto opened = testing::openLiveData(home.path());
    ASSERT_TRUE(opened);
    for (store::TAlloc indent : opened->table<store::TAlloc>().range(store::TAlloc::primary, {1})) {
      indent.AACTIVE = "N";
      opened->table<store::TAlloc>().update(indent);
    }
  }
  const ToolRun result = run({"--code", "2", "--format", "txt", "--out", output("none.txt").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("error: No data for this report."), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(output("none.txt")));
}

TEST_F(CliReport, LastWorkPrintsTheItemOfTheIndentLastSelectedInTheView) {
  {
    auto opened = testing::openLiveData(home.path());
    ASSERT_TRUE(opened);
    auto school = opened->table<store::TSchl>().find(store::TSchl::SCLCODE, {1});
    school->SCLSSRL = 4;  // an indent of 7B
    school->STCHSRL = 99;  // an indent that is gone
    opened->table<store::TSchl>().update(*school);
  }
  // Report code 3 with --last-work follows the class indent in SCLSSRL, so it prints the 7B view
  // and not 7A.
  ToolRun result = run({"--code", "3", "--last-work", "--format", "txt", "--out", output("last.txt").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string text = readFile(output("last.txt"));
  EXPECT_NE(text.find("Allocation Indents (Class View - 7B)"), std::string::npos) << text;
  EXPECT_EQ(text.find("Class View - 7A"), std::string::npos);

  // Report code 13 with --last-work fails with "Last Work not found" and writes no file.
  result = run({"--code", "13", "--last-work", "--format", "txt", "--out", output("gone.txt").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("error: Last Work not found."), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(output("gone.txt")));
}

#ifdef TAVREL_HAVE_RENDER
TEST_F(CliReport, DrawsTimetablesAsPdfWithoutADisplay) {
  const ToolRun result = run({"--code", "12", "--items", "MS OSEI", "LAB 1", "--consolidated", "--periods",
                              "1,2,3", "--format", "pdf", "--out", output("timetable.pdf").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::string text;
  // The PDF is turned into text by pdftotext through popen. If popen fails, `text` stays empty and
  // every expectation below fails.
  if (FILE* pipe =
          popen(("pdftotext -layout " + quoted(output("timetable.pdf").string()) + " -").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  for (const char* expected : {"Timetable For: Resource Consolidated TTbl", "MS OSEI", "LAB 1",
                               "Third Period", "Recess", "MATHEMATICS", "*** End of Report"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // --periods 1,2,3 leaves out the later periods, so no Fourth Period heading appears.
  EXPECT_EQ(text.find("Fourth Period"), std::string::npos);
}

TEST_F(CliReport, WritesAnSvgPerPage) {
  // Two items give two pages. The tool writes them as tt-1.svg and tt-2.svg next to the name given
  // to --out.
  const ToolRun result =
      run({"--code", "2", "--items", "7A", "7B", "--format", "svg", "--out", output("tt.svg").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(fs::exists(output("tt-1.svg")));
  EXPECT_NE(readFile(output("tt-2.svg")).find("Timetable For: 7B"), std::string::npos);
}
#endif

}  // namespace
}  // namespace tavrel::cli
