// The questions the tool asks where the desktop program asks them, answered by --yes or --no (and
// the stop without either), with the closing lines of the commands and what each answer did to the
// data; and the lines the tool prints as it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "tests/core/cli/tool_run.h"
#include "tests/support/live_data_set.h"
#include "tests/support/temp_folder.h"

namespace tavrel::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using tool::readFile;
using tool::runOn;
using tool::ToolRun;

const fs::path kFixtures = TAVREL_TEST_FIXTURES;
const std::string kSchool = "SMALL SCHOOL";

// Each question text is matched as a whole stderr line by expectLinesInOrder, so it must equal the
// tool's output byte for byte. That includes the trailing space here, which makes
// unanswered(kMakeActive) read "...active?  [Yes/No]" with two spaces.
const std::string kMakeActive = "warning: Ok to make indents active? ";
const std::string kRepair =
    "information: Statistics Diagnostic checks all statistics and repairs them if necessary. Select Yes to run "
    "the dianostic.";
const std::string kResume =
    "warning: SMALL SCHOOL : This is your last chance to resume the interrupted timetable allocation job. Select "
    "Yes to resume.";
// Printed after a question that got neither --yes nor --no. Every case that passes neither flag
// expects this line, exit code 1 and unchanged data.
const std::string kUnanswered =
    "error: The question above needs an answer: run the command again with --yes or --no.";
// The line after --yes to the resume question. The stopped run is kept as it is ("R"), nothing
// else is done, and the person is pointed to allocate --resume.
const std::string kKeptForResume =
    "error: SMALL SCHOOL has a stopped allocation run; nothing else was done. Resume it with: tavrel-cli allocate "
    "--school \"SMALL SCHOOL\" --resume";

// These three helpers build the line the tool writes for a question. For example,
// unanswered(kRepair) is kRepair + " [Yes/No]" and yes(kMakeActive) ends in " [answered Yes]".
std::string unanswered(const std::string& question) {
  return question + " [Yes/No]";
}
std::string yes(const std::string& question) {
  return question + " [answered Yes]";
}
std::string no(const std::string& question) {
  return question + " [answered No]";
}

// What the school looks like after a command.
struct SchoolState {
  // passive counts indents whose AACTIVE is anything other than "Y". saveDone copies the school's
  // SSAVEDONE. periodsPlaced sums ANOLECALL over the school's indents.
  int passive = 0;
  std::string saveDone;
  int periodsPlaced = 0;
};

// Opens the live data under `home` afresh, so it sees what the tool wrote. If the data cannot be
// opened it returns the default state (0, "", 0), which then fails the comparisons in the test.
SchoolState stateOf(const fs::path& home) {
  auto opened = testing::openLiveData(home);
  if (!opened) return {};
  store::Store& data = *opened;
  auto school = data.table<store::TSchl>().find(store::TSchl::primary, {kSchool});
  SchoolState state{0, school->SSAVEDONE, 0};
  // The primary range keyed by SCHOOLCODE yields every indent of this school. An indent with
  // AACTIVE "N", or an empty value, counts as passive.
  for (const store::TAlloc& indent : data.table<store::TAlloc>().range(store::TAlloc::primary, {school->SCHOOLCODE})) {
    state.passive += indent.AACTIVE == "Y" ? 0 : 1;
    state.periodsPlaced += indent.ANOLECALL;
  }
  return state;
}

// The school's allocation run as stopped and left by a closed program: "R" with where it was.
void stopRun(const fs::path& home, const std::string& savedAt) {
  auto opened = testing::openLiveData(home);
  // A failed ASSERT here returns only from stopRun. The fatal failure is still recorded, but the
  // calling loop goes on.
  ASSERT_TRUE(opened);
  store::Store& data = *opened;
  auto school = data.table<store::TSchl>().find(store::TSchl::primary, {kSchool});
  store::Transaction tx(data);
  school->SSAVEDONE = "R";
  school->SSAVEPOS = savedAt;
  data.table<store::TSchl>().update(*school);
  // The update has to be committed before the tool is run on the same data, or the tool would not
  // see a stopped run.
  tx.commit();
}

