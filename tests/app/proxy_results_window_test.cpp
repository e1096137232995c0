// The proxy "Results" window after a proxy run of the core on the allocated sample senior school:
// its two pies show what the run reports, its title lines the run's line, "Print &Timetable(s)"
// selects the tab's items and opens the timetable print setup, "Print &Chart" prints the pie.
#include <QApplication>
#include <QCheckBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/charts/slice_chart.h"
#include "app/proxy/proxy_results_window.h"
#include "tests/app/support/allocated_sample.h"
#include "tests/app/support/pdf_text.h"
#include "tests/app/support/window_controls.h"
#pragma push_macro("slots")
#undef slots
#include "core/proxy/cell_table.h"
#include "core/proxy/proxy_items.h"
#include "core/proxy/proxy_run.h"
#pragma pop_macro("slots")

namespace tavrel::app {

namespace {

// Builds the labels the chart should show: one "name periods" entry per share, skipping shares
// with zero periods. For example, a share named X with 4 periods gives "X 4".
QStringList sliceTexts(const std::vector<proxy::Share>& shares) {
  QStringList texts;
  for (const proxy::Share& share : shares) {
    if (share.periods > 0) texts << QString::fromStdString(share.name) + QLatin1Char(' ') + QString::number(share.periods);
  }
  return texts;
}

}  // namespace

class ProxyResultsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The first resource of the sample with allocated periods is away: every other resource may
  // stand in, at the same day and period.
  void initTestCase() {
    // initTestCase runs once, so all three tests read the same results_ from a single proxy run.
    // The program lives inside folder_.
    program_ = &folder_.start();
    QVERIFY(program_->ready());
    school_ = testing::addAllocatedSampleSeniorSchool(*program_);
    QVERIFY(school_ > 0);
    store::Store& store = program_->store();
    // The first resource listed as absent for a proxy becomes the absent item.
    const auto absent = proxy::absentItems(store, school_, proxy::Operation::Proxy, proxy::ItemKind::Resource);
    QVERIFY(!absent.empty());
    absent_ = absent.front().code;
    std::vector<int> substitutes;
    // Every candidate under the All filter becomes a substitute, whatever its load.
    for (const proxy::Item& item :
         proxy::candidates(store, school_, proxy::ItemKind::Resource, absent_, proxy::CandidateFilter::All)) {
      substitutes.push_back(item.code);
    }
    // The cells to proxy are those of the absent resource.
    const proxy::CellTable cells =
        proxy::CellTable::build(store, school_, proxy::Operation::Proxy, proxy::ItemKind::Resource, absent_);
    SilentProgress progress;
    SystemClock clock;
    const proxy::ProxyOutcome outcome =
        proxy::runProxy(program_->session(), engine::EnginePorts{program_->prompter, progress, clock}, cells,
                        substitutes, {.shuffle = false, .seed = 1});
    // At least one period must be proxied, or both pies would be empty.
    QVERIFY(outcome.done > 0);
    // The results are read from the store after the run, together with the run's outcome.
    results_ = proxy::resultsOf(store, school_, proxy::Operation::Proxy, outcome);
  }

