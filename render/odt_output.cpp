/*
 * Writes a report as an OpenDocument text file by building a QTextDocument, letting Qt's ODF
 * writer save it, then reopening the package with libzip to add the page style Qt leaves out.
 * writeOdt walks each page in order: header lines, captions, table, closing lines. Lines go
 * through insertLine, tables through insertTable and fillCell, and every paragraph or table begins
 * with startBlock. startBlock shares two flags with writeOdt: firstBlock, true until the
 * document's first paragraph is placed, and pageStart, true until the first block of each page
 * after the first. Text sizes follow the page painter's: a 9 point body, with titles and headings
 * scaled.
 */
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

#include <zip.h>

#include <cstdio>

#include "render/font_coverage.h"
#include "render/page_outputs.h"

namespace tavrel::render {

using reports::Align;
using reports::HeaderLine;
using reports::LineSize;
using reports::Table;
using reports::TableCell;
using reports::TableRow;

namespace {

// Body size in points: cell text uses it as is, header lines scale it by their size.
constexpr double kBodyPointSize = 9.0;

// The width a table may take on the page, in points. Tables are given fixed widths: Qt writes a
// relative width into the file as if it were in points, which a word processor takes at its word.
double contentWidthPoints(const reports::ReportDocument& document) {
  return pageLayoutOf(document).paintRectPoints().width();
}

Qt::Alignment qtAlignment(Align align) {
  switch (align) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
  }
  return Qt::AlignLeft;
}

QTextCharFormat textFormat(bool bold, LineSize size = LineSize::Normal) {
  QTextCharFormat format;
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  // The same multiples as the page painter's title and heading: a title is 13.05 points, a heading
  // 10.8.
  const double scale = size == LineSize::Title ? 1.45 : size == LineSize::Heading ? 1.2 : 1.0;
  format.setFontPointSize(kBodyPointSize * scale);
  return format;
}

// Starts a paragraph; the first of a page after the first begins a new printed page.
void startBlock(QTextCursor& cursor, Qt::Alignment alignment, bool& pageStart, bool& firstBlock) {
  QTextBlockFormat block;
  block.setAlignment(alignment);
  // The break goes on the page's first block only; clearing pageStart lets the page's later blocks
  // flow on.
  if (pageStart) {
    block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    pageStart = false;
  }
  // A new QTextDocument already holds one empty block; the first paragraph takes it over by
  // setting its format, otherwise the file would open with an empty paragraph.
  if (firstBlock) {
    cursor.setBlockFormat(block);
    firstBlock = false;
  } else {
    cursor.insertBlock(block);
  }
}

// A line with texts at the edges becomes a borderless table of three cells, which every word
// processor lays out the same; a centred line alone is a centred paragraph.
void insertLine(QTextCursor& cursor, const HeaderLine& line, double width, bool& pageStart, bool& firstBlock) {
  const QTextCharFormat format = textFormat(line.bold, line.size);
  // Only left and right are checked, so a line with all three parts empty becomes an empty centred
  // paragraph.
  if (line.left.empty() && line.right.empty()) {
    startBlock(cursor, Qt::AlignHCenter, pageStart, firstBlock);
    cursor.insertText(QString::fromStdString(line.centre), format);
    return;
  }
  // A paragraph is started before the table so that pageStart and firstBlock are consumed here,
  // whether or not this line opens a page.
  startBlock(cursor, Qt::AlignLeft, pageStart, firstBlock);
  QTextTableFormat frame;
  frame.setBorder(0);
  frame.setCellPadding(0);
  frame.setCellSpacing(0);
  // Each of the three columns gets a third of the fixed width: a 540 point width gives cells of
  // 180.
  frame.setWidth(QTextLength(QTextLength::FixedLength, width));
  frame.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, width / 3),
                                   QTextLength(QTextLength::FixedLength, width / 3),
                                   QTextLength(QTextLength::FixedLength, width / 3)});
  QTextTable* table = cursor.insertTable(1, 3, frame);
  const std::string* texts[] = {&line.left, &line.centre, &line.right};
  const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  for (int c = 0; c < 3; ++c) {
    // Each cell has its own alignment, so the left text sits at the left edge, the centre text in
    // the middle and the right text at the right edge of the whole width.
    QTextCursor cellCursor = table->cellAt(0, c).firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(alignments[c]);
    cellCursor.setBlockFormat(block);
    cellCursor.insertText(QString::fromStdString(*texts[c]), format);
  }
  // insertTable leaves the cursor inside the table's first cell; moving to the end makes the next
  // paragraph follow the table.
  cursor.movePosition(QTextCursor::End);
}

