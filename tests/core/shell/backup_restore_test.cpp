/*
 * Tests backup and restore, and the folder-line checks they share with zip and unzip, on the
 * BackupFixture's program. Refusal tests snapshot the data folder first and compare it after,
 * showing that a refused command touches nothing. Restore tests release the program around the
 * snapshot so the files are compared at rest, then create it again. Cases cover bad, relative and
 * root paths, the A: and B: drives, one folder on both lines through a link, sources without a
 * complete and sound data set, a copy failing midway, and backup files that are no tables.
 */
#include "core/shell/backup_restore.h"

#include "core/shell/backup_folders.h"
#include "core/store/sqlite.h"
#include "tests/core/shell/backup_fixture.h"

namespace tavrel::shell::testing {
namespace {

using BackupRestoreTest = BackupFixture;

// Regular files whose names start with tvrl_, sorted so two folders compare as lists. Unlike the
// tvrl_*.db filter used elsewhere, this also counts -journal files.
std::vector<std::string> tableFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.starts_with("tvrl_")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(BackupRestoreTest, EveryBadLineIsRefusedWithTheMessageOfItsRoleBeforeAnythingIsTouched) {
  const fs::path other = makeFolder("other");
  // A plain file and a link to the root stand for paths that exist but are no usable folder.
  write(folder.path() / "a-file", "not a folder");
  fs::create_symlink("/", folder.path() / "link-to-root");
  const std::string data = dataFolder().string(), missing = (folder.path() / "missing").string();
  struct Case {
    BackupMode mode;
    std::string dataFolder, folderList;
    MessageKind kind;
    std::string message;
    FolderLine focus;
  };
  const MessageKind error = MessageKind::Error, info = MessageKind::Information;
  // The line's role picks the message. The data folder is the source of Backup and Zip and the
  // destination of Restore; the folder list is the reverse. The focus names the line at fault. The
  // A: and B: drives get an information message, not an error.
  const Case cases[] = {
      {BackupMode::Backup, missing, other.string(), error, "Invalid Source Path.", FolderLine::DataFolder},
      {BackupMode::Restore, missing, other.string(), error, "Invalid Destination Path.",
       FolderLine::DataFolder},
      {BackupMode::Zip, "", other.string(), error, "Invalid Source Path.", FolderLine::DataFolder},
      {BackupMode::Backup, data, "/", error, "Invalid Destination Path.", FolderLine::FolderList},
      {BackupMode::Restore, data, "/", error, "Invalid Source Path.", FolderLine::FolderList},
      {BackupMode::Unzip, data, "//..", error, "Invalid Source Path.", FolderLine::FolderList},
      {BackupMode::Zip, data, (folder.path() / "link-to-root").string(), error, "Invalid Destination Path.",
       FolderLine::FolderList},
      {BackupMode::Backup, data, "other", error, "Invalid Destination Path.",
       FolderLine::FolderList},  // relative
      {BackupMode::Unzip, data, (folder.path() / "a-file").string(), error, "Invalid Source Path.",
       FolderLine::FolderList},
      {BackupMode::Backup, data, "A:\\Backups", info, "Use Windows Explorer for A: or B:.",
       FolderLine::FolderList},
      {BackupMode::Zip, data, "B:", info, "Use Windows Explorer for A: or B:.", FolderLine::FolderList},
      {BackupMode::Restore, "b:/tavrel", other.string(), info, "Use Windows Explorer for A: or B:.",
       FolderLine::DataFolder},
  };
  const auto before = snapshot(dataFolder());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(textsOf(c.mode).caption) + " [" + c.dataFolder + "] [" + c.folderList + "]");
    prompter.expectMessage(c.kind, c.message);
    ProceedResult result = proceed(c.mode, c.dataFolder, c.folderList);
    EXPECT_EQ(result.outcome, ProceedOutcome::Refused);
    EXPECT_EQ(result.focus, c.focus);
    EXPECT_TRUE(prompter.done());
  }
  EXPECT_TRUE(app->isOpen());
  // Nothing reached the other folder, the data folder or the history.
  EXPECT_TRUE(fs::is_empty(other));
  EXPECT_EQ(snapshot(dataFolder()), before);
  EXPECT_TRUE(folderHistory(*app, BackupMode::Zip).empty());
}

