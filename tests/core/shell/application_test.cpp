/*
 * Tests the Application shell: starting and activating a program folder, the backup rotation, the
 * current school, the repairs done at activation, the resume question for an interrupted
 * allocation, clearing the timetable, and switching between the Live and Sample data sets. It also
 * covers how a start reacts to a missing or damaged table file, an interrupted restore, a full
 * disk and stale companion files. The ApplicationTest fixture owns a temporary program folder and
 * the prompter, progress and clock ports. startApplication builds an Application over them and
 * calls start before activate, the order the other tests keep too. Tests write rows inside
 * committed Transactions and inspect the result in the open store or in copies of the backup
 * folders. Any message the program must show is scripted on the prompter before the call that
 * shows it.
 */
#include "core/shell/application.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/ports/collecting_prompter.h"
#include "core/shell/archive.h"
#include "core/shell/backup_restore.h"
#include "core/shell/staged_replace.h"
#include "core/shell/backup_rotation.h"
#include "tests/support/crash_point.h"
#include "tests/support/full_disk.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"

namespace tavrel::shell {
namespace {

using namespace store;
using testing::ScriptedPrompter;
using testing::TempFolder;
namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
 protected:
  // Start opens the data set, and activate runs the work done at each activation. A failure is
  // reported with its Status text but does not stop the test, so the later expectations still show
  // what went wrong.
  std::unique_ptr<Application> startApplication() {
    auto app = std::make_unique<Application>(ProgramFolders{folder.path()}, Ports{prompter, progress, clock});
    Status started = app->start();
    EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error());
    Status activated = app->activate();
    EXPECT_TRUE(activated.ok()) << (activated.ok() ? "" : activated.error());
    return app;
  }

  // Inserts a bare school in its own committed transaction. SSAVEDONE "N" marks the school as
  // having no saved allocation job.
  static void addSchool(Store& store, int code, const std::string& name) {
    Transaction tx(store);
    TSchl s;
    s.SNAME = name;
    s.SCHOOLCODE = code;
    s.SWRKDAYS = 912;
    s.SSAVEDONE = "N";
    ASSERT_EQ(store.table<TSchl>().insert(s), WriteStatus::Ok);
    tx.commit();
  }

  // The folder given is a data folder, so its parent is used as the program folder. A store that
  // cannot be opened gives -1, which is never mistaken for zero subjects.
  static int subjectCount(const fs::path& folder) {
    auto store = Store::open(ProgramFolders{folder.parent_path()}, DataSet::Live);
    return store ? store.value()->table<TSubj>().count(TSubj::primary) : -1;
  }

  static void addSubject(Application& app, const std::string& name, int code) {
    Transaction tx(app.store());
    TSubj s;
    s.SUBNAME = name;
    s.SUBCODE = code;
    ASSERT_EQ(app.store().table<TSubj>().insert(s), WriteStatus::Ok);
    tx.commit();
  }

  // Subjects stored in a copy of the data folder.
  static int subjectsIn(const fs::path& copy) {
    TempFolder scratch;
    fs::create_directories(scratch.path() / "Data");
    for (const auto& entry : fs::directory_iterator(copy)) {
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), scratch.path() / "Data" / entry.path().filename());
    }
    auto store = Store::open(ProgramFolders{scratch.path()}, DataSet::Live);
    return store ? store.value()->table<TSubj>().count(TSubj::primary) : -1;
  }

  // Each test gets its own folder, so each start in a test sees only what earlier starts in the
  // same test left behind.
  TempFolder folder;
  ScriptedPrompter prompter;
  SilentProgress progress;
  SystemClock clock;
};