// `lines` appear in `text` in this order, each as a whole line.
void expectLinesInOrder(const std::string& text, const std::vector<std::string>& lines, const std::string& name) {
  // `from` moves past each match, so a line found earlier than the one before it counts as
  // missing. For example, with text "b\na\n" and lines {"a","b"}, "a" is found at 2, and then "b"
  // cannot be found from 4.
  std::size_t from = 0;
  for (const std::string& line : lines) {
    // Searching for line + "\n" pins the end of the line. The check below pins its start: in
    // "xb\n" the line "b" is found at 1, but text[0] is 'x', so it is not a whole line.
    const std::size_t at = text.find(line + "\n", from);
    // ASSERT stops at the first missing line, because the positions of any later lines would mean
    // nothing.
    ASSERT_NE(at, std::string::npos) << name << ": missing or out of order: " << line << "\n" << text;
    EXPECT_TRUE(at == 0 || text[at - 1] == '\n') << name << ": not a whole line: " << line;
    // Skips the matched line and its newline, so the next search starts on the following line.
    from = at + line.size() + 1;
  }
}

class CliQuestions : public ::testing::Test {
 protected:
  // Every command gets --samples before its name, pointing at a path inside `files` that nothing
  // creates.
  ToolRun run(const fs::path& home, std::vector<std::string> args) {
    args.insert(args.begin(), {"--samples", (files.path() / "no-samples").string()});
    return runOn(home, args);
  }
  // The small school, its one passive indent asking for more periods than its resource may give
  // when `greedy`.
  fs::path schoolFile(bool greedy) {
    // With `greedy`, the LAB/ART indent asks for 21 periods instead of 3. The "one fails" case
    // depends on this to get "0/1 indents activated. 1 failed validation." If the fixture text
    // changes, find returns npos and std::string::replace throws out_of_range.
    std::string text = readFile(kFixtures / "small_school.json");
    if (greedy) {
      const std::string from = R"("resource": "LAB", "subject": "ART", "periods": 3)";
      text.replace(text.find(from), from.size(), R"("resource": "LAB", "subject": "ART", "periods": 21)");
    }
    // The two variants get distinct names, so both can exist side by side in `files`.
    const fs::path file = files.path() / (greedy ? "greedy.json" : "small.json");
    // The temporary stream is flushed and closed at the end of this statement, before the tool
    // reads the file.
    std::ofstream(file) << text;
    return file;
  }

  // Lives for the whole test and holds the written JSON files and the samples path. Each case
  // makes its own home folder.
  TempFolder files;
};

