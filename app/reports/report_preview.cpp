/*
 * Builds a report document through the core, dresses it with the paper and font of the print
 * settings, and shows it in a print preview. One path, `print`, draws the pages for both the
 * preview and the printer. `exportTo` saves through the core or the renderer by format.
 * `editPrintSettings` lets the person change the settings, then re-dresses the document,
 * reconfigures the printer and redraws. `applySettings` must follow any change to the document,
 * since the page layout is read from it.
 */
#include "app/reports/report_preview.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

#include "app/ports/progress_dialog.h"
#include "app/reports/print_settings_dialog.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/guarded.h"
#include "core/reports/build_report.h"
#include "render/document_painter.h"
#include "render/page_outputs.h"
#include "render/report_renderer.h"

namespace tavrel::app {

using reports::ReportFormat;

namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// Pairs a format with its file dialog filter. The array order is the order shown, and the first
// entry, PDF, is the default.
struct ExportFilter {
  ReportFormat format;
  const char* filter;
};

constexpr ExportFilter kExportFilters[] = {
    {ReportFormat::Pdf, "PDF document (*.pdf)"},
    {ReportFormat::Html, "HTML page (*.html)"},
    {ReportFormat::Csv, "Comma-separated values (*.csv)"},
    {ReportFormat::Text, "Plain text (*.txt)"},
    {ReportFormat::Xlsx, "Excel workbook (*.xlsx)"},
    {ReportFormat::Odt, "OpenDocument text (*.odt)"},
    {ReportFormat::Svg, "SVG drawing, one file per page (*.svg)"},
};

// The paper and the font of the settings, on a document of the core. A font the system does not
// have is left to the painter's own, which every machine with the program has.
void dressDocument(reports::ReportDocument& document, const reports::PrintSettings& settings) {
  // An unknown paper name leaves the paper the document was built with.
  if (auto paper = reports::findPaperSize(settings.paper)) document.paper = reports::paperOf(*paper);
  const QString font = fromUtf8(settings.font);
  // An empty font name tells the painter to use its own font.
  document.font = QFontDatabase::hasFamily(font) ? settings.font : std::string();
}

// Progress for a long report only: a window flashing up for a page or two says nothing.
std::unique_ptr<ProgressDialog> progressFor(const reports::ReportDocument& document, const std::string& text,
                                            QWidget* parent) {
  // Below `kLongReportPages` this returns null, and every caller passes `progress.get()`, so null
  // means no progress is shown.
  if (document.pages.size() < kLongReportPages) return nullptr;
  auto progress = std::make_unique<ProgressDialog>(parent);
  progress->show(text, static_cast<int>(document.pages.size()));
  return progress;
}

}  // namespace

std::vector<std::string> installedPrinters() {
  std::vector<std::string> printers;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printers.push_back(name.toStdString());
  return printers;
}

std::optional<reports::ReportDocument> buildReportDocument(shell::Application& application, int code,
                                                           const reports::ReportOptions& options,
                                                           const reports::PrintSettings& settings) {
  // The document stays empty unless `buildReport` returns inside `guarded`, so callers must check
  // it.
  std::optional<reports::ReportDocument> document;
  guarded(application.ports().prompter, [&] {
    BusyCursor busy;
    document = reports::buildReport(application.store(), application.session().schoolCode(), code, options);
    // Dressing comes after the build so that the settings' paper and font replace those the core
    // chose.
    dressDocument(*document, settings);
  });
  return document;
}

ReportPreview::ReportPreview(shell::Application& application, reports::ReportDocument document,
                             reports::PrintSettings& settings, QWidget* parent)
    : QPrintPreviewDialog(parent),
      application_(application),
      document_(std::move(document)),
      settings_(settings) {
  setObjectName(QStringLiteral("Preview"));
  setWindowTitle(QStringLiteral("Preview - ") + fromUtf8(document_.title));
  // The preview emits `paintRequested` both to draw its pages on screen and to print, so both go
  // through `print`.
  connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { print(*printer); });

  export_ = new QAction(QStringLiteral("&Export..."), this);
  export_->setObjectName(QStringLiteral("actionExport"));
  export_->setToolTip(QStringLiteral("Save the report as PDF, HTML, CSV, text, Excel, ODT or SVG"));
  connect(export_, &QAction::triggered, this, [this] { exportAsked(); });
  settingsAction_ = new QAction(QStringLiteral("Print &Settings..."), this);
  settingsAction_->setObjectName(QStringLiteral("actionPrintSettings"));
  settingsAction_->setToolTip(QStringLiteral("Print Settings"));
  connect(settingsAction_, &QAction::triggered, this, [this] { editPrintSettings(); });
  if (auto* tools = findChild<QToolBar*>()) {
    tools->addSeparator();
    tools->addAction(settingsAction_);
    tools->addAction(export_);
  }
  // The printer must be configured before the first preview, or the pages are laid out on its
  // default paper.
  applySettings();
  resize(1000, 740);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::applySettings() {
  QPrinter& target = *printer();
  // An empty name keeps the printer the dialog started with.
  if (!settings_.printer.empty()) target.setPrinterName(fromUtf8(settings_.printer));
  // The layout comes from the document, so its paper and orientation decide the page, not the
  // printer's defaults.
  target.setPageLayout(render::pageLayoutOf(document_));
  target.setCopyCount(settings_.copies);
  target.setDocName(fromUtf8(document_.title));
}

