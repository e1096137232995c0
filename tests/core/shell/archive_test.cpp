/*
 * Tests zip and unzip of a data set on the BackupFixture's started program. They cover
 * archiveFileName's mapping of an institution to one archive name, a zip and unzip round trip, and
 * unzips refused for stray, escaping, missing, damaged or non-SQLite entries. Local helpers use
 * libzip directly: one writes archives with any entry names, stored uncompressed, and one reads
 * back each entry's name and compression method. Most refusal tests release the program, snapshot
 * the data folder, create the program again and compare the snapshot at the end, which shows that
 * no file was staged or replaced.
 */
#include "core/shell/archive.h"

#include <zip.h>

#include "core/ports/collecting_prompter.h"
#include "core/shell/backup_folders.h"
#include "tests/core/shell/backup_fixture.h"

namespace tavrel::shell::testing {
namespace {

using ArchiveTest = BackupFixture;

// One entry for writeArchive. The name is written as given, so it may hold slashes, backslashes,
// drive letters or '..' steps.
struct ArchiveEntry {
  std::string name;
  std::string bytes;
};

// Writes an archive the way another program might: any entry names, stored without compression
// so that a test can find an entry's bytes in the file.
void writeArchive(const fs::path& path, const std::vector<ArchiveEntry>& entries) {
  int code = 0;
  // ZIP_TRUNCATE replaces any archive already at the path instead of adding to it.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const ArchiveEntry& entry : entries) {
    // With 0 as the last argument, libzip neither copies nor frees the buffer. It reads
    // entry.bytes at zip_close, so entries must stay alive until then, as they do here.
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    // ZIP_FL_ENC_RAW hands the name's bytes over unconverted, so an escaping or backslashed name
    // reaches the archive exactly as the test spelled it.
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << entry.name;
    // The entry is stored rather than deflated, so its bytes appear verbatim in the file. The
    // damaged-entry test relies on this to find a marker text.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // libzip writes everything at zip_close, so a nonzero result means the archive on disk is not
  // complete.
  ASSERT_EQ(zip_close(archive), 0);
}

// Name and compression method (a ZIP_CM_* value) of one entry as read back from an archive.
struct EntryInfo {
  std::string name;
  int method;
};

// Lists the entries in index order. An archive that does not open gives an empty list, not a
// failure, so callers assert non-emptiness where it matters.
std::vector<EntryInfo> entriesOf(const fs::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  std::vector<EntryInfo> entries;
  if (!archive) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    entries.push_back({stat.name, stat.comp_method});
  }
  // zip_discard closes without writing back, which fits the read-only open.
  zip_discard(archive);
  return entries;
}

// The match is on the full entry name, so 'Backup Current/__.zip' is not the same entry as
// '__.zip'.
bool contains(const std::vector<EntryInfo>& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(), [&](const EntryInfo& e) { return e.name == name; });
}

TEST(ArchiveFileName, IsOneSafeFileNameWhateverTheInstitutionIsCalled) {
  struct Case {
    const char* institution;
    const char* file;
  };
  // The cases show the mapping: separators, reserved and control characters become '_', and
  // leading dots become '_'. Surrounding blanks are trimmed, and a trailing dot becomes '_'. A
  // blank name falls back to Tavrel.zip, device names such as con and LPT1 get '_' appended, and
  // accented letters stay.
  for (const Case& c : {
           Case{"St. Mary's High School", "St. Mary's High School.zip"},
           Case{"Arts/Science\\College", "Arts_Science_College.zip"},
           Case{"..", "__.zip"},
           Case{"../../etc/passwd", "___.._etc_passwd.zip"},
           Case{"C:\\Data", "C__Data.zip"},
           Case{"What? <Us> | \"Them\" *", "What_ _Us_ _ _Them_ _.zip"},
           Case{"Tab\tand\nnewline", "Tab_and_newline.zip"},
           Case{"  Padded School  ", "Padded School.zip"},
           Case{"School Inc.", "School Inc_.zip"},
           Case{"", "Tavrel.zip"},
           Case{"   ", "Tavrel.zip"},
           Case{"con", "con_.zip"},
           Case{"LPT1", "LPT1_.zip"},
           Case{"École Saint-Éloi", "École Saint-Éloi.zip"},
       }) {
    EXPECT_EQ(archiveFileName(c.institution), c.file) << c.institution;
  }
}

