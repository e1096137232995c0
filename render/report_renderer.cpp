/*
 * Turns a report's paper and orientation into Qt page sizes and layouts, names the output files,
 * and hands a document to the PDF, SVG or ODT writer. renderReport first makes sure a GUI
 * application exists and fills the warning about undrawable characters, and only then picks the
 * writer; the writers use pageLayoutOf and qtPath for page geometry and file names.
 */
#include "render/report_renderer.h"

#include <QSizeF>
#include <cmath>

#include "render/font_coverage.h"
#include "render/gui_application.h"
#include "render/page_outputs.h"

namespace tavrel::render {

using reports::ReportFormat;

QPageSize pageSizeOf(const reports::Paper& paper) {
  if (paper.name == "A4") return QPageSize(QPageSize::A4);
  if (paper.name == "Letter") return QPageSize(QPageSize::Letter);
  // Any paper other than these two becomes a custom size in inches that keeps the paper's own
  // name.
  return QPageSize(QSizeF(paper.widthInches, paper.heightInches), QPageSize::Inch, QString::fromStdString(paper.name));
}

QPageLayout pageLayoutOf(const reports::ReportDocument& document) {
  const auto orientation =
      document.orientation == reports::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  const double margin = kMarginMillimetres;
  // The same margin on all four sides, in millimetres, so the paint rectangle is the sheet less
  // that margin on each edge.
  return QPageLayout(pageSizeOf(document.paper), orientation, QMarginsF(margin, margin, margin, margin),
                     QPageLayout::Millimeter);
}

QString qtPath(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

std::vector<std::filesystem::path> svgPageFiles(const std::filesystem::path& file, std::size_t pages) {
  // With zero or one page the file itself is written; with three pages, "week.svg" becomes
  // week-1.svg, week-2.svg and week-3.svg in the same folder.
  if (pages <= 1) return {file};
  std::vector<std::filesystem::path> files;
  for (std::size_t page = 1; page <= pages; ++page) {
    std::filesystem::path numbered = file;
    numbered.replace_filename(file.stem().string() + "-" + std::to_string(page) + file.extension().string());
    files.push_back(numbered);
  }
  return files;
}

Status renderReport(const reports::ReportDocument& document, ReportFormat format, const std::filesystem::path& file,
                    std::string* warning, Progress* progress) {
  ensureGuiApplication();
  if (warning) *warning = undrawableWarning(undrawableCharacters(document));
  switch (format) {
    case ReportFormat::Pdf: return writePdf(document, file, progress);
    case ReportFormat::Svg: return writeSvg(document, file);
    case ReportFormat::Odt: return writeOdt(document, file);
    default: break;
  }
  // Every other format falls through to this error, which names the format.
  return Error{"The " + std::string(reports::formatName(format)) + " form of a report is written by the core."};
}

}  // namespace tavrel::render
