#include "core/store/store.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "core/store/table_files.h"

namespace tavrel::store {

namespace fs = std::filesystem;

struct Store::Group {
  Database database;
  int mainTable;
  std::vector<int> attachedTables;
  std::unique_ptr<Connection> connection;
  std::unique_ptr<UndoRecorder> undo;  // after the connection: it goes first
  // Log rows of complete commands, dropped along with the group's next change.
  std::vector<std::int64_t> finishedUndo;
  std::vector<std::int64_t> finishedMarks;
  // The savepoint statements of nested transactions, prepared once: parsing them anew each time
  // was a large part of a command that runs many small transactions inside one, such as an
  // import. Declared last, so that they are finalized before the connection closes.
  std::map<std::string, Statement> savepoints;

  void runSavepoint(const std::string& sql) {
    auto found = savepoints.find(sql);
    if (found == savepoints.end()) found = savepoints.emplace(sql, Statement(connection->handle(), sql)).first;
    Statement& statement = found->second;
    try {
      while (statement.step()) {
      }
    } catch (const StoreError&) {
      statement.reset();
      throw;
    }
    statement.reset();
  }
};

namespace {

constexpr int kHighestTableNumber = 30;

std::function<void()>& commitPointHook() {
  static std::function<void()> hook;
  return hook;
}

struct GroupLayout {
  Database database;
  int mainTable;
  std::vector<int> attachedTables;
};

const std::vector<GroupLayout>& groupLayouts() {
  static const std::vector<GroupLayout> layouts{
      {Database::Main, 8, {1, 2, 4, 5, 6, 9, 10, 11, 16, 17}},
      {Database::Main, 26, {3, 7, 18, 19, 20, 22, 24, 25, 29, 30}},
      {Database::Window, 28, {21, 23}},
  };
  return layouts;
}

std::string schemaOf(const GroupLayout& layout, int table) {
  return table == layout.mainTable ? "main" : "t" + std::to_string(table);
}

std::string sqlType(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int:
    case FieldKind::Bool:
      return "INTEGER NOT NULL DEFAULT 0";
    case FieldKind::Text:
    case FieldKind::Memo:
    case FieldKind::Date:
      return "TEXT NOT NULL DEFAULT ''";
  }
  return "TEXT";
}

std::string fieldList(const TableDef& def, const IndexDef& index) {
  std::string list;
  for (int field : index.fields) {
    if (!list.empty()) list += ", ";
    list += def.fields[static_cast<std::size_t>(field)].name;
  }
  return list;
}

// SQL name of an index inside its file: the given name; the unnamed primary key gets "<table>_primary".
std::string indexName(const TableDef& def, const IndexDef& index) {
  return index.name == "primary" ? std::string(def.component) + "_primary" : std::string(index.name);
}

void createIndex(Connection& connection, const std::string& schema, const TableDef& def, const IndexDef& index) {
  connection.execute(std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " + schema + "." +
                     indexName(def, index) + " ON " + std::string(def.component) + " (" + fieldList(def, index) + ")");
}

// A table file must be an SQLite database (or empty, which SQLite treats as a new one). Checking the
// header before SQLite touches the file guarantees a foreign file is never written to.
Status checkTableFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return {};
  if (!fs::is_regular_file(file, ec)) return Error{"The table file " + file.string() + " is not a regular file."};
  auto size = fs::file_size(file, ec);
  if (ec) return Error{"Cannot read the table file " + file.string() + ": " + ec.message()};
  if (size == 0) return {};
  std::ifstream in(file, std::ios::binary);
  std::array<char, 16> header{};
  in.read(header.data(), header.size());
  static constexpr char kMagic[] = "SQLite format 3";  // followed by a zero byte
  if (!in || !std::equal(std::begin(kMagic), std::end(kMagic), header.begin())) {
    return Error{"The table file " + file.string() +
                 " is not a valid Tavrel table file (not an SQLite database). It was left untouched; "
                 "restore it from a backup or move it away."};
  }
  return {};
}

Status prepareFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Error{"Cannot create the data folder " + folder.string() + ": " + ec.message()};
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Error{"The data folder " + folder.string() +
                 " is read-only. Tavrel keeps its tables there and needs to write to it."};
  }
  return {};
}

}  // namespace

