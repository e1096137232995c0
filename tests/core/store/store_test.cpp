/*
 * Tests the record store against real table files in a temporary program folder. It opens the live
 * data set and checks the default institution record, unique indexes, text cut to field width, and
 * updates against a record as read. It also checks index order in ranges, rollback and durability,
 * errors for files and folders it cannot use, emptying, rebuilding of indexes, and indexes set
 * aside for a bulk load. Some tests open the table files directly with sqlite3 to change or
 * inspect indexes beside the store.
 */
#include "core/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/support/temp_folder.h"

namespace tavrel::store {
namespace {

using testing::TempFolder;

// Opens the live data set below the folder; a failed open is recorded as a test failure with the
// store's own error text.
std::unique_ptr<Store> openLive(const TempFolder& folder) {
  auto store = Store::open(ProgramFolders{folder.path()}, DataSet::Live);
  EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
  return std::move(store.value());
}

TEST(Store, NewDataSetCreatesEveryTableFileAndTheInstitutionRecord) {
  TempFolder folder;
  auto store = openLive(folder);
  // Each table definition's file must exist under Data after the first open of an empty folder.
  for (const TableDef* def : allTables()) {
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Data" / def->fileName())) << def->fileName();
  }
  TInst inst = store->institution();
  EXPECT_EQ(inst.INSTITUTION, "UNKNOWN INSTITUTION");
  EXPECT_EQ(inst.IDTUL_DAY, 12);
  EXPECT_EQ(inst.IDTUL_WEEK, 108);
  EXPECT_EQ(inst.IDTSQUL, 3);
  EXPECT_TRUE(inst.ISUL_CLASS);
  EXPECT_FALSE(inst.ITSQUL);
  EXPECT_EQ(inst.IVIEW, "B");
  EXPECT_EQ(inst.IVIEWTIME, 5);
  EXPECT_EQ(store->table<TInst>().all().size(), 1u);
}

TEST(Store, UniqueIndexesRefuseDuplicatesAndTextIsCutToItsWidth) {
  TempFolder folder;
  auto store = openLive(folder);
  auto& classes = store->table<TClas>();
  TClas a;
  a.CSCHOOL = 1;
  a.CLSNAME = "A name that is longer than twenty-five characters";
  a.CLSCODE = 1;
  ASSERT_EQ(classes.insert(a), WriteStatus::Ok);
  auto stored = classes.find(TClas::CLASCODE, {1, 1});
  ASSERT_TRUE(stored);
  // The name is cut to the field's 25 characters: "A name that is longer tha" is exactly 25.
  EXPECT_EQ(stored->CLSNAME, "A name that is longer tha");

  TClas sameCode;
  sameCode.CSCHOOL = 1;
  sameCode.CLSNAME = "Other";
  sameCode.CLSCODE = 1;
  EXPECT_EQ(classes.insert(sameCode), WriteStatus::DuplicateKey);
  TClas sameCodeOtherSchool = sameCode;
  sameCodeOtherSchool.CSCHOOL = 2;
  // The CLASCODE key is school plus code, so the same code under school 2 is a new key.
  EXPECT_EQ(classes.insert(sameCodeOtherSchool), WriteStatus::Ok);
  EXPECT_EQ(classes.count(TClas::primary), 2);
}

// An update against the record as read writes only what changed: a field someone else changed
// meanwhile keeps their value, the changed fields are cut and indexed as usual, and a unique index
// still refuses a duplicate.
TEST(Store, AnUpdateAgainstTheStoredRecordWritesOnlyTheChangedFields) {
  TempFolder folder;
  auto store = openLive(folder);
  auto& classes = store->table<TClas>();
  TClas first{.CSCHOOL = 1, .CLSNAME = "1A", .CLSCODE = 1, .CLSTOTALL = 3};
  TClas second{.CSCHOOL = 1, .CLSNAME = "1B", .CLSCODE = 2};
  ASSERT_EQ(classes.insert(first), WriteStatus::Ok);
  ASSERT_EQ(classes.insert(second), WriteStatus::Ok);

  TClas elsewhere = first;  // another command changes the total in between
  elsewhere.CLSTOTALL = 7;
  // A whole-record update, standing in for another command's change, sets the total to 7.
  classes.update(elsewhere);

  TClas renamed = first;
  renamed.CLSNAME = "A name that is longer than twenty-five characters";
  // Compared with first, only CLSNAME differs, so only the name is written and the stored total of
  // 7 stays.
  EXPECT_EQ(classes.update(renamed, first), WriteStatus::Ok);
  auto stored = classes.find(TClas::CLASCODE, {1, 1});
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->CLSNAME, "A name that is longer tha");
  EXPECT_EQ(stored->CLSTOTALL, 7);