TEST_F(ApplicationTest, FirstStartCreatesANewDataSet) {
  auto app = startApplication();
  EXPECT_EQ(app->store().institution().INSTITUTION, "UNKNOWN INSTITUTION");
  EXPECT_EQ(mainWindowCaption(*app), "UNKNOWN INSTITUTION - Main Menu (Live)");
  EXPECT_EQ(
      statusBarText(app->dataSet()),
      "This is Live section. Use Sample section to view or create test data. Select File->Load Sample for "
      "this. Press F1 for help.");
  // The very first start already leaves a backup of the new data set in Backup Current.
  EXPECT_TRUE(fs::exists(folder.path() / "Data" / "Backup Current" / "tvrl_8.db"));
}

TEST_F(ApplicationTest, BackupsRotateOncePerStartSoThatPreviousHoldsTheLastSession) {
  {
    auto app = startApplication();
    addSubject(*app, "Maths", 1);
    app->activate().ok();  // a second activation in the same session does not rotate again
    // Maths was added after this session's rotation, so Current still holds the empty state from
    // the start.
    EXPECT_EQ(subjectsIn(folder.path() / "Data" / "Backup Current"), 0);
  }
  {
    auto app = startApplication();  // the next start rotates: Current holds today's start state
    EXPECT_EQ(subjectsIn(folder.path() / "Data" / "Backup Current"), 1);
    // Previous now holds the first start's backup, which was taken before Maths existed.
    EXPECT_EQ(subjectsIn(folder.path() / "Data" / "Backup Previous"), 0);
    addSubject(*app, "Physics", 2);
    app->activate().ok();
    app->activate().ok();
    // Physics reaches no backup because the rotation ran once, at this start.
    EXPECT_EQ(subjectsIn(folder.path() / "Data" / "Backup Current"), 1);
    EXPECT_EQ(subjectsIn(folder.path() / "Data" / "Backup Previous"), 0);
  }
}

TEST_F(ApplicationTest, TheCurrentSchoolSurvivesActivationUntilItIsGone) {
  auto app = startApplication();
  addSchool(app->store(), 1, "ALPHA");
  addSchool(app->store(), 2, "BETA");
  // Opening a school announces it through the prompter.
  prompter.expectMessage(MessageKind::Information, "School: BETA is active.");
  app->openSchool(2);
  ASSERT_TRUE(app->activate().ok());
  EXPECT_EQ(app->session().schoolCode(), 2);
  EXPECT_EQ(mainWindowCaption(*app), "BETA - Main Menu (Live)");

  Transaction tx(app->store());
  // Once the current school's row is removed, the next activation falls back to the school that
  // remains, code 1.
  app->store().table<TSchl>().remove(*app->store().table<TSchl>().find(TSchl::SCLCODE, {2}));
  tx.commit();
  ASSERT_TRUE(app->activate().ok());
  EXPECT_EQ(app->session().schoolCode(), 1);
}

TEST_F(ApplicationTest, ActivationRepairsCountersAndMarksSavedJobsInterrupted) {
  auto app = startApplication();
  addSchool(app->store(), 1, "ALPHA");
  {
    Transaction tx(app->store());
    auto school = *app->store().table<TSchl>().find(TSchl::SCLCODE, {1});
    // "Y" marks a saved allocation job, and activation turns it into "R". The class with code 9
    // makes activation repair the class counter STOTCLS to 9.
    school.SSAVEDONE = "Y";
    ASSERT_EQ(app->store().table<TSchl>().update(school), WriteStatus::Ok);
    TClas c;
    c.CSCHOOL = 1;
    c.CLSNAME = "9A";
    c.CLSCODE = 9;
    ASSERT_EQ(app->store().table<TClas>().insert(c), WriteStatus::Ok);
    tx.commit();
  }
  ASSERT_TRUE(app->activate().ok());
  auto school = app->store().table<TSchl>().find(TSchl::SCLCODE, {1});
  EXPECT_EQ(school->SSAVEDONE, "R");
  EXPECT_EQ(school->STOTCLS, 9);
}

