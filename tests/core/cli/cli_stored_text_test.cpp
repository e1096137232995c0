// End-to-end tests of the outputs that must stay well-formed whatever text the data set holds: a
// name kept before the text rules held, or written into a table file by another program.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "tests/core/cli/tool_run.h"
#include "tests/support/temp_folder.h"

namespace tavrel::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using tool::readFile;
using tool::runOn;
using tool::ToolRun;

// Appends bytes to every class name of the table file, as another program's SQL would.
void appendToClassNames(const fs::path& tableFile, const std::string& bytes) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(tableFile.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* table = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE '%CLSNAME%'",
                               -1, &table, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(table), SQLITE_ROW);
  const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(table, 0));
  sqlite3_finalize(table);
  sqlite3_stmt* update = nullptr;
  const std::string sql = "UPDATE \"" + name + "\" SET CLSNAME = CAST(CLSNAME || CAST(?1 AS TEXT) AS TEXT)";
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr), SQLITE_OK);
  sqlite3_bind_blob(update, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
  sqlite3_finalize(update);
  sqlite3_close(db);
}

std::string zipEntry(const fs::path& file, const std::string& entry) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (!archive) return {};
  std::string content;
  if (zip_file_t* f = zip_fopen(archive, entry.c_str(), 0)) {
    char buffer[4096];
    zip_int64_t n;
    while ((n = zip_fread(f, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<std::size_t>(n));
    zip_fclose(f);
  }
  zip_close(archive);
  return content;
}

void expectWellFormedXml(const std::string& text, const std::string& what) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_string(text.c_str());
  EXPECT_TRUE(parsed) << what << ": " << parsed.description() << " at " << parsed.offset;
  EXPECT_EQ(text.find('\a'), std::string::npos) << what;
  EXPECT_EQ(text.find("\xE9<"), std::string::npos) << what;
}

// A class name that holds a byte that is not UTF-8 (0xE9) and a control character (BEL): the
// spreadsheet's shared strings and worksheets and the FET file are well-formed XML, with U+FFFD
// for the byte and the control character left out.
TEST(CliStoredText, BadBytesInANameStillMakeWellFormedFiles) {
  TempFolder home, files;
  ASSERT_EQ(runOn(home.path(), {"import", std::string(TAVREL_TEST_FIXTURES) + "/small_school.json"}).exitCode, 0);
  appendToClassNames(home.path() / "Data" / "tvrl_1.db", "\xE9\a");
  const std::string shown = "7A\xEF\xBF\xBD";  // "7A" + U+FFFD

  const fs::path workbook = files.path() / "classes.xlsx";
  const ToolRun report = runOn(home.path(), {"report", "--school", "SMALL SCHOOL", "--code", "1", "--format", "xlsx",
                                             "--out", workbook.string()});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  const std::string strings = zipEntry(workbook, "xl/sharedStrings.xml");
  ASSERT_FALSE(strings.empty());
  expectWellFormedXml(strings, "sharedStrings.xml");
  EXPECT_NE(strings.find(shown), std::string::npos) << strings;
  expectWellFormedXml(zipEntry(workbook, "xl/workbook.xml"), "workbook.xml");
  expectWellFormedXml(zipEntry(workbook, "xl/worksheets/sheet1.xml"), "sheet1.xml");

  const fs::path fet = files.path() / "small.fet";
  const ToolRun exported = runOn(home.path(), {"export-fet", "--school", "SMALL SCHOOL", fet.string()});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const std::string text = readFile(fet);
  expectWellFormedXml(text, "FET file");
  EXPECT_NE(text.find("<Name>" + shown + "</Name>"), std::string::npos) << text;
  // The file names each class the same way everywhere: reading it back makes a school again.
  EXPECT_EQ(runOn(home.path(), {"import-fet", fet.string(), "--school", "AGAIN"}).exitCode, 0);
}

}  // namespace
}  // namespace tavrel::cli