  TClas clash = second;
  clash.CLSCODE = 1;
  // Moving class 2 to code 1 would duplicate school 1 code 1. The refusal leaves row 2 unchanged,
  // as the next check shows.
  EXPECT_EQ(classes.update(clash, second), WriteStatus::DuplicateKey);
  EXPECT_EQ(classes.find(TClas::CLASCODE, {1, 2})->CLSNAME, "1B");
  EXPECT_EQ(classes.update(second, second), WriteStatus::Ok);  // nothing to write
}

TEST(Store, RangesWalkTheIndexInOrder) {
  TempFolder folder;
  auto store = openLive(folder);
  auto& indents = store->table<TAlloc>();
  struct Row {
    int serial;
    const char* active;
    int cls;
    const char* priority;
  };
  // ALLOCLAS orders by school, active flag, class and priority, with ties by serial.
  for (Row r : {Row{1, "Y", 5, "Z"}, Row{2, "N", 5, "A"}, Row{3, "Y", 5, "B"}, Row{4, "Y", 4, "A"}, Row{5, "Y", 5, "B"}}) {
    TAlloc a;
    a.ASCHOOL = 1;
    a.ASERIALNO = r.serial;
    a.AACTIVE = r.active;
    a.ACLASS = r.cls;
    a.APRIORITY = r.priority;
    ASSERT_EQ(indents.insert(a), WriteStatus::Ok);
  }
  std::vector<int> serials;
  // Prefix {1,"Y",5} matches serials 1 (Z), 3 (B) and 5 (B). Priority B comes before Z, and 3
  // comes before 5 by serial, so the result is 3, 5, 1.
  for (const TAlloc& a : indents.range(TAlloc::ALLOCLAS, {1, "Y", 5})) serials.push_back(a.ASERIALNO);
  EXPECT_EQ(serials, (std::vector<int>{3, 5, 1}));  // by priority letter, ties by serial
  serials.clear();
  // Prefix {1} takes all five rows. Serial 2 ("N") comes first, then active class 4 (serial 4),
  // then active class 5 as above.
  for (const TAlloc& a : indents.range(TAlloc::ALLOCLAS, {1})) serials.push_back(a.ASERIALNO);
  EXPECT_EQ(serials, (std::vector<int>{2, 4, 3, 5, 1}));  // passive ("N") before active
}

TEST(Store, RolledBackTransactionLeavesEveryTableAsItWas) {
  TempFolder folder;
  auto store = openLive(folder);
  {
    // This transaction ends without commit, so leaving the scope rolls back the rows of both
    // tables.
    Transaction tx(*store);
    TClas c;
    c.CSCHOOL = 1;
    c.CLSNAME = "1A";
    c.CLSCODE = 1;
    ASSERT_EQ(store->table<TClas>().insert(c), WriteStatus::Ok);
    TSubj s;
    s.SUBNAME = "Maths";
    s.SUBCODE = 1;
    ASSERT_EQ(store->table<TSubj>().insert(s), WriteStatus::Ok);
  }
  EXPECT_EQ(store->table<TClas>().count(TClas::primary), 0);
  EXPECT_EQ(store->table<TSubj>().count(TSubj::primary), 0);
  {
    Transaction tx(*store);
    TSubj s;
    s.SUBNAME = "Maths";
    s.SUBCODE = 1;
    ASSERT_EQ(store->table<TSubj>().insert(s), WriteStatus::Ok);
    tx.commit();
  }
  // Closing and reopening the store shows the committed subject was written to the file.
  store.reset();
  auto reopened = openLive(folder);
  EXPECT_EQ(reopened->table<TSubj>().count(TSubj::primary), 1);
}

TEST(Store, AFileThatIsNotATableFileIsReportedAndLeftUntouched) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "Data");
  // The file has a table file's name but holds plain text.
  auto file = folder.path() / "Data" / "tvrl_4.db";
  { std::ofstream(file) << "these are somebody's notes, not a table"; }
  auto store = Store::open(ProgramFolders{folder.path()}, DataSet::Live);
  ASSERT_FALSE(store.ok());
  // The error names the offending file, and the checks below show its bytes were not overwritten.
  EXPECT_NE(store.error().find(file.string()), std::string::npos) << store.error();
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "these are somebody's notes, not a table");
}