TEST_F(ApplicationTest, ResumeQuestionAnswers) {
  struct Case {
    bool yes;
    const char* position;
    bool restores;
  };
  // Each case gives the answer to the resume question, the stored SSAVEPOS and whether a restore
  // follows. Only a No with position "C" restores, which resets the indent's ANOLECALL from 2 to
  // 0.
  for (const Case& c : {Case{true, "C", false}, Case{false, "C", true}, Case{false, "B", false}}) {
    // Each case gets its own folder and prompter, because a case changes the stored school.
    TempFolder local;
    ScriptedPrompter answers;
    Application app(ProgramFolders{local.path()}, Ports{answers, progress, clock});
    ASSERT_TRUE(app.start().ok());
    addSchool(app.store(), 1, "ALPHA");
    {
      Transaction tx(app.store());
      auto school = *app.store().table<TSchl>().find(TSchl::SCLCODE, {1});
      school.SSAVEDONE = "R";
      school.SSAVEPOS = c.position;
      ASSERT_EQ(app.store().table<TSchl>().update(school), WriteStatus::Ok);
      TAlloc indent;
      indent.ASCHOOL = 1;
      indent.ASERIALNO = 1;
      indent.AACTIVE = "Y";
      indent.ANOOFLEC = 3;
      indent.ANOLECALL = 2;
      ASSERT_EQ(app.store().table<TAlloc>().insert(indent), WriteStatus::Ok);
      tx.commit();
    }
    // A school is selected before rsumechk, and the question it asks names that school.
    app.session().selectFirstSchool();
    answers.expectQuestion(
        MessageKind::Warning,
        "ALPHA : This is your last chance to resume the interrupted timetable allocation job. "
        "Select Yes to resume.",
        c.yes);
    if (c.restores)
      answers.expectMessage(MessageKind::Information,
                            "ALPHA : Data needs restoration.  Proceeding to restore it.");
    // rsumechk returns the answer. Yes keeps the job marked "R", and No clears the mark to "N".
    EXPECT_EQ(app.rsumechk(), c.yes);
    auto school = app.store().table<TSchl>().find(TSchl::SCLCODE, {1});
    EXPECT_EQ(school->SSAVEDONE, c.yes ? "R" : "N");
    EXPECT_EQ(app.store().table<TAlloc>().find(TAlloc::primary, {1, 1})->ANOLECALL, c.restores ? 0 : 2);
    if (!c.yes) {
      EXPECT_FALSE(app.rsumechk());  // answered No: the job is gone, nothing is asked again
    }
  }
}

TEST_F(ApplicationTest, TblInitFreesAllocatedCellsAndKeepsNotAvailableOnes) {
  auto app = startApplication();
  addSchool(app->store(), 1, "ALPHA");
  app->session().selectFirstSchool();
  {
    Transaction tx(app->store());
    auto& cells = app->store().table<TTtbl>();
    // Builds one cell on day 1. A "C" row belongs to a class and has the resource as partner; any
    // other row belongs to a resource and has the class as partner. A serial of 0 also leaves both
    // cluster fields at 0.
    auto cell = [&](const char* kind, int owner, int lect, int subject, int partner, int serial) {
      TTtbl t;
      t.TSCHOOL = 1;
      t.TTYPE = kind;
      t.TSCHL = owner;
      t.TDAY = 1;
      t.TLECTNO = lect;
      t.TSUBJECT = subject;
      t.TSERIAL = serial;
      t.TCLUSTOT = serial ? 1 : 0;
      t.TCLUSLECNO = serial ? 1 : 0;
      if (kind[0] == 'C') {
        t.TCLASS = owner;
        t.TTEACHER = partner;
      } else {
        t.TTEACHER = owner;
        t.TCLASS = partner;
      }
      ASSERT_EQ(cells.insert(t), WriteStatus::Ok);
    };
    cell("C", 1, 1, 5, 2, 7);  // allocated
    cell("C", 1, 2, 0, 0, 0);  // not available
    cell("T", 2, 1, 5, 1, 7);  // allocated mirror
    tx.commit();
  }
  // TblInit frees the allocated cell to 999 in subject and partner with serial 0, and frees the
  // resource's mirror row the same way. The not-available cell keeps subject 0.
  app->TblInit();
  auto& cells = app->store().table<TTtbl>();
  auto allocated = cells.find(TTtbl::TIMECLAS, {1, "C", 1, 1, 1});
  EXPECT_EQ(allocated->TSUBJECT, 999);
  EXPECT_EQ(allocated->TTEACHER, 999);
  EXPECT_EQ(allocated->TSERIAL, 0);
  EXPECT_EQ(cells.find(TTtbl::TIMECLAS, {1, "C", 1, 1, 2})->TSUBJECT, 0);
  EXPECT_EQ(cells.find(TTtbl::TIMETEAC, {1, "T", 2, 1, 1})->TCLASS, 999);
}

