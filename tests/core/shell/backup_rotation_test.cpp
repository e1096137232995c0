#include "core/shell/backup_rotation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "core/store/database_files.h"
#include "core/store/sqlite.h"
#include "core/store/store.h"
#include "tests/support/crash_point.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace tavrel::shell {
namespace {

namespace fs = std::filesystem;
using namespace store;
using testing::CrashOutcome;
using testing::TempFolder;

// A live data set whose every table file carries a generation mark beside its table, so that a
// test can tell of each file in a backup folder which state of the data set it was copied from.
class RotationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Store::open(folders, DataSet::Live);
    ASSERT_TRUE(opened.ok()) << opened.error();
  }

  std::vector<std::string> mainTableFiles() const {
    std::vector<std::string> files;
    for (const TableDef* def : allTables()) {
      if (def->database == Database::Main) files.push_back(def->fileName());
    }
    return files;
  }

  void markGeneration(const std::string& generation) {
    for (const std::string& file : mainTableFiles()) {
      Connection connection(folders.live() / file);
      connection.execute("CREATE TABLE IF NOT EXISTS generation (mark TEXT)");
      connection.execute("DELETE FROM generation");
      connection.execute("INSERT INTO generation VALUES ('" + generation + "')");
    }
  }

  // The generations of a backup folder's table files: one mark when the folder is one whole
  // generation; "missing" stands for a table file the folder lacks.
  std::set<std::string> generationsIn(const fs::path& folder) const {
    std::set<std::string> marks;
    for (const std::string& file : mainTableFiles()) {
      if (!fs::exists(folder / file)) {
        marks.insert("missing");
        continue;
      }
      Connection connection(folder / file);
      Statement read(connection.handle(), "SELECT mark FROM generation");
      marks.insert(read.step() ? read.columnText(0) : "none");
    }
    return marks;
  }

  std::string generationOf(const fs::path& folder) const {
    if (!fs::exists(folder)) return "absent";
    auto marks = generationsIn(folder);
    return marks.size() == 1 ? *marks.begin() : "mixed";
  }

  Result<Rotation> rotate() { return rotateBackups(folders, progress); }

  // The generation mark of the copy of tvrl_1.db in Backup Current, or what is wrong with the copy.
  std::string markOfCurrentCopy() const {
    const fs::path copy = folders.backupCurrent() / "tvrl_1.db";
    if (std::string problem = store::databaseProblem(copy, "generation"); !problem.empty()) return problem;
    Connection copied(copy);
    Statement mark(copied.handle(), "SELECT mark FROM generation");
    return mark.step() ? mark.columnText(0) : "none";
  }

  // Backup Previous holds generation A, Backup Current generation B, as does the data set.
  void backUpGenerationsAAndB() {
    for (const char* generation : {"A", "B"}) {
      markGeneration(generation);
      ASSERT_EQ(rotate().value(), Rotation::Rotated);
    }
  }

  bool holdsRotationLeftovers() const {
    return fs::exists(folders.live() / ".tavrel-backup-new") ||
           fs::exists(folders.live() / ".tavrel-backup-old");
  }

  TempFolder folder;
  ProgramFolders folders{folder.path()};
  SilentProgress progress;
};

TEST_F(RotationTest, RotatesOnlyWhenTheDataSetChangedSinceTheLastRotation) {
  markGeneration("A");
  ASSERT_EQ(rotate().value(), Rotation::Rotated);
  EXPECT_EQ(generationOf(folders.backupCurrent()), "A");
  EXPECT_EQ(generationOf(folders.backupPrevious()), "absent");

  markGeneration("B");
  ASSERT_EQ(rotate().value(), Rotation::Rotated);
  // However often the program starts after a mistake, the state before it stays in a backup.
  for (int start = 0; start < 3; ++start) ASSERT_EQ(rotate().value(), Rotation::Unchanged);
  EXPECT_EQ(generationOf(folders.backupCurrent()), "B");
  EXPECT_EQ(generationOf(folders.backupPrevious()), "A");

  markGeneration("C");
  ASSERT_EQ(rotate().value(), Rotation::Rotated);
  EXPECT_EQ(generationOf(folders.backupCurrent()), "C");
  EXPECT_EQ(generationOf(folders.backupPrevious()), "B");
}

// Another program in the middle of a big commit has already written part of its change into the
// table file (its journal holds the rest): a copy of the file would be torn. The rotation copies
// each table as one committed state, here the one after the commit it waited for.
TEST_F(RotationTest, CopiesATableAsOneCommittedStateWhileAnotherProgramCommits) {
  markGeneration("A");
  const fs::path table = folders.live() / "tvrl_1.db";
  constexpr int kRows = 3000;
  Connection writer(table);
  writer.execute("PRAGMA cache_size = 10");  // a small cache spills the change into the file early
  writer.execute("BEGIN");
  writer.execute("UPDATE generation SET mark = 'B'");
  writer.execute("CREATE TABLE bulk (filler BLOB)");
  writer.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kRows) + ") INSERT INTO bulk SELECT randomblob(300) FROM n");
  ASSERT_TRUE(fs::exists(fs::path(table.string() + "-journal")));  // the commit is under way

  std::thread committer([&writer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    writer.execute("COMMIT");
  });
  auto rotated = rotate();
  committer.join();
  ASSERT_TRUE(rotated.ok()) << rotated.error();
  ASSERT_EQ(rotated.value(), Rotation::Rotated);

  EXPECT_EQ(markOfCurrentCopy(), "B");
  Connection copied(folders.backupCurrent() / "tvrl_1.db");
  Statement rows(copied.handle(), "SELECT count(*) FROM bulk");
  ASSERT_TRUE(rows.step());
  EXPECT_EQ(rows.columnInt(0), kRows);
}

