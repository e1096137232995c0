// Every kind of report drawn to PDF on its A4 page, read back through the PDF's text layer
// (pdftotext), and the ODT and SVG forms of a timetable.
#include <zip.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/reports/report_catalogue.h"
#include "render/font_coverage.h"
#include "render/gui_application.h"
#include "render/page_painter.h"
#include "render/report_renderer.h"
#include "tests/core/reports/report_test.h"

namespace tavrel::render {
namespace {

using namespace reports;
using namespace store;
namespace fs = std::filesystem;
using R = testing::ReportSchool;

// Runs pdftotext with -layout on the file, its path in single quotes for the shell, and collects
// what the command writes to standard output. When the command gives nothing, the text is empty,
// so every later find fails and the message shows the empty text.
std::string pdfText(const fs::path& file) {
  const std::string command = "pdftotext -layout '" + file.string() + "' -";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// Reads one named member of a zip package, here an ODT, into a string. An archive or member that
// cannot be opened gives an empty string, which later finds report as missing text.
std::string zipEntry(const fs::path& file, const char* entry) {
  int error = 0;
  zip_t* archive = zip_open(file.string().c_str(), ZIP_RDONLY, &error);
  if (!archive) return {};
  std::string content;
  if (zip_file_t* f = zip_fopen(archive, entry, 0)) {
    char buffer[4096];
    zip_int64_t n;
    while ((n = zip_fread(f, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<std::size_t>(n));
    zip_fclose(f);
  }
  zip_close(archive);
  return content;
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReportRendering : public ReportTest {
 protected:
  void SetUp() override {
    // The GUI application is made before the base fixture's setup, as QPainter and Qt's fonts need
    // one to exist.
    ensureGuiApplication();
    ReportTest::SetUp();
  }

  // Builds report number code with the options and renders it as PDF into the test's folder, so
  // report 2 goes to report-2.pdf. A failed render is only a non-fatal expectation, so the path is
  // still returned and reading it then gives empty text.
  fs::path pdfOf(int code, ReportOptions options = {}) {
    const fs::path file = folder.path() / ("report-" + std::to_string(code) + ".pdf");
    Status written = renderReport(build(code, options), ReportFormat::Pdf, file);
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error());
    return file;
  }
};

// One report kind: name becomes the test's name, code is the report number given to build, items
// are written as TRPCode rows first, consolidated picks the consolidated style, and each of texts
// must appear in the PDF's text.
struct KindCase {
  const char* name;
  int code;
  std::vector<int> items;
  bool consolidated;
  std::vector<std::string> texts;  // besides the running header and the closing line
};

class EveryReportKind : public ReportRendering, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryReportKind, PrintsItsTextsOnAnA4Page) {
  const KindCase& c = GetParam();
  // The table is emptied first so that only this case's items are in it; each item gets the name
  // "ITEM <code>" and its own code.
  store->table<TRPCode>().removeAll();
  for (int item : c.items) {
    TRPCode row{0, "ITEM " + std::to_string(item), item};
    store->table<TRPCode>().insert(row);
  }
  ReportOptions options;
  if (c.consolidated) options.style = TimetableStyle::Consolidated;
  const std::string text = pdfText(pdfOf(c.code, options));
  // Texts every report kind must show: institution, school name, remark, the print date, the page
  // number and the closing line.
  for (const std::string& expected :
       {std::string(R::kInstitution), std::string(R::kSchoolName), std::string(R::kRemark),
        std::string("Printed on: 07 Mar 2025"), std::string("Page: 1"), std::string("*** End of Report")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  for (const std::string& expected : c.texts) EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Some expected texts are prefixes, such as "HISTORY & <C" or "MATHEMATIC", which find matches in
// a full or a shortened name; "&" and "<" must come out as they are. The lambda names each case by
// its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, EveryReportKind,
    ::testing::Values(
        KindCase{"ClassTimetable", 2, {R::k7A}, false,
                 {"Timetable For: 7A", R::kPrintRemark, "Monday", "Friday", "First Period", "08:30-09:10",
                  "Eighth Period", "Recess", "MATHEMATICS", "MS OSEI", "MR LINDQVIST", "PHYSICS", "LAB 1"}},
        KindCase{"ResourceTimetable", 12, {R::kOsei}, false,
                 {"Timetable For: MS OSEI", "HISTORY & <C", "7B", "MATHEMATICS", "7A"}},
        KindCase{"ConsolidatedTimetable", 2, {R::k7A, R::k7B}, true,
                 {"Timetable For: Class Consolidated TTbl", "7A", "7B", "Thursday", "Recess", "MATHEMATICS"}},
        KindCase{"SchoolFreePeriods", 4, {}, false,
                 {"Class Free Periods, Whole School", "Day", "Period", "Class", "EIGHTH GRADE HONOURS", "Monday"}},
        KindCase{"ItemFreePeriods", 15, {R::kLab}, false,
                 {"Resource Free Periods (LAB 1)", "Day", "Period", "Resource", "Tuesday"}},
        KindCase{"ClassList", 1, {R::k7A, R::k7B, R::kHonours}, false,
                 {"Class List (All)", "Name", "Available", "Maximum", "Indented", "Allocated", "(Solo)", "(Multi)",
                  "(Total)", "EIGHTH GRADE HONOURS", "N.A."}},
        KindCase{"ResourceList", 11, {R::kLindqvist}, false, {"Resource List (All)", "MR LINDQVIST-BARRINGTON", "32"}},
        KindCase{"SubjectList", 21, {R::kHistory}, false, {"Subject List (All)", "HISTORY & <CIVICS>"}},
        KindCase{"ClassIndentList", 3, {R::k7A}, false,
                 {"Allocation Indents (Class View - 7A)", "Sr.", "Type", "Constraint", "Cluster/Week", "Regular",
                  "Cluster", "MATHEMATIC", "\"MONDAY\""}},
        KindCase{"ResourceIndentList", 13, {R::kLindqvist}, false,
                 {"Allocation Indents (Resource View - MR LINDQVIST-BARRINGTON)", "EIGHTH GRA", "ENGLISH"}},
        KindCase{"SubjectIndentList", 23, {R::kPhysics}, false,
                 {"Allocation Indents (Subject View - PHYSICS(*1))", "LAB 1"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Three chosen classes give three pages of report 2: three form feeds, a "Page: 3", the closing
// line once only, and after the last class's header.
TEST_F(ReportRendering, EachPageOfAReportIsAPageOfThePdf) {
  choose({R::k7A, R::k7B, R::kHonours});
  const std::string text = pdfText(pdfOf(2));
  // pdftotext ends every page with a form feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
  EXPECT_NE(text.find("Page: 3"), std::string::npos);
  EXPECT_EQ(text.find("*** End of Report"), text.rfind("*** End of Report"));
  EXPECT_GT(text.find("*** End of Report"), text.find("Timetable For: EIGHTH GRADE HONOURS"));
}

// The fullest timetable there is: nine days of twelve periods, every slot holding a subject and a
// partner of twelve characters, three recesses. It must fit an A4 page at a readable size
// without shortening a single name.
TEST_F(ReportRendering, TheFullestTimetableFitsAnA4PageReadably) {
  // 912 is nine days of twelve periods in the days*100+periods form the report school writes as
  // 508; ",2,5,8" gives three recesses.
  updateSchool([](TSchl& s) {
    s.SWRKDAYS = 912;
    s.SRECESS = ",2,5,8";
  });
  Transaction tx(*store);
  // Every 7A cell, inside the former five-by-eight week and outside it, gets the history subject
  // and the Lindqvist resource; the rows exist because each owner has a full nine-by-twelve grid.
  for (TTtbl row : store->table<TTtbl>().range(TTtbl::TIMECLAS, {school, "C", R::k7A})) {
    row.TSUBJECT = R::kHistory;
    row.TTEACHER = R::kLindqvist;
    store->table<TTtbl>().update(row);
  }
  tx.commit();
  for (bool consolidated : {false, true}) {
    choose({R::k7A});
    ReportOptions options;
    if (consolidated) options.style = TimetableStyle::Consolidated;
    const ReportDocument document = build(2, options);
    const ReportPage& page = document.pages.front();
    // Fifteen rows: the twelve periods and the three recesses.
    EXPECT_EQ(page.table.rows.size(), 15u);
    // A4 landscape at 300 dots per inch, less the margins.
    QImage sheet(3508, 2480, QImage::Format_RGB32);
    // 11811 dots per metre is 300 per inch, so fonts are sized as for a 300 dpi printer; the
    // 118-dot margin is 10 mm a side, 236 for both.
    sheet.setDotsPerMeterX(11811);
    sheet.setDotsPerMeterY(11811);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // paintPage picks the point size and reports whether it shortened any text; both styles must
    // fit unshortened at 7.5 points or more.
    const PagePaint paint = paintPage(painter, page, QRectF(118, 118, 3508 - 236, 2480 - 236));
    painter.end();
    EXPECT_FALSE(paint.elided);
    EXPECT_GE(paint.pointSize, 7.5) << (consolidated ? "consolidated" : "regular");
  }
}

TEST_F(ReportRendering, AnOdtHoldsTheTablesAndBreaksBetweenPages) {
  choose({R::k7A, R::k7B});
  const fs::path file = folder.path() / "timetable.odt";
  ASSERT_TRUE(renderReport(build(2), ReportFormat::Odt, file).ok());
  // Texts in content.xml are XML-escaped, so the subject appears as "&amp;" and "&lt;";
  // "table:table" shows the timetable is an ODF table.
  const std::string content = zipEntry(file, "content.xml");
  for (const char* text : {"Timetable For: 7A", "Timetable For: 7B", "First Period", "MATHEMATICS", "Recess",
                           "HISTORY &amp; &lt;C", "*** End of Report", "table:table"})
    EXPECT_NE(content.find(text), std::string::npos) << text;
  EXPECT_NE(content.find("fo:break-before=\"page\""), std::string::npos);
  // The page is the report's: A4 landscape, named by the package's manifest.
  const std::string styles = zipEntry(file, "styles.xml");
  // 297 by 210 mm is A4 with the long side across, as the landscape orientation checked next says.
  EXPECT_NE(styles.find("fo:page-width=\"297.00mm\" fo:page-height=\"210.00mm\""), std::string::npos) << styles;
  EXPECT_NE(styles.find("style:print-orientation=\"landscape\""), std::string::npos);
  EXPECT_NE(zipEntry(file, "META-INF/manifest.xml").find("styles.xml"), std::string::npos);
  EXPECT_EQ(content.find("style:width=\"100pt\""), std::string::npos);
}

TEST_F(ReportRendering, AnSvgIsDrawnForEveryPage) {
  choose({R::k7A, R::k7B});
  const fs::path file = folder.path() / "timetable.svg";
  ASSERT_TRUE(renderReport(build(2), ReportFormat::Svg, file).ok());
  // svgPageFiles gives one file per page: of two, the second is timetable-2.svg, while a single
  // page keeps the given name, as the last check shows.
  const auto files = svgPageFiles(file, 2);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].filename(), "timetable-2.svg");
  const std::string second = fileText(files[1]);
  EXPECT_NE(second.find("Timetable For: 7B"), std::string::npos);
  EXPECT_NE(second.find("HISTORY &amp; &lt;C"), std::string::npos);
  EXPECT_NE(second.find("viewBox=\"0 0 842 595\""), std::string::npos);  // A4 landscape in points
  EXPECT_EQ(svgPageFiles(file, 1), (std::vector<fs::path>{file}));
}

}  // namespace
}  // namespace tavrel::render

namespace tavrel::render {
namespace {

// Names in Chinese, Arabic or Devanagari are drawn in the Noto fonts the dependencies install;
// a character that no installed font has is named in a warning instead of printing blank unseen.
TEST(ReportFonts, EveryScriptSchoolsWriteIsDrawnAndAMissingGlyphIsNamed) {
  ensureGuiApplication();
  reports::ReportDocument document;
  document.title = "Names";
  reports::ReportPage page;
  page.header.push_back({"张伟 李娜", "", "Page 1"});
  page.table.columns.push_back({40});
  page.table.rows.push_back({{reports::cell("محمد")}});
  page.table.rows.push_back({{reports::cell("अनिल")}});
  page.table.rows.push_back({{reports::cell("Zoë \xCD\xB8")}});  // U+0378: no character at all
  document.pages.push_back(page);
  // Only U+0378 is reported, so the installed fonts must cover the Chinese, Arabic and Devanagari
  // texts.
  EXPECT_EQ(undrawableCharacters(document), std::vector<char32_t>{0x378});

  testing::TempFolder folder;
  const fs::path file = folder.path() / "names.pdf";
  std::string warning;
  ASSERT_TRUE(renderReport(document, reports::ReportFormat::Pdf, file, &warning).ok());
  EXPECT_EQ(warning, "No installed font can draw \xCD\xB8 (U+0378): it is blank in the report.");
  const std::string text = pdfText(file);
  // Finding the Chinese name in the text layer shows it was drawn as text in a font that has it.
  EXPECT_NE(text.find("张伟"), std::string::npos) << text;
}

}  // namespace
}  // namespace tavrel::render
