/*
 * Records every row change made through one SQLite connection as a compact binary undo record,
 * keeps records and done marks in a log table, and replays a record backwards to give the changes
 * back. `UndoRecorder` installs SQLite's pre-update hook. Between `start` and `stop` each insert,
 * update or delete is appended to one byte string. `enterLevel`, `leaveLevel` and `dropLevel` keep
 * or discard the changes of nested levels. `applyUndo` parses such a string and writes the old
 * rows back newest first. The `command_log` functions store, list and delete the records and marks
 * by command id.
 */
#include "core/store/command_log.h"

// The pre-update hook is declared only when asked for; the system's SQLite is built with it.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>

namespace tavrel::store {

namespace {

// The log table. It is no component of the data set, so the table catalogue does not list it.
constexpr const char* kLogTable = "TavrelCommandLog";
// Values of the log's kind column: "U" marks an undo record, "D" a done mark.
constexpr char kUndoKind[] = "U";
constexpr char kDoneKind[] = "D";

// One change in an undo record:
//   operation 'I' | 'U' | 'D', the length of "schema.table" and its text, the old and the new rowid,
//   then for 'U' and 'D' the number of columns and each as its position and its old value
//   ('D' all columns, 'U' only those that changed).
// A value is its SQLite type ('N', 'I', 'F', 'T', 'B') followed by 8 bytes or by a length and bytes.
template <class T>
void put(std::string& out, T value) {
  // Raw bytes in the machine's own order; `Reader::get` reads them back with the same memcpy.
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// Sizes per value: the integer 5 takes 9 bytes ('I' plus 8); the text "ab" takes 7 ('T', a 4-byte
// length 2, then the two bytes without a terminator); a null takes only 'N'.
void putValue(std::string& out, sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      out += 'I';
      put<std::int64_t>(out, sqlite3_value_int64(value));
      break;
    case SQLITE_FLOAT:
      out += 'F';
      put<double>(out, sqlite3_value_double(value));
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const bool text = sqlite3_value_type(value) == SQLITE_TEXT;
      // The text or blob pointer is taken before `sqlite3_value_bytes`, the order SQLite
      // documents, so that the length matches the returned buffer.
      const void* bytes = text ? static_cast<const void*>(sqlite3_value_text(value)) : sqlite3_value_blob(value);
      const int length = sqlite3_value_bytes(value);
      out += text ? 'T' : 'B';
      put<std::uint32_t>(out, static_cast<std::uint32_t>(length));
      if (length > 0) out.append(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
      break;
    }
    default:
      out += 'N';
  }
}

// Values of different types count as changed, so integer 1 against text '1' is recorded. Two nulls
// count as equal.
bool sameValue(sqlite3_value* a, sqlite3_value* b) {
  const int type = sqlite3_value_type(a);
  // Comparing types first means text and blob bytes are only compared for values of the same type.
  if (type != sqlite3_value_type(b)) return false;
  switch (type) {
    case SQLITE_INTEGER:
      return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT:
      return sqlite3_value_double(a) == sqlite3_value_double(b);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* x = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
      const void* y = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
      const int length = sqlite3_value_bytes(a);
      return length == sqlite3_value_bytes(b) && (length == 0 || std::memcmp(x, y, static_cast<std::size_t>(length)) == 0);
    }
    default:
      return true;
  }
}

// The C callback SQLite calls before each row change; `self` is the recorder that registered it.
void preUpdate(void* self, sqlite3* db, int operation, const char* schema, const char* table, sqlite3_int64 oldRowid,
               sqlite3_int64 newRowid) {
  static_cast<UndoRecorder*>(self)->record(db, operation, schema, table, oldRowid, newRowid);
}

// Reads an undo record back.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  // `at_` never passes the end, because every read checks the remaining size first; that keeps the
  // subtraction in `need` from wrapping.
  bool atEnd() const { return at_ >= data_.size(); }
  std::size_t position() const { return at_; }

