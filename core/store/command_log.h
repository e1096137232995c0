// Commands all-or-nothing across the connection groups.
//
// SQLite commits the files of one connection atomically, but a command may change tables on two or
// three connections (a subject and the indents that name it, say). While a transaction runs, each
// connection keeps in memory how to undo every row it changes (SQLite's pre-update hook gives the
// old values of an updated or deleted row and the rowid of an inserted one). When the transaction
// commits and more than one group changed, the store writes into each changed group but the last
// an undo record under the command's id, in that group's own transaction, and into the last group
// the command's completion mark; the commit of that last group is the moment the command happens.
// A crash before it leaves undo records without a mark, and opening the data set undoes them
// (`Store::recoverInterruptedCommands`). The records of a complete command, and then its mark, go
// with the next change of their group and at the next opening.
//
// The log lives in the main file of each group, as a table of its own beside the component table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"

namespace tavrel::store {

// Records how to undo the row changes made on one connection within the outermost transaction.
class UndoRecorder {
 public:
  explicit UndoRecorder(Connection& connection);
  ~UndoRecorder();
  UndoRecorder(const UndoRecorder&) = delete;
  UndoRecorder& operator=(const UndoRecorder&) = delete;

  void start();       // the outermost transaction begins: record from now on
  void enterLevel();  // a nested savepoint begins
  void leaveLevel();  // a nested savepoint is released: its changes join its parent's
  void dropLevel();   // a nested savepoint is rolled back: its changes are forgotten
  void stop();        // the outermost transaction ended: forget everything

  bool empty() const { return changes_.empty(); }
  // The undo record: the changes in the order they were made (applyUndo walks them backwards).
  const std::string& changes() const { return changes_; }

  // Called by SQLite before each row change on the connection.
  void record(::sqlite3* db, int operation, const char* schema, const char* table, std::int64_t oldRowid,
              std::int64_t newRowid);

 private:

  Connection& connection_;
  bool recording_ = false;
  std::string changes_;
  std::vector<std::size_t> levels_;  // size of `changes_` when each nested level began
};

// Gives back, on the connection and within its open transaction, every change an undo record
// holds, the last first.
void applyUndo(Connection& connection, std::string_view changes);

// The command log of a group (in the schema "main" of its connection).
namespace command_log {

void create(Connection& connection);
void writeUndo(Connection& connection, std::int64_t command, std::string_view changes);
// The mark names the groups that hold the command's undo records ("L8 L26").
void writeDone(Connection& connection, std::int64_t command, std::string_view undoGroups);
// Deletes the undo records (or the marks) of the given commands.
void dropUndo(Connection& connection, const std::vector<std::int64_t>& commands);
void dropDone(Connection& connection, const std::vector<std::int64_t>& commands);

struct UndoEntry {
  std::int64_t command;
  std::string changes;
};
// The undo records, the latest last.
std::vector<UndoEntry> undoRecords(Connection& connection);
// The completion marks: command and the groups that held its undo records.
std::vector<std::pair<std::int64_t, std::string>> doneMarks(Connection& connection);
int rows(Connection& connection);

// A new command id, unique among the commands of this and any other run.
std::int64_t newCommandId();

}  // namespace command_log

}  // namespace tavrel::store