TEST_F(ApplicationTest, LoadingTheSampleLeavesTheLiveTablesAlone) {
  auto app = startApplication();
  addSubject(*app, "Maths", 1);
  // The live table file's write time is kept so the test can show later that the sample work never
  // touches it.
  auto liveTime = fs::last_write_time(folder.path() / "Data" / "tvrl_3.db");
  ASSERT_TRUE(app->loadDataSet(DataSet::Sample).ok());
  EXPECT_EQ(mainWindowCaption(*app), "UNKNOWN INSTITUTION - Main Menu (Sample)");
  // The Sample data set starts without the live subject.
  EXPECT_EQ(app->store().table<TSubj>().count(TSubj::primary), 0);
  addSubject(*app, "Sample subject", 1);
  // A help row written while Sample is loaded goes to the live help table. No sample copy of the
  // help file appears, and the row is still there after switching back to Live.
  TWin help;
  help.WINCODE = "FM";
  help.WINNAME = "Main Menu";
  {
    Transaction tx(app->store());
    ASSERT_EQ(app->store().table<TWin>().insert(help), WriteStatus::Ok);
    tx.commit();
  }
  EXPECT_EQ(fs::last_write_time(folder.path() / "Data" / "tvrl_3.db"), liveTime);
  EXPECT_TRUE(fs::exists(folder.path() / "Samples" / "tvrl_3.db"));
  EXPECT_FALSE(fs::exists(folder.path() / "Samples" / "tvrl_28.db"));  // help texts stay live
  ASSERT_TRUE(app->loadDataSet(DataSet::Live).ok());
  EXPECT_EQ(app->store().table<TWin>().count(TWin::primary), 1);
  // Back on Live, Maths is found again under its code.
  EXPECT_EQ(app->store().table<TSubj>().find(TSubj::SUBJCODE, {1})->SUBNAME, "Maths");
}

TEST_F(ApplicationTest, ADataSetOnlyRotatesItsBackupsAfterItChanged) {
  { auto app = startApplication(); }  // a new data set: its first backup
  {
    auto app = startApplication();
    addSubject(*app, "Maths", 1);  // the day's work
  }
  // The first of these starts rotates, as Maths changed the data set. The later starts find
  // nothing changed and leave both backups alone, so Previous keeps the state from before Maths.
  for (int start = 0; start < 3; ++start) {
    auto app = startApplication();  // started again and again, for instance after a mistake
    EXPECT_EQ(subjectsIn(folder.path() / "Data" / "Backup Current"), 1);
    EXPECT_EQ(subjectsIn(folder.path() / "Data" / "Backup Previous"), 0);
  }
}