TEST_F(BackupRestoreTest, BackupCopiesTheDataFilesAndRestoreBringsThemBack) {
  const fs::path backups = makeFolder("backups");
  write(backups / "notes.txt", "the person's own file");
  // A hidden file of the data folder, checked not to be copied.
  write(dataFolder() / ".hidden", "not shown, not copied");
  addSubject("Maths", 1);
  {
    // Two schools, so that BETA being active can be checked after the restore reopens the data.
    store::Transaction tx(app->store());
    for (int code : {1, 2}) {
      store::TSchl school;
      school.SCHOOLCODE = code;
      school.SNAME = code == 1 ? "ALPHA" : "BETA";
      school.SSAVEDONE = "N";
      ASSERT_EQ(app->store().table<store::TSchl>().insert(school), store::WriteStatus::Ok);
    }
    tx.commit();
  }
  prompter.expectMessage(MessageKind::Information, "School: BETA is active.");
  app->openSchool(2);

  prompter.expectMessage(MessageKind::Information, "Backup completed.");
  EXPECT_EQ(proceed(BackupMode::Backup, backups).outcome, ProceedOutcome::Done);
  const auto dataFiles = tableFilesIn(dataFolder());
  EXPECT_EQ(tableFilesIn(backups), dataFiles);
  EXPECT_EQ(progress.maximum, static_cast<int>(dataFiles.size()));
  EXPECT_EQ(progress.steps, progress.maximum);
  EXPECT_EQ(progress.names, dataFiles);  // one line per file, in name order
  EXPECT_TRUE(fs::exists(backups / "notes.txt"));
  EXPECT_FALSE(fs::exists(backups / ".hidden"));
  EXPECT_FALSE(fs::exists(backups / "Backup Current"));  // sub-folders are not copied
  EXPECT_FALSE(holdsStagingFolders(backups));
  // A backup's destination enters the history that is read for Zip.
  EXPECT_EQ(folderHistory(*app, BackupMode::Zip), storable({backups}));

  addSubject("Physics", 2);
  // A journal left by a crash would be rolled into the restored table when it next opens.
  app->release();
  // Written while the program is released, as a crash would leave it beside tvrl_3.db.
  write(dataFolder() / "tvrl_3.db-journal", "stale journal of the replaced table");
  prompter.expectMessage(MessageKind::Information, "Restore completed.");
  // The source is given with a trailing slash, yet it is the same folder, so the history still
  // holds it once.
  EXPECT_EQ(proceed(BackupMode::Restore, backups.string() + "/").outcome, ProceedOutcome::Done);
  EXPECT_FALSE(fs::exists(dataFolder() / "tvrl_3.db-journal"));
  EXPECT_EQ(subjects(), std::vector<std::string>{"Maths"});
  // The session keeps school 2 active across the restore.
  EXPECT_EQ(app->session().schoolCode(), 2);
  EXPECT_FALSE(holdsStagingFolders(dataFolder()));
  EXPECT_EQ(folderHistory(*app, BackupMode::Zip), storable({backups}));  // stored once

  prompter.expectMessage(MessageKind::Information, "Backup completed.");
  // Backing up into the data folder's own Backup Current is allowed.
  EXPECT_EQ(proceed(BackupMode::Backup, dataFolder() / "Backup Current").outcome, ProceedOutcome::Done);
  EXPECT_EQ(folderHistory(*app, BackupMode::Zip),
            storable({backups}));  // the automatic folders are not stored
}

TEST_F(BackupRestoreTest, TheSameFolderOnBothLinesIsRefusedAlsoThroughALink) {
  addSubject("Maths", 1);
  fs::create_directory_symlink(dataFolder(), folder.path() / "data-link");
  const auto before = snapshot(dataFolder());
  struct Case {
    BackupMode mode;
    fs::path folderList;
  };
  for (const Case& c :
       {Case{BackupMode::Restore, dataFolder()}, Case{BackupMode::Backup, folder.path() / "data-link"},
        Case{BackupMode::Restore, dataFolder() / ".." / "Data" / ""},
        Case{BackupMode::Zip, folder.path() / "data-link"}, Case{BackupMode::Unzip, dataFolder()}}) {
    SCOPED_TRACE(c.folderList.string());
    prompter.expectMessage(MessageKind::Error, "The source and the destination are the same folder.");
    ProceedResult result = proceed(c.mode, c.folderList);
    EXPECT_EQ(result.outcome, ProceedOutcome::Refused);
    EXPECT_EQ(result.focus, FolderLine::FolderList);
  }
  EXPECT_EQ(snapshot(dataFolder()), before);
  EXPECT_EQ(subjects(), std::vector<std::string>{"Maths"});
}