// Fills one cell, already merged by the caller for its span, starting at the cell's first
// position.
void fillCell(QTextTable* table, int row, int column, const TableCell& c, bool heading) {
  QTextTableCell cell = table->cellAt(row, column);
  // A shaded cell gets the darker grey even in a heading row; these are the same greys the page
  // painter fills with.
  if (c.shaded || heading) {
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setBackground(c.shaded ? QColor(0xD9, 0xD9, 0xD9) : QColor(0xEE, 0xEE, 0xEE));
    cell.setFormat(format);
  }
  QTextCursor cursor = cell.firstCursorPosition();
  QTextBlockFormat block;
  block.setAlignment(qtAlignment(c.align));
  cursor.setBlockFormat(block);
  const QTextCharFormat format = textFormat(c.bold);
  // A wrapped cell goes in as one paragraph built from text(" "), so the word processor wraps it
  // to the column; other cells keep each line as its own paragraph, all in the cell's alignment.
  if (c.wrapped) {
    cursor.insertText(QString::fromStdString(c.text(" ")), format);
    return;
  }
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    if (i > 0) cursor.insertBlock(block);
    cursor.insertText(QString::fromStdString(c.lines[i]), format);
  }
}

void insertTable(QTextCursor& cursor, const Table& source, double width, bool& pageStart, bool& firstBlock) {
  // An empty table adds no paragraph and leaves pageStart set, so the next line carries the page
  // break.
  if (source.empty()) return;
  startBlock(cursor, Qt::AlignLeft, pageStart, firstBlock);
  const int columns = static_cast<int>(source.columns.size());
  const int rows = static_cast<int>(source.headingRows.size() + source.rows.size());
  QTextTableFormat format;
  // Unruled tables get a border of width 0; collapsed borders draw the shared edge of neighbouring
  // cells once.
  format.setBorder(source.ruled ? 0.5 : 0);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderCollapse(true);
  format.setCellPadding(2);
  format.setCellSpacing(0);
  // The heading rows are marked as the table's header rows.
  format.setHeaderRowCount(static_cast<int>(source.headingRows.size()));
  format.setWidth(QTextLength(QTextLength::FixedLength, width));
  // Columns share the fixed width in proportion to the character widths: widths 10 and 30 over 400
  // points give 100 and 300.
  const std::vector<int> widths = reports::characterWidths(source);
  double total = 0;
  for (int characters : widths) total += characters;
  QList<QTextLength> constraints;
  for (int characters : widths) constraints.append(QTextLength(QTextLength::FixedLength, width * characters / total));
  format.setColumnWidthConstraints(constraints);
  // At least one row is asked for, even for a table with columns but no rows.
  QTextTable* table = cursor.insertTable(std::max(rows, 1), columns, format);
  int r = 0;
  // Heading and body rows share the row counter r, so body rows start right below the headings.
  for (const auto* group : {&source.headingRows, &source.rows}) {
    const bool heading = group == &source.headingRows;
    for (const TableRow& row : *group) {
      int column = 0;
      for (const TableCell& c : row.cells) {
        // Cells beyond the last column are dropped.
        if (column >= columns) break;
        // A span runs at most to the last column: span 5 at column 3 of 6 merges 3 cells, and 0 or
        // less becomes 1.
        const int span = std::clamp(c.span, 1, columns - column);
        // Cells are merged before filling, so the text lands in the merged cell.
        if (span > 1) table->mergeCells(r, column, 1, span);
        fillCell(table, r, column, c, heading);
        column += span;
      }
      ++r;
    }
  }
  // As in insertLine, the cursor leaves the table so the next block follows it.
  cursor.movePosition(QTextCursor::End);
}