TEST_F(ArchiveTest, ZipPacksTheTableFilesAndUnzipBringsThemBack) {
  const fs::path archives = makeFolder("archives");
  // The slash becomes '_' in the archive name read below, Hill_Side School.zip.
  setInstitution("Hill/Side School");
  addSubject("Maths", 1);
  // A file of the person's own in the data folder; the entry check below shows that it is not
  // packed.
  write(dataFolder() / "notes.txt", "the person's own file");

  prompter.expectMessage(MessageKind::Information, "Zip completed.");
  ASSERT_EQ(proceed(BackupMode::Zip, archives).outcome, ProceedOutcome::Done);
  const fs::path archive = archives / "Hill_Side School.zip";
  const auto entries = entriesOf(archive);
  // Two table files that any data set holds. The loop after this line shows that no other kind of
  // entry is present.
  for (const char* name : {"tvrl_3.db", "tvrl_8.db"}) EXPECT_TRUE(contains(entries, name)) << name;
  // The data set and nothing else: no backup folders, no other files.
  for (const EntryInfo& entry : entries) {
    EXPECT_TRUE(entry.name.starts_with("tvrl_") && entry.name.ends_with(".db")) << entry.name;
  }
  // Unlike writeArchive's stored entries, the program's own zip deflates each entry.
  EXPECT_TRUE(std::all_of(entries.begin(), entries.end(),
                          [](const EntryInfo& e) { return e.method == ZIP_CM_DEFLATE; }));
  // The progress maximum is one per entry, and each step was taken.
  EXPECT_EQ(progress.maximum, static_cast<int>(entries.size()));
  EXPECT_EQ(progress.steps, progress.maximum);
  // A zip's destination appears in the history read for Unzip. storable drops it when the
  // temporary path is over 45 characters.
  EXPECT_EQ(folderHistory(*app, BackupMode::Unzip), storable({archives}));

  // Physics is added after the zip, so its absence after the unzip shows that the archive's tables
  // replaced the live ones.
  addSubject("Physics", 2);
  // Kept to show that unzip leaves the automatic backup folder untouched.
  const auto current = snapshot(dataFolder() / "Backup Current");
  prompter.expectMessage(MessageKind::Information, "Unzip completed.");
  ASSERT_EQ(proceed(BackupMode::Unzip, archives).outcome, ProceedOutcome::Done);
  EXPECT_EQ(subjects(), std::vector<std::string>{"Maths"});
  EXPECT_EQ(snapshot(dataFolder() / "Backup Current"), current);
  EXPECT_EQ(progress.names.size(), entries.size());
  // The unzip's swap leaves no staging or set-aside folder behind.
  EXPECT_FALSE(holdsStagingFolders(dataFolder()));
  EXPECT_EQ(folderHistory(*app, BackupMode::Unzip), storable({archives}));
}

TEST_F(ArchiveTest, AnArchiveWrittenInsideTheDataFolderIsNoPartOfTheNextOne) {
  // The institution '..' maps to __.zip, as the name cases above show.
  setInstitution("..");
  const fs::path inside = dataFolder() / "Backup Current";
  for (int run = 0; run < 2; ++run) {  // the second run finds the first archive where it writes
    prompter.expectMessage(MessageKind::Information, "Zip completed.");
    ASSERT_EQ(proceed(BackupMode::Zip, inside).outcome, ProceedOutcome::Done);
  }
  // The second run's archive overwrote the first. Its entries must not include the first archive
  // under its path inside the data folder.
  const auto entries = entriesOf(inside / "__.zip");
  ASSERT_FALSE(entries.empty());
  EXPECT_FALSE(contains(entries, "Backup Current/__.zip"));
  EXPECT_TRUE(contains(entries, "tvrl_3.db"));
  // No archive with an empty stem was written beside the data folder.
  EXPECT_FALSE(fs::exists(dataFolder() / ".zip"));
  // The archive window stores the automatic folders like any other.
  EXPECT_EQ(folderHistory(*app, BackupMode::Zip), storable({inside}));
}