TEST_F(BackupRestoreTest, ASourceWithoutASoundDataSetIsRefusedBeforeAnythingIsReplaced) {
  addSubject("Maths", 1);
  const fs::path empty = makeFolder("empty"), garbage = makeFolder("garbage"),
                 truncated = makeFolder("truncated");
  write(empty / "notes.txt", "no tables here");
  write(garbage / "tvrl_3.db", "this is not a database at all");
  write(truncated / "tvrl_3.db", "");  // what a copy onto itself leaves behind
  struct Case {
    fs::path source;
    std::string message;
  };
  const auto before = snapshot(dataFolder());
  for (const Case& c : {
           Case{empty, "There is no Tavrel data set in " + empty.string() +
                           ": it holds no table files (tvrl_*.db)."},
           Case{garbage, "The file " + (garbage / "tvrl_3.db").string() +
                             " is not a Tavrel table file (not an SQLite database)."},
           Case{truncated, "The file " + (truncated / "tvrl_3.db").string() +
                               " is not a Tavrel table file (not an SQLite database)."},
       }) {
    prompter.expectMessage(MessageKind::Error, c.message);
    ProceedResult result = proceed(BackupMode::Restore, c.source);
    EXPECT_EQ(result.outcome, ProceedOutcome::Refused);
    EXPECT_EQ(result.focus, FolderLine::FolderList);  // the source's line
  }
  EXPECT_EQ(snapshot(dataFolder()), before);
  EXPECT_EQ(subjects(), std::vector<std::string>{"Maths"});
}

TEST_F(BackupRestoreTest, ACopyThatFailsHalfWayLeavesTheDataIntactAndReopensIt) {
  const fs::path backups = makeFolder("backups");
  addSubject("Maths", 1);
  prompter.expectMessage(MessageKind::Information, "Backup completed.");
  ASSERT_EQ(proceed(BackupMode::Backup, backups).outcome, ProceedOutcome::Done);
  addSubject("Physics", 2);
  app->release();
  // Released for the snapshot at rest, then created again to run the restore.
  const auto before = snapshot(dataFolder());
  ASSERT_TRUE(app->create().ok());

  // The backup loses a table file while the restore is copying: the files before it are staged.
  int copiedBefore = 0;
  // The backup's tvrl_3.db is removed the moment progress names it, after earlier files were
  // staged; copiedBefore records how many.
  progress.onText = [&](std::string_view name) {
    if (name == "tvrl_3.db") {
      copiedBefore = progress.steps;
      fs::remove(backups / "tvrl_3.db");
    }
  };
  prompter.expectMessage(MessageKind::Error, "Cannot open file " + (backups / "tvrl_3.db").string());
  // A copy failing midway is reported as Failed, not Refused.
  EXPECT_EQ(proceed(BackupMode::Restore, backups).outcome, ProceedOutcome::Failed);
  EXPECT_GT(copiedBefore, 0);
  ASSERT_TRUE(app->isOpen());
  // Physics, added after the backup, is still there: no staged file replaced the live ones.
  EXPECT_EQ(subjects(), (std::vector<std::string>{"Maths", "Physics"}));
  app->release();
  EXPECT_EQ(snapshot(dataFolder()), before);
  EXPECT_FALSE(holdsStagingFolders(dataFolder()));
}