// Qt writes the text but no page: the report's paper, orientation and margins go into a styles
// part of the package, which the manifest then names.
Status addPageStyle(const reports::ReportDocument& document, const std::filesystem::path& file) {
  // The sheet size is the full page in millimetres; the margins are the same fixed value on all
  // four sides.
  const QPageLayout layout = pageLayoutOf(document);
  const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
  // 512 bytes leave room for the seven properties; sizes keep hundredths of a millimetre.
  char properties[512];
  std::snprintf(properties, sizeof properties,
                "fo:page-width=\"%.2fmm\" fo:page-height=\"%.2fmm\" style:print-orientation=\"%s\" "
                "fo:margin-top=\"%.1fmm\" fo:margin-bottom=\"%.1fmm\" fo:margin-left=\"%.1fmm\" "
                "fo:margin-right=\"%.1fmm\"",
                sheet.width(), sheet.height(),
                document.orientation == reports::Orientation::Landscape ? "landscape" : "portrait", kMarginMillimetres,
                kMarginMillimetres, kMarginMillimetres, kMarginMillimetres);
  // The buffers are read when the archive is closed, below.
  const std::string styles = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                       R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
                       R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2">
<office:automatic-styles><style:page-layout style:name="ReportPage"><style:page-layout-properties )") +
           properties + R"(/></style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="ReportPage"/></office:master-styles>
</office:document-styles>
)";
  // The manifest is replaced whole so that it names styles.xml beside content.xml; being static,
  // its buffer outlives the archive's close.
  static const std::string manifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:media-type="application/vnd.oasis.opendocument.text" manifest:full-path="/"/>
 <manifest:file-entry manifest:media-type="text/xml" manifest:full-path="content.xml"/>
 <manifest:file-entry manifest:media-type="text/xml" manifest:full-path="styles.xml"/>
</manifest:manifest>
)";
  int error = 0;
  // The file Qt has just written is opened as an existing archive, without creating or truncating
  // it.
  zip_t* archive = zip_open(file.string().c_str(), 0, &error);
  if (!archive) return Error{"Cannot write " + file.string() + "."};
  // With 0 as the last argument the sources do not take over the buffers, so styles and manifest
  // must stay alive until zip_close reads them.
  zip_source_t* stylesSource = zip_source_buffer(archive, styles.data(), styles.size(), 0);
  zip_source_t* manifestSource = zip_source_buffer(archive, manifest.data(), manifest.size(), 0);
  // ZIP_FL_OVERWRITE replaces a styles.xml already in the package instead of failing.
  const bool added = stylesSource && zip_file_add(archive, "styles.xml", stylesSource, ZIP_FL_OVERWRITE) >= 0;
  const zip_int64_t manifestIndex = zip_name_locate(archive, "META-INF/manifest.xml", 0);
  const bool replaced = manifestSource && manifestIndex >= 0 && zip_file_replace(archive, static_cast<zip_uint64_t>(manifestIndex), manifestSource, 0) >= 0;
  // A source not handed to the archive still belongs to this function and is freed here; one that
  // was handed over belongs to libzip.
  if (!added && stylesSource) zip_source_free(stylesSource);
  if (!replaced && manifestSource) zip_source_free(manifestSource);
  // If either part could not be set, the archive is discarded and the file keeps what Qt wrote,
  // without a page style.
  if (!added || !replaced) {
    zip_discard(archive);
    return Error{"Cannot write " + file.string() + "."};
  }
  // On a failed close the archive is still open and is discarded.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return Error{"Cannot write " + file.string() + "."};
  }
  return {};
}

}  // namespace

Status writeOdt(const reports::ReportDocument& document, const std::filesystem::path& file) {
  QTextDocument text;
  QFont font;
  // The default font lists the chosen family first and the installed report families after it, as
  // the painter's fonts do.
  font.setFamilies(reportFontFamilies(document.font));
  font.setPointSizeF(kBodyPointSize);
  text.setDefaultFont(font);
  text.setMetaInformation(QTextDocument::DocumentTitle, QString::fromStdString(document.title));
  QTextCursor cursor(&text);
  const double width = contentWidthPoints(document);
  // firstBlock spans the whole document, while pageStart is set afresh for each page after the
  // first.
  bool firstBlock = true;
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    const reports::ReportPage& page = document.pages[p];
    bool pageStart = p > 0;
    for (const HeaderLine& line : page.header) insertLine(cursor, line, width, pageStart, firstBlock);
    for (const HeaderLine& line : page.captions) insertLine(cursor, line, width, pageStart, firstBlock);
    insertTable(cursor, page.table, width, pageStart, firstBlock);
    for (const HeaderLine& line : page.closingLines) insertLine(cursor, line, width, pageStart, firstBlock);
  }
  // The page style edits the file Qt has written, so it runs only after a successful write.
  QTextDocumentWriter writer(qtPath(file), "odf");
  if (!writer.write(&text)) return Error{"Cannot write " + file.string() + "."};
  return addPageStyle(document, file);
}

}  // namespace tavrel::render