// An unzip takes one whole data set and nothing else: an entry of a backup folder or any other
// file would land in the data folder and be carried along by every backup.
TEST_F(ArchiveTest, UnzipTakesOnlyACompleteSetOfTableFiles) {
  const fs::path archives = makeFolder("archives");
  const fs::path archive = archives / "UNKNOWN INSTITUTION.zip";
  std::vector<ArchiveEntry> tables;
  // The live data set's table files, as bytes, form the base that each case adds to or removes
  // from.
  for (const auto& entry : fs::directory_iterator(dataFolder())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("tvrl_") && name.ends_with(".db")) tables.push_back({name, bytesOf(entry.path())});
  }
  // Both lambdas copy tables afresh, so one case's change never carries into another.
  auto without = [&](const std::string& name) {
    auto entries = tables;
    std::erase_if(entries, [&](const ArchiveEntry& e) { return e.name == name; });
    return entries;
  };
  auto with = [&](ArchiveEntry extra) {
    auto entries = tables;
    entries.push_back(std::move(extra));
    return entries;
  };
  struct Case {
    std::vector<ArchiveEntry> entries;
    std::string message;
  };
  // Refused-entry messages begin with the archive path and the quoted entry name. The tail is
  // shared by the three cases that refuse one entry.
  const std::string refusedEntry = "The archive " + archive.string() + " holds the entry \"";
  const std::string notUnzipped =
      "\", which is no Tavrel table file: only the table files (tvrl_*.db) of a data set are unzipped. "
      "Nothing "
      "was unzipped.";
  // Refused are an entry in a sub-folder, a non-table file, and a tvrl_ file whose number is no
  // table, each beside a complete set; also a set lacking tvrl_8.db.
  const Case cases[] = {
      {with({"Backup Current/tvrl_3.db", bytesOf(dataFolder() / "tvrl_3.db")}),
       refusedEntry + "Backup Current/tvrl_3.db" + notUnzipped},
      {with({"film.mkv", std::string(4096, 'x')}), refusedEntry + "film.mkv" + notUnzipped},
      {with({"tvrl_99.db", bytesOf(dataFolder() / "tvrl_3.db")}), refusedEntry + "tvrl_99.db" + notUnzipped},
      {without("tvrl_8.db"),
       "The archive " + archive.string() +
           " holds no complete Tavrel data set: the table file tvrl_8.db is missing. Nothing "
           "was unzipped."},
  };
  addSubject("Maths", 1);
  // Released so the snapshot sees the files at rest, then created again to run the unzips.
  app->release();
  const auto before = snapshot(dataFolder());
  ASSERT_TRUE(app->create().ok());
  for (const Case& c : cases) {
    // Each case starts from a fresh archive under the name unzip looks for here, since this test
    // sets no institution.
    fs::remove(archive);
    writeArchive(archive, c.entries);
    prompter.expectMessage(MessageKind::Error, c.message);
    EXPECT_EQ(proceed(BackupMode::Unzip, archives).outcome, ProceedOutcome::Refused);
  }
  EXPECT_EQ(subjects(), std::vector<std::string>{"Maths"});
  app->release();
  // Byte equality with the earlier snapshot shows that no case replaced any file of the data
  // folder.
  EXPECT_EQ(snapshot(dataFolder()), before);
}

TEST_F(ArchiveTest, AFailedZipReopensTheDataAndReportsIt) {
  const fs::path archives = makeFolder("archives");
  fs::create_directory(archives / "UNKNOWN INSTITUTION.zip");  // the archive's name is taken by a folder
  addSubject("Maths", 1);
  prompter.expectMessage(MessageKind::Error, "Cannot create the archive " +
                                                 (archives / "UNKNOWN INSTITUTION.zip").string() +
                                                 ": a folder of that name is in the way.");
  // A failed zip still leaves the data set open with its content, and stores no folder in the
  // history.
  EXPECT_EQ(proceed(BackupMode::Zip, archives).outcome, ProceedOutcome::Failed);
  // ASSERT because subjects() reads through the open store.
  ASSERT_TRUE(app->isOpen());
  EXPECT_EQ(subjects(), std::vector<std::string>{"Maths"});
  EXPECT_TRUE(folderHistory(*app, BackupMode::Zip).empty());
}