TEST_F(CliQuestions, EachQuestionIsAnsweredByYesOrNoAndStopsTheCommandWithoutEither) {
  const std::vector<std::string> activate = {"activate", "--school", kSchool};
  const std::vector<std::string> repair = {"repair", "--school", kSchool};
  const std::vector<std::string> proxy = {"proxy", "--school", kSchool, "--resource", "MR OKE", "--by", "LAB"};
  const std::vector<std::string> select = {"allocate-select", "--school", kSchool, "--all-items",
                                           "--all-categories"};
  // Takes the argument list by value, so each case gets its own copy with the answer appended.
  auto with = [](std::vector<std::string> args, const char* answer) {
    args.push_back(answer);
    return args;
  };
  // The `after` values are compared with stateOf after the command. For example, {1, "R", -1}
  // means one passive indent, the run still stopped, and the periods placed left as they were
  // imported.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* stoppedAt;  // nullptr: no stopped run; else where the run was when it stopped
    bool greedy;
    std::vector<std::string> lines;  // of stderr, in order
    int exitCode;
    SchoolState after;  // periodsPlaced -1: as imported
  };
  // "stopped, activate --no" shows that declining the resume clears the stopped run to "N" before
  // the activate question is asked. "stopped while writing" ("C") first restores the data, which
  // leaves 0 periods placed.
  const Case cases[] = {
      {"activate", activate, nullptr, false, {unanswered(kMakeActive), kUnanswered}, 1, {1, "N", -1}},
      {"activate --no", with(activate, "--no"), nullptr, false,
       {no(kMakeActive), "error: Nothing was activated."}, 1, {1, "N", -1}},
      {"activate --yes", with(activate, "--yes"), nullptr, false,
       {yes(kMakeActive), "information: 1/1 indents activated. "}, 0, {0, "N", -1}},
      {"activate --yes, one fails", with(activate, "--yes"), nullptr, true,
       {yes(kMakeActive), "information: 0/1 indents activated. 1 failed validation."}, 1, {1, "N", -1}},
      {"repair", repair, nullptr, false, {unanswered(kRepair), kUnanswered}, 1, {1, "N", -1}},
      {"repair --no", with(repair, "--no"), nullptr, false, {no(kRepair), "error: The repair was not run."}, 1,
       {1, "N", -1}},
      {"repair --yes", with(repair, "--yes"), nullptr, false, {yes(kRepair)}, 0, {1, "N", -1}},
      // A school whose run was stopped is not changed before the person decides about the run.
      {"stopped, activate", activate, "B", false, {unanswered(kResume), kUnanswered}, 1, {1, "R", -1}},
      {"stopped, activate --yes", with(activate, "--yes"), "B", false, {yes(kResume), kKeptForResume}, 1,
       {1, "R", -1}},
      {"stopped, activate --no", with(activate, "--no"), "B", false,
       {no(kResume), no(kMakeActive), "error: Nothing was activated."}, 1, {1, "N", -1}},
      {"stopped while writing, repair --no", with(repair, "--no"), "C", false,
       {no(kResume), "information: SMALL SCHOOL : Data needs restoration.  Proceeding to restore it.", no(kRepair),
        "error: The repair was not run."},
       1, {1, "N", 0}},
      {"stopped, proxy --yes", with(proxy, "--yes"), "B", false, {yes(kResume), kKeptForResume}, 1, {1, "R", -1}},
      {"stopped, allocate-select --yes", with(select, "--yes"), "B", false, {yes(kResume), kKeptForResume}, 1,
       {1, "R", -1}},
  };
  for (const Case& c : cases) {
    // A fresh home per case, so no case sees data left by another.
    TempFolder home;
    ToolRun imported = run(home.path(), {"import", schoolFile(c.greedy).string(), "--school", kSchool});
    ASSERT_EQ(imported.exitCode, 0) << c.name << imported.err;
    // The period count right after import. Cases whose expected periodsPlaced is -1 are compared
    // against it.
    const int placed = stateOf(home.path()).periodsPlaced;
    // The import must place some periods; otherwise a case expecting "as imported" could not be
    // told apart from the restore case that expects 0.
    ASSERT_GT(placed, 0);
    // The run is marked as stopped only after import, because the import writes the school record.
    if (c.stoppedAt) stopRun(home.path(), c.stoppedAt);

    ToolRun ran = run(home.path(), c.args);
    EXPECT_EQ(ran.exitCode, c.exitCode) << c.name << "\n" << ran.err;
    expectLinesInOrder(ran.err, c.lines, c.name);
    const SchoolState after = stateOf(home.path());
    EXPECT_EQ(after.passive, c.after.passive) << c.name;
    EXPECT_EQ(after.saveDone, c.after.saveDone) << c.name;
    // A negative expectation means "unchanged since import". Any other value is compared as it is.
    EXPECT_EQ(after.periodsPlaced, c.after.periodsPlaced < 0 ? placed : c.after.periodsPlaced) << c.name;
  }
}

// The start says what it does, once: the sample is announced only when it is made, and a school
// without active indents allocates no category.
TEST_F(CliQuestions, TheStartAndTheRunSayWhatHappensOnce) {
  TempFolder home;
  const std::vector<std::string> info = {"--samples", kFixtures.string(), "info"};
  const std::string making = "Making the sample data set...\n";
  // The first run on an empty home makes the sample data set from the fixtures folder.
  const ToolRun first = runOn(home.path(), info);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.err.find(making), std::string::npos) << first.err;
  // find equal to rfind means the announcement occurs exactly once in stderr.
  EXPECT_EQ(first.err.find(making), first.err.rfind(making)) << first.err;
  const ToolRun second = runOn(home.path(), info);
  // The same home already holds the sample, so the second run must not announce it again.
  EXPECT_EQ(second.err.find(making), std::string::npos) << second.err;

  std::string text = readFile(kFixtures / "small_school.json");
  // Each pass searches from the start again, because the replaced text no longer matches. 14 is
  // the length of "active": true, so every occurrence becomes false and the loop ends.
  for (std::size_t at = text.find("\"active\": true"); at != std::string::npos; at = text.find("\"active\": true"))
    text.replace(at, 14, "\"active\": false");
  const fs::path passive = files.path() / "passive.json";
  std::ofstream(passive) << text;
  // Imported without --school, yet the allocate call below names kSchool.
  ASSERT_EQ(run(home.path(), {"import", passive.string()}).exitCode, 0);
  const ToolRun allocated = run(home.path(), {"allocate", "--school", kSchool, "--seed", "1"});
  // Two spaces is what the label looks like with an empty category name. A school with only
  // passive indents must not show it.
  EXPECT_EQ(allocated.err.find("Allocating  periods..."), std::string::npos) << allocated.err;
  EXPECT_EQ(allocated.out.find("(no category)"), std::string::npos) << allocated.out;
}

}  // namespace
}  // namespace tavrel::cli