bool ReportPreview::print(QPrinter& target) {
  QPainter painter;
  // `begin` fails when the printer cannot be opened; nothing is drawn and `false` is returned.
  if (!painter.begin(&target)) {
    application_.ports().prompter.error("Cannot print " + document_.title + ".");
    return false;
  }
  auto progress = progressFor(document_, "Drawing " + document_.title + "...", this);
  const bool whole = render::paintDocument(painter, target, document_, progress.get());
  painter.end();
  return whole;
}

bool ReportPreview::exportTo(const QString& file, ReportFormat format) {
  const std::filesystem::path path = file.toStdString();
  bool written = false;
  guarded(application_.ports().prompter, [&] {
    BusyCursor busy;
    // Formats the core writes itself are saved without progress; the others go through the
    // renderer.
    if (reports::writtenByCore(format)) {
      const Status status = reports::saveReport(document_, format, path);
      if (!status) application_.ports().prompter.error(status.error());
      written = status.ok();
      return;
    }
    // Only a long PDF export shows progress; the other rendered formats pass none.
    auto progress = format == ReportFormat::Pdf
                        ? progressFor(document_, "Exporting " + document_.title + "...", this)
                        : nullptr;
    const Status status = render::renderReport(document_, format, path, nullptr, progress.get());
    // A run stopped from the progress window gets no error message, but `written` still follows
    // the status.
    const bool stopped = progress && progress->window().cancelRequested();
    if (!status && !stopped) application_.ports().prompter.error(status.error());
    written = status.ok();
  });
  return written;
}

void ReportPreview::exportAsked() {
  QStringList filters;
  for (const ExportFilter& entry : kExportFilters) filters << QString::fromLatin1(entry.filter);
  // Starts on PDF; the dialog overwrites it with the filter the person picked.
  QString chosenFilter = filters.front();
  QString file =
      QFileDialog::getSaveFileName(this, QStringLiteral("Export"), fromUtf8(document_.title) + ".pdf",
                                   filters.join(QStringLiteral(";;")), &chosenFilter);
  if (file.isEmpty()) return;
  // The file's own extension decides; without one, the filter chosen does and lends its extension.
  std::optional<ReportFormat> format =
      reports::reportFormat(QFileInfo(file).suffix().toLower().toStdString());
  if (!format) {
    const auto entry =
        std::find_if(std::begin(kExportFilters), std::end(kExportFilters),
                     [&](const ExportFilter& f) { return chosenFilter == QString::fromLatin1(f.filter); });
    // For example, "week" saved under the HTML filter becomes HTML and gets the HTML format's name
    // as its extension.
    format = entry != std::end(kExportFilters) ? entry->format : ReportFormat::Pdf;
    file += QLatin1Char('.') + QString::fromLatin1(reports::formatName(*format));
  }
  exportTo(file, *format);
}

void ReportPreview::editPrintSettings() {
  // The window opens on the orientation of the report in hand, so that changing only the copies
  // does not turn a landscape timetable round.
  reports::PrintSettings shown = settings_;
  shown.orientation = document_.orientation;
  PrintSettingsDialog dialog(shown, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Order matters here: the document is re-dressed and given the new orientation before
  // `applySettings` reads its page layout. `updatePreview` then emits `paintRequested` again to
  // redraw.
  settings_ = dialog.settings();
  dressDocument(document_, settings_);
  document_.orientation = settings_.orientation;
  applySettings();
  if (auto* pages = findChild<QPrintPreviewWidget*>()) pages->updatePreview();
}

}  // namespace tavrel::app
