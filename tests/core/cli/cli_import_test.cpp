// End-to-end tests of `tavrel-cli import`, `activate` and `repair`, and of the sample data set the
// tool makes from its shipped exchange files.
#include <gtest/gtest.h>

#include <cstdlib>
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
using tool::runTool;
using tool::ToolRun;

// The fixture folder comes from the TAVREL_TEST_FIXTURES macro set by the build.
const fs::path kFixtures = TAVREL_TEST_FIXTURES;
const std::string kSmall = (kFixtures / "small_school.json").string();

// Every run names an empty sample folder, so that no shipped sample is made on the way.
class CliImport : public ::testing::Test {
 protected:
  // The global --samples option is put first, naming a subfolder of shipped that is never created,
  // so no sample data set is made.
  ToolRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--samples", (shipped.path() / "none").string()});
    return runOn(home.path(), args);
  }
  // The temporary stream truncates the file, writes the text and closes at the end of the
  // statement, so the tool reads the whole text.
  void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

  TempFolder home;
  TempFolder shipped;
  // home is the program folder, shipped only anchors the empty samples path, and files holds
  // written and exported JSON.
  TempFolder files;
};

TEST_F(CliImport, ImportsAFileAndExportsItBackUnchanged) {
  ToolRun imported = run({"import", kSmall});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  // The fixture holds four indents, three of them active; the passive one is the one that the
  // activate test turns on.
  EXPECT_EQ(imported.out, "Imported SMALL SCHOOL: 4 indent(s), 3 active.\n");
  const fs::path first = files.path() / "first.json";
  ASSERT_EQ(run({"export", "--school", "SMALL SCHOOL", first.string()}).exitCode, 0);
  EXPECT_EQ(run({"check", "--school", "SMALL SCHOOL"}).exitCode, 0);

  TempFolder other;
  // A second program folder imports the first export, so the export must carry everything needed
  // to rebuild the school.
  ASSERT_EQ(runOn(other.path(), {"--samples", "none", "import", first.string()}).exitCode, 0);
  const fs::path second = files.path() / "second.json";
  ASSERT_EQ(runOn(other.path(), {"--samples", "none", "export", "--school", "SMALL SCHOOL", second.string()}).exitCode,
            0);
  // Exporting again from that folder must give the same bytes as the first export.
  EXPECT_EQ(readFile(second), readFile(first));
}

TEST_F(CliImport, AnExistingSchoolIsReplacedOnlyWhenAskedTo) {
  // The name is typed as "copy" but stored upper-cased, so the second import under "COPY" finds a
  // clash.
  ASSERT_EQ(run({"import", kSmall, "--school", "copy"}).exitCode, 0);
  ToolRun again = run({"import", kSmall, "--school", "COPY"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("error: " + kSmall +
                           ": There is a school named COPY already. Give --replace to replace it. Nothing was "
                           "imported.\n"),
            std::string::npos)
      << again.err;
  ToolRun replaced = run({"import", kSmall, "--school", "COPY", "--replace"});
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
  // With --replace the same import succeeds and reports the stored name.
  EXPECT_EQ(replaced.out, "Imported COPY: 4 indent(s), 3 active.\n");
}

TEST_F(CliImport, BadFilesAreRefusedWithThePlaceOfTheFault) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Each case pairs a file text with the error expected after the file's path: truncated JSON, a
  // day count outside 1 to 9, an indent naming an unlisted class, a number too large for a double,
  // an integer one past the largest signed 64-bit value, and a name holding escape and bell
  // characters.
  const Case cases[] = {
      {"{\"format\": \"tavrel-school\",", ": The file is not valid JSON: parse error at line 1, column 28"},
      {R"({"format": "tavrel-school", "version": 1, "school": {"name": "X", "days": 10}})",
       ": /school/days: 10 is not a number of days in the week cycle (1 to 9)"},
      {R"({"format": "tavrel-school", "version": 1, "school": {"name": "X"},
           "indents": [{"class": "7A", "resource": "R", "subject": "S", "periods": 1}]})",
       ": /indents/0/class: there is no class \"7A\" in /classes"},
      // A number no double holds, and one beyond a 64-bit integer, are refused by their place.
      {R"({"format": "tavrel-school", "version": 1, "school": {"name": "X", "days": 1e999}})",
       ": The file is not valid JSON: line 1, column 75: \"1e999\" holds a number too large to read. "},
      {R"({"format": "tavrel-school", "version": 1, "school": {"name": "X", "days": 9223372036854775808}})",
       ": /school/days: 9223372036854775808 is not a number of days in the week cycle (1 to 9)"},
      // Control characters never reach the terminal or the data set.
      {"{\"format\": \"tavrel-school\", \"version\": 1, \"school\": {\"name\": \"X\\u001b[2J\\u0007\"}}",
       ": /school/name: holds the control character U+001B (character 2)"},
  };
  for (const Case& c : cases) {
    const fs::path file = files.path() / "bad.json";
    write(file, c.text);
    ToolRun imported = run({"import", file.string()});
    EXPECT_EQ(imported.exitCode, 1) << c.text;
    // Every error begins with the path of the file, followed by the place of the fault, for
    // example "/school/days".
    EXPECT_NE(imported.err.find("error: " + file.string() + c.error), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("Nothing was imported.\n"), std::string::npos) << imported.err;
  }
  // A file that does not exist is refused with the same status.
  EXPECT_EQ(run({"import", (files.path() / "absent.json").string()}).exitCode, 1);
  ToolRun info = run({"info"});
  // After every refusal the data set still has no school, so none of the failed imports stored
  // anything in part.
  EXPECT_NE(info.out.find("Schools: none"), std::string::npos) << info.out;
}