// A table file lost from an existing data set is never created anew: the start is refused with
// the file's name and the way to Restore, and nothing rotates over the backups.
TEST_F(ApplicationTest, ADataSetThatLostATableFileIsRefusedAndItsBackupsStay) {
  const fs::path data = folder.path() / "Data";
  // The same refusal is checked for a removed file and for a file truncated to zero bytes.
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty file" : "missing file");
    {
      auto app = startApplication();
      addSubject(*app, "Maths", 1);
    }
    { auto app = startApplication(); }  // Backup Current now holds Maths
    if (empty) {
      std::ofstream(data / "tvrl_3.db", std::ios::trunc);
    } else {
      fs::remove(data / "tvrl_3.db");
    }
    // The backup's write time shows afterwards that the refused starts rotated nothing.
    const auto backupTime = fs::last_write_time(data / "Backup Current" / "tvrl_3.db");
    // Two starts in a row show that a refused start leaves the data as it found it for the next
    // one.
    for (int start = 0; start < 2; ++start) {
      Application app(ProgramFolders{folder.path()}, Ports{prompter, progress, clock});
      Status refused = app.start();
      ASSERT_FALSE(refused.ok());
      EXPECT_EQ(
          refused.error(),
          "The table file " + (data / "tvrl_3.db").string() + (empty ? " is empty" : " is missing") +
              ", so the data set in " + data.string() +
              " is incomplete. Tavrel did not open it, so that nothing is written over it or over its "
              "backups. Restore the data set from a backup with Restore (tavrel-cli restore FOLDER), for "
              "instance from the automatic backup in " +
              (data / "Backup Current").string() + " or " + (data / "Backup Previous").string() + ".");
      EXPECT_FALSE(app.isOpen());
    }
    // The broken file stays as it was: still absent, or still present with zero bytes.
    EXPECT_EQ(fs::exists(data / "tvrl_3.db"), empty);
    if (empty) {
      EXPECT_EQ(fs::file_size(data / "tvrl_3.db"), 0u);
    }
    EXPECT_EQ(subjectsIn(data / "Backup Current"), 1);
    EXPECT_EQ(fs::last_write_time(data / "Backup Current" / "tvrl_3.db"), backupTime);
    // The whole Data folder is removed so that the next pass starts with a new data set.
    fs::remove_all(data);
  }
}

// Restore mends such a data set: a program started to replace the data set runs without its
// tables and opens them once they are whole again.
TEST_F(ApplicationTest, RestoreMendsADataSetThatLostATableFile) {
  const fs::path data = folder.path() / "Data";
  {
    auto app = startApplication();
    addSubject(*app, "Maths", 1);
  }
  { auto app = startApplication(); }
  fs::remove(data / "tvrl_3.db");
  const fs::path backup = folder.path() / "kept";
  // The restore source is a copy of the backup kept outside Data.
  fs::copy(data / "Backup Current", backup);
  // With an unopened start allowed, the same refusal text is shown as a warning through the
  // prompter instead of failing the start.
  prompter.expectMessage(
      MessageKind::Warning,
      "The table file " + (data / "tvrl_3.db").string() + " is missing, so the data set in " + data.string() +
          " is incomplete. Tavrel did not open it, so that nothing is "
          "written over it or over its backups. Restore the data set from "
          "a backup with Restore (tavrel-cli restore FOLDER), for instance "
          "from the automatic backup in " +
          (data / "Backup Current").string() + " or " + (data / "Backup Previous").string() + ".");
  Application app(ProgramFolders{folder.path()}, Ports{prompter, progress, clock});
  // Unopened::Allowed lets start and activate succeed without the tables, and isOpen reports that
  // they are not open.
  ASSERT_TRUE(app.start(Access::Write, Application::Unopened::Allowed).ok());
  ASSERT_TRUE(app.activate().ok());
  EXPECT_FALSE(app.isOpen());
  prompter.expectMessage(MessageKind::Information, "Restore completed.");
  // The restore replaces the data set and then opens the tables it brought in.
  ProceedResult restored = backupOrRestore(app, BackupMode::Restore, {data.string(), backup.string()});
  EXPECT_EQ(restored.outcome, ProceedOutcome::Done);
  ASSERT_TRUE(app.isOpen());
  EXPECT_EQ(app.store().table<TSubj>().count(TSubj::primary), 1);
}