TEST(Store, AReadOnlyDataFolderIsAClearError) {
  // Permission bits do not stop root, so the test would not see the refusal.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes to read-only folders";
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "Data");
  // The Data folder is readable and listable but not writable.
  std::filesystem::permissions(folder.path() / "Data", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto store = Store::open(ProgramFolders{folder.path()}, DataSet::Live);
  ASSERT_FALSE(store.ok());
  EXPECT_NE(store.error().find("read-only"), std::string::npos) << store.error();
}

TEST(Store, EmptyingKeepsTheInstitutionHelpTextsAndReportCatalogue) {
  TempFolder folder;
  auto store = openLive(folder);
  TWin w;
  w.WINCODE = "FM";
  w.WINNAME = "Main Menu";
  ASSERT_EQ(store->table<TWin>().insert(w), WriteStatus::Ok);
  TReps r;
  r.REPNAME = "Class Timetable";
  r.REPCODE = 1;
  ASSERT_EQ(store->table<TReps>().insert(r), WriteStatus::Ok);
  TSubj s;
  s.SUBNAME = "Maths";
  s.SUBCODE = 1;
  ASSERT_EQ(store->table<TSubj>().insert(s), WriteStatus::Ok);
  // After emptying, the TWin, TReps and TInst rows remain and subjects are gone.
  store->emptyTables();
  EXPECT_EQ(store->table<TWin>().count(TWin::primary), 1);
  EXPECT_EQ(store->table<TReps>().count(TReps::primary), 1);
  EXPECT_EQ(store->table<TSubj>().count(TSubj::primary), 0);
  EXPECT_EQ(store->table<TInst>().all().size(), 1u);
}