// Only a complete set of sound Tavrel table files replaces a data set: files of two data sets
// together would break every counter that spans them.
TEST_F(BackupRestoreTest, OnlyACompleteAndSoundDataSetIsRestored) {
  const fs::path backups = makeFolder("backups");
  addSubject("Maths", 1);
  prompter.expectMessage(MessageKind::Information, "Backup completed.");
  ASSERT_EQ(proceed(BackupMode::Backup, backups).outcome, ProceedOutcome::Done);
  addSubject("Physics", 2);

  auto copyOfBackup = [&](const std::string& name) {
    const fs::path copy = makeFolder(name);
    for (const auto& entry : fs::directory_iterator(backups))
      fs::copy_file(entry.path(), copy / entry.path().filename());
    return copy;
  };
  const fs::path lone = makeFolder("lone"), withoutTimetable = copyOfBackup("without-timetable"),
                 damaged = copyOfBackup("damaged"), foreign = copyOfBackup("foreign"),
                 interrupted = copyOfBackup("interrupted");
  // lone holds tvrl_8.db and no other table file.
  fs::copy_file(backups / "tvrl_8.db", lone / "tvrl_8.db");
  fs::remove(withoutTimetable / "tvrl_8.db");
  // The header is sound, the rest is not: only SQLite's own check finds out.
  std::string bytes = bytesOf(damaged / "tvrl_3.db");
  // Everything from offset 100 on is overwritten, leaving SQLite's 100-byte database header
  // intact.
  std::fill(bytes.begin() + 100, bytes.end(), '\xA5');
  write(damaged / "tvrl_3.db", bytes);
  fs::remove(foreign / "tvrl_3.db");
  {
    store::Connection other(foreign / "tvrl_3.db");  // another program's database under our name
    other.execute("CREATE TABLE Invoices (number INTEGER)");
  }
  // A swap marker in the source folder, as a replacement cut short would leave it.
  write(interrupted / ".tavrel-swap", "finish\n.tavrel-incoming-x\n.tavrel-replaced-x\n");

  std::string firstMissing;
  // The first main-database table in allTables order, other than number 8, is the file named as
  // missing for lone. This shows the check reports files in that order.
  for (const store::TableDef* def : store::allTables()) {
    if (def->database == store::Database::Main && def->number != 8 && firstMissing.empty())
      firstMissing = def->fileName();
  }
  struct Case {
    fs::path source;
    std::string message;
  };
  app->release();
  const auto before = snapshot(dataFolder());
  ASSERT_TRUE(app->create().ok());
  for (const Case& c : {
           Case{lone, "The folder " + lone.string() + " holds no complete Tavrel data set: the table file " +
                          firstMissing + " is missing. Nothing was changed."},
           Case{withoutTimetable,
                "The folder " + withoutTimetable.string() +
                    " holds no complete Tavrel data set: the table file tvrl_8.db is missing. "
                    "Nothing was changed."},
           Case{damaged,
                "The file " + (damaged / "tvrl_3.db").string() +
                    " is not a usable Tavrel table file: it is damaged (it fails the integrity check). "
                    "Nothing was changed."},
           Case{foreign,
                "The file " + (foreign / "tvrl_3.db").string() +
                    " is not a usable Tavrel table file: it does not hold the table TSubj. Nothing was "
                    "changed."},
           Case{interrupted,
                "The copy of the data set in " + interrupted.string() +
                    " was interrupted while it was written, so it is no complete data set. Nothing "
                    "was changed."},
       }) {
    SCOPED_TRACE(c.source.filename().string());
    prompter.expectMessage(MessageKind::Error, c.message);
    ProceedResult result = proceed(BackupMode::Restore, c.source);
    EXPECT_EQ(result.outcome, ProceedOutcome::Refused);
    EXPECT_EQ(result.focus, FolderLine::FolderList);
  }
  EXPECT_EQ(subjects(), (std::vector<std::string>{"Maths", "Physics"}));
  // Released so the comparison sees the files at rest.
  app->release();
  EXPECT_EQ(snapshot(dataFolder()), before);
}

TEST_F(BackupRestoreTest, RestoreTakesOnlyTheTableFilesOfTheBackup) {
  const fs::path backups = makeFolder("backups");
  prompter.expectMessage(MessageKind::Information, "Backup completed.");
  ASSERT_EQ(proceed(BackupMode::Backup, backups).outcome, ProceedOutcome::Done);
  // A large non-table file, and a tvrl_ file whose number is no table. The restore still
  // completes, and neither file reaches the data folder.
  write(backups / "film.mkv", std::string(1 << 16, 'x'));
  write(backups / "tvrl_99.db", bytesOf(backups / "tvrl_3.db"));  // no table of ours
  prompter.expectMessage(MessageKind::Information, "Restore completed.");
  ASSERT_EQ(proceed(BackupMode::Restore, backups).outcome, ProceedOutcome::Done);
  EXPECT_FALSE(fs::exists(dataFolder() / "film.mkv"));
  EXPECT_FALSE(fs::exists(dataFolder() / "tvrl_99.db"));
}

}  // namespace
}  // namespace tavrel::shell::testing
