#include "core/store/sqlite.h"

#include <sqlite3.h>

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

// Opens without creating: a file that is not there is an error, never a new empty database.
int openExisting(Handle& handle, const std::filesystem::path& file, int flags) {
  int rc = sqlite3_open_v2(file.c_str(), &handle.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) sqlite3_extended_result_codes(handle.db, 1);
  return rc;
}

}  // namespace

void snapshotDatabase(const std::filesystem::path& source, const std::filesystem::path& target) {
  Handle from, to;
  int rc = openExisting(from, source, SQLITE_OPEN_READONLY);
  if (rc != SQLITE_OK) fail(from.db, rc, "Cannot open " + source.string());
  rc = openExisting(to, target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) fail(to.db, rc, "Cannot create " + target.string());
  sqlite3_busy_timeout(from.db, 5000);
  // No journal and no sync: the target is new, and a half-written one is thrown away with its folder.
  rc = sqlite3_exec(to.db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(to.db, rc, "Cannot create " + target.string());
  sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
  if (!backup) fail(to.db, sqlite3_extended_errcode(to.db), "Cannot copy " + source.string());
  // One step over every page: the source stays read-locked for the whole copy, so a commit of
  // another program can never land half-way through it.
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    int code = sqlite3_extended_errcode(to.db);
    throw StoreError("Cannot copy " + source.string() + " to " + target.string() + ": " + sqlite3_errstr(rc),
                     (rc & 0xff) == SQLITE_FULL ? rc : (code != SQLITE_OK ? code : rc));
  }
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