TEST_F(ArchiveTest, AnEntryThatWouldLandOutsideTheDestinationRefusesTheWholeArchive) {
  const fs::path archives = makeFolder("archives");
  const std::string table = bytesOf(dataFolder() / "tvrl_3.db");
  // Where '../escaped.txt' lands when joined to the data folder, folder.path()/Data.
  const fs::path outside = folder.path() / "escaped.txt";
  addSubject("Maths", 1);
  app->release();
  const auto before = snapshot(dataFolder());
  ASSERT_TRUE(app->create().ok());
  // A parent step, an absolute path, a parent step behind a sub-folder, a backslashed parent step
  // and a drive-letter path. Each sits beside a valid tvrl_3.db, so only the bad entry can cause
  // the refusal.
  for (const std::string& name :
       {std::string("../escaped.txt"), outside.string(), std::string("Backup Current/../../escaped.txt"),
        std::string("..\\escaped.txt"), std::string("C:\\escaped.txt")}) {
    SCOPED_TRACE(name);
    const fs::path archive = archives / "UNKNOWN INSTITUTION.zip";
    writeArchive(archive, {{"tvrl_3.db", table}, {name, "written where it must not be"}});
    prompter.expectMessage(MessageKind::Error,
                           "The archive " + archive.string() + " holds the entry \"" + name +
                               "\", which would be written outside the destination folder. "
                               "Nothing was unzipped.");
    ProceedResult result = proceed(BackupMode::Unzip, archives);
    EXPECT_EQ(result.outcome, ProceedOutcome::Refused);
    // Focus goes to the folder-list line, which holds an unzip's source.
    EXPECT_EQ(result.focus, FolderLine::FolderList);
    EXPECT_FALSE(fs::exists(outside));
    // The drive-letter name must not appear as one literal file name beside the data folder
    // either.
    EXPECT_FALSE(fs::exists(folder.path() / "C:\\escaped.txt"));
  }
  EXPECT_EQ(subjects(), std::vector<std::string>{"Maths"});
  app->release();
  EXPECT_EQ(snapshot(dataFolder()), before);
}

TEST_F(ArchiveTest, AnArchiveWithoutASoundDataSetIsRefused) {
  const fs::path archives = makeFolder("archives");
  const fs::path archive = archives / "UNKNOWN INSTITUTION.zip";
  struct Case {
    std::vector<ArchiveEntry> entries;
    std::string message;
  };
  // The cases are a missing archive, an archive with no top-level tvrl_*.db, an entry with a wrong
  // header, and an empty entry. The second is refused as holding no data set before any stray
  // entry is named.
  const Case cases[] = {
      {{},
       "There is no archive UNKNOWN INSTITUTION.zip in " + archives.string() +
           ". Unzip looks for the archive named after the institution."},
      {{{"notes.txt", "just notes"}, {"Backup Current/tvrl_3.db", bytesOf(dataFolder() / "tvrl_3.db")}},
       "The archive " + archive.string() + " holds no Tavrel data set (no tvrl_*.db table files)."},
      {{{"tvrl_3.db", "SQLite format 2 and then some"}},
       "The entry tvrl_3.db of the archive " + archive.string() +
           " is not a Tavrel table file (not an SQLite database)."},
      {{{"tvrl_3.db", ""}},
       "The entry tvrl_3.db of the archive " + archive.string() +
           " is not a Tavrel table file (not an SQLite database)."},
  };
  const auto before = snapshot(dataFolder());
  for (const Case& c : cases) {
    fs::remove(archive);
    // The first case writes no archive, so the archive is reported as missing.
    if (!c.entries.empty()) writeArchive(archive, c.entries);
    prompter.expectMessage(MessageKind::Error, c.message);
    EXPECT_EQ(proceed(BackupMode::Unzip, archives).outcome, ProceedOutcome::Refused);
  }
  // A file that only starts like a zip is refused with the reason text from opening it appended.
  write(archive, "PK but not really an archive");
  prompter.expectMessage(MessageKind::Error,
                         "Cannot open the archive " + archive.string() + ": Not a zip archive");
  EXPECT_EQ(proceed(BackupMode::Unzip, archives).outcome, ProceedOutcome::Refused);
  EXPECT_EQ(snapshot(dataFolder()), before);
  // No refused unzip stores its folder in the history.
  EXPECT_TRUE(folderHistory(*app, BackupMode::Unzip).empty());
}