// A table file someone switched to write-ahead logging keeps its latest commits in its log, not in
// the file: the copy holds them too.
TEST_F(RotationTest, CopiesATableInWriteAheadLogModeWithTheCommitsOfItsLog) {
  markGeneration("A");
  const fs::path table = folders.live() / "tvrl_1.db";
  Connection writer(table);
  writer.execute("PRAGMA journal_mode = WAL");
  writer.execute("PRAGMA wal_autocheckpoint = 0");  // the change stays in the log while it is open
  writer.execute("UPDATE generation SET mark = 'W'");
  ASSERT_GT(fs::file_size(table.string() + "-wal"), 0u);

  ASSERT_EQ(rotate().value(), Rotation::Rotated);
  EXPECT_EQ(markOfCurrentCopy(), "W");
}

TEST_F(RotationTest, CopiesOnlyTheTableFiles) {
  std::ofstream(folders.live() / "holiday photos.zip") << "not part of the data set";
  ASSERT_EQ(rotate().value(), Rotation::Rotated);
  for (const auto& entry : fs::directory_iterator(folders.backupCurrent())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.starts_with("tvrl_") || name == kRotationFingerprintName) << name;
  }
}

TEST_F(RotationTest, ADataSetThatLostATableFileIsNeverRotatedOverTheBackups) {
  ASSERT_NO_FATAL_FAILURE(backUpGenerationsAAndB());
  fs::remove(folders.live() / "tvrl_1.db");
  auto refused = rotate();
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("The table file " + (folders.live() / "tvrl_1.db").string() + " is missing"),
            std::string::npos)
      << refused.error();
  EXPECT_EQ(generationOf(folders.backupCurrent()), "B");
  EXPECT_EQ(generationOf(folders.backupPrevious()), "A");
}

// A kill at every rename of the rotation: each backup folder is always one whole generation, and
// the next start finishes the rotation.
TEST_F(RotationTest, AKillAtAnyStepNeverLeavesABackupFolderMixed) {
  ASSERT_NO_FATAL_FAILURE(backUpGenerationsAAndB());
  markGeneration("C");
  const fs::path pristine = folder.path() / "pristine";
  fs::copy(folders.live(), pristine, fs::copy_options::recursive);

  for (int renameNumber = 0;; ++renameNumber) {
    SCOPED_TRACE("killed at rename " + std::to_string(renameNumber));
    fs::remove_all(folders.live());
    fs::copy(pristine, folders.live(), fs::copy_options::recursive);
    const CrashOutcome outcome = testing::runKilledAtRename(renameNumber, [&] {
      SilentProgress quiet;
      if (!rotateBackups(folders, quiet)) throw std::runtime_error("rotation failed");
    });
    ASSERT_NE(outcome, CrashOutcome::Failed);
    for (const fs::path& backup : {folders.backupCurrent(), folders.backupPrevious()}) {
      const std::string generation = generationOf(backup);
      EXPECT_TRUE(generation == "absent" || generation == "A" || generation == "B" || generation == "C")
          << backup << ": " << generation;
    }
    // The next start: the rotation is finished, or made anew.
    auto again = rotate();
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(generationOf(folders.backupCurrent()), "C");
    EXPECT_EQ(generationOf(folders.backupPrevious()), "B");
    EXPECT_FALSE(holdsRotationLeftovers());
    if (outcome == CrashOutcome::Finished) {
      EXPECT_GE(renameNumber, 3);  // the swap takes three renames
      break;
    }
  }
}

TEST_F(RotationTest, AFullDiskSaysSoAndLeavesTheBackupsAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(backUpGenerationsAAndB());
  markGeneration("C");
  {
    testing::FullDisk full(".tavrel-backup-new");
    auto refused = rotate();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), diskFullMessage(folders));
    EXPECT_EQ(refused.error(),
              "The disk is full: there is no room for the automatic backup of the data set in " +
                  folders.live().string() +
                  ". The backups were left as they were. Free some space on the disk and start "
                  "Tavrel again.");
  }
  EXPECT_EQ(generationOf(folders.backupCurrent()), "B");
  EXPECT_EQ(generationOf(folders.backupPrevious()), "A");
  EXPECT_FALSE(holdsRotationLeftovers());
  // With room again, the change is backed up.
  ASSERT_EQ(rotate().value(), Rotation::Rotated);
  EXPECT_EQ(generationOf(folders.backupCurrent()), "C");
}

}  // namespace
}  // namespace tavrel::shell
