/*
 * Writes a report document as an xlsx workbook through libxlsxwriter, one worksheet per page.
 * saveReportXlsx gives every page a unique sheet name and creates one Formats cache for the whole
 * workbook. It then hands each page to writePage. writePage sizes the columns from characterWidths
 * and writes, in order, the running header, the captions, the heading rows, the body rows and the
 * closing lines, then sets orientation, paper and fit. The workbook is written to a ".part" file
 * that is renamed only once the library has closed it without error.
 */
#include "core/reports/xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <tuple>

#include "core/util/text.h"
#include "core/util/unicode_text.h"

namespace tavrel::reports {

namespace {

// The longest name a worksheet may have.
constexpr int kSheetNameWidth = 31;
// A cell with three forced lines makes its row 45 points tall.
constexpr double kLineHeight = 15.0;  // points per line of text in a row
constexpr uint8_t kPaperLetter = 1;
constexpr uint8_t kPaperA4 = 9;

// Only one line of 1 to 9 digits counts, so "42" becomes the number 42 while "-3", "1.5" and a
// ten-digit code stay text. Nine digits always fit a double exactly. A leading zero is lost, so
// "007" is stored as 7.
bool isNumber(const TableCell& c) {
  if (c.lines.size() != 1 || c.lines.front().empty() || c.lines.front().size() > 9) return false;
  return std::all_of(c.lines.front().begin(), c.lines.front().end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

uint8_t alignmentOf(Align align) {
  switch (align) {
    case Align::Left: return LXW_ALIGN_LEFT;
    case Align::Centre: return LXW_ALIGN_CENTER;
    case Align::Right: return LXW_ALIGN_RIGHT;
  }
  // Reached only for a value outside the three enumerators.
  return LXW_ALIGN_LEFT;
}

// The formats of one workbook, made once for each look they give.
class Formats {
 public:
  explicit Formats(lxw_workbook* workbook) : workbook_(workbook) {}

  // The cache is keyed on bold, shaded, alignment and ruling, so a workbook holds at most 24 cell
  // formats however many cells it has. The workbook owns every format, so the pointers held here
  // stay valid until workbook_close.
  lxw_format* cell(const TableCell& c, bool ruled) {
    const auto key = std::make_tuple(c.bold, c.shaded, static_cast<int>(c.align), ruled);
    auto found = cells_.find(key);
    if (found != cells_.end()) return found->second;
    lxw_format* format = workbook_add_format(workbook_);
    if (c.bold) format_set_bold(format);
    if (c.shaded) format_set_bg_color(format, 0xD9D9D9);
    if (ruled) format_set_border(format, LXW_BORDER_THIN);
    format_set_align(format, alignmentOf(c.align));
    // The library stores horizontal and vertical alignment separately, so this second call keeps
    // the horizontal one set just above.
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    // Without wrapping, a cell's line breaks would not show.
    format_set_text_wrap(format);
    cells_.emplace(key, format);
    return format;
  }

  lxw_format* line(const HeaderLine& line, Align align) {
    const auto key = std::make_tuple(line.bold, static_cast<int>(line.size), static_cast<int>(align));
    auto found = lines_.find(key);
    if (found != lines_.end()) return found->second;
    lxw_format* format = workbook_add_format(workbook_);
    if (line.bold) format_set_bold(format);
    if (line.size == LineSize::Title) format_set_font_size(format, 14);
    if (line.size == LineSize::Heading) format_set_font_size(format, 12);
    format_set_align(format, alignmentOf(align));
    lines_.emplace(key, format);
    return format;
  }

 private:
  lxw_workbook* workbook_;
  std::map<std::tuple<bool, bool, int, bool>, lxw_format*> cells_;
  std::map<std::tuple<bool, int, int>, lxw_format*> lines_;
};

// The library writes a text's bytes into the workbook's XML as they are: a name kept before the
// text rules held (or written into the data set by another program) must not make the shared
// strings malformed. A cell keeps its line breaks.
std::string sheetText(const std::string& text, text::TextUse use) { return text::wellFormed(text, use); }

// Writes a header, caption or closing line on `row`: a centred text alone is merged across the
// sheet; texts at the edges go in the first and last columns.
void writeLine(lxw_worksheet* sheet, Formats& formats, lxw_row_t row, const HeaderLine& line, lxw_col_t lastColumn) {
  const bool alone = line.left.empty() && line.right.empty();
  if (!line.centre.empty()) {
    lxw_format* format = formats.line(line, Align::Centre);
    const std::string centre = sheetText(line.centre, text::TextUse::Name);
    // A centred text is merged across the sheet only when there are at least two columns. A
    // one-column sheet writes it into column 0.
    if (alone && lastColumn > 0) {
      worksheet_merge_range(sheet, row, 0, row, lastColumn, centre.c_str(), format);
    } else {
      // When edge texts share the line, the centre goes in the middle column. For example, five
      // columns give a lastColumn of 4, so the centre lands in column 2.
      worksheet_write_string(sheet, row, static_cast<lxw_col_t>(alone ? 0 : lastColumn / 2), centre.c_str(), format);
    }
  }
  if (!line.left.empty())
    worksheet_write_string(sheet, row, 0, sheetText(line.left, text::TextUse::Name).c_str(), formats.line(line, Align::Left));
  if (!line.right.empty())
    worksheet_write_string(sheet, row, lastColumn, sheetText(line.right, text::TextUse::Name).c_str(),
                           formats.line(line, Align::Right));
  // A Title line gets a 20-point row to fit its larger font.
  if (line.size == LineSize::Title) worksheet_set_row(sheet, row, 20, nullptr);
}

void writeRow(lxw_worksheet* sheet, Formats& formats, lxw_row_t row, const TableRow& tableRow, bool ruled) {
  lxw_col_t column = 0;
  for (const TableCell& c : tableRow.cells) {
    lxw_format* format = formats.cell(c, ruled);
    const std::string text = sheetText(c.flowingText(), text::TextUse::Note);
    // A span of 0 or less still takes one column.
    const auto span = static_cast<lxw_col_t>(std::max(c.span, 1));
    if (span > 1) {
      // Merged cells are always written as text, even when their content is a number.
      worksheet_merge_range(sheet, row, column, row, static_cast<lxw_col_t>(column + span - 1), text.c_str(), format);
    } else if (isNumber(c)) {
      worksheet_write_number(sheet, row, column, std::stod(c.lines.front()), format);
    } else if (text.empty()) {
      worksheet_write_blank(sheet, row, column, format);
    } else {
      worksheet_write_string(sheet, row, column, text.c_str(), format);
    }
    // Advancing by the span makes the next cell start just after a merged range.
    column = static_cast<lxw_col_t>(column + span);
  }
  // A sheet does not grow a row for its line breaks by itself.
  const int lines = [&] {
    int most = 1;
    for (const TableCell& c : tableRow.cells) {
      // Wrapped cells are left out because the sheet's own wrapping breaks them. Only cells whose
      // lines are separate entries add height.
      if (!c.wrapped) most = std::max(most, static_cast<int>(c.lines.size()));
    }
    return most;
  }();
  // Rows of a single line keep the sheet's default height.
  if (lines > 1) worksheet_set_row(sheet, row, kLineHeight * lines, nullptr);
}

void writePage(lxw_workbook* workbook, Formats& formats, const ReportDocument& document, const ReportPage& page,
               const std::string& name) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
  // If the library rejects the name, it picks its own; if that fails too, the page is left out of
  // the workbook.
  if (!sheet) sheet = workbook_add_worksheet(workbook, nullptr);  // the library's own "SheetN"
  if (!sheet) return;
  // A page without a table gets one column 40 characters wide.
  const std::vector<int> widths = page.table.empty() ? std::vector<int>{40} : characterWidths(page.table);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const auto column = static_cast<lxw_col_t>(i);
    // Two characters of padding keep the text off the cell borders.
    worksheet_set_column(sheet, column, column, widths[i] + 2, nullptr);
  }
  const auto lastColumn = static_cast<lxw_col_t>(widths.size() - 1);
  lxw_row_t row = 0;
  for (const HeaderLine& line : page.header) writeLine(sheet, formats, row++, line, lastColumn);
  // One blank row always follows the header, but a blank row follows the captions only when there
  // are captions.
  ++row;
  for (const HeaderLine& line : page.captions) writeLine(sheet, formats, row++, line, lastColumn);
  if (!page.captions.empty()) ++row;
  for (const TableRow& tableRow : page.table.headingRows) writeRow(sheet, formats, row++, tableRow, page.table.ruled);
  for (const TableRow& tableRow : page.table.rows) writeRow(sheet, formats, row++, tableRow, page.table.ruled);
  // The pre-increment leaves one blank row between the table and the closing lines, which then
  // follow each other with no gap.
  for (const HeaderLine& line : page.closingLines) writeLine(sheet, formats, ++row, line, lastColumn);

  if (document.orientation == Orientation::Landscape) {
    worksheet_set_landscape(sheet);
  } else {
    worksheet_set_portrait(sheet);
  }
  // Paper names other than these two keep the library's default paper size.
  if (document.paper.name == "A4") worksheet_set_paper(sheet, kPaperA4);
  if (document.paper.name == "Letter") worksheet_set_paper(sheet, kPaperLetter);
  worksheet_set_margins(sheet, 0.4, 0.4, 0.4, 0.4);
  // Scaled to print on one page across and one page down.
  worksheet_fit_to_pages(sheet, 1, 1);
}

// Characters a sheet name may not contain become '-'. The name is then cut to 31 characters and
// loses any leading or trailing apostrophes. The result can be empty, and the caller then numbers
// the page instead.
std::string validSheetName(std::string name) {
  name = sheetText(name, text::TextUse::Name);
  for (char& c : name) {
    if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) c = '-';
  }
  name = text::cutToWidth(name, kSheetNameWidth);
  while (!name.empty() && name.front() == '\'') name.erase(name.begin());
  while (!name.empty() && name.back() == '\'') name.pop_back();
  return name;
}

// Only ASCII letters are lowered, so names that differ just in the case of other characters are
// not seen as clashing here.
std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::vector<std::string> worksheetNames(const ReportDocument& document) {
  std::vector<std::string> names;
  std::set<std::string> taken;  // sheet names are unique regardless of case
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    std::string base = validSheetName(document.pages[i].name);
    // An empty name becomes "Page N", counted from 1.
    if (base.empty()) base = "Page " + std::to_string(i + 1);
    std::string name = base;
    // The suffix counts up until a free name turns up. A second "Week" becomes "Week (2)", and a
    // 31-character base is cut to 27 characters so that " (2)" still fits.
    for (int n = 2; taken.contains(lowerCase(name)); ++n) {
      const std::string suffix = " (" + std::to_string(n) + ")";
      name = text::cutToWidth(base, kSheetNameWidth - static_cast<int>(suffix.size())) + suffix;
    }
    // The lowered form is stored so that later pages are compared without regard to case.
    taken.insert(lowerCase(name));
    names.push_back(name);
  }
  return names;
}

Status saveReportXlsx(const ReportDocument& document, const std::filesystem::path& file) {
  // Written beside the file and renamed, so that a failure never leaves half a workbook.
  std::filesystem::path partial = file;
  partial += ".part";
  lxw_workbook* workbook = workbook_new(partial.string().c_str());
  // Nothing has been written yet, so there is nothing to remove.
  if (!workbook) return Error{"Cannot write " + file.string() + "."};
  Formats formats(workbook);
  const std::vector<std::string> names = worksheetNames(document);
  // `names` has one entry per page, in page order.
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    writePage(workbook, formats, document, document.pages[i], names[i]);
  }
  // Closing writes the whole workbook and frees it, so `workbook` must not be used after this
  // call.
  const lxw_error closed = workbook_close(workbook);
  std::error_code ec;
  if (closed != LXW_NO_ERROR) {
    std::filesystem::remove(partial, ec);
    return Error{"Cannot write " + file.string() + ": " + lxw_strerror(closed)};
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    // The partial file is removed so that a failed rename leaves nothing behind.
    std::filesystem::remove(partial, ec);
    return Error{"Cannot write " + file.string() + "."};
  }
  return {};
}

}  // namespace tavrel::reports
