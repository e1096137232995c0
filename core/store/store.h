// The table store: every table of the data set, one SQLite file per table, opened together.
//
// Files and connections. SQLite lets one connection hold at most eleven files (a main file and
// ten attached), and only files on one connection commit atomically together. The tables are
// therefore grouped by the commands that change them together:
//   timetable group   TTtbl with TClas, TTeac, TAlloc, TTOcc, TSOcc, TSchl, TSDAll, TTDAll, TSctl,
//                     TTDMAll: every allocation, release and counter change commits atomically.
//   institution group TInst with TSubj, TOptn, the report settings, the engine's parameter rows,
//                     TBackHist and TProxy.
//   window group      TWin with TRPCode and TReps (database DBtvw, always in the live folder).
// A command commits the groups one after the other, and is all-or-nothing across them: a command
// that changed more than one group leaves an undo record in each group it commits before the last,
// and opening the data set undoes a command whose last commit never happened (command_log.h). No
// file is ever left half-written: each group commit is SQLite's own atomic commit.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/store/command_log.h"
#include "core/store/sqlite.h"
#include "core/store/table.h"
#include "core/store/tables.h"
#include "core/util/result.h"

namespace tavrel::store {

enum class DataSet { Live, Sample };

// The folders below the program folder (the folder of the executable).
struct ProgramFolders {
  std::filesystem::path program;

  std::filesystem::path live() const { return program / "Data"; }
  std::filesystem::path sample() const { return program / "Samples"; }
  std::filesystem::path backupCurrent() const { return live() / "Backup Current"; }
  std::filesystem::path backupPrevious() const { return live() / "Backup Previous"; }
  std::filesystem::path dataSet(DataSet set) const { return set == DataSet::Live ? live() : sample(); }
};

class Store {
 public:
  // Opens every table; a new data set gets its folder and table files (`MakeTblProc`), one that lost
  // a file is refused (table_files.h). A file that is not a table file of ours is reported, untouched.
  static Result<std::unique_ptr<Store>> open(const ProgramFolders& folders, DataSet dataSet);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  template <class Row>
  Table<Row>& table() {
    return *static_cast<Table<Row>*>(typedTables_.at(static_cast<std::size_t>(Row::kNumber)).get());
  }

  DataSet dataSet() const { return dataSet_; }
  const ProgramFolders& folders() const { return folders_; }
  std::filesystem::path mainFolder() const { return folders_.dataSet(dataSet_); }

  // Builds every index of the definitions that the files lack and drops indexes that are no
  // longer defined: after this every index of the table definitions is consistent with its records.
  void rebuildIndexes();

  // A bulk load that appends many rows to one table inside the current transaction: the table's
  // indexes other than `kept` (the ones the load itself looks up by) are dropped now, and each is
  // built again in one sorted pass by `buildDeferredIndexes`, at the latest when the outermost
  // transaction commits; a rollback brings them back with the rows. Building reads every row of
  // the table, so it pays only when the load adds about as many rows as the table holds.
  void deferIndexes(int tableNumber, const std::vector<int>& kept);
  void buildDeferredIndexes();

  // Group operation 4: empties every table except the report catalogue and the help texts.
  void emptyTables();

  // The institution record; a new data set gets its single record with the initial values.
  TInst institution();
  void saveInstitution(const TInst& record);

  // Transactions span every connection. Nested transactions join the outermost one, which alone
  // commits. A command that is not committed (an exception, an early return) is rolled back.
  void begin();
  void commit();
  void rollback();
  void checkpoint();  // outermost transaction only: commit what is done and go on
  bool inTransaction() const { return depth_ > 0; }

  // How an outermost commit (or checkpoint) runs. Its syncs wait for the disk, so a long command
  // may hand it to its Progress port (`CommitsAside`), which can run it on another thread while the
  // window repaints. Unset, the commit runs here. Returns the runner it replaces.
  using CommitRunner = std::function<void(const std::function<void()>& commit)>;
  CommitRunner setCommitRunner(CommitRunner runner);

  // Undoes every command that a crash (or a failed commit) left committed in some groups and not
  // in the last one, and clears the command log of complete commands. Opening runs it before
  // anything reads the tables.
  void recoverInterruptedCommands();

  // Fault injection for the tests that kill a program at each commit point: called before each
  // group commit that writes.
  static void setCommitPointHook(std::function<void()> hook);

 private:
  struct Group;
  Store(ProgramFolders folders, DataSet dataSet);
  Status openGroups();
  Status openGroup(Group& group, const std::filesystem::path& folder);
  void ensureTable(Connection& connection, const std::string& schema, const TableDef& def);
  void commitOutermost();
  void commitGroup(Group& group);
  void abandonCommit(const std::vector<Group*>& uncommitted, bool undoCommitted);
  std::string groupName(const Group& group) const;

  ProgramFolders folders_;
  DataSet dataSet_;
  std::vector<std::unique_ptr<Group>> groups_;
  std::vector<std::unique_ptr<TableAccess>> accesses_;            // by table number
  std::vector<std::shared_ptr<void>> typedTables_;                // Table<Row> by table number
  int depth_ = 0;
  // Complete commands whose undo records are still in some group: the number of such records and
  // the group that holds the completion mark, to be dropped once they are all gone.
  struct OpenMark {
    Group* holder;
    int undoRecords;
  };
  std::map<std::int64_t, OpenMark> openMarks_;
  // A failed commit whose undo could not be given back at once: the next transaction tries again.
  bool recoveryPending_ = false;
  CommitRunner commitRunner_;
  struct DeferredIndex {
    int table;
    int index;  // position in the table's definition
    int depth;  // the transaction level that dropped it
  };
  std::vector<DeferredIndex> deferred_;
};

// While it lives, the store's outermost commits run through `runner`; then the runner before it
// is back. Scopes nest: the innermost runner is the one used.
class CommitsAside {
 public:
  CommitsAside(Store& store, Store::CommitRunner runner)
      : store_(store), previous_(store.setCommitRunner(std::move(runner))) {}
  ~CommitsAside() { store_.setCommitRunner(std::move(previous_)); }
  CommitsAside(const CommitsAside&) = delete;
  CommitsAside& operator=(const CommitsAside&) = delete;

 private:
  Store& store_;
  Store::CommitRunner previous_;
};

// RAII form of a command's transaction.
class Transaction {
 public:
  explicit Transaction(Store& store) : store_(store) { store_.begin(); }
  ~Transaction() {
    if (!done_) store_.rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    done_ = true;
    store_.commit();
  }
  // Long commands make their work durable at the points where the system flushes.
  void checkpoint() { store_.checkpoint(); }
  // Gives up what the command wrote since it began (or since its last checkpoint).
  void rollback() {
    if (done_) return;
    done_ = true;
    store_.rollback();
  }

 private:
  Store& store_;
  bool done_ = false;
};

// The initial values of the institution record of a new data set.
TInst newInstitution();

}  // namespace tavrel::store