TEST_F(ArchiveTest, ADamagedEntryStopsTheUnzipAndLeavesTheDataIntact) {
  const fs::path archives = makeFolder("archives");
  const fs::path archive = archives / "UNKNOWN INSTITUTION.zip";
  // A subject name whose bytes can be found in the stored archive, so one byte of the tvrl_3.db
  // entry can be changed.
  const std::string marker = "Zebra damaged on the way";
  addSubject(marker, 7);
  // Released so the table files are read at rest, then created again before the archive is
  // written.
  app->release();
  // Every table of the data set, the subjects' third: the two before it are extracted first.
  std::vector<ArchiveEntry> entries;
  for (const auto& entry : fs::directory_iterator(dataFolder())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("tvrl_") && name.ends_with(".db") && name != "tvrl_3.db")
      entries.push_back({name, bytesOf(entry.path())});
  }
  // insert at begin()+2 needs at least two other table files to have been found.
  entries.insert(entries.begin() + 2, {"tvrl_3.db", bytesOf(dataFolder() / "tvrl_3.db")});
  ASSERT_TRUE(app->create().ok());
  writeArchive(archive, entries);
  std::string bytes = bytesOf(archive);
  // Found only because writeArchive stores entries uncompressed.
  std::size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'T';  // same size, wrong checksum
  write(archive, bytes);

  // Maths is added after the archive was built, so the live data differs from it, and the snapshot
  // shows which state survived.
  addSubject("Maths", 1);
  app->release();
  const auto before = snapshot(dataFolder());
  ASSERT_TRUE(app->create().ok());
  prompter.expectMessage(MessageKind::Error,
                         "Cannot read tvrl_3.db from the archive " + archive.string() + ": CRC error");
  // The CRC error shows only when the entry is read during extraction, so the outcome is Failed,
  // not Refused.
  EXPECT_EQ(proceed(BackupMode::Unzip, archives).outcome, ProceedOutcome::Failed);
  EXPECT_EQ(progress.steps, 2);  // the two tables before it were extracted to the staging folder
  ASSERT_TRUE(app->isOpen());
  EXPECT_EQ(subjects(), (std::vector<std::string>{"Maths", marker}));
  app->release();
  EXPECT_EQ(snapshot(dataFolder()), before);
  EXPECT_FALSE(holdsStagingFolders(dataFolder()));
}

