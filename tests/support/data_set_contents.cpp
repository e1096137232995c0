/*
 * Opens each table's SQLite file read-only in turn and appends a "== component" heading, then each
 * row with its rowid as "|"-ended fields, one line per row. A file that fails to open or read adds
 * a marked line and the loop goes on; NULL prints as <null>, unlike empty text.
 */
#include "tests/support/data_set_contents.h"

#include <sqlite3.h>

#include "core/store/tables.h"

namespace tavrel::testing {

std::string dataSetContents(const std::filesystem::path& dataFolder) {
  std::string all;
  for (const store::TableDef* def : store::allTables()) {
    const auto file = dataFolder / def->fileName();
    all += "== " + std::string(def->component) + "\n";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      all += "<cannot open " + file.string() + ">\n";
      // sqlite3_open_v2 can hand back a connection even when it fails, and it must still be
      // closed; closing a null one does nothing.
      sqlite3_close(db);
      continue;
    }
    const std::string sql = "SELECT rowid, * FROM " + std::string(def->component) + " ORDER BY rowid";
    const int read = sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
          auto& text = *static_cast<std::string*>(out);
          for (int i = 0; i < columns; ++i) text += std::string(values[i] ? values[i] : "<null>") + "|";
          text += "\n";
          return 0;
        },
        &all, nullptr);
    if (read != SQLITE_OK) all += "<cannot read " + file.string() + ">\n";
    sqlite3_close(db);
  }
  return all;
}

}  // namespace tavrel::testing