TInst newInstitution() {
  TInst record;
  record.INSTITUTION = "UNKNOWN INSTITUTION";
  record.ISECTION = 0;
  record.ISUBJECT = 0;
  record.IDSUL_CLASS = 1;
  record.IDTUL_CLASS = 1;
  record.IDTUL_DAY = 12;
  record.IDTUL_WEEK = 108;
  record.IDTSQUL = 3;
  record.ISUL_CLASS = true;
  record.ITUL_CLASS = true;
  record.ITUL_DAY = true;
  record.ITSQUL = false;
  record.IASAVE = false;
  record.IVIEW = "B";
  record.IVIEWTIME = 5;
  return record;
}

Store::Store(ProgramFolders folders, DataSet dataSet) : folders_(std::move(folders)), dataSet_(dataSet) {}

Store::~Store() {
  // Statements must go before their connections.
  typedTables_.clear();
  accesses_.clear();
  groups_.clear();
}

Result<std::unique_ptr<Store>> Store::open(const ProgramFolders& folders, DataSet dataSet) {
  std::unique_ptr<Store> store(new Store(folders, dataSet));
  try {
    Status opened = store->openGroups();
    if (!opened) return Error{opened.error()};
    store->recoverInterruptedCommands();
    store->institution();
  } catch (const StoreError& error) {
    return Error{std::string("The tables in ") + store->mainFolder().string() + " cannot be opened: " + error.what()};
  }
  return store;
}

Status Store::openGroups() {
  // Files are created only for a new data set: a data set that lost a file is refused before
  // SQLite could create it empty.
  for (Database database : {Database::Main, Database::Window}) {
    fs::path folder = database == Database::Window ? folders_.live() : mainFolder();
    // A foreign file under a table's name is named first: it is the more surprising fault.
    for (const TableDef* def : allTables()) {
      if (def->database != database) continue;
      if (Status file = checkTableFile(folder / def->fileName()); !file) return file;
    }
    auto files = checkTableFiles(folders_, folder, database);
    if (!files) return Error{files.error()};
  }
  Status live = prepareFolder(folders_.live());
  if (!live) return live;
  if (dataSet_ == DataSet::Sample) {
    Status sample = prepareFolder(folders_.sample());
    if (!sample) return sample;
  }
  accesses_.resize(kHighestTableNumber + 1);
  typedTables_.resize(kHighestTableNumber + 1);
  for (const GroupLayout& layout : groupLayouts()) {
    auto group = std::make_unique<Group>(Group{layout.database, layout.mainTable, layout.attachedTables, nullptr});
    fs::path folder = layout.database == Database::Window ? folders_.live() : mainFolder();
    Status opened = openGroup(*group, folder);
    if (!opened) return opened;
    groups_.push_back(std::move(group));
  }

#define TAVREL_MAKE_TYPED_TABLE(component, number_, database_, scope_) \
  typedTables_[number_] = std::make_shared<Table<component>>(*accesses_[number_]);
  TAVREL_ALL_TABLES(TAVREL_MAKE_TYPED_TABLE)
#undef TAVREL_MAKE_TYPED_TABLE
  return {};
}

Status Store::openGroup(Group& group, const fs::path& folder) {
  std::vector<int> tables{group.mainTable};
  tables.insert(tables.end(), group.attachedTables.begin(), group.attachedTables.end());
  for (int number : tables) {
    Status file = checkTableFile(folder / tableByNumber(number)->fileName());
    if (!file) return file;
  }
  const GroupLayout layout{group.database, group.mainTable, group.attachedTables};
  group.connection = std::make_unique<Connection>(folder / tableByNumber(group.mainTable)->fileName());
  Connection& connection = *group.connection;
  connection.execute("PRAGMA busy_timeout = 2000");
  // A command is one transaction with savepoints inside (every routine it calls opens its own),
  // and SQLite keeps the pages a savepoint may have to give back in a statement journal. On disk
  // that journal took most of an import's time (one pwrite per page touched, hundreds of
  // thousands for a large school); in memory it holds only pages that existed when the savepoint
  // began, and it goes with the transaction.
  connection.execute("PRAGMA temp_store = MEMORY");
  for (int number : group.attachedTables) {
    connection.attach(folder / tableByNumber(number)->fileName(), schemaOf(layout, number));
  }
  if (group.mainTable == TTtbl::kNumber) connection.execute("PRAGMA main.cache_size = -16000");
  // One transaction for the whole group: creating a new data set is one commit, not one per table.
  connection.execute("BEGIN");
  for (int number : tables) {
    const TableDef& def = *tableByNumber(number);
    std::string schema = schemaOf(layout, number);
    try {
      ensureTable(connection, schema, def);
    } catch (const StoreError& error) {
      connection.execute("ROLLBACK");
      return Error{"The table file " + (folder / def.fileName()).string() + " cannot be used: " + error.what()};
    }
    accesses_[static_cast<std::size_t>(number)] = std::make_unique<TableAccess>(connection, def, schema);
  }
  command_log::create(connection);
  connection.execute("COMMIT");
  group.undo = std::make_unique<UndoRecorder>(connection);
  return {};
}