  template <class T>
  T get() {
    need(sizeof(T));
    T value;
    std::memcpy(&value, data_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  std::string_view bytes(std::size_t length) {
    need(length);
    std::string_view part = data_.substr(at_, length);
    at_ += length;
    return part;
  }

 private:
  void need(std::size_t length) const {
    // A record cut short throws instead of reading past its end.
    if (data_.size() - at_ < length) throw StoreError("an undo record of the command log is damaged", SQLITE_CORRUPT);
  }
  std::string_view data_;
  std::size_t at_ = 0;
};

struct Value {
  char type = 'N';
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;
};

Value readValue(Reader& in) {
  Value value;
  value.type = in.get<char>();
  switch (value.type) {
    case 'I':
      value.integer = in.get<std::int64_t>();
      break;
    case 'F':
      value.real = in.get<double>();
      break;
    case 'T':
    case 'B':
      // The 4-byte length comes first, so `bytes` checks the whole payload before taking it.
      value.bytes = in.bytes(in.get<std::uint32_t>());
      break;
    case 'N':
      break;
    default:
      // An unknown type byte is treated as damage, like a short record.
      throw StoreError("an undo record of the command log is damaged", SQLITE_CORRUPT);
  }
  return value;
}

// 'T' is bound as text and 'B' as a blob, so each value gets its recorded storage class back; 'N'
// becomes null.
void bindValue(Statement& statement, int position, const Value& value) {
  switch (value.type) {
    case 'I':
      statement.bind(position, value.integer);
      break;
    case 'F':
      statement.bindReal(position, value.real);
      break;
    case 'T':
      statement.bind(position, value.bytes);
      break;
    case 'B':
      statement.bindBlob(position, value.bytes);
      break;
    default:
      statement.bindNull(position);
  }
}

// Quotes an identifier, doubling inner quotes: my"t becomes "my""t".
std::string sqlName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// "schema.table" as SQL, and its column names in order.
struct Target {
  std::string name;
  std::vector<std::string> columns;
};

// Splits at the first dot. The column names come from table_info in declared order, which is the
// order of the column positions the hook records.
Target targetOf(Connection& connection, std::string_view qualified) {
  const auto dot = qualified.find('.');
  if (dot == std::string_view::npos) throw StoreError("an undo record of the command log is damaged", SQLITE_CORRUPT);
  const std::string_view schema = qualified.substr(0, dot);
  const std::string_view table = qualified.substr(dot + 1);
  Target target{sqlName(schema) + "." + sqlName(table), {}};
  Statement info(connection.handle(), "PRAGMA " + sqlName(schema) + ".table_info(" + sqlName(table) + ")");
  while (info.step()) target.columns.push_back(info.columnText(1));
  return target;
}

// Gives back one change, read from `in`.
void undoOne(Connection& connection, Reader& in, std::map<std::string, Target, std::less<>>& targets) {
  const char operation = in.get<char>();
  // The name length is a single byte, read as unsigned so that lengths 128 to 255 do not turn
  // negative.
  const std::string_view qualified = in.bytes(static_cast<unsigned char>(in.get<char>()));
  const auto oldRowid = in.get<std::int64_t>();
  const auto newRowid = in.get<std::int64_t>();
  auto known = targets.find(qualified);
  // Each table is looked up once per `applyUndo`, not once per change.
  if (known == targets.end()) known = targets.emplace(std::string(qualified), targetOf(connection, qualified)).first;
  const Target& target = known->second;
  if (operation == 'I') {
    // An insert is given back by deleting the new row.
    Statement erase(connection.handle(), "DELETE FROM " + target.name + " WHERE rowid = ?1");
    erase.bind(1, newRowid);
    erase.step();
    return;
  }
  const auto count = in.get<std::uint16_t>();
  std::vector<std::pair<std::uint16_t, Value>> values;
  for (int i = 0; i < count; ++i) {
    const auto column = in.get<std::uint16_t>();
    if (column >= target.columns.size()) throw StoreError("an undo record of the command log is damaged", SQLITE_CORRUPT);
    values.emplace_back(column, readValue(in));
  }
  std::string sql;
  if (operation == 'U') {
    // An update that changed neither a column nor the rowid needs no statement.
    if (values.empty() && oldRowid == newRowid) return;
    // For a row moved from rowid 7 to 9 with column "c" changed, this builds `SET rowid = ?1, "c"
    // = ?2 WHERE rowid = ?3` and binds 7, the old value, then 9.
    sql = "UPDATE " + target.name + " SET rowid = ?1";
    for (std::size_t i = 0; i < values.size(); ++i) {
      sql += ", " + sqlName(target.columns[values[i].first]) + " = ?" + std::to_string(i + 2);
    }
    sql += " WHERE rowid = ?" + std::to_string(values.size() + 2);
  } else if (operation == 'D') {
    // OR REPLACE: a deletion whose statement SQLite itself undid (a constraint failure later in
    // the same statement) left its row in place; putting the same values back changes nothing.
    sql = "INSERT OR REPLACE INTO " + target.name + " (rowid";
    std::string marks = "?1";
    for (std::size_t i = 0; i < values.size(); ++i) {
      sql += ", " + sqlName(target.columns[values[i].first]);
      marks += ", ?" + std::to_string(i + 2);
    }
    sql += ") VALUES (" + marks + ")";
  } else {
    throw StoreError("an undo record of the command log is damaged", SQLITE_CORRUPT);
  }
  Statement write(connection.handle(), sql);
  // ?1 is always the old rowid; the new rowid, used only by updates, takes the last position.
  write.bind(1, oldRowid);
  for (std::size_t i = 0; i < values.size(); ++i) bindValue(write, static_cast<int>(i + 2), values[i].second);
  if (operation == 'U') write.bind(static_cast<int>(values.size() + 2), newRowid);
  write.step();
}

// Steps over one change without giving it back.
void skipOne(Reader& in) {
  const char operation = in.get<char>();
  in.bytes(static_cast<unsigned char>(in.get<char>()));
  in.get<std::int64_t>();
  in.get<std::int64_t>();
  if (operation == 'I') return;
  const auto count = in.get<std::uint16_t>();
  for (int i = 0; i < count; ++i) {
    in.get<std::uint16_t>();
    readValue(in);
  }
}

// The ids are integers written by `to_string`, so the list can go straight into the SQL text.
std::string idList(const std::vector<std::int64_t>& commands) {
  std::string list;
  for (std::int64_t command : commands) list += (list.empty() ? "" : ", ") + std::to_string(command);
  return list;
}

std::string logTable() { return std::string("main.") + kLogTable; }

}  // namespace

UndoRecorder::UndoRecorder(Connection& connection) : connection_(connection) {
  sqlite3_preupdate_hook(connection_.handle(), preUpdate, this);
}

UndoRecorder::~UndoRecorder() { sqlite3_preupdate_hook(connection_.handle(), nullptr, nullptr); }

void UndoRecorder::start() {
  changes_.clear();
  // A new command starts with an empty buffer and no open levels.
  levels_.clear();
  recording_ = true;
}

// Remembers the buffer length at which the level began.
void UndoRecorder::enterLevel() { levels_.push_back(changes_.size()); }

void UndoRecorder::leaveLevel() {
  // Leaving a level keeps its changes; they now belong to the enclosing level.
  if (!levels_.empty()) levels_.pop_back();
}

void UndoRecorder::dropLevel() {
  if (levels_.empty()) return;
  // Cuts the buffer back to the level's start, forgetting every change made inside the level.
  changes_.resize(levels_.back());
  levels_.pop_back();
}

void UndoRecorder::stop() {
  recording_ = false;
  changes_.clear();
  // Frees the buffer's memory as well, which may have grown large during a long command.
  changes_.shrink_to_fit();
  levels_.clear();
}

void UndoRecorder::record(sqlite3* db, int operation, const char* schema, const char* table, std::int64_t oldRowid,
                          std::int64_t newRowid) {
  // Writes outside a transaction of the store (the institution record of a new data set) are
  // single statements that SQLite commits on their own; the log is the log's own business.
  if (!recording_ || std::strcmp(table, kLogTable) == 0) return;
  const std::size_t schemaLength = std::strlen(schema);
  const std::size_t tableLength = std::strlen(table);
  const char kind = operation == SQLITE_INSERT ? 'I' : operation == SQLITE_UPDATE ? 'U' : 'D';
  changes_ += kind;
  // One byte for the length of "schema.table".
  changes_ += static_cast<char>(schemaLength + 1 + tableLength);
  changes_.append(schema, schemaLength);
  changes_ += '.';
  changes_.append(table, tableLength);
  put<std::int64_t>(changes_, oldRowid);
  put<std::int64_t>(changes_, newRowid);
  if (kind == 'I') return;
  const int columns = sqlite3_preupdate_count(db);
  const std::size_t countAt = changes_.size();
  // Placeholder for the column count, filled in after the loop once the number of kept columns is
  // known.
  put<std::uint16_t>(changes_, 0);
  std::uint16_t kept = 0;
  for (int column = 0; column < columns; ++column) {
    sqlite3_value* old = nullptr;
    // A column whose old value SQLite cannot give is left out of the record.
    if (sqlite3_preupdate_old(db, column, &old) != SQLITE_OK) continue;
    if (kind == 'U') {
      sqlite3_value* next = nullptr;
      // Only what changes needs giving back: the write-back of a run rewrites a few fields of
      // thousands of rows.
      if (sqlite3_preupdate_new(db, column, &next) == SQLITE_OK && sameValue(old, next)) continue;
    }
    put<std::uint16_t>(changes_, static_cast<std::uint16_t>(column));
    putValue(changes_, old);
    ++kept;
  }
  // Overwrites the placeholder at its saved offset; the buffer may have been reallocated since, so
  // the offset is used, not a pointer.
  std::memcpy(changes_.data() + countAt, &kept, sizeof kept);
}

// Changes vary in length and can only be walked forward, so a first pass collects their start
// offsets and the second undoes them newest first. An insert followed by an update of the same row
// is thus undone update first. A record cut short throws in the first pass, before any row is
// written.
void applyUndo(Connection& connection, std::string_view changes) {
  std::vector<std::size_t> starts;
  Reader scan(changes);
  while (!scan.atEnd()) {
    starts.push_back(scan.position());
    skipOne(scan);
  }
  std::map<std::string, Target, std::less<>> targets;
  for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
    Reader in(changes.substr(*start));
    undoOne(connection, in, targets);
  }
}