// Restore and unzip mend a data set whose table file is gone, is no database any more or has
// damaged pages: the
// program started to replace the data set runs without its tables, and the replaced data set
// opens with what the backup or the archive held.
TEST_F(ApplicationTest, RestoreAndUnzipMendADataSetWithAMissingOrDamagedTableFile) {
  const fs::path data = folder.path() / "Data", backup = folder.path() / "kept", archives = folder.path() / "zips";
  fs::create_directories(backup);
  fs::create_directories(archives);
  {
    // The collected messages can be read afterwards. A backup and an archive of the one-subject
    // data set are made here as the sources for every mend below.
    CollectingPrompter yes(true);
    Application quiet(ProgramFolders{folder.path()}, Ports{yes, progress, clock});
    ASSERT_TRUE(quiet.start().ok());
    ASSERT_TRUE(quiet.activate().ok());
    addSubject(quiet, "Maths", 1);
    ASSERT_EQ(backupOrRestore(quiet, BackupMode::Backup, {data.string(), backup.string()}).outcome,
              ProceedOutcome::Done);
    ASSERT_EQ(zipOrUnzip(quiet, BackupMode::Zip, {data.string(), archives.string()}).outcome, ProceedOutcome::Done);
  }
  enum class Damage { Missing, NotADatabase, BrokenPages };
  // Each kind of damage is mended both by restore and by unzip. That makes six passes over the
  // same Data folder, each starting from what the previous mend left.
  for (Damage damage : {Damage::Missing, Damage::NotADatabase, Damage::BrokenPages}) {
    for (BackupMode mode : {BackupMode::Restore, BackupMode::Unzip}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(damage)) + (mode == BackupMode::Restore ? ", restore" : ", unzip"));
      if (damage == Damage::Missing) {
        fs::remove(data / "tvrl_3.db");
      } else if (damage == Damage::NotADatabase) {
        std::ofstream(data / "tvrl_3.db", std::ios::trunc) << "no table file";
      } else {
        // The header still names a database; the pages after it are overwritten.
        std::fstream file(data / "tvrl_3.db", std::ios::binary | std::ios::in | std::ios::out);
        // Writing starts at byte 4096 and covers 16384 bytes, so the first 4096 bytes, which hold
        // the header, stay as they were.
        file.seekp(4096);
        for (int i = 0; i < 4 * 4096; ++i) file.put(static_cast<char>(0xA5));
      }
      CollectingPrompter yes(true);
      Application app(ProgramFolders{folder.path()}, Ports{yes, progress, clock});
      ASSERT_TRUE(app.start(Access::Write, Application::Unopened::Allowed).ok());
      ASSERT_TRUE(app.activate().ok());
      // A lost or foreign file is named; damaged pages are met at the first read of them.
      EXPECT_FALSE(app.isOpen());
      ASSERT_FALSE(yes.messages().empty());
      const std::string& said = yes.messages().front().text;
      // For damaged pages the message says the file cannot be used; for the other two kinds it
      // names tvrl_3.db.
      EXPECT_NE(said.find(damage == Damage::BrokenPages ? "cannot be used" : "tvrl_3.db"), std::string::npos) << said;
      const ProceedResult mended = mode == BackupMode::Restore
                                       ? backupOrRestore(app, mode, {data.string(), backup.string()})
                                       : zipOrUnzip(app, mode, {data.string(), archives.string()});
      // If the mend fails, textSince(0) prints every collected message.
      EXPECT_EQ(mended.outcome, ProceedOutcome::Done) << yes.textSince(0);
      ASSERT_TRUE(app.isOpen());
      EXPECT_EQ(app.store().table<TSubj>().count(TSubj::primary), 1);
    }
  }
}

