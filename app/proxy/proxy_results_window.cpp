/*
 * Shows the Results dialog of one proxy run on top of ChartWindow, which is given the form code
 * and the print and close captions. The constructor renames the base's buttons and adds a "Print
 * &Timetable(s)" command. setResults stores the run's results, the absent item's kind and code;
 * computePages turns the results into chart pages, and printTimetables uses all three. Printing
 * timetables asks the core which timetables to select for the visible tab and opens the timetable
 * print setup, whose callback builds the report and shows it in a preview.
 */
#include "app/proxy/proxy_results_window.h"

#include <QPushButton>

#include "app/reports/report_preview.h"
#include "app/reports/timetable_print_setup.h"
#include "app/shell/guarded.h"
#include "core/proxy/results_charts.h"

namespace tavrel::app {

namespace {

// The catalogue codes of the two timetable reports.
constexpr int kClassTimetable = 2;
constexpr int kResourceTimetable = 12;

}  // namespace

ProxyResultsWindow::ProxyResultsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : ChartWindow(QStringLiteral("TF34"), QStringLiteral("Print &Chart"), QStringLiteral("&Close"), showHelp,
                  parent),
      application_(application),
      showHelp_(std::move(showHelp)) {
  setWindowTitle(QStringLiteral("Results"));
  // The base's buttons get this form's object names; a button that findChild does not find is
  // simply not renamed.
  if (auto* close = findChild<QPushButton*>(QStringLiteral("BOk"))) close->setObjectName(QStringLiteral("BClose"));
  if (auto* print = findChild<QPushButton*>(QStringLiteral("BPrint"))) print->setObjectName(QStringLiteral("BPrintChart"));
  QPushButton* timetables = addCommand(QStringLiteral("Print &Timetable(s)"), QStringLiteral("BPrintTT"));
  connect(timetables, &QPushButton::clicked, this, [this] { printTimetables(); });
}

void ProxyResultsWindow::setResults(proxy::ProxyResults results, proxy::ItemKind kind, int absent) {
  results_ = std::move(results);
  kind_ = kind;
  absent_ = absent;
}

std::vector<indents::ChartPage> ProxyResultsWindow::computePages() {
  return proxy::resultPages(results_);
}

void ProxyResultsWindow::printTimetables() {
  // Only visible page 2 means "Proxied To"; any other page prints for "Proxied By".
  const proxy::ResultsTab tab = visiblePage() == 2 ? proxy::ResultsTab::ProxiedTo : proxy::ResultsTab::ProxiedBy;
  std::string report;
  store::Session& session = application_.session();
  // When guarded reports failure no report name is known, so no print setup opens.
  if (!guarded(application_.ports().prompter, [&] {
        report = proxy::selectTimetablesToPrint(session.store(), session.schoolCode(), results_, tab, kind_, absent_);
      })) {
    return;
  }
  // Any report name other than "Class Timetable" selects the resource timetable report.
  const int code = report == "Class Timetable" ? kClassTimetable : kResourceTimetable;
  TimetablePrintSetup setup(
      session, code, application_.ports().clock.todayIso(),
      [this, code](const reports::ReportOptions& options) { previewTimetables(code, options); }, showHelp_, this);
  setup.exec();
}

void ProxyResultsWindow::previewTimetables(int code, const reports::ReportOptions& options) {
  reports::PrintSettings settings = reports::openPrintSettings(installedPrinters());
  auto document = buildReportDocument(application_, code, options, settings);
  // Without a built document there is nothing to preview.
  if (!document) return;
  ReportPreview preview(application_, std::move(*document), settings, this);
  preview.exec();
}

void openProxyResults(shell::Application& application, ShowHelp showHelp, QWidget* parent,
                      const proxy::ProxyResults& results, proxy::ItemKind kind, int absent) {
  ProxyResultsWindow window(application, std::move(showHelp), parent);
  // setResults must come before exec, since exec computes the pages from the stored results.
  window.setResults(results, kind, absent);
  window.exec();
}

}  // namespace tavrel::app