namespace command_log {

void create(Connection& connection) {
  // The table has no key; its rowid gives the order in which records were written.
  connection.execute("CREATE TABLE IF NOT EXISTS " + logTable() +
                     " (command INTEGER NOT NULL, kind TEXT NOT NULL, changes BLOB)");
}

void writeUndo(Connection& connection, std::int64_t command, std::string_view changes) {
  Statement insert(connection.handle(), "INSERT INTO " + logTable() + " (command, kind, changes) VALUES (?1, ?2, ?3)");
  insert.bind(1, command);
  insert.bind(2, std::string_view(kUndoKind));
  insert.bindBlob(3, changes);
  insert.step();
}

void writeDone(Connection& connection, std::int64_t command, std::string_view undoGroups) {
  Statement insert(connection.handle(), "INSERT INTO " + logTable() + " (command, kind, changes) VALUES (?1, ?2, ?3)");
  insert.bind(1, command);
  insert.bind(2, std::string_view(kDoneKind));
  // The undo groups of a done mark are stored as text, unlike undo records, which are blobs.
  insert.bind(3, undoGroups);
  insert.step();
}

void dropUndo(Connection& connection, const std::vector<std::int64_t>& commands) {
  if (commands.empty()) return;
  // Deletes only rows of the undo kind, so done marks of the same commands stay.
  connection.execute("DELETE FROM " + logTable() + " WHERE kind = '" + kUndoKind + "' AND command IN (" +
                     idList(commands) + ")");
}

void dropDone(Connection& connection, const std::vector<std::int64_t>& commands) {
  if (commands.empty()) return;
  connection.execute("DELETE FROM " + logTable() + " WHERE kind = '" + kDoneKind + "' AND command IN (" +
                     idList(commands) + ")");
}

std::vector<UndoEntry> undoRecords(Connection& connection) {
  std::vector<UndoEntry> records;
  Statement select(connection.handle(),
                   "SELECT command, changes FROM " + logTable() + " WHERE kind = ?1 ORDER BY rowid");
  select.bind(1, std::string_view(kUndoKind));
  while (select.step()) records.push_back({select.columnInt(0), select.columnText(1)});
  return records;
}

std::vector<std::pair<std::int64_t, std::string>> doneMarks(Connection& connection) {
  std::vector<std::pair<std::int64_t, std::string>> marks;
  Statement select(connection.handle(), "SELECT command, changes FROM " + logTable() + " WHERE kind = ?1");
  select.bind(1, std::string_view(kDoneKind));
  while (select.step()) marks.emplace_back(select.columnInt(0), select.columnText(1));
  return marks;
}

// Counts undo records and done marks together.
int rows(Connection& connection) {
  Statement count(connection.handle(), "SELECT count(*) FROM " + logTable());
  count.step();
  return static_cast<int>(count.columnInt(0));
}

std::int64_t newCommandId() {
  // 63 random bits: two commands of any runs share an id with a chance of one in 2^63.
  static std::mt19937_64 generator{[] {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
  }()};
  std::int64_t id = 0;
  while (id == 0) id = static_cast<std::int64_t>(generator() >> 1);
  return id;
}

}  // namespace command_log

}  // namespace tavrel::store
