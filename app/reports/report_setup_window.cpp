/*
 * Shows the catalogue of reports and leads the person from the chosen report to its preview. When
 * the program itself shows the window, `prepareToShow` refills the catalogue from the store and
 * selects the report that was chosen before, if it is still listed. `next` asks the core for the
 * step that follows. A report then goes either straight to the timetable print setup or first to a
 * tagging selection list, whose confirm handler leads on to the print setup or to the preview.
 * Each dialog on this path opens modally over the window in front, and every preview shares the
 * one `printSettings_` held here.
 */
#include "app/reports/report_setup_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/reports/report_preview.h"
#include "app/reports/selection_list.h"
#include "app/reports/timetable_print_setup.h"
#include "app/shell/guarded.h"
#include "core/reports/report_catalogue.h"
#include "core/reports/report_selection.h"
#include "core/reports/report_setup.h"

namespace tavrel::app {

using reports::ReportOptions;

namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// The window a step opens over: the one in front, which is this window or one it opened.
QWidget* frontWindow(QWidget* fallback) {
  // The active modal widget wins, so a dialog opened from the selection list or the print setup
  // stacks over that window rather than over this one.
  QWidget* front = QApplication::activeModalWidget();
  return front ? front : fallback;
}

// Any view letter other than 'T' or 'S' falls back to the class list.
SelectionList::Kind kindOfView(char view) {
  switch (view) {
    case 'T':
      return SelectionList::Kind::Resource;
    case 'S':
      return SelectionList::Kind::Subject;
    default:
      return SelectionList::Kind::Class;
  }
}

}  // namespace

ReportSetupWindow::ReportSetupWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent),
      application_(application),
      showHelp_(std::move(showHelp)),
      printSettings_(reports::openPrintSettings(installedPrinters())),
      catalogue_(new QListWidget(this)),
      next_(new QPushButton(QStringLiteral("&Next"), this)),
      close_(new QPushButton(QStringLiteral("&Close"), this)) {
  setObjectName(QStringLiteral("TF19"));
  setModal(true);
  catalogue_->setObjectName(QStringLiteral("LBxReports"));
  next_->setObjectName(QStringLiteral("BNext"));
  next_->setDefault(true);
  close_->setObjectName(QStringLiteral("BClose"));
  // A double-click and "&Next" take the same path; "&Close" accepts the dialog rather than
  // rejecting it.
  connect(next_, &QPushButton::clicked, this, [this] { next(); });
  connect(catalogue_, &QListWidget::itemDoubleClicked, this, [this] { next(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  auto* caption = new QLabel(QStringLiteral("Select Report:"), this);
  caption->setBuddy(catalogue_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(next_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(catalogue_, 1);
  layout->addLayout(buttons);
  addHelpKey(*this, "F19", showHelp_);
  resize(420, 400);
}

void ReportSetupWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored, so only the program's own show refills the catalogue and resets the choice.
  if (event->spontaneous()) return;
  guarded(application_.ports().prompter, [this] { prepareToShow(); });
}

void ReportSetupWindow::prepareToShow() {
  session().pendingWindow = 'N';
  // The current code is read before `clear()` so the same report can be reselected after the
  // refill; if it is gone, the first row is selected instead.
  const int chosen = chosenCode();
  if (auto school = session().school()) setWindowTitle(fromUtf8(reports::reportSetupCaption(*school)));
  catalogue_->clear();
  for (const store::TReps& row : reports::reportCatalogue(application_.store())) {
    auto* item = new QListWidgetItem(fromUtf8(row.REPNAME), catalogue_);
    // The report code is kept under Qt::UserRole; `chooseReport` and `chosenCode` read it back
    // from there.
    item->setData(Qt::UserRole, row.REPCODE);
  }
  if (!chooseReport(chosen) && catalogue_->count() > 0) catalogue_->setCurrentRow(0);
}

bool ReportSetupWindow::chooseReport(int code) {
  for (int row = 0; row < catalogue_->count(); ++row) {
    if (catalogue_->item(row)->data(Qt::UserRole).toInt() != code) continue;
    catalogue_->setCurrentRow(row);
    return true;
  }
  return false;
}

int ReportSetupWindow::chosenCode() const {
  const QListWidgetItem* item = catalogue_->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

// ---- The way into a report -------------------------------------------------------------------

void ReportSetupWindow::next() {
  const int code = chosenCode();
  // 0 means no row is current, so "&Next" with an empty catalogue does nothing.
  if (code == 0) return;
  std::optional<reports::ReportStep> step;
  guarded(application_.ports().prompter, [&] { step = reports::reportSetupNext(session(), code); });
  if (!step) return;  // "No data for this report." has been shown; the window stays
  ReportOptions options;
  // Every report is dated with today's ISO date from the application's clock.
  options.isoDate = application_.ports().clock.todayIso();
  if (*step == reports::ReportStep::PrintSetup) {
    printSetup(code, options);
  } else {
    select(code);
  }
}

void ReportSetupWindow::select(int code) {
  const char view = reports::reportView(code);
  SelectionList::Options options;
  options.mode = SelectionList::Mode::Tagging;
  options.kind = kindOfView(view);
  options.filters = true;
  // The filter panel opens with the choice the session keeps for this view letter.
  options.choice = session().choice(view);
  options.back = true;
  options.preview = true;
  SelectionList selection(session(), options, frontWindow(this));
  // `selection` is captured by reference, which holds only because the handler can run only while
  // `selection.exec()` below is running.
  selection.setConfirmHandler([this, code, &selection] {
    std::optional<reports::SelectionStep> step;
    guarded(application_.ports().prompter,
            [&] { step = reports::previewSelection(session(), code, selection.chosenNames()); });
    if (!step) return;  // nothing ticked: the message has been shown and the list stays
    ReportOptions chosen;
    chosen.isoDate = application_.ports().clock.todayIso();
    // The filter the person set in the list goes with the report, so the report covers the same
    // items the list showed.
    chosen.choice = selection.listChoice();
    if (*step == reports::SelectionStep::PrintSetup) {
      // Cancelling the print setup also closes the selection list and returns here; otherwise the
      // list stays open for another selection.
      if (printSetup(code, chosen)) selection.reject();
    } else {
      preview(code, chosen);
    }
  });
  selection.exec();
}

bool ReportSetupWindow::printSetup(int code, const ReportOptions& options) {
  TimetablePrintSetup setup(
      session(), code, options.isoDate,
      [this, code, choice = options.choice](const ReportOptions& chosen) {
        ReportOptions withChoice = chosen;
        withChoice.choice = choice;
        preview(code, withChoice);
      },
      showHelp_, frontWindow(this));
  // True only when the setup dialog ends as Rejected, which its caller reads as leaving the report
  // altogether.
  return setup.exec() == QDialog::Rejected;
}

void ReportSetupWindow::preview(int code, const ReportOptions& options) {
  auto document = buildReportDocument(application_, code, options, printSettings_);
  if (!document) return;
  // The document is moved into the preview, and the settings are passed by reference, so any
  // change made there holds for every later preview from this window.
  ReportPreview preview(application_, std::move(*document), printSettings_, frontWindow(this));
  preview.exec();
}

}  // namespace tavrel::app