// Names are kept in upper case by Unicode's rules, so a school or an item is one whatever the case
// it is typed in, in any script; --school finds a school however its name is typed.
TEST_F(CliImport, NamesAreOneWhateverTheirCaseInAnyScript) {
  // The two class names differ only in case, so under upper-casing they are one name and the
  // second entry, at index 1, is refused.
  const fs::path file = files.path() / "zoe.json";
  write(file, R"({"format": "tavrel-school", "version": 1, "school": {"name": "École Zoë"},
                  "classes": [{"name": "Zoë"}, {"name": "ZOË"}]})");
  ToolRun twice = run({"import", file.string()});
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_NE(twice.err.find(": /classes/1/name: \"ZOË\" appears twice"), std::string::npos) << twice.err;
  write(file, R"({"format": "tavrel-school", "version": 1, "school": {"name": "École Zoë"},
                  "classes": [{"name": "Zoë"}, {"name": "Straße"}]})");
  ToolRun imported = run({"import", file.string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  // The school name is stored upper-cased, accent included.
  EXPECT_EQ(imported.out, "Imported ÉCOLE ZOË: 0 indent(s), 0 active.\n");
  // A lower-case --school still finds the school.
  ToolRun check = run({"check", "--school", "école zoë"});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  // "-" sends the export to stdout, where the stored names can be read.
  ToolRun exported = run({"export", "--school", "École Zoë", "-"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // Upper-casing "Straße" gives "STRASSE", so the mapping can change the length of a name.
  EXPECT_NE(exported.out.find("\"STRASSE\""), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("\"ZOË\""), std::string::npos) << exported.out;
}

TEST_F(CliImport, ActivateActivatesThePassiveIndentsAndNamesThoseThatFail) {
  ASSERT_EQ(run({"import", kSmall}).exitCode, 0);
  ToolRun activated = run({"activate", "--school", "SMALL SCHOOL", "--yes"});
  EXPECT_EQ(activated.exitCode, 0) << activated.err;
  // With --yes, stdout stays empty and the count goes to stderr as information.
  EXPECT_EQ(activated.out, "");
  EXPECT_NE(activated.err.find("information: 1/1 indents activated. \n"), std::string::npos) << activated.err;
  ToolRun again = run({"activate", "--school", "SMALL SCHOOL"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  // Without passive indents nothing is asked, and the run still succeeds.
  EXPECT_EQ(again.out, "SMALL SCHOOL has no passive indent to activate.\n");

  // An indent asking for more periods than its resource may give stays passive.
  std::string text = readFile(kSmall);
  // The snippet must appear in the fixture exactly as written. If find returns npos, replace
  // throws std::out_of_range.
  const std::string from = R"("resource": "LAB", "subject": "ART", "periods": 3)";
  text.replace(text.find(from), from.size(), R"("resource": "LAB", "subject": "ART", "periods": 21)");
  const fs::path file = files.path() / "greedy.json";
  write(file, text);
  ASSERT_EQ(run({"import", file.string(), "--school", "GREEDY"}).exitCode, 0);
  ToolRun refused = run({"activate", "--school", "GREEDY", "--yes"});
  EXPECT_EQ(refused.exitCode, 1);
  // The refused indent is named as class, resource and subject, followed by the reason from
  // validation.
  EXPECT_EQ(refused.out, "Not activated: 7A / LAB / ART: LAB:Indented periods exceed maximum.\n");
  // With nothing activated the run fails with status 1, and the failure count is reported on
  // stderr.
  EXPECT_NE(refused.err.find("information: 0/1 indents activated. 1 failed validation.\n"), std::string::npos)
      << refused.err;
  EXPECT_EQ(run({"activate", "--school", "NO SUCH", "--yes"}).exitCode, 1);
}

TEST_F(CliImport, RepairRewritesTheCountersThatDrifted) {
  ASSERT_EQ(run({"import", kSmall}).exitCode, 0);
  ToolRun clean = run({"repair", "--school", "SMALL SCHOOL", "--yes"});
  EXPECT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_EQ(clean.out, "SMALL SCHOOL: 0 record(s) rewritten, 0 of 0 indent correction(s) made.\n");
  {
    // The class row is read before the transaction begins, then changed and committed inside it.
    auto opened = testing::openLiveData(home.path());
    ASSERT_TRUE(opened);
    store::Store& data = *opened;
    auto school = data.table<store::TSchl>().find(store::TSchl::primary, {"SMALL SCHOOL"});
    auto cls = data.table<store::TClas>().find(store::TClas::primary, {school->SCHOOLCODE, "7A"});
    store::Transaction tx(data);
    // Adding 3 to CLSTOTALL makes the stored class total drift from its indents, which check must
    // report.
    cls->CLSTOTALL += 3;
    data.table<store::TClas>().update(*cls);
    tx.commit();
  }
  EXPECT_EQ(run({"check", "--school", "SMALL SCHOOL"}).exitCode, 1);
  ToolRun repaired = run({"repair", "--school", "SMALL SCHOOL", "--yes"});
  EXPECT_EQ(repaired.exitCode, 0) << repaired.err;
  // Repair rewrites just that one class record, after which check passes again.
  EXPECT_EQ(repaired.out, "SMALL SCHOOL: 1 record(s) rewritten, 0 of 0 indent correction(s) made.\n");
  EXPECT_EQ(run({"check", "--school", "SMALL SCHOOL"}).exitCode, 0);
  EXPECT_EQ(run({"repair", "--school", "NO SUCH", "--yes"}).exitCode, 1);
}

TEST_F(CliImport, EveryNewCommandExplainsItself) {
  for (const char* command : {"import", "activate", "repair"}) {
    // Each command's help must mention --school.
    ToolRun help = runTool({command, "--help"});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_NE(help.out.find("--school"), std::string::npos) << command << help.out;
  }
  // import without a file is a usage error, status 2.
  EXPECT_EQ(runTool({"import"}).exitCode, 2);
}

// A fresh program folder gets its sample data set from the shipped exchange files.
TEST_F(CliImport, TheSampleIsMadeAtTheFirstStart) {
  // --samples points at the fixture folder and --sample opens the sample data set, which is built
  // from those files on this first start.
  ToolRun info = runOn(home.path(), {"--samples", kFixtures.string(), "--sample", "info"});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("SMALL SCHOOL"), std::string::npos) << info.out;
  EXPECT_TRUE(fs::is_directory(home.path() / "Samples"));
  ToolRun live = run({"info"});
  // The live data set stays empty; the sample school appears only in the sample data set.
  EXPECT_EQ(live.out.find("SMALL SCHOOL"), std::string::npos) << live.out;
}

// Installed, the program finds its sample files in samples/ beside it, and its program folder is
// its own folder.
TEST_F(CliImport, TheShippedSamplesAreFoundBesideTheProgram) {
  const fs::path installed = files.path() / "bin";
  fs::create_directories(installed / "samples");
  // The built tool is copied, with one sample file in samples/ beside it, to act as an installed
  // program.
  fs::copy_file(TAVREL_CLI_PATH, installed / "tavrel-cli");
  fs::copy_file(kSmall, installed / "samples" / "small.json");
  // No --samples or program folder is given, so the copy must find both by its own location.
  // stdout goes to a file and stderr is discarded.
  const std::string command = tool::quoted((installed / "tavrel-cli").string()) + " --sample info >" +
                              tool::quoted((files.path() / "out").string()) + " 2>/dev/null";
  // std::system returns 0 only when the shell command exits with status 0.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(readFile(files.path() / "out").find("SMALL SCHOOL"), std::string::npos);
  // The sample data set is made in the copy's own folder.
  EXPECT_TRUE(fs::is_directory(installed / "Samples"));
}

}  // namespace
}  // namespace tavrel::cli