// `MakeTblProc` for one table: creates the table in its file when missing, adds the fields its
// definition has and the file lacks, and builds the indexes the file does not have yet.
void Store::ensureTable(Connection& connection, const std::string& schema, const TableDef& def) {
  std::string table = schema + "." + std::string(def.component);
  std::set<std::string> existingColumns;
  {
    Statement info(connection.handle(), "PRAGMA " + schema + ".table_info(" + std::string(def.component) + ")");
    while (info.step()) existingColumns.insert(info.columnText(1));
  }
  if (existingColumns.empty()) {
    std::string columns;
    for (const FieldDef& field : def.fields) {
      if (!columns.empty()) columns += ", ";
      columns += std::string(field.name) + " " + sqlType(field.kind);
    }
    connection.execute("CREATE TABLE " + table + " (" + columns + ")");
  } else {
    for (const FieldDef& field : def.fields) {
      if (!existingColumns.count(std::string(field.name))) {
        connection.execute("ALTER TABLE " + table + " ADD COLUMN " + std::string(field.name) + " " + sqlType(field.kind));
      }
    }
  }
  for (const IndexDef& index : def.indexes) createIndex(connection, schema, def, index);
}

void Store::deferIndexes(int tableNumber, const std::vector<int>& kept) {
  if (depth_ == 0) throw StoreError("indexes can only be set aside inside a transaction", 0);
  TableAccess& access = *accesses_.at(static_cast<std::size_t>(tableNumber));
  const TableDef& def = access.def();
  for (std::size_t i = 0; i < def.indexes.size(); ++i) {
    if (std::find(kept.begin(), kept.end(), static_cast<int>(i)) != kept.end()) continue;
    if (std::any_of(deferred_.begin(), deferred_.end(), [&](const DeferredIndex& d) {
          return d.table == tableNumber && d.index == static_cast<int>(i);
        }))
      continue;
    access.connection().execute("DROP INDEX IF EXISTS " + access.schema() + "." + indexName(def, def.indexes[i]));
    deferred_.push_back({tableNumber, static_cast<int>(i), depth_});
  }
}

void Store::buildDeferredIndexes() {
  while (!deferred_.empty()) {
    const DeferredIndex next = deferred_.front();
    TableAccess& access = *accesses_.at(static_cast<std::size_t>(next.table));
    const TableDef& def = access.def();
    createIndex(access.connection(), access.schema(), def, def.indexes[static_cast<std::size_t>(next.index)]);
    deferred_.erase(deferred_.begin());
  }
}

void Store::rebuildIndexes() {
  for (const auto& group : groups_) {
    group->connection->execute("BEGIN");
    const GroupLayout layout{group->database, group->mainTable, group->attachedTables};
    std::vector<int> tables{group->mainTable};
    tables.insert(tables.end(), group->attachedTables.begin(), group->attachedTables.end());
    for (int number : tables) {
      const TableDef& def = *tableByNumber(number);
      std::string schema = schemaOf(layout, number);
      std::set<std::string> wanted;
      for (const IndexDef& index : def.indexes) wanted.insert(indexName(def, index));
      std::vector<std::string> stale;
      {
        Statement list(group->connection->handle(),
                       "SELECT name FROM " + schema + ".sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (list.step()) {
          std::string name = list.columnText(0);
          if (!wanted.count(name)) stale.push_back(name);
        }
      }
      for (const std::string& name : stale) group->connection->execute("DROP INDEX " + schema + "." + name);
      ensureTable(*group->connection, schema, def);
    }
    group->connection->execute("COMMIT");
  }
}

