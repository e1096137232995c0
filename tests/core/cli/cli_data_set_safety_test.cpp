// End-to-end tests of the tool on a data set in danger: a second program on it, a lost table file
// and what mends it.
#include <gtest/gtest.h>

#include <fstream>

#include "core/shell/data_set_lock.h"
#include "tests/core/cli/tool_run.h"
#include "tests/support/temp_folder.h"

namespace tavrel::cli {
namespace {

namespace fs = std::filesystem;
using shell::Access;
using shell::DataSetLock;
using testing::TempFolder;
using tool::runOn;
using tool::ToolRun;

// Another Tavrel holds the data set: a reader shares it with readers only, a writer with nobody,
// and the refusal comes at once, before any work.
TEST(CliDataSetLock, AnotherTavrelOnTheDataSetIsSaidAtOnce) {
  TempFolder home;
  TempFolder target;
  ASSERT_EQ(runOn(home.path(), {"info"}).exitCode, 0);
  const fs::path live = home.path() / "Data";
  const std::string inUse = "error: " + shell::dataSetInUseMessage(live) + "\n";
  struct Case {
    Access held;
    std::vector<std::string> command;
    bool runs;
  };
  for (const Case& c :
       {Case{Access::Read, {"info"}, true},
        Case{Access::Read, {"check", "--school", "NONE"}, false},  // runs, finds no school
        Case{Access::Read, {"backup", target.path().string()}, false}, Case{Access::Write, {"info"}, false},
        Case{Access::Write, {"backup", target.path().string()}, false}}) {
    SCOPED_TRACE(c.command.front() + (c.held == Access::Read ? " beside a reader" : " beside a writer"));
    auto lock = DataSetLock::acquire(live, c.held);
    ASSERT_TRUE(lock.ok()) << lock.error();
    ToolRun run = runOn(home.path(), c.command);
    const bool refusedForTheLock = run.err == inUse;
    EXPECT_EQ(run.exitCode == 0, c.runs) << run.err;
    const bool readerBesideReader = c.held == Access::Read && c.command.front() != "backup";
    EXPECT_EQ(refusedForTheLock, !readerBesideReader) << run.err;
  }
}

// A data set that lost a table file is refused by every command, reading ones too, and its backups
// stay as they were; restore from the automatic backup mends it.
TEST(CliLostTableFile, IsRefusedUntilRestoreMendsIt) {
  TempFolder home;
  const fs::path data = home.path() / "Data";
  ASSERT_EQ(runOn(home.path(), {"info"}).exitCode, 0);
  ASSERT_EQ(runOn(home.path(), {"repair", "--school", "NONE"}).exitCode, 1);  // a writer: rotates once
  ASSERT_TRUE(fs::exists(data / "Backup Current" / "tvrl_3.db"));
  const auto backupTime = fs::last_write_time(data / "Backup Current" / "tvrl_3.db");
  fs::remove(data / "tvrl_3.db");

  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"info"}, std::vector<std::string>{"repair", "--school", "NONE"}}) {
    ToolRun run = runOn(home.path(), command);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("The table file " + (data / "tvrl_3.db").string() + " is missing"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("tavrel-cli restore FOLDER"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(data / "tvrl_3.db"));
  EXPECT_EQ(fs::last_write_time(data / "Backup Current" / "tvrl_3.db"), backupTime);

  ToolRun restore = runOn(home.path(), {"restore", (data / "Backup Current").string()});
  EXPECT_EQ(restore.exitCode, 0) << restore.err;
  EXPECT_NE(restore.err.find("Restore completed."), std::string::npos) << restore.err;
  ToolRun info = runOn(home.path(), {"info"});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_TRUE(fs::exists(data / "tvrl_3.db"));
}

}  // namespace
}  // namespace tavrel::cli

namespace tavrel::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using tool::runOn;
using tool::ToolRun;

// A data set is mended exactly when it is damaged: restore and unzip run on a data set whose table
// file is missing, empty, not a database or holds broken pages, and leave a data set every
// command opens again.
TEST(CliDamagedDataSet, RestoreAndUnzipMendIt) {
  enum class Damage { Missing, Empty, NotADatabase, BrokenPages };
  const auto damage = [](const fs::path& file, Damage kind) {
    if (kind == Damage::Missing) {
      fs::remove(file);
      return;
    }
    if (kind == Damage::Empty || kind == Damage::NotADatabase) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      if (kind == Damage::NotADatabase) out << "this is no table file";
      return;
    }
    // The header stays and names a database; every page after the first is overwritten.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(4096);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(0xA5));
  };
  for (Damage kind : {Damage::Missing, Damage::Empty, Damage::NotADatabase, Damage::BrokenPages}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TempFolder home, kept, archives;
    const fs::path data = home.path() / "Data";
    ASSERT_EQ(runOn(home.path(), {"import", std::string(TAVREL_TEST_FIXTURES) + "/small_school.json"}).exitCode, 0);
    ASSERT_EQ(runOn(home.path(), {"backup", kept.path().string()}).exitCode, 0);
    ASSERT_EQ(runOn(home.path(), {"zip", archives.path().string()}).exitCode, 0);
    for (const std::string mender : {"restore", "unzip"}) {
      SCOPED_TRACE(mender);
      // The class table: without it the school has no classes.
      damage(data / "tvrl_1.db", kind);
      const ToolRun mend = runOn(home.path(), {mender, (mender == "restore" ? kept : archives).path().string()});
      EXPECT_EQ(mend.exitCode, 0) << mend.err;
      const ToolRun info = runOn(home.path(), {"info"});
      EXPECT_EQ(info.exitCode, 0) << info.err;
      EXPECT_NE(info.out.find("SMALL SCHOOL"), std::string::npos) << info.out;
      const ToolRun check = runOn(home.path(), {"check", "--school", "SMALL SCHOOL"});
      EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    }
  }
}

}  // namespace
}  // namespace tavrel::cli