TEST(Store, IndexRebuildRestoresMissingIndexesAndDropsForeignOnes) {
  TempFolder folder;
  {
    // The first open creates the table files; the scope closes the store before sqlite3 edits
    // them.
    auto store = openLive(folder);
  }
  auto file = folder.path() / "Data" / "tvrl_1.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Removes the unique CLASCODE index and adds one the table definition does not have.
  ASSERT_EQ(sqlite3_exec(db, "DROP INDEX CLASCODE; CREATE INDEX stray ON TClas(CLSNOTES);", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  auto store = openLive(folder);
  store->rebuildIndexes();
  TClas c;
  c.CSCHOOL = 1;
  c.CLSNAME = "1A";
  c.CLSCODE = 3;
  ASSERT_EQ(store->table<TClas>().insert(c), WriteStatus::Ok);
  c.CLSNAME = "1B";
  // The same school and code as the row above is refused, which needs CLASCODE to exist again.
  EXPECT_EQ(store->table<TClas>().insert(c), WriteStatus::DuplicateKey);  // CLASCODE is unique again
  // The store is closed before its file is opened directly to look for the stray index.
  store.reset();
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  int stray = -1;
  // The callback stores the single count; stray starts at -1, so a query that never calls back
  // fails the check.
  sqlite3_exec(db, "SELECT count(*) FROM sqlite_master WHERE name = 'stray'",
               [](void* out, int, char** values, char**) { *static_cast<int*>(out) = std::atoi(values[0]); return 0; },
               &stray, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(stray, 0);
}


// Index names of one table file, read beside the store.
std::set<std::string> indexesIn(const std::filesystem::path& file) {
  std::set<std::string> names;
  sqlite3* db = nullptr;
  // A file that cannot be opened gives an empty set, which fails any comparison with a full index
  // set.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return names;
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master WHERE type = 'index'",
      [](void* out, int, char** values, char**) {
        static_cast<std::set<std::string>*>(out)->insert(values[0]);
        return 0;
      },
      &names, nullptr);
  sqlite3_close(db);
  return names;
}

// Builds a class of school 1 with the given code and name, the two parts of the CLASCODE key.
TClas classRecord(int code, const std::string& name) {
  TClas c;
  c.CSCHOOL = 1;
  c.CLSNAME = name;
  c.CLSCODE = code;
  return c;
}

// A bulk load sets indexes aside and has them built again: by the load itself, by the commit when
// the load did not, and by the rollback of a load that failed. A duplicate that a set-aside unique
// index would have refused makes the commit fail with nothing written.
TEST(Store, IndexesSetAsideForABulkLoadAreBuiltAgainWhateverItsEnd) {
  // BuildThenCommit builds the indexes inside the load, CommitOnly leaves them to the commit, and
  // Rollback never commits.
  enum class End { BuildThenCommit, CommitOnly, Rollback };
  for (End end : {End::BuildThenCommit, End::CommitOnly, End::Rollback}) {
    SCOPED_TRACE(static_cast<int>(end));
    TempFolder folder;
    const auto file = folder.path() / "Data" / "tvrl_1.db";
    auto store = openLive(folder);
    const std::set<std::string> full = indexesIn(file);
    // A new TClas file holds exactly these two indexes; every ending must bring back this same
    // set.
    ASSERT_EQ(full, (std::set<std::string>{"TClas_primary", "CLASCODE"}));
    {
      Transaction load(*store);
      store->deferIndexes(TClas::kNumber, {TClas::primary});
      for (int code = 1; code <= 50; ++code) {
        TClas c = classRecord(code, "C" + std::to_string(code));
        ASSERT_EQ(store->table<TClas>().insert(c), WriteStatus::Ok);
      }
      if (end == End::BuildThenCommit) store->buildDeferredIndexes();
      // A transaction that leaves the scope without commit rolls back, which is the Rollback case.
      if (end != End::Rollback) load.commit();
    }
    EXPECT_EQ(indexesIn(file), full);
    // Rollback removes all 50 rows as well as bringing the indexes back.
    EXPECT_EQ(store->table<TClas>().count(TClas::primary), end == End::Rollback ? 0 : 50);
    if (end != End::Rollback) {
      EXPECT_EQ(store->table<TClas>().find(TClas::CLASCODE, {1, 37})->CLSNAME, "C37");
      TClas again = classRecord(37, "OTHER");
      EXPECT_EQ(store->table<TClas>().insert(again), WriteStatus::DuplicateKey);  // CLASCODE is unique again
    }
    // Nothing is left set aside for a later transaction to build.
    Transaction later(*store);
    TClas next = classRecord(99, "LATER");
    ASSERT_EQ(store->table<TClas>().insert(next), WriteStatus::Ok);
    EXPECT_NO_THROW(later.commit());
  }
}

TEST(Store, ADuplicateUnderASetAsideUniqueIndexFailsTheCommitWithNothingWritten) {
  TempFolder folder;
  const auto file = folder.path() / "Data" / "tvrl_1.db";
  auto store = openLive(folder);
  const std::set<std::string> full = indexesIn(file);
  {
    Transaction load(*store);
    // Only TClas::primary is passed. The duplicate code below is accepted, so CLASCODE is among
    // the indexes set aside.
    store->deferIndexes(TClas::kNumber, {TClas::primary});
    TClas first = classRecord(5, "FIRST");
    TClas sameCode = classRecord(5, "SECOND");
    ASSERT_EQ(store->table<TClas>().insert(first), WriteStatus::Ok);
    ASSERT_EQ(store->table<TClas>().insert(sameCode), WriteStatus::Ok);  // nothing checks the code yet
    // Building CLASCODE at commit meets the two rows with code 5 and throws.
    EXPECT_THROW(load.commit(), StoreError);
  }
  // The failed commit ends the transaction, writes neither row and restores the full index set.
  EXPECT_FALSE(store->inTransaction());
  EXPECT_EQ(store->table<TClas>().count(TClas::primary), 0);
  EXPECT_EQ(indexesIn(file), full);
}

}  // namespace
}  // namespace tavrel::store