  void thePiesShowTheRun() {
    ProxyResultsWindow window(program_->application(), {});
    window.setResults(results_, proxy::ItemKind::Resource, absent_);
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TF34"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Results"));
    QCOMPARE(window.pageCount(), 2);
    QCOMPARE(window.pages()->tabText(0), QStringLiteral("Proxied By"));
    QCOMPARE(window.pages()->tabText(1), QStringLiteral("Proxied To"));
    QStringList title;
    for (const std::string& line : results_.titleLines()) title << QString::fromStdString(line);
    // The second title line is the run's line; for example, "12/12 periods proxied (...)".
    QVERIFY(title[1].contains(QStringLiteral(" periods proxied (")));
    // Pages are numbered from 1 here, and both pies carry the same title lines.
    for (int page = 1; page <= 2; ++page) QCOMPARE(window.chart(page)->titleLines(), title);
    QCOMPARE(window.chart(1)->labels(), sliceTexts(results_.proxiedBy));
    QCOMPARE(window.chart(2)->labels(), sliceTexts(results_.proxiedTo));
    int taken = 0;
    for (int value : window.chart(1)->values()) taken += value;
    // The text before the first '/' of the run's line, such as "12" in "12/12", must equal the sum
    // of the slice values on the first pie.
    QCOMPARE(QString::number(taken), title[1].section(QLatin1Char('/'), 0, 0));
    // Each button is found by object name; the & in its caption marks the mnemonic letter.
    for (const auto& [name, caption] : {std::pair{"BPrintTT", "Print &Timetable(s)"}, std::pair{"BPrintChart", "Print &Chart"},
                                        std::pair{"BClose", "&Close"}}) {
      auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
      QVERIFY2(button, name);
      QCOMPARE(button->text(), QString::fromLatin1(caption));
    }
    window.animate()->click();
    // The click starts rotating the pie; the check waits up to 5 seconds for the start angle to
    // reach 5.
    QTRY_VERIFY_WITH_TIMEOUT(window.chart(1)->startAngle() >= 5, 5000);
    window.accept();
    // Accepting the window must also stop the animation timer.
    QVERIFY(!window.animationTimer()->isActive());
  }

  // "Print &Timetable(s)" on "Proxied By": the substitutes' and the absent resource's timetables
  // are selected, and the timetable print setup opens on the resource timetable.
  void printTimetablesOpensThePrintSetupOnTheTabsItems() {
    ProxyResultsWindow window(program_->application(), {});
    window.setResults(results_, proxy::ItemKind::Resource, absent_);
    window.show();
    auto* print = window.findChild<QPushButton*>(QStringLiteral("BPrintTT"));
    // modalOpened performs the click and reports the modal window it opened.
    const auto opened = testing::modalOpened([&] { QTest::mouseClick(print, Qt::LeftButton); });
    QCOMPARE(opened.code, QStringLiteral("TF20"));
    QStringList selected;
    // The selection is read back from the TRPCode rows after the click. Both lists are sorted
    // because the order is not checked.
    for (const store::TRPCode& row : program_->store().table<store::TRPCode>().range(store::TRPCode::primary)) {
      selected << QString::fromStdString(row.RPTNAME);
    }
    QStringList expected;
    for (const proxy::Share& share : results_.proxiedBy) expected << QString::fromStdString(share.name);
    // The absent resource is selected along with every substitute on "Proxied By".
    expected << QString::fromStdString(proxy::itemName(program_->store(), school_, proxy::ItemKind::Resource, absent_));
    selected.sort();
    expected.sort();
    QCOMPARE(selected, expected);
  }

  void printChartWritesThePie() {
    ProxyResultsWindow window(program_->application(), {});
    window.setResults(results_, proxy::ItemKind::Resource, absent_);
    window.show();
    // Index 1 is the "Proxied To" page, so the printed text must include the first proxiedTo name.
    window.pages()->setCurrentIndex(1);
    QTemporaryDir folder;
    // The PDF is written inside a temporary folder that is removed when the test ends.
    const QString file = folder.filePath(QStringLiteral("results.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QVERIFY(window.printVisibleChart(printer));
    const QString text = QString::fromStdString(testing::pdfText(file));
    QVERIFY2(text.contains(QStringLiteral(" periods proxied (")), qPrintable(text));
    QVERIFY(text.contains(QString::fromStdString(results_.proxiedTo.front().name)));
  }

 private:
  testing::ProgramFolder folder_;
  // Points into folder_ and stays valid only while the fixture lives; it is null until
  // initTestCase runs.
  testing::ProgramStart* program_ = nullptr;
  int school_ = 0;
  int absent_ = 0;
  // Filled once by initTestCase and read by each test.
  proxy::ProxyResults results_;
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::ProxyResultsWindowTest)
#include "proxy_results_window_test.moc"
