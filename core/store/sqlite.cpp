#include "core/store/sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#include "core/store/database_files.h"

namespace tavrel::store {

namespace {

[[noreturn]] void fail(sqlite3* db, int code, std::string_view context) {
  std::string message(context);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw StoreError(message, code);
}

}  // namespace

// Only a unique index's refusal is an expected result; a NOT NULL, CHECK or trigger refusal (a
// table file of another layout) is a failure the command must not pass over in silence.
bool isConstraintViolation(const StoreError& error) {
  return error.code() == SQLITE_CONSTRAINT_UNIQUE || error.code() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

bool isDiskFull(const StoreError& error) {
  return (error.code() & 0xff) == SQLITE_FULL;
}

namespace {

struct Handle {
  sqlite3* db = nullptr;
  ~Handle() { sqlite3_close_v2(db); }
};

// Set once, before the library's first use in the program. A program opens a connection per group
// of tables and one per table file it backs up: SQLite's habit of setting out twenty pages of cache
// for each at once, touching every one, cost a writing command more page faults than its own work
// on a small school. Pages are now taken as they are read. (A library some other part of the
// process started first keeps its defaults: SQLite then refuses the setting, which changes
// nothing else.)
void configureLibrary() {
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
}

// Opens without creating: a file that is not there is an error, never a new empty database.
int openExisting(Handle& handle, const std::filesystem::path& file, int flags) {
  configureLibrary();
  int rc = sqlite3_open_v2(file.c_str(), &handle.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) sqlite3_extended_result_codes(handle.db, 1);
  return rc;
}

// The backup API's page by page copy, for a file in write-ahead-log mode, whose committed state is
// partly in its log.
void copyPages(sqlite3* from, sqlite3* to, const std::filesystem::path& source, const std::filesystem::path& target) {
  // No journal and no sync: the target is new, and a half-written one is thrown away with its folder.
  int rc = sqlite3_exec(to, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(to, rc, "Cannot create " + target.string());
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) fail(to, sqlite3_extended_errcode(to), "Cannot copy " + source.string());
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    int code = sqlite3_extended_errcode(to);
    throw StoreError("Cannot copy " + source.string() + " to " + target.string() + ": " + sqlite3_errstr(rc),
                     (rc & 0xff) == SQLITE_FULL ? rc : (code != SQLITE_OK ? code : rc));
  }
}

// A new file written through SQLite's own file layer, as a database file is (so that whatever the
// layer does with a write, a full disk included, is the same for a copy).
class LayerFile {
 public:
  explicit LayerFile(const std::filesystem::path& path)
      : vfs_(sqlite3_vfs_find(nullptr)),
        name_(path.string()),
        storage_(static_cast<std::size_t>(vfs_->szOsFile) / sizeof(std::max_align_t) + 1) {
    int flags = 0;
    const int rc = vfs_->xOpen(vfs_, name_.c_str(), file(),
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB, &flags);
    opened_ = file()->pMethods != nullptr;  // to be closed even when the open failed
    if (rc != SQLITE_OK) throw StoreError("Cannot create " + name_, rc);
    if (!opened_ || file()->pMethods->xTruncate(file(), 0) != SQLITE_OK) {
      throw StoreError("Cannot create " + name_, SQLITE_CANTOPEN);
    }
  }
  ~LayerFile() {
    if (opened_) file()->pMethods->xClose(file());
  }
  LayerFile(const LayerFile&) = delete;
  LayerFile& operator=(const LayerFile&) = delete;

  int write(const void* bytes, int size, sqlite3_int64 offset) {
    return file()->pMethods->xWrite(file(), bytes, size, offset);
  }

 private:
  sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(storage_.data()); }

  sqlite3_vfs* vfs_;
  std::string name_;
  std::vector<std::max_align_t> storage_;
  bool opened_ = false;
};

}  // namespace