void Store::emptyTables() {
  for (const TableDef* def : allTables()) {
    if (def->number == TReps::kNumber || def->number == TWin::kNumber || def->number == TInst::kNumber) continue;
    Statement& erase = accesses_[static_cast<std::size_t>(def->number)]->deleteAll();
    erase.step();
    erase.reset();
  }
}

TInst Store::institution() {
  auto& table = this->table<TInst>();
  std::vector<TInst> records = table.all();
  if (!records.empty()) return records.front();
  TInst record = newInstitution();
  if (table.insert(record) != WriteStatus::Ok) throw StoreError("cannot create the institution record", 0);
  return record;
}

void Store::saveInstitution(const TInst& record) {
  TInst copy = record;
  if (copy.rowid == 0) copy.rowid = institution().rowid;
  table<TInst>().update(copy);
}

void Store::setCommitPointHook(std::function<void()> hook) { commitPointHook() = std::move(hook); }

void Store::begin() {
  if (depth_ == 0 && recoveryPending_) recoverInterruptedCommands();
  ++depth_;
  std::string savepoint = "SAVEPOINT level" + std::to_string(depth_);
  for (const auto& group : groups_) {
    group->runSavepoint(savepoint);
    if (depth_ == 1) {
      group->undo->start();
    } else {
      group->undo->enterLevel();
    }
  }
}

Store::CommitRunner Store::setCommitRunner(CommitRunner runner) {
  std::swap(runner, commitRunner_);
  return runner;
}

void Store::commit() {
  if (depth_ == 0) return;
  if (depth_ == 1) {
    if (!commitRunner_ || !Connection::movableBetweenThreads()) {
      commitOutermost();
      return;
    }
    // The runner may run the commit on another thread: nothing of the store is touched here until
    // it returns. A copy, since a scope ending meanwhile would replace the runner in hand.
    const CommitRunner runner = commitRunner_;
    runner([this] { commitOutermost(); });
    return;
  }
  std::string release = "RELEASE level" + std::to_string(depth_);
  for (const auto& group : groups_) {
    group->runSavepoint(release);
    group->undo->leaveLevel();
  }
  --depth_;
}

// The groups commit one after the other, those that changed nothing first. When more than one group
// changed, each but the last commits an undo record of its changes with them, and the last commits
// the command's completion mark: until that commit the command can be undone, after it it stands.
void Store::commitOutermost() {
  try {
    buildDeferredIndexes();
  } catch (const StoreError&) {
    // Records that no longer fit a unique index: nothing is committed.
    std::vector<Group*> all;
    for (const auto& group : groups_) all.push_back(group.get());
    deferred_.clear();
    abandonCommit(all, false);
    throw;
  }
  std::vector<Group*> changed;
  for (const auto& group : groups_) {
    if (!group->undo->empty()) {
      changed.push_back(group.get());
      continue;
    }
    try {
      group->connection->execute("RELEASE level1");
    } catch (const StoreError&) {
      // Nothing is committed yet but the unchanged groups before this one.
      std::vector<Group*> rest;
      bool reached = false;
      for (const auto& other : groups_) {
        reached = reached || other.get() == group.get();
        if (reached || !other->undo->empty()) rest.push_back(other.get());
      }
      abandonCommit(rest, false);
      throw;
    }
    group->undo->stop();
  }
  const bool acrossGroups = changed.size() > 1;
  const std::int64_t command = acrossGroups ? command_log::newCommandId() : 0;
  std::string partners;
  for (std::size_t i = 0; i + 1 < changed.size(); ++i) partners += (partners.empty() ? "" : " ") + groupName(*changed[i]);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    Group& group = *changed[i];
    const bool last = i + 1 == changed.size();
    const std::vector<std::int64_t> droppedUndo = std::move(group.finishedUndo);
    const std::vector<std::int64_t> droppedMarks = std::move(group.finishedMarks);
    group.finishedUndo.clear();
    group.finishedMarks.clear();
    try {
      command_log::dropUndo(*group.connection, droppedUndo);
      command_log::dropDone(*group.connection, droppedMarks);
      if (acrossGroups) {
        if (last) {
          command_log::writeDone(*group.connection, command, partners);
        } else {
          command_log::writeUndo(*group.connection, command, group.undo->changes());
        }
      }
      if (commitPointHook()) commitPointHook()();
      group.connection->execute("RELEASE level1");
    } catch (const StoreError&) {
      group.finishedUndo = droppedUndo;
      group.finishedMarks = droppedMarks;
      abandonCommit(std::vector<Group*>(changed.begin() + static_cast<std::ptrdiff_t>(i), changed.end()),
                    acrossGroups && i > 0);
      throw;
    }
    group.undo->stop();
    for (std::int64_t done : droppedUndo) {
      auto open = openMarks_.find(done);
      if (open == openMarks_.end() || --open->second.undoRecords > 0) continue;
      open->second.holder->finishedMarks.push_back(done);
      openMarks_.erase(open);
    }
  }
  if (acrossGroups) {
    openMarks_[command] = OpenMark{changed.back(), static_cast<int>(changed.size()) - 1};
    for (std::size_t i = 0; i + 1 < changed.size(); ++i) changed[i]->finishedUndo.push_back(command);
  }
  depth_ = 0;
}