// A restore killed half-way through its swap is finished by the next start, before any table is
// opened, and its staging folders are removed.
TEST_F(ApplicationTest, StartFinishesARestoreThatACrashInterrupted) {
  const fs::path data = folder.path() / "Data", backup = folder.path() / "kept";
  fs::create_directories(backup);
  {
    auto app = startApplication();
    addSubject(*app, "Maths", 1);
    prompter.expectMessage(MessageKind::Information, "Backup completed.");
    ASSERT_EQ(backupOrRestore(*app, BackupMode::Backup, {data.string(), backup.string()}).outcome,
              ProceedOutcome::Done);
    addSubject(*app, "Physics", 2);
  }
  { auto app = startApplication(); }  // the backups are up to date: the next start renames nothing
  // The number of table files in the backup sets how many renames the restore makes before the
  // point where it is killed.
  int tableFiles = 0;
  for (const auto& entry : fs::directory_iterator(backup)) tableFiles += entry.path().extension() == ".db";

  // The restore copies each file under a temporary name and renames it, renames the marker into
  // place and then sets aside and moves in two files each: killed in the middle of that.
  const int renameNumber = tableFiles + 1 + 5;
  // The restore must die at that rename and leave a half-done swap in Data, which
  // hasInterruptedSwap finds.
  EXPECT_EQ(testing::runKilledAtRename(
                renameNumber,
                [&] {
                  ScriptedPrompter quiet;
                  Application app(ProgramFolders{folder.path()}, Ports{quiet, progress, clock});
                  // A failed start throws, so it cannot be mistaken for the kill.
                  if (!app.start() || !app.activate()) throw std::runtime_error("start");
                  backupOrRestore(app, BackupMode::Restore, {data.string(), backup.string()});
                }),
            testing::CrashOutcome::Killed);
  EXPECT_TRUE(hasInterruptedSwap(data));

  auto app = startApplication();
  // One subject, not two: the finished restore brought back the backup taken before Physics was
  // added.
  EXPECT_EQ(app->store().table<TSubj>().count(TSubj::primary), 1);  // the restore was finished
  EXPECT_FALSE(hasSwapLeftovers(data));
}

// On a full disk a writing program says so at its start instead of "Cannot create file ...", and
// a reading one runs: it never rotates.
TEST_F(ApplicationTest, OnAFullDiskAWriterSaysSoAndAReaderRuns) {
  {
    auto app = startApplication();
    addSubject(*app, "Maths", 1);
  }
  const ProgramFolders folders{folder.path()};
  // The full disk is tied to the staging folder .tavrel-backup-new. The test later checks that no
  // such folder is left behind.
  testing::FullDisk full(".tavrel-backup-new");
  {
    Application writer(folders, Ports{prompter, progress, clock});
    ASSERT_TRUE(writer.start().ok());
    // The writer's start succeeds, but its activation is refused with exactly the text of
    // diskFullMessage.
    Status refused = writer.activate();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), diskFullMessage(folders));
  }
  Application reader(folders, Ports{prompter, progress, clock});
  // Access::Read opens the data set for reading. Its activation succeeds, rotates nothing and
  // leaves no staging folder.
  ASSERT_TRUE(reader.start(Access::Read).ok());
  ASSERT_TRUE(reader.activate().ok());
  EXPECT_EQ(reader.store().table<TSubj>().count(TSubj::primary), 1);
  EXPECT_EQ(subjectsIn(folder.path() / "Data" / "Backup Current"), 0);
  EXPECT_FALSE(fs::exists(folder.path() / "Data" / ".tavrel-backup-new"));
}

