// The text, CSV, HTML and XLSX forms of a report.
#include <zip.h>

#include <fstream>
#include <sstream>

#include "core/reports/csv_writer.h"
#include "core/reports/html_writer.h"
#include "core/reports/report_formats.h"
#include "core/reports/text_writer.h"
#include "core/reports/xlsx_writer.h"
#include "tests/core/reports/report_test.h"

namespace tavrel::reports {
namespace {

// A document of two pages: a list that goes on over a page break, with a spanned heading, a
// two-line cell and texts that need quoting and escaping.
ReportDocument twoPages() {
  // The title, page name and cells hold "&", "<", ">", an apostrophe, quotes, a slash and a comma
  // to exercise each writer's escaping. Page 1 shows 12 and page 2 shows 3, so the two rows can be
  // told apart.
  ReportDocument document;
  document.title = "Rock & <Roll>";
  document.orientation = Orientation::Landscape;
  for (int p = 1; p <= 2; ++p) {
    ReportPage page;
    page.name = "Staff: \"A/B\"";
    // The first text of a header line sits at the left end and the third at the right, as the
    // text-writer test checks on the "Printed on" line.
    page.header = {{"", "ST. MARY'S", "", LineSize::Title, true},
                   {"Printed on: 07 Mar 2025", "", "Page: " + std::to_string(p), LineSize::Normal, false}};
    page.captions = {{"", "Class List (All)", "", LineSize::Heading, true}};
    // Three columns of widths 10, 5 and 5, with the "Indented" heading spanning the last two.
    page.table.columns = {{10, Align::Left, 0}, {5, Align::Right, 0}, {5, Align::Right, 0}};
    TableRow heading;
    heading.cells = {boldCell("Name", Align::Left), boldCell("Indented", Align::Centre, 2)};
    page.table.headingRows.push_back(heading);
    TableRow row;
    row.cells = {cellLines({"MATHS", "MS OSEI"}), cell(p == 1 ? "12" : "3", Align::Right), cell("a,b", Align::Right)};
    page.table.rows.push_back(row);
    document.pages.push_back(page);
  }
  // Only the last page gets the closing line, so it must appear after the page break only.
  document.pages.back().closingLines.push_back({"*** End of Report", "", "", LineSize::Normal, true});
  return document;
}

// Reads one entry of a zip archive into a string with libzip. It returns an empty string if the
// archive cannot be opened or the entry is missing, so a later find fails instead of crashing.
std::string zipEntry(const std::filesystem::path& file, const char* entry) {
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

TEST(TextWriter, PrintsRuledPagesSeparatedByAFormFeed) {
  const std::string text = reportText(twoPages());
  const auto pageBreak = text.find('\f');
  ASSERT_NE(pageBreak, std::string::npos);
  // Two pages give exactly one form feed, placed between them and not after the last page.
  EXPECT_EQ(text.find('\f', pageBreak + 1), std::string::npos);
  const std::string first = text.substr(0, pageBreak);
  EXPECT_NE(first.find("ST. MARY'S"), std::string::npos);
  EXPECT_NE(first.find("Page: 1"), std::string::npos);
  EXPECT_EQ(first.find("*** End of Report"), std::string::npos);
  EXPECT_NE(text.find("*** End of Report", pageBreak), std::string::npos);
  // The "Printed on:" line holds both ends on one line.
  std::istringstream lines(first);
  std::string line;
  bool dated = false;
  while (std::getline(lines, line)) {
    // rfind at position 0 is a prefix test.
    if (line.rfind("Printed on: 07 Mar 2025", 0) == 0) {
      dated = true;
      // The left text and "Page: 1" are pushed to the two ends of one 78-character line.
      EXPECT_EQ(line.substr(line.size() - 7), "Page: 1");
      EXPECT_EQ(line.size(), 78u);
    }
  }
  EXPECT_TRUE(dated);
  // The two lines of a cell are printed one under the other, in one column.
  EXPECT_NE(first.find("| MATHS      |    12 |   a,b |"), std::string::npos) << first;
  EXPECT_NE(first.find("| MS OSEI    |       |       |"), std::string::npos) << first;
  EXPECT_NE(first.find("| Name       |   Indented    |"), std::string::npos) << first;
}

TEST(CsvWriter, QuotesWhatNeedsItAndKeepsValuesUnderTheirHeadings) {
  EXPECT_EQ(csvField("plain"), "plain");
  EXPECT_EQ(csvField("a,b"), "\"a,b\"");
  EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  const std::string csv = reportCsv(twoPages());
  // The header and caption appear once rather than per page, and the "Page:" text is not written.
  // The span leaves an empty field after "Indented" so values stay under their headings, and the
  // two-line cell becomes one quoted field holding a newline.
  EXPECT_EQ(csv,
            "ST. MARY'S\r\n"
            "Printed on: 07 Mar 2025\r\n"
            "Class List (All)\r\n"
            "Name,Indented,\r\n"
            "\"MATHS\nMS OSEI\",12,\"a,b\"\r\n"
            "\"MATHS\nMS OSEI\",3,\"a,b\"\r\n"
            "*** End of Report\r\n");
}

// A cell a spreadsheet would run as a formula is kept as text behind an apostrophe; numbers stay
// numbers.
TEST(CsvWriter, NeutralisesCellsASpreadsheetWouldRun) {
  // A leading "=", "+", "-", "@", tab or CR gets an apostrophe. The field is then quoted if it
  // holds a comma, quote or CR, so "+SUM(1,2)" gets both. A plain signed number such as "-3" is
  // left unchanged, but "=5" and a lone "-" are not.
  const std::pair<const char*, const char*> cases[] = {
      {"=CMD|' /C CALC'!A0", "'=CMD|' /C CALC'!A0"},
      {"+SUM(1,2)", "\"'+SUM(1,2)\""},
      {"-2+3+cmd", "'-2+3+cmd"},
      {"@HYPERLINK(\"x\")", "\"'@HYPERLINK(\"\"x\"\")\""},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "\"'\rCR\""},
      {"=5", "'=5"},
      {"-", "'-"},
      {"-3", "-3"},
      {"+2.5", "+2.5"},
      {"MATHS - 2", "MATHS - 2"},
      {"", ""},
  };
  for (const auto& [cell, written] : cases) EXPECT_EQ(csvField(cell), written) << cell;
}

TEST(HtmlWriter, GivesEveryReportPageAPrintablePageAndEscapesEverything) {
  const std::string html = reportHtml(twoPages());
  // Escapes "&", "<" and ">", and the apostrophe becomes "&#39;" with no raw one left anywhere.
  // Landscape A4 gives a page size of 11.69in by 8.27in, the span becomes colspan="2", and a
  // cell's second line follows a <br>.
  EXPECT_NE(html.find("<title>Rock &amp; &lt;Roll&gt;</title>"), std::string::npos);
  EXPECT_NE(html.find("size: 11.69in 8.27in"), std::string::npos);
  EXPECT_NE(html.find("ST. MARY&#39;S"), std::string::npos);
  EXPECT_EQ(html.find("MARY'S"), std::string::npos);
  EXPECT_NE(html.find("<th class=\"centre bold\" colspan=\"2\">Indented</th>"), std::string::npos);
  EXPECT_NE(html.find("MATHS<br>MS OSEI"), std::string::npos);
  std::size_t sections = 0;
  // Each search starts one past the last match, so every page section is counted once.
  for (auto at = html.find("<section class=\"page\">"); at != std::string::npos;
       at = html.find("<section class=\"page\">", at + 1))
    ++sections;
  EXPECT_EQ(sections, 2u);
  EXPECT_NE(html.find("page-break-after: always"), std::string::npos);
}

TEST(XlsxWriter, WritesAWorksheetPerPageWithValidUniqueNames) {
  testing::TempFolder folder;
  const auto file = folder.path() / "report.xlsx";
  ASSERT_TRUE(saveReport(twoPages(), ReportFormat::Xlsx, file).ok());
  // No ".part" file is left in the folder after a successful save.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "report.xlsx.part"));
  const std::string workbook = zipEntry(file, "xl/workbook.xml");
  // In sheet names, ":" and "/" become "-", and the second page's identical name gets " (2)". The
  // quotes are XML-escaped inside workbook.xml.
  EXPECT_NE(workbook.find("name=\"Staff- &quot;A-B&quot;\""), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("name=\"Staff- &quot;A-B&quot; (2)\""), std::string::npos) << workbook;
  const std::string strings = zipEntry(file, "xl/sharedStrings.xml");
  for (const char* text : {"ST. MARY'S", "Class List (All)", "Indented", "MATHS\nMS OSEI", "*** End of Report"})
    EXPECT_NE(strings.find(text), std::string::npos) << text;
  const std::string sheet = zipEntry(file, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<mergeCell ref=\"B6:C6\"/>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("orientation=\"landscape\""), std::string::npos);
  EXPECT_NE(sheet.find("<v>12</v>"), std::string::npos);  // counts are numbers
}

TEST(XlsxWriter, SheetNamesAreCutAndMadeUnique) {
  ReportDocument document;
  // The two long names differ only in case, yet the second still gets a suffix. The first is cut
  // to 31 characters. The second is cut to 27 so that " (2)" keeps it at 31. Apostrophes are
  // dropped, brackets become "-", and the empty name becomes "Page 5" after its position.
  for (const char* name : {"A VERY LONG NAME OF A CLASS THAT GOES ON", "a very long name of a class that goes on",
                           "'quoted'", "[x]", ""}) {
    ReportPage page;
    page.name = name;
    document.pages.push_back(page);
  }
  EXPECT_EQ(worksheetNames(document),
            (std::vector<std::string>{"A VERY LONG NAME OF A CLASS THA", "a very long name of a class (2)",
                                      "quoted", "-x-", "Page 5"}));
}

TEST(ReportFormats, AreNamedByTheirExtension) {
  // Formats are looked up by extension, and an unknown extension gives none. Pdf is not written by
  // the core, so saving one returns a failed status.
  EXPECT_EQ(reportFormat("pdf"), ReportFormat::Pdf);
  EXPECT_EQ(reportFormat("txt"), ReportFormat::Text);
  EXPECT_FALSE(reportFormat("doc").has_value());
  EXPECT_TRUE(writtenByCore(ReportFormat::Xlsx));
  EXPECT_FALSE(writtenByCore(ReportFormat::Svg));
  testing::TempFolder folder;
  EXPECT_FALSE(saveReport(twoPages(), ReportFormat::Pdf, folder.path() / "x.pdf").ok());
}

class WrittenReportTest : public ReportTest {};

TEST_F(WrittenReportTest, EveryFormatOfATimetableHoldsItsTexts) {
  choose({R::k7A, R::k7B});
  // Builds report code 2 for classes 7A and 7B. Each text, CSV and HTML file must hold the school
  // name, the day, period and subject texts and the closing line, and the HTML escapes the subject
  // name containing "&" and "<".
  const ReportDocument document = build(2);
  for (ReportFormat format : {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Html}) {
    const auto file = folder.path() / ("timetable." + std::string(formatName(format)));
    ASSERT_TRUE(saveReport(document, format, file).ok());
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    for (const char* text : {R::kInstitution, "Timetable For: 7A", "Monday", "First Period", "MATHEMATICS", "Recess",
                             "MR LINDQVIST", "*** End of Report"})
      EXPECT_NE(content.str().find(text), std::string::npos) << formatName(format) << ": " << text;
  }
  EXPECT_NE(reportHtml(document).find("HISTORY &amp; &lt;C"), std::string::npos);
}

}  // namespace
}  // namespace tavrel::reports