// A group commit failed: the groups that did not commit roll back, and the undo records of those
// that did are given back at once (or, should that fail too, before the next transaction).
void Store::abandonCommit(const std::vector<Group*>& uncommitted, bool undoCommitted) {
  for (Group* group : uncommitted) {
    try {
      group->connection->execute("ROLLBACK");
    } catch (const StoreError&) {
      // SQLite ended the transaction itself after the failure.
    }
  }
  for (const auto& group : groups_) group->undo->stop();
  depth_ = 0;
  if (!undoCommitted) return;
  try {
    recoverInterruptedCommands();
  } catch (const StoreError&) {
    recoveryPending_ = true;
  }
}

void Store::rollback() {
  if (depth_ == 0) return;
  // The rollback brings back the indexes set aside at this level or deeper.
  std::erase_if(deferred_, [this](const DeferredIndex& d) { return d.depth >= depth_; });
  std::string level = "level" + std::to_string(depth_);
  for (const auto& group : groups_) {
    try {
      group->connection->execute("ROLLBACK TO " + level);
      group->connection->execute("RELEASE " + level);
    } catch (const StoreError&) {
      // The savepoint is already gone (SQLite rolled the transaction back itself after an I/O
      // error); there is nothing left to undo on this connection.
    }
    if (depth_ == 1) {
      group->undo->stop();
    } else {
      group->undo->dropLevel();
    }
  }
  --depth_;
}

// A group as the completion marks name it: the data set's letter and the number of its main table.
std::string Store::groupName(const Group& group) const {
  const bool live = group.database == Database::Window || dataSet_ == DataSet::Live;
  return (live ? "L" : "S") + std::to_string(group.mainTable);
}

void Store::recoverInterruptedCommands() {
  std::map<std::int64_t, std::string> marks;  // command: the groups that held its undo records
  for (const auto& group : groups_) {
    for (auto& [command, partners] : command_log::doneMarks(*group->connection)) marks[command] = partners;
  }
  for (const auto& group : groups_) {
    Connection& connection = *group->connection;
    const std::vector<command_log::UndoEntry> records = command_log::undoRecords(connection);
    if (records.empty()) continue;
    connection.execute("BEGIN");
    try {
      std::vector<std::int64_t> commands;
      for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!marks.count(record->command)) applyUndo(connection, record->changes);
        commands.push_back(record->command);
      }
      command_log::dropUndo(connection, commands);
      connection.execute("COMMIT");
    } catch (const StoreError&) {
      try {
        connection.execute("ROLLBACK");
      } catch (const StoreError&) {
      }
      throw;
    }
  }
  // A mark goes once no group can hold an undo record of its command any more: every group that
  // did is open now (a command of the other data set that changed the window tables keeps its
  // mark until that data set is opened).
  std::set<std::string> open;
  for (const auto& group : groups_) open.insert(groupName(*group));
  for (const auto& group : groups_) {
    std::vector<std::int64_t> finished;
    for (auto& [command, partners] : command_log::doneMarks(*group->connection)) {
      std::istringstream names(partners);
      std::string name;
      bool allOpen = true;
      while (names >> name) allOpen = allOpen && open.count(name) > 0;
      if (allOpen) finished.push_back(command);
    }
    command_log::dropDone(*group->connection, finished);
  }
  openMarks_.clear();
  for (const auto& group : groups_) {
    group->finishedUndo.clear();
    group->finishedMarks.clear();
  }
  recoveryPending_ = false;
}

void Store::checkpoint() {
  if (depth_ != 1) return;
  commit();
  begin();
}

}  // namespace tavrel::store