TEST_F(ApplicationTest, StartRemovesOnlyStaleCompanionFilesOfTheTables) {
  fs::create_directories(folder.path() / "Data");
  // A .PX file beside a table name counts as a stale companion and is removed, while an unrelated
  // file in Data stays.
  std::ofstream(folder.path() / "Data" / "tvrl_8.PX") << "old index";
  std::ofstream(folder.path() / "Data" / "notes.txt") << "mine";
  auto app = startApplication();
  EXPECT_FALSE(fs::exists(folder.path() / "Data" / "tvrl_8.PX"));
  EXPECT_TRUE(fs::exists(folder.path() / "Data" / "notes.txt"));
}

}  // namespace
}  // namespace tavrel::shell

namespace tavrel::shell {
namespace {

// A school stored without the nine-day frame: its owners have the rows of `days` days.
void addOldSchool(Store& store, int code, const std::string& name, int classDays) {
  Transaction tx(store);
  TSchl s;
  s.SNAME = name;
  s.SCHOOLCODE = code;
  // SWRKDAYS 0 leaves the school without the nine-day frame, so activation will try to upgrade it.
  s.SWRKDAYS = 0;
  s.STOTCLS = 1;
  ASSERT_EQ(store.table<TSchl>().insert(s), WriteStatus::Ok);
  TClas c;
  c.CSCHOOL = code;
  c.CLSCODE = 1;
  c.CLSNAME = "1A";
  ASSERT_EQ(store.table<TClas>().insert(c), WriteStatus::Ok);
  // Writes days*12 free cells for one owner, twelve periods a day. The cells are numbered from 0,
  // so cell 12 becomes day 2, period 1.
  auto rows = [&](const char* kind, int owner, int days) {
    for (int cell = 0; cell < days * 12; ++cell) {
      TTtbl t;
      t.TSCHOOL = code;
      t.TTYPE = kind;
      t.TSCHL = owner;
      t.TDAY = cell / 12 + 1;
      t.TLECTNO = cell % 12 + 1;
      if (kind[0] == 'C') t.TCLASS = owner;
      t.TSUBJECT = 999;
      ASSERT_EQ(store.table<TTtbl>().insert(t), WriteStatus::Ok);
    }
  };
  // The school's "L" rows get six days, and the class rows get classDays days.
  rows("L", code, 6);
  rows("C", 1, classDays);
  tx.commit();
}

TEST_F(ApplicationTest, AFailedUpgradeIsReportedOnceAndTheProgramGoesOn) {
  auto app = startApplication();
  addOldSchool(app->store(), 1, "OLD ONE", 4);  // 48 rows: no way to complete them
  addOldSchool(app->store(), 2, "OLD TWO", 6);  // 72 rows: completed to nine days
  prompter.expectMessage(MessageKind::Information,
                         "Upgrade to 9 day week cycle failed. Contact vendor  (https://tavrel.org/support).");
  prompter.expectMessage(
      MessageKind::Information,
      "It is a good idea to reselect your School Availability Week Setup in the Institution View "
      "after a successful Data upgrade to the latest version. This will speed up timetable "
      "allocation.");
  // This activation shows both messages once: the failure for OLD ONE and the advice that follows
  // the upgrade.
  ASSERT_TRUE(app->activate().ok());
  EXPECT_EQ(app->store().table<TSchl>().find(TSchl::SCLCODE, {1})->SWRKDAYS, 0);
  EXPECT_EQ(app->store().table<TSchl>().find(TSchl::SCLCODE, {2})->SWRKDAYS, 612);
  // 108 rows are nine days of twelve periods, completed from 72. OLD ONE keeps its 48 rows and
  // SWRKDAYS 0.
  EXPECT_EQ(app->store().table<TTtbl>().count(TTtbl::TIMECLAS, {2, "C", 1}), 108);
  EXPECT_EQ(app->store().table<TTtbl>().count(TTtbl::TIMECLAS, {1, "C", 1}), 48);
  ASSERT_TRUE(app->activate().ok());  // the closed box activates again: nothing more is shown
  ASSERT_TRUE(app->activate().ok());
}

}  // namespace
}  // namespace tavrel::shell