// A data set that lost a table file does not open, and unzip is what mends it: the archive's name
// is read from the data set's own institution file while that one reads, else from its latest
// automatic backup; with neither, from the only archive of the folder, and with several archives
// there the unzip is refused and nothing changes.
TEST_F(ArchiveTest, UnzipMendsADataSetThatDoesNotOpen) {
  struct Case {
    bool ownNameLost;         // the data set's institution file is gone too
    bool backupKnowsTheName;  // "Backup Current" still holds its institution file
    const char* archive;      // the archive's name in the source folder
    bool anotherArchive;      // a second archive lies beside it
    // Whether the unzip is expected to succeed.
    bool mended;
  };
  // The institution table's file, removed in some cases so the data set loses its own name.
  const std::string institutionFile = store::TInst::def().fileName();
  // At this point the institution is still the one that the automatic backup made at SetUp holds,
  // since setInstitution follows.
  const std::string namedBefore = archiveFileName(app->store().institution().INSTITUTION);  // as backed up
  const fs::path archives = makeFolder("archives");
  setInstitution("Hill Side");
  addSubject("Maths", 1);
  prompter.expectMessage(MessageKind::Information, "Zip completed.");
  ASSERT_EQ(proceed(BackupMode::Zip, archives).outcome, ProceedOutcome::Done);
  // The archive's bytes and the zipped data folder are kept. app.reset() then closes the program,
  // so each case can rewrite the files and start its own Application.
  const std::string archiveBytes = bytesOf(archives / "Hill Side.zip");
  const auto zipped = snapshot(dataFolder());
  app.reset();

  // The cases: the own name read gives Hill Side.zip. With the own name lost, the backup's older
  // name picks that archive. With neither, the folder's only archive, Old copy.zip, is taken. With
  // Other.zip beside it, the unzip is refused.
  for (const Case& c : {Case{false, true, "Hill Side.zip", false, true}, Case{true, true, namedBefore.c_str(), false, true},
                        Case{true, false, "Old copy.zip", false, true}, Case{true, false, "Old copy.zip", true, false}}) {
    SCOPED_TRACE(c.archive);
    // Rebuilt each case so only this case's archives lie in the folder.
    fs::remove_all(archives);
    fs::create_directories(archives);
    write(archives / c.archive, archiveBytes);
    if (c.anotherArchive) write(archives / "Other.zip", archiveBytes);
    // Only top-level files are written back, skipping those of backup folders, so each case starts
    // from the data set as it was zipped.
    for (const auto& [name, bytes] : zipped) {
      if (!fs::path(name).has_parent_path()) write(dataFolder() / name, bytes);
    }
    // Losing a table file keeps the data set from opening.
    fs::remove(dataFolder() / "tvrl_1.db");
    if (c.ownNameLost) fs::remove(dataFolder() / institutionFile);
    const fs::path backedUp = dataFolder() / "Backup Current" / institutionFile;
    // Kept so the end of the case can put the backup's institution file back for the next case.
    const std::string backupBytes = bytesOf(backedUp);
    if (!c.backupKnowsTheName) fs::remove(backedUp);

    CollectingPrompter seen;
    RecordingProgress shown;
    // A separate Application over the same program folder, with its own prompter and progress, so
    // this case's messages are read alone.
    Application damaged(store::ProgramFolders{folder.path()}, Ports{seen, shown, clock});
    // Unopened::Allowed lets start succeed though the data set does not open.
    ASSERT_TRUE(damaged.start(Access::Write, Application::Unopened::Allowed).ok());
    ASSERT_FALSE(damaged.isOpen());
    const std::size_t mark = seen.mark();
    // Called directly, since the fixture's proceed works on the fixture's app.
    const ProceedResult result = zipOrUnzip(damaged, BackupMode::Unzip, {dataFolder().string(), archives.string()});
    if (c.mended) {
      EXPECT_EQ(result.outcome, ProceedOutcome::Done);
      EXPECT_EQ(seen.textSince(mark), "Unzip completed.");
      ASSERT_TRUE(damaged.isOpen());
      // One subject, the Maths added before the zip.
      EXPECT_EQ(damaged.store().table<store::TSubj>().range(store::TSubj::primary).size(), 1u);
      EXPECT_EQ(damaged.store().institution().INSTITUTION, "Hill Side");
    } else {
      EXPECT_EQ(result.outcome, ProceedOutcome::Refused);
      EXPECT_EQ(seen.textSince(mark), "The data set is not open, so the name of its institution is unknown, and " +
                                          archives.string() +
                                          " holds 2 archives. Unzip takes the only archive of the folder then: keep "
                                          "the one to unzip alone in a folder.");
      EXPECT_FALSE(damaged.isOpen());
      // Refused: the missing table file stays missing.
      EXPECT_FALSE(fs::exists(dataFolder() / "tvrl_1.db"));
    }
    if (!c.backupKnowsTheName) write(backedUp, backupBytes);
  }
}

}  // namespace
}  // namespace tavrel::shell::testing
