// The preview of a report: its pages as they will print, with zoom and page navigation
// (QPrintPreviewDialog), printing through QPrinter, "Print Settings" and the export of the
// previewed report to PDF, HTML, CSV, text, XLSX, ODT and SVG. The pages are drawn by the same
// painter the tool writes its files with, so a report looks the same on screen, on paper and in
// every exported file. A long report counts its pages in a progress window whose Cancel stops it.
#pragma once

#include <QPrintPreviewDialog>
#include <optional>

#include "core/reports/print_settings.h"
#include "core/reports/report_document.h"
#include "core/reports/report_formats.h"
#include "core/reports/report_options.h"
#include "core/shell/application.h"

class QAction;
class QPrinter;

namespace tavrel::app {

// Reports of at least this many pages show their progress while they are drawn or exported.
inline constexpr std::size_t kLongReportPages = 12;

// The names of the printers installed on this computer, for the print settings.
std::vector<std::string> installedPrinters();

// The report `code` of the current school as the core builds it, on the paper and in the font of
// the print settings; none after a failure (its message has been shown).
std::optional<reports::ReportDocument> buildReportDocument(shell::Application& application, int code,
                                                           const reports::ReportOptions& options,
                                                           const reports::PrintSettings& settings);

class ReportPreview final : public QPrintPreviewDialog {
  Q_OBJECT
 public:
  ReportPreview(shell::Application& application, reports::ReportDocument document,
                reports::PrintSettings& settings, QWidget* parent = nullptr);
  ~ReportPreview() override;

  const reports::ReportDocument& document() const { return document_; }

  // Draws every page on the printer; false when the person stopped it.
  bool print(QPrinter& printer);
  // Writes the report to the file; false after a failure (its message has been shown) or a stop.
  bool exportTo(const QString& file, reports::ReportFormat format);
  // The print settings window; "&Apply" redraws the preview with the new settings.
  void editPrintSettings();
  void exportAsked();  // the export command: asks for the file, then `exportTo`

  QAction* exportAction() const { return export_; }
  QAction* settingsAction() const { return settingsAction_; }

 private:
  void applySettings();

  shell::Application& application_;
  reports::ReportDocument document_;
  reports::PrintSettings& settings_;
  QAction* export_ = nullptr;
  QAction* settingsAction_ = nullptr;
};

}  // namespace tavrel::app
