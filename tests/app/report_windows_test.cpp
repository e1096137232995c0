// The report windows driven as a person drives them: the selection list in its roles, the report
// setup, the timetable print setup, the print settings and the preview, up to the exported PDF,
// whose text layer (pdftotext) must name the chosen items and headings.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/reports/print_settings_dialog.h"
#include "app/reports/report_preview.h"
#include "app/reports/report_setup_window.h"
#include "app/reports/selection_list.h"
#include "app/reports/timetable_print_setup.h"
#include "app/shell/list_picker.h"
#include "app/shell/main_window.h"
#include "core/reports/report_catalogue.h"
#include "core/reports/report_selection.h"
#include "tests/app/support/test_application.h"
#include "tests/app/support/window_controls.h"
#include "tests/support/report_school.h"

namespace tavrel::app {

using R = testing::ReportSchool;
using store::BasisChoice;
using store::StatusChoice;

namespace {

using testing::listed;

// What a command of poppler's tools prints about a file.
std::string toolOutput(const char* tool, const QString& file, const char* after = "") {
  // The path is put between single quotes and `after` is added at the end, so
  // pdfText("/tmp/x/a.pdf") runs `pdftotext -layout '/tmp/x/a.pdf' -` through the shell.
  const std::string command = std::string(tool) + " '" + file.toStdString() + "'" + after;
  std::string text;
  // When the command cannot be started the result is an empty string, so a later text search fails
  // its check and does not stop the test.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    // pclose waits for the tool to finish. Its exit status is ignored, so a failing tool shows
    // only as text that is missing.
    pclose(pipe);
  }
  return text;
}

// `-layout` keeps the columns where they stand on the page, and the trailing `-` sends the text to
// standard output, which the pipe reads.
std::string pdfText(const QString& file) {
  return toolOutput("pdftotext -layout", file, " -");
}

// Returns the whole file as one string. A file that cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Only the first item whose text matches exactly is changed. A missing name is only a warning, so
// a later comparison is the check that fails.
void tick(QListWidget* list, const QString& name, bool ticked = true) {
  const auto found = list->findItems(name, Qt::MatchExactly);
  if (found.isEmpty())
    qWarning("no item %s", qPrintable(name));
  else
    found.front()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// findChild searches every descendant by object name, not just direct children. When nothing
// matches, this warns and returns null.
template <class Control>
Control* control(QWidget* window, const char* name) {
  auto* found = window->findChild<Control*>(QString::fromLatin1(name));
  if (!found) qWarning("no control %s", name);
  return found;
}

// Runs `step` on the modal window of that object name as soon as it is the one in front; the
// window's own event loop runs the watch.
void whenShown(const QString& name, std::function<void(QWidget*)> step) {
  // The timer's parent is the application, so it outlives the call to whenShown and keeps polling
  // until the named window is the active modal one.
  auto* watch = new QTimer(qApp);
  watch->setInterval(20);
  // The lambda captures the timer, name and step by value, so it stays valid after whenShown has
  // returned.
  QObject::connect(watch, &QTimer::timeout, [watch, name, step] {
    QWidget* front = QApplication::activeModalWidget();
    if (!front || front->objectName() != name) return;
    // The timer is stopped and its deletion deferred before `step` runs, because a step may open
    // another modal window, whose nested event loop would otherwise fire this timer again. A
    // nested whenShown makes its own timer.
    watch->stop();
    watch->deleteLater();
    // The step runs inside the modal window's event loop. When the step closes that window, its
    // exec returns to the code that opened it.
    step(front);
  });
  watch->start();
}

}  // namespace

// Each test slot starts from a fresh application and a fresh school, because init and cleanup run
// around every slot.
class ReportWindowsTest : public QObject {
  Q_OBJECT

 private:
  store::Session& session() { return data_->session(); }
  // Collects the text of each message box the prompter recorded, in the order they were shown.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& box : data_->prompter.boxes) texts.push_back(box.text);
    return texts;
  }
  // Builds a path inside the temporary output folder of the current test.
  QString file(const char* name) const { return output_->filePath(QString::fromLatin1(name)); }