void snapshotDatabase(const std::filesystem::path& source, const std::filesystem::path& target) {
  Handle from;
  int rc = openExisting(from, source, SQLITE_OPEN_READONLY);
  if (rc != SQLITE_OK) fail(from.db, rc, "Cannot open " + source.string());
  sqlite3_busy_timeout(from.db, 5000);
  // A read transaction: from its first read to its end the file holds one committed state, since
  // no program can write a database file while another reads it (a commit waits for every reader
  // to finish), and a commit another program left half-done was rolled back before the read.
  // The header's schema cookie is read without parsing the schema.
  rc = sqlite3_exec(from.db, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(from.db, sqlite3_extended_errcode(from.db), "Cannot copy " + source.string());
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(from.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods) {
    fail(from.db, SQLITE_ERROR, "Cannot copy " + source.string());
  }
  // Bytes 18 and 19 of the header are 2 in write-ahead-log mode: then the backup API copies.
  std::array<unsigned char, 20> header{};
  if (file->pMethods->xRead(file, header.data(), header.size(), 0) == SQLITE_OK && header[18] == 2) {
    Handle to;
    rc = openExisting(to, target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) fail(to.db, rc, "Cannot create " + target.string());
    copyPages(from.db, to.db, source, target);
    return;
  }
  // Otherwise the file itself is the committed state: it is copied whole through SQLite's own
  // handle of it, in large blocks, which is many times quicker than copying it page by page (and
  // opens no second handle, whose closing would drop the read lock).
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) fail(from.db, SQLITE_IOERR, "Cannot read " + source.string());
  LayerFile copy(target);
  // The file layer reads and writes less than 128 KiB at a time.
  constexpr sqlite3_int64 kChunk = 1 << 16;
  std::vector<char> buffer(static_cast<std::size_t>(std::min(size, kChunk)));
  for (sqlite3_int64 offset = 0; offset < size; offset += kChunk) {
    const int length = static_cast<int>(std::min(kChunk, size - offset));
    if (file->pMethods->xRead(file, buffer.data(), length, offset) != SQLITE_OK) {
      throw StoreError("Cannot read " + source.string(), SQLITE_IOERR_READ);
    }
    if (const int written = copy.write(buffer.data(), length, offset); written != SQLITE_OK) {
      throw StoreError("Cannot copy " + source.string() + " to " + target.string() + ": " + sqlite3_errstr(written),
                       written);
    }
  }
  sqlite3_exec(from.db, "COMMIT", nullptr, nullptr, nullptr);
}

std::string databaseProblem(const std::filesystem::path& file, std::string_view table) {
  static const std::string kDamaged = "it is damaged (it fails the integrity check)";
  Handle handle;
  if (openExisting(handle, file, SQLITE_OPEN_READONLY) != SQLITE_OK) return "it cannot be opened";
  sqlite3_busy_timeout(handle.db, 2000);
  try {
    Statement check(handle.db, "PRAGMA integrity_check(1)");
    if (!check.step() || check.columnText(0) != "ok") return kDamaged;
    Statement holds(handle.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    holds.bind(1, table);
    if (!holds.step() || holds.columnInt(0) == 0) return "it does not hold the table " + std::string(table);
  } catch (const StoreError&) {
    return kDamaged;  // not even its schema can be read
  }
  return {};
}

std::optional<std::string> firstText(const std::filesystem::path& file, std::string_view table,
                                     std::string_view column) {
  Handle handle;
  if (openExisting(handle, file, SQLITE_OPEN_READONLY) != SQLITE_OK) return std::nullopt;
  try {
    Statement read(handle.db, "SELECT " + std::string(column) + " FROM " + std::string(table) + " LIMIT 1");
    if (!read.step() || read.columnIsNull(0)) return std::nullopt;
    return read.columnText(0);
  } catch (const StoreError&) {
    return std::nullopt;
  }
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &stmt_, nullptr);
  if (rc != SQLITE_OK) fail(db, rc, std::string("prepare ") + std::string(sql));
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  other.db_ = nullptr;
  other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    other.db_ = nullptr;
    other.stmt_ = nullptr;
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bind(int position, std::int64_t value) {
  int rc = sqlite3_bind_int64(stmt_, position, value);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
}

void Statement::bind(int position, std::string_view text) {
  int rc = sqlite3_bind_text(stmt_, position, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
}

void Statement::bindReal(int position, double value) {
  int rc = sqlite3_bind_double(stmt_, position, value);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
}

void Statement::bindBlob(int position, std::string_view bytes) {
  int rc = sqlite3_bind_blob(stmt_, position, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
}

void Statement::bindNull(int position) {
  int rc = sqlite3_bind_null(stmt_, position);
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  int extended = sqlite3_extended_errcode(db_);
  std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(stmt_);
  throw StoreError(message, extended);
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::columnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::columnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Connection::Connection(const std::filesystem::path& file) {
  configureLibrary();
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("Cannot open " + file.string() + ": " + message, rc);
  }
  sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() { sqlite3_close_v2(db_); }

bool Connection::movableBetweenThreads() {
  return sqlite3_threadsafe() != 0;
}

void Connection::execute(std::string_view sql) {
  char* error = nullptr;
  std::string text(sql);
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw StoreError(message, sqlite3_extended_errcode(db_));
  }
}

void Connection::attach(const std::filesystem::path& file, std::string_view schema) {
  Statement attach(db_, "ATTACH DATABASE ?1 AS " + std::string(schema));
  attach.bind(1, file.string());
  attach.step();
}

std::int64_t Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

int Connection::changes() const { return sqlite3_changes(db_); }

}  // namespace tavrel::store