  // The report setup shown, with the report of `code` chosen.
  std::unique_ptr<ReportSetupWindow> openSetup(int code) {
    // The callback ignores the string it receives. A report code that chooseReport refuses yields
    // nullptr, which the callers check with QVERIFY.
    auto window = std::make_unique<ReportSetupWindow>(data_->application(), [](const std::string&) {});
    window->show();
    if (!window->chooseReport(code)) return nullptr;
    return window;
  }

  std::unique_ptr<testing::TestApplication> data_;
  std::unique_ptr<QTemporaryDir> output_;

 private slots:
  // QVERIFY returns from init at the first failure, so a store that is not ready never gets the
  // report school written.
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    output_ = std::make_unique<QTemporaryDir>();
    // Writes the report school into the store and makes it the session's current school, which
    // every test reads from.
    const int school = testing::writeReportSchool(data_->store());
    QVERIFY(session().setSchool(school));
  }

  // Destroying the temporary folder removes the files a test exported, and the next init creates a
  // new one.
  void cleanup() {
    data_.reset();
    output_.reset();
  }

  // ---- "Select" (TF6) -------------------------------------------------------------------------

  void theSelectionListTagsFilteredItemsAndReturnsTheirCodes() {
    // Tagging mode gives the checked list (CLBx), and `chosen` preticks 7B before the list is
    // filled.
    SelectionList::Options options;
    options.mode = SelectionList::Mode::Tagging;
    options.kind = SelectionList::Kind::Class;
    options.filters = true;
    options.chosen = {R::k7B};
    SelectionList select(session(), options);
    QCOMPARE(select.objectName(), QStringLiteral("TF6"));
    QCOMPARE(select.windowTitle(), QStringLiteral("Select"));
    QCOMPARE(select.list()->objectName(), QStringLiteral("CLBx"));
    QCOMPARE(select.filterPanel()->title(), QStringLiteral("Class Filter"));
    QCOMPARE(control<QLabel>(&select, "STxtItem")->text(), QStringLiteral("Class :"));
    // With the default "All" status, all four classes are listed.
    QCOMPARE(listed(select.list()), (QStringList{"7A", "7B", "EIGHTH GRADE HONOURS", "SCIENCE GROUP"}));
    QCOMPARE(select.chosenCodes(), std::vector<int>{R::k7B});
    QVERIFY(!control<QGroupBox>(&select, "RGBasis")->isEnabled());  // "All" has no basis

    // A filter narrows the list; the items still listed keep their ticks.
    control<QRadioButton>(&select, "RBIncomplete")->click();
    // The "Incomplete" status narrows the list to 7A and 7B and enables the basis group.
    QCOMPARE(listed(select.list()), (QStringList{"7A", "7B"}));
    QVERIFY(control<QGroupBox>(&select, "RGBasis")->isEnabled());
    QCOMPARE(select.chosenCodes(), std::vector<int>{R::k7B});
    // "No active indent" lists only SCIENCE GROUP. 7B is no longer listed, so chosenCodes is
    // empty: only listed items that are ticked count.
    control<QRadioButton>(&select, "RBNoActiveIndent")->click();
    QCOMPARE(listed(select.list()), (QStringList{"SCIENCE GROUP"}));
    QVERIFY(!control<QGroupBox>(&select, "RGBasis")->isEnabled());
    QVERIFY(select.chosenCodes().empty());
    // Going back to "Incomplete" and then choosing the "Available" basis lists three classes, and
    // listChoice reports both the status and the basis caption.
    control<QRadioButton>(&select, "RBIncomplete")->click();
    control<QRadioButton>(&select, "RBAvailable")->click();
    QCOMPARE(listed(select.list()), (QStringList{"7A", "7B", "EIGHTH GRADE HONOURS"}));
    QCOMPARE(select.listChoice().status, StatusChoice::Incomplete);
    QCOMPARE(select.listChoice().basisCaption, store::basisCaption(BasisChoice::Available));

    // "Select All" ticks every listed item and follows the ticks made one by one.
    select.selectAllBox()->click();
    // Select All ticks all three listed classes, and the codes and names come back in list order.
    QCOMPARE(select.chosenCodes(), (std::vector<int>{R::k7A, R::k7B, R::kHonours}));
    QCOMPARE(select.chosenNames(), (std::vector<std::string>{"7A", "7B", "EIGHTH GRADE HONOURS"}));
    // Unticking a single item clears Select All, and ticking it again sets Select All again.
    tick(select.list(), QStringLiteral("7A"), false);
    QVERIFY(!select.selectAllBox()->isChecked());
    tick(select.list(), QStringLiteral("7A"));
    QVERIFY(select.selectAllBox()->isChecked());

    // The spy counts each emission of finished. The first argument of the first emission is the
    // dialog's result.
    QSignalSpy finished(&select, &QDialog::finished);
    select.show();
    select.okButton()->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.front().front().toInt(), int(QDialog::Accepted));
  }

  // The default options give the single-choice list (LBx), with Select All and Back hidden.
  void theSelectionListPicksOneItemOfEveryKind() {
    struct Case {
      SelectionList::Kind kind;
      QStringList names;
      QString label;
    };
    // The item names include "&", "<", ">", "(" and "*", so the lists must show names as they are
    // stored.
    const std::vector<Case> cases = {
        {SelectionList::Kind::Resource, {"LAB 1", "MR LINDQVIST-BARRINGTON", "MS OSEI"}, "Resource :"},
        {SelectionList::Kind::Subject,
         {"ENGLISH", "HISTORY & <CIVICS>", "MATHEMATICS", "PHYSICS(*1)"},
         "Subject :"},
        {SelectionList::Kind::Category,
         {"SPECIFIC", "GROUP", "PART TIME", "CLUSTER", "ONE PER DAY", "CONSTRAINT", "SIMPLE"},
         "Category :"},
        {SelectionList::Kind::School, {"SENIOR SCHOOL"}, "School :"},
    };
    for (const Case& c : cases) {
      SelectionList::Options options;
      options.kind = c.kind;
      SelectionList select(session(), options);
      QCOMPARE(select.list()->objectName(), QStringLiteral("LBx"));
      QCOMPARE(listed(select.list()), c.names);
      QCOMPARE(control<QLabel>(&select, "STxtItem")->text(), c.label);
      // isVisibleTo reports whether the control would show with the dialog, even though the dialog
      // itself is never shown here.
      QVERIFY(!select.selectAllBox()->isVisibleTo(&select));
      QVERIFY(!select.backButton()->isVisibleTo(&select));
      // Making the last row current is the choice in this mode, so chosenNames returns exactly
      // that one name.
      select.list()->setCurrentRow(static_cast<int>(c.names.size()) - 1);
      QCOMPARE(select.chosenNames(), std::vector<std::string>{c.names.back().toStdString()});
    }
    // Categories are numbered in the order of the category list.
    SelectionList::Options categories;
    categories.mode = SelectionList::Mode::Tagging;
    categories.kind = SelectionList::Kind::Category;
    SelectionList select(session(), categories);
    tick(select.list(), QStringLiteral("SIMPLE"));
    tick(select.list(), QStringLiteral("SPECIFIC"));
    // SIMPLE is seventh and SPECIFIC first in the category list, so ticking SIMPLE first still
    // gives {1, 7}: codes follow list positions, not the order of ticking.
    QCOMPARE(select.chosenCodes(), (std::vector<int>{1, 7}));

    // The single-choice picker of the other windows: the current item selected, O&k confirms.
    ListPicker picker({{5, "ALDER"}, {9, "ZENITH"}}, 9, QStringLiteral("Schools:"));
    QCOMPARE(picker.objectName(), QStringLiteral("TF6"));
    QCOMPARE(picker.chosen(), 9);
    QCOMPARE(picker.okButton()->text(), QStringLiteral("O&k"));
    picker.list()->setCurrentRow(0);
    QCOMPARE(picker.chosen(), 5);
  }

  void lastWorkGoesBackToTheRememberedIndentOrSaysItIsGone() {
    auto school = session().school();
    // Stores serial 4 on the school; the class view kind 'C' then makes Last Work find class 7B
    // with that serial.
    school->SCLSSRL = 4;
    data_->store().table<store::TSchl>().update(*school);
    session().viewKind = 'C';
    SelectionList::Options options;
    options.lastWork = true;
    SelectionList select(session(), options);
    QCOMPARE(select.backButton()->text(), QStringLiteral("&Last Work"));
    select.show();
    QSignalSpy finished(&select, &QDialog::finished);
    // With a remembered indent, Last Work closes the list with its own LastWorkFound result
    // instead of Accepted.
    select.backButton()->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.front().front().toInt(), int(SelectionList::LastWorkFound));
    QCOMPARE(select.lastWork()->serial, 4);
    QCOMPARE(select.lastWork()->item, R::k7B);

    session().viewKind = 'T';  // no indent was remembered for resources
    SelectionList resources(session(), options);
    resources.show();
    // Under the resource view kind nothing is remembered, so the click only shows a message and
    // the list stays open without finishing.
    QSignalSpy stays(&resources, &QDialog::finished);
    resources.backButton()->click();
    QCOMPARE(stays.size(), 0);
    QVERIFY(resources.isVisible());
    QCOMPARE(messages(), std::vector<std::string>{"Last Work not found."});
  }

  // ---- The way into a report -----------------------------------------------------------------

  void aClassTimetableGoesFromSetupToAnExportedPdf() {
    // Report 2 passes through all three windows. The watchers are nested because each window is
    // opened modally from inside the step of the window before it.
    auto setup = openSetup(2);
    QVERIFY(setup);
    QCOMPARE(setup->objectName(), QStringLiteral("TF19"));
    QCOMPARE(setup->windowTitle(), QStringLiteral("SENIOR SCHOOL - Report Setup"));
    // The catalogue lists one entry for each report code.
    QCOMPARE(setup->catalogue()->count(), int(reports::reportCodes().size()));
    const QString pdf = file("timetable.pdf");
    QStringList seen;

    whenShown(QStringLiteral("TF6"), [&](QWidget* shown) {
      auto* select = qobject_cast<SelectionList*>(shown);
      seen << shown->objectName();
      QCOMPARE(select->okButton()->text(), QStringLiteral("&Preview"));
      QCOMPARE(select->backButton()->text(), QStringLiteral("&Back"));
      tick(select->list(), QStringLiteral("7A"));
      whenShown(QStringLiteral("TF20"), [&](QWidget* shownSetup) {
        auto* print = qobject_cast<TimetablePrintSetup*>(shownSetup);
        seen << shownSetup->objectName();
        QCOMPARE(print->windowTitle(), QStringLiteral("Timetable Print Setup"));
        QVERIFY(print->reportType()->isVisibleTo(print));
        // After this click the day list has nothing ticked, so only the two days ticked next are
        // printed.
        print->allDays()->click();  // none
        tick(print->days(), QStringLiteral("Monday"));
        tick(print->days(), QStringLiteral("Tuesday"));
        // Clicking All Periods clears it, and then only periods 1 to 3 are ticked.
        print->allPeriods()->click();
        QVERIFY(!print->allPeriods()->isChecked());
        for (const char* period : {"1", "2", "3"}) tick(print->periods(), QString::fromLatin1(period));
        // Changes the timing of row 0 and the title of day row 1. The PDF must then show
        // "08:30-09:10" and "Tue (B)".
        print->timings()->item(0, 1)->setText(QStringLiteral("08:30-09:10"));
        print->dayTitles()->item(1, 1)->setText(QStringLiteral("Tue (B)"));
        print->remark()->setText(QStringLiteral("Assembly at 08:15"));
        whenShown(QStringLiteral("Preview"), [&](QWidget* shownPreview) {
          auto* preview = qobject_cast<ReportPreview*>(shownPreview);
          seen << shownPreview->objectName();
          QCOMPARE(preview->document().pages.size(), std::size_t{1});
          // Exports the PDF from inside the preview's own loop, then rejects the preview so
          // print->preview() returns.
          QVERIFY(preview->exportTo(pdf, reports::ReportFormat::Pdf));
          preview->reject();
        });
        print->preview();
        print->reject();  // "&Cancel" leaves the report altogether
      });
      select->okButton()->click();
    });
    setup->next();
    // The three windows must appear in this order. No message must be shown on the way.
    QCOMPARE(seen, (QStringList{"TF6", "TF20", "Preview"}));
    QCOMPARE(messages(), std::vector<std::string>{});

    const std::string text = pdfText(pdf);
    for (const char* expected :
         {"SENIOR SCHOOL", "Timetable For:", "7A", "Monday", "Tue (B)", "First Period", "Third Period",
          "08:30-09:10", "Assembly at 08:15", "Recess", "*** End of Report"})
      QVERIFY2(text.find(expected) != std::string::npos, expected);
    // 7B was not ticked, Wednesday was not tagged, and period 4 was left out, so none of them may
    // appear in the text.
    for (const char* absent : {"7B", "Wednesday", "Fourth Period"})
      QVERIFY2(text.find(absent) == std::string::npos, absent);
    // The remark typed in the print setup is saved on the school record.
    QCOMPARE(session().school()->SPREMARK, std::string("Assembly at 08:15"));
  }

  void aFreePeriodReportGoesStraightToThePrintSetup() {
    // Report 4 opens the print setup at once: no selection list is watched for, and the test only
    // passes if the TF20 step runs.
    auto setup = openSetup(4);
    QVERIFY(setup);
    const QString pdf = file("free.pdf");
    const std::string title = reports::reportName(data_->store(), 4);
    whenShown(QStringLiteral("TF20"), [&](QWidget* shown) {
      auto* print = qobject_cast<TimetablePrintSetup*>(shown);
      QVERIFY(!print->reportType()->isVisibleTo(print));  // free periods have one type
      // Clears all days so that Wednesday is the only day tagged, and Monday must not appear in
      // the text.
      print->allDays()->click();
      tick(print->days(), QStringLiteral("Wednesday"));
      whenShown(QStringLiteral("Preview"), [&](QWidget* shownPreview) {
        auto* preview = qobject_cast<ReportPreview*>(shownPreview);
        QVERIFY(preview->exportTo(pdf, reports::ReportFormat::Pdf));
        preview->reject();
      });
      print->preview();
      // kBack closes the print setup, which ends setup->next() because no list was opened before
      // it.
      print->done(TimetablePrintSetup::kBack);
    });
    setup->next();
    const std::string text = pdfText(pdf);
    for (const std::string& expected :
         {title, std::string("Day"), std::string("Period"), std::string("Class"), std::string("Wednesday"),
          std::string("7A"), std::string("*** End of Report")})
      QVERIFY2(text.find(expected) != std::string::npos, expected.c_str());
    QVERIFY(text.find("Monday") == std::string::npos);
    QVERIFY(text.find("SCIENCE GROUP") == std::string::npos);  // groups have no free periods of their own
  }

  void theWindowsRefuseWithTheirMessagesAndStayOpen() {
    // Nothing ticked in the selection; no day tagged in the print setup; rows of the grids.
    auto setup = openSetup(12);
    QVERIFY(setup);
    whenShown(QStringLiteral("TF6"), [&](QWidget* shown) {
      auto* select = qobject_cast<SelectionList*>(shown);
      QCOMPARE(select->filterPanel()->title(), QStringLiteral("Resource Filter"));
      // OK with nothing ticked is refused, and the list stays visible.
      select->okButton()->click();
      QVERIFY(select->isVisible());
      tick(select->list(), QStringLiteral("MS OSEI"));
      whenShown(QStringLiteral("TF20"), [&](QWidget* shownSetup) {
        auto* print = qobject_cast<TimetablePrintSetup*>(shownSetup);
        QCOMPARE(control<QRadioButton>(print, "RBRegular")->text(), QStringLiteral("Resource Regular TTbl"));
        // All days are cleared, so the preview is refused with the day-and-period message.
        print->allDays()->click();
        print->preview();
        // Insert on the timings grid and Ctrl+Delete on the day titles grid are refused: the rows
        // stay at 12 and 9, and each refusal adds its message.
        QTest::keyClick(print->timings(), Qt::Key_Insert);
        print->dayTitles()->setCurrentCell(0, 1);
        QTest::keyClick(print->dayTitles(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(print->timings()->rowCount(), 12);
        QCOMPARE(print->dayTitles()->rowCount(), 9);
        print->done(TimetablePrintSetup::kBack);  // back to the list, which stays
        // Closing the list is queued, so it runs after the print setup's loop has ended and the
        // list's own event loop is running again.
        QTimer::singleShot(0, select, [select] { select->done(SelectionList::Back); });
      });
      select->okButton()->click();
    });
    setup->next();
    QCOMPARE(messages(), (std::vector<std::string>{
                             "No items tagged in the checked list box. Click the box to tag.",
                             "At least one day and one period must be tagged. Click on the box to tag.",
                             "Cannot append.", "Cannot delete."}));

    // A school without active indents has no timetable to print; the setup stays.
    for (store::TAlloc indent :
         data_->store().table<store::TAlloc>().range(store::TAlloc::primary, {R::kSchool})) {
      indent.AACTIVE = "N";
      data_->store().table<store::TAlloc>().update(indent);
    }
    // Clears the earlier messages so that only the no-data message is compared.
    data_->prompter.boxes.clear();
    setup->chooseReport(2);
    setup->next();
    QCOMPARE(messages(), std::vector<std::string>{"No data for this report."});
    QVERIFY(setup->isVisible());
  }

  // ---- Preview, printing, export and print settings ------------------------------------------

  void thePreviewPrintsThroughQPrinterAndExportsEveryFormat() {
    // A fixed date makes the "Printed on" line known in advance: 2025-03-07 prints as "07 Mar
    // 2025".
    reports::ReportOptions options;
    options.isoDate = "2025-03-07";
    reports::PrintSettings settings;
    // Sets the selection for report 1 to two classes before the document is built.
    QVERIFY(reports::previewSelection(session(), 1, {"7A", "EIGHTH GRADE HONOURS"}));
    auto document = buildReportDocument(data_->application(), 1, options, settings);
    QVERIFY(document);
    ReportPreview preview(data_->application(), *document, settings);
    QVERIFY(preview.exportAction());
    QVERIFY(preview.settingsAction());

    // Prints to a PDF file through a high-resolution QPrinter that uses the preview's page layout,
    // so the printed text can be read back with pdftotext.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file("printed.pdf"));
    printer.setPageLayout(preview.printer()->pageLayout());
    QVERIFY(preview.print(printer));
    const std::string printed = pdfText(file("printed.pdf"));
    for (const char* expected : {"Class List (All)", "EIGHTH GRADE HONOURS", "Printed on: 07 Mar 2025"})
      QVERIFY2(printed.find(expected) != std::string::npos, expected);

    struct Export {
      reports::ReportFormat format;
      const char* name;
      const char* text;  // found in the file, or empty for a zipped format
    };
    // Every format must write a non-empty file. A text check runs only where `text` is not empty.
    for (const Export& e : {Export{reports::ReportFormat::Html, "list.html", "Class List (All)"},
                            Export{reports::ReportFormat::Csv, "list.csv", "EIGHTH GRADE HONOURS"},
                            Export{reports::ReportFormat::Text, "list.txt", "*** End of Report"},
                            Export{reports::ReportFormat::Svg, "list.svg", "Class List (All)"},
                            Export{reports::ReportFormat::Xlsx, "list.xlsx", ""},
                            Export{reports::ReportFormat::Odt, "list.odt", ""}}) {
      QVERIFY2(preview.exportTo(file(e.name), e.format), e.name);
      const std::filesystem::path written = file(e.name).toStdString();
      QVERIFY2(std::filesystem::file_size(written) > 0, e.name);
      // `*e.text` is false for an empty string, so the zipped formats skip the text search.
      if (*e.text) QVERIFY2(fileText(written).find(e.text) != std::string::npos, e.name);
    }
    // A folder that does not exist is a failure with its message, not a silent nothing.
    QVERIFY(!preview.exportTo(file("missing/list.csv"), reports::ReportFormat::Csv));
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{1});
  }

  void aLongExportShowsItsProgressAndCancelLeavesNoFile() {
    reports::ReportOptions options;
    options.isoDate = "2025-03-07";
    reports::PrintSettings settings;
    QVERIFY(reports::previewSelection(session(), 1, {"7A"}));
    auto document = buildReportDocument(data_->application(), 1, options, settings);
    QVERIFY(document);
    const reports::ReportPage page = document->pages.front();
    // Repeats the first page kLongReportPages * 2 times, so the export is long enough to show its
    // progress window.
    document->pages.assign(kLongReportPages * 2, page);
    ReportPreview preview(data_->application(), *document, settings);

    QString shownText;
    whenShown(QStringLiteral("Progress"), [&](QWidget* shown) {
      shownText = control<QLabel>(shown, "STxt")->text();
      control<QPushButton>(shown, "BCancel")->click();
    });
    // Cancelling in the progress window makes exportTo return false, leaves no file behind and
    // shows no message.
    QVERIFY(!preview.exportTo(file("long.pdf"), reports::ReportFormat::Pdf));
    QCOMPARE(shownText, QStringLiteral("Exporting Class List..."));
    QVERIFY(!QFile::exists(file("long.pdf")));
    QVERIFY(data_->prompter.boxes.empty());  // the person stopped it: nothing to tell

    // The watcher is gone after the first export, so this second export runs to the end. Each
    // copied page carries the end line, so the count equals the number of pages.
    QVERIFY(preview.exportTo(file("long.pdf"), reports::ReportFormat::Pdf));
    QCOMPARE(QString::fromStdString(pdfText(file("long.pdf"))).count(QStringLiteral("*** End of Report")),
             int(kLongReportPages * 2));
  }

  void printSettingsFillThePaperAndApplyToThePreview() {
    reports::ReportOptions options;
    options.isoDate = "2025-03-07";
    reports::PrintSettings settings;
    auto document = buildReportDocument(data_->application(), 11, options, settings);
    QVERIFY(document);
    ReportPreview preview(data_->application(), *document, settings);
    // The preview's printer starts on A4 paper.
    QCOMPARE(preview.printer()->pageLayout().pageSize().id(), QPageSize::A4);

    whenShown(QStringLiteral("TF28"), [](QWidget* shown) {
      auto* dialog = qobject_cast<PrintSettingsDialog*>(shown);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Settings"));
      // The length is in inches: A4 is 297 mm, which is 11.69 in.
      QCOMPARE(dialog->lengthField()->text(), QStringLiteral("11.69"));
      QCOMPARE(dialog->copies()->value(), 1);
      QVERIFY(control<QRadioButton>(dialog, "RBPortrait")->isChecked());  // the list's own orientation
      // Choosing a paper size fills in its length and width: Letter gives 11.00 by 8.50, and the
      // custom 15"X12" size gives 15.00 by 12.00.
      dialog->papers()->setCurrentText(QStringLiteral("Letter"));
      QCOMPARE(dialog->lengthField()->text(), QStringLiteral("11.00"));
      QCOMPARE(dialog->widthField()->text(), QStringLiteral("8.50"));
      dialog->papers()->setCurrentText(QStringLiteral("15\"X12\""));
      QCOMPARE(dialog->lengthField()->text(), QStringLiteral("15.00"));
      QCOMPARE(dialog->widthField()->text(), QStringLiteral("12.00"));
      dialog->papers()->setCurrentText(QStringLiteral("Letter"));
      dialog->copies()->setValue(2);
      control<QRadioButton>(dialog, "RBLandscape")->click();
      const auto serif = dialog->fonts()->findItems(QStringLiteral("DejaVu Serif"), Qt::MatchExactly);
      QVERIFY(!serif.isEmpty());  // installed with the program's dependencies
      dialog->fonts()->setCurrentItem(serif.front());
      // Apply copies the chosen paper, copies, orientation and font into `settings`, the preview's
      // document and its printer. The checks after editPrintSettings returns verify this.
      dialog->applyButton()->click();
    });
    preview.editPrintSettings();
    QCOMPARE(settings.paper, std::string("Letter"));
    QCOMPARE(settings.copies, 2);
    QCOMPARE(preview.document().paper.name, std::string("Letter"));
    QCOMPARE(preview.document().orientation, reports::Orientation::Landscape);
    QCOMPARE(preview.printer()->pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(preview.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(preview.printer()->copyCount(), 2);
    // The exported file is drawn in the font chosen, as the preview is.
    QCOMPARE(preview.document().font, std::string("DejaVu Serif"));
    QVERIFY(preview.exportTo(file("serif.pdf"), reports::ReportFormat::Pdf));
    // pdffonts lists the fonts embedded in the PDF, where the font's name appears without its
    // space.
    const std::string fonts = toolOutput("pdffonts", file("serif.pdf"));
    QVERIFY2(fonts.find("DejaVuSerif") != std::string::npos, fonts.c_str());
  }

  // ---- The main window -------------------------------------------------------------------------

  void theReportsCommandOpensTheReportSetupAndKeepsTheViewKind() {
    QTemporaryDir folder;
    testing::AnsweringPrompter prompter;
    // A full main window on its own temporary folder, with a prompter that answers the prompts for
    // it.
    MainWindow window(QDir(folder.path()), prompter);
    QVERIFY(window.start());
    testing::writeReportSchool(window.application().store());
    window.application().session().selectFirstSchool();
    window.application().session().viewKind = 'T';
    // refresh is needed after the school is written and chosen, so that the Reports menu item and
    // button are enabled.
    window.refresh();
    auto* menu = window.findChild<QAction*>(QStringLiteral("actionReports"));
    auto* button = window.findChild<QAction*>(QStringLiteral("SBReports"));
    QVERIFY(menu->isEnabled());
    QVERIFY(button->isEnabled());
    QVERIFY(!button->toolTip().contains(QString::fromLatin1(kNotAvailable)));

    QString shownTitle;
    whenShown(QStringLiteral("TF19"), [&](QWidget* shown) {
      shownTitle = shown->windowTitle();
      auto* setup = qobject_cast<ReportSetupWindow*>(shown);
      setup->chooseReport(23);  // a subject report sets the view kind to "S" ...
      // The queued call runs from the setup window's own event loop after this step has returned.
      // It rejects the list the subject report opens and then closes the setup.
      QTimer::singleShot(0, setup, [setup] {
        whenShown(QStringLiteral("TF6"), [](QWidget* list) { static_cast<QDialog*>(list)->reject(); });
        setup->next();
        setup->findChild<QPushButton*>(QStringLiteral("BClose"))->click();
      });
    });
    // Triggering the button opens the setup modally, and the TF19 step above runs inside it.
    button->trigger();
    QCOMPARE(shownTitle, QStringLiteral("SENIOR SCHOOL - Report Setup"));
    QCOMPARE(window.application().session().viewKind, 'T');  // ... and the main window's comes back
    // The main window keeps its report setup window after it has been closed.
    QVERIFY(window.reportSetupWindow());
  }
};

}  // namespace tavrel::app

// QTEST_MAIN builds a main function that creates a QApplication and runs every private slot. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tavrel::app::ReportWindowsTest)
#include "report_windows_test.moc"
