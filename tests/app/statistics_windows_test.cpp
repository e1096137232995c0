// The statistics windows on the allocated sample senior school: every page of "Active Grid
// Statistics" (class, resource and subject), of the three item-kind windows and of "School
// Statistics" shows, slice by slice, what the tables hold. Then the cases that matter on small
// schools, printing the visible chart to PDF, Animate, the help keys, and the windows that open
// them.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "app/charts/slice_chart.h"
#include "app/statistics/active_grid_statistics_window.h"
#include "app/statistics/item_kind_statistics_window.h"
#include "app/statistics/school_statistics_window.h"
#include "app/statistics/statistics_windows.h"
#include "core/store/lookups.h"
#include "core/store/priority_categories.h"
#include "tests/app/support/allocated_sample.h"
#include "tests/app/support/pdf_text.h"
#include "tests/app/support/test_application.h"
#include "tests/support/school_fixture.h"

// Registers the fixture-building function type with Qt's meta-type system, which QTest::addColumn
// needs before edgeCases_data can use it as a column.
Q_DECLARE_METATYPE(std::function<void(tavrel::testing::SchoolFixture&)>)

namespace tavrel::app {

namespace {

using store::TAlloc;
using store::TClas;
using store::TSctl;
using store::TTeac;

// Slices as the charts label them: "<label> <value>", those of 0 left out.
struct Expected {
  // Labels and values stay index-aligned: each accepted slice appends to both.
  QStringList labels;
  QList<int> values;

  // Values of zero or below are dropped, matching the charts; for example add("Allocated", 3)
  // gives label "Allocated 3" and value 3, while add("Incomplete", 0) adds nothing.
  void add(const std::string& label, int value) {
    if (value <= 0) return;
    labels << QString::fromStdString(label) + QLatin1Char(' ') + QString::number(value);
    values << value;
  }
};

// Checks both labels and values in order; the page name is the failure message when the chart is
// missing.
void expectChart(SliceChart* chart, const Expected& expected, const char* page) {
  QVERIFY2(chart, page);
  QCOMPARE(chart->labels(), expected.labels);
  QCOMPARE(chart->values(), expected.values);
}

// Sums per name, in order of first appearance.
class NameSums {
 public:
  // A name seen for the first time gets the next position in order_ and its index in index_, so
  // later sums find it while order_ keeps first appearance; for example X(4,3), Y(2,2), X(6,6)
  // gives X 10 indented and 9 allocated, then Y 2 and 2.
  void add(const std::string& name, int indented, int allocated) {
    if (!index_.count(name)) {
      index_[name] = order_.size();
      order_.push_back({name, 0, 0});
    }
    Sum& sum = order_[index_[name]];
    sum.indented += indented;
    sum.allocated += allocated;
  }
  // Builds the slices of one measure; with the sums above, of(1) gives only "X 1" because Y's
  // incomplete count of 0 is dropped.
  Expected of(int kind) const {  // 0 indented, 1 incomplete, 2 allocated
    Expected made;
    for (const Sum& s : order_) made.add(s.name, kind == 0 ? s.indented : kind == 1 ? s.indented - s.allocated : s.allocated);
    return made;
  }

 private:
  struct Sum {
    std::string name;
    int indented;
    int allocated;
  };
  std::vector<Sum> order_;
  std::map<std::string, std::size_t> index_;
};

}  // namespace

// Most tests share one allocated sample school built once in initTestCase; edgeCases builds a
// small school of its own for each data row.
class StatisticsWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // program_ only points at the object folder_.start() returned and is never deleted here.
    program_ = &folder_.start();
    QVERIFY(program_->ready());
    // Returns the sample school's code; zero or less means it was not added.
    school_ = testing::addAllocatedSampleSeniorSchool(*program_);
    QVERIFY(school_ > 0);
  }

  // Every page of "Active Grid Statistics" for the busiest class, resource and subject of the
  // sample: each slice against the item's active indents and its own counters.
  void activeGridPagesShowTheItemsIndentsAndCounters_data() {
    // View kinds: 'C' class, 'T' resource, 'S' subject, the same letters busiestItem and setItem
    // take.
    QTest::addColumn<char>("viewKind");
    QTest::newRow("class") << 'C';
    QTest::newRow("resource") << 'T';
    QTest::newRow("subject") << 'S';
  }
  void activeGridPagesShowTheItemsIndentsAndCounters() {
    QFETCH(char, viewKind);
    store::Store& store = program_->store();
    const int code = busiestItem(viewKind);
    QVERIFY(code > 0);
    // Each view kind reads its active indents through the index on its own code column.
    const int index = viewKind == 'C' ? TAlloc::ALLOCLAS : viewKind == 'T' ? TAlloc::ALLOTEAC : TAlloc::ALLOSUBJ;
    const std::vector<TAlloc> indents = store.table<TAlloc>().range(index, {school_, "Y", code});
    int complete = 0, incomplete = 0, indented = 0, allocated = 0;
    NameSums first, second;
    for (const TAlloc& indent : indents) {
      (indent.ANOLECALL == indent.ANOOFLEC ? complete : incomplete) += 1;
      indented += indent.ANOOFLEC;
      allocated += indent.ANOLECALL;
      // The first dimension is classes for a resource and resources otherwise; the second is
      // classes for a subject and subjects otherwise, so each view splits by the two kinds it is
      // not.
      first.add(viewKind == 'T' ? store::L_ACLASSNM(store, indent) : store::L_ATEACHERNM(store, indent),
                indent.ANOOFLEC, indent.ANOLECALL);
      second.add(viewKind == 'S' ? store::L_ACLASSNM(store, indent) : store::L_ASUBJECTNM(store, indent),
                 indent.ANOOFLEC, indent.ANOLECALL);
    }

    ActiveGridStatisticsWindow window(program_->application(), {});
    window.setItem(viewKind, code);
    QElapsedTimer opening;
    opening.start();
    window.show();
    // The opening time is only logged, never asserted.
    qInfo("Active Grid Statistics of %c %d (%zu active indents): shown in %lld ms", viewKind, code, indents.size(),
          opening.elapsed());
    QCOMPARE(window.objectName(), QStringLiteral("TF10"));
    // Ten pages, whose charts chart() numbers from 1 while pages() tab indices count from 0:
    // chart(4) sits on tab 3 and chart(10) on tab 9.
    QCOMPARE(window.pageCount(), 10);
    QCOMPARE(window.pages()->currentIndex(), 0);

    // Showing the window set the item's own counters to the sums over its active indents.
    struct Counters {
      int available, indented, allocated, groupIndented, groupAllocated;
    } c{};
    // Counters are read after show because showing the window rewrites them.
    if (viewKind == 'C') {
      const TClas row = *store.table<TClas>().find(TClas::CLASCODE, {school_, code});
      c = {row.CLSTOTLEC, row.CLSREQLEC, row.CLSTOTALL, row.CLSREQMLT, row.CLSMLTALL};
    } else if (viewKind == 'T') {
      const TTeac row = *store.table<TTeac>().find(TTeac::TEACCODE, {school_, code});
      c = {row.TCHTOTLEC, row.TCHREQLEC, row.TALLOCLEC, row.TCHREQMLT, row.TCHMLTALL};
    } else {
      const TSctl row = *store.table<TSctl>().find(TSctl::primary, {school_, code});
      // A subject has no available or group counters, so its available figure is taken as the
      // indented sum and both group counters as zero.
      c = {indented, row.SCTREQLEC, row.SCTTOTALL, 0, 0};
    }
    QCOMPARE(c.indented, indented);
    QCOMPARE(c.allocated, allocated);

    Expected active;
    active.add("Allocated", complete);
    active.add("Incomplete", incomplete);
    expectChart(window.chart(1), active, "Active Indents");
    QCOMPARE(window.chart(1)->titleLines().last(), QStringLiteral("Total Active Indents : %1").arg(indents.size()));

    Expected indentedPeriods, allocatedPeriods;
    indentedPeriods.add("Indented(Solo)", c.indented);
    allocatedPeriods.add("Allocated(Solo)", c.allocated);
    // Incomplete(Solo) is indented minus allocated; Expected drops it when the two are equal.
    allocatedPeriods.add("Incomplete(Solo)", c.indented - c.allocated);
    if (viewKind != 'S') {
      indentedPeriods.add("Indented(Group)", c.groupIndented);
      // Periods neither solo nor group indented: for example 30 available, 4 group and 20 solo
      // indented give Not Indented 6.
      indentedPeriods.add("Not Indented", c.available - c.groupIndented - c.indented);
      allocatedPeriods.add("Allocated(Group)", c.groupAllocated);
      allocatedPeriods.add("Incomplete(Group)", c.groupIndented - c.groupAllocated);
    }
    expectChart(window.chart(2), indentedPeriods, "Indented Periods");
    QCOMPARE(window.chart(2)->titleLines().last(), QStringLiteral("Total Available Periods: %1").arg(c.available));
    expectChart(window.chart(3), allocatedPeriods, "Allocated Periods");
    QCOMPARE(window.chart(3)->titleLines().last(),
             QStringLiteral("Total Indented Periods : %1").arg(c.indented + c.groupIndented));
    // Charts 4 to 9 pair up per measure: 4 and 5 indented, 6 and 7 incomplete, 8 and 9 allocated,
    // first dimension before second.
    for (int measure = 0; measure < 3; ++measure) {
      expectChart(window.chart(4 + 2 * measure), first.of(measure), "first dimension");
      expectChart(window.chart(5 + 2 * measure), second.of(measure), "second dimension");
    }
    const QString firstWord = viewKind == 'T' ? QStringLiteral("Class") : QStringLiteral("Resource");
    QCOMPARE(window.pages()->tabText(3), QStringLiteral("Indented ") + firstWord);
    QCOMPARE(window.pages()->tabText(9), QStringLiteral("Proxied By"));
    // Title lines: the school, then the item, the page and the date stamp.
    const QString name = window.windowTitle().section(QStringLiteral(" - Statistics"), 0, 0);
    QVERIFY(window.chart(4)->titleLines()[1].startsWith(name + QStringLiteral(" - Indented ") + firstWord + QStringLiteral(" (")));
    QCOMPARE(window.chart(4)->titleLines()[0],
             QString::fromStdString(store::schoolName(store, school_)));
    QVERIFY(window.chart(10)->values().isEmpty());  // nothing proxied yet
    // Closing with accept clears the pages, which pageCount then reports.
    window.accept();
    QCOMPARE(window.pageCount(), 0);  // the pages go with the window
  }

  // The three item-kind windows: composition and allocation state of every item of the kind.
  void itemKindPagesCountTheItems_data() {
    QTest::addColumn<char>("viewKind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("classes") << 'C' << QStringLiteral("Class Statistics");
    QTest::newRow("resources") << 'T' << QStringLiteral("Resource Statistics");
    QTest::newRow("subjects") << 'S' << QStringLiteral("Subject Statistics");
  }
  void itemKindPagesCountTheItems() {
    QFETCH(char, viewKind);
    QFETCH(QString, caption);
    store::Store& store = program_->store();
    struct Item {
      std::string name, kind;
      int indented, allocated, groupAllocated, available;
    };
    std::vector<Item> items;
    if (viewKind == 'C') {
      // Classes are Group when CLSOPTION is "Y"; resources are Group in that case before Part Time
      // is considered; subjects are always Simple, with available set to the indented count.
      for (const TClas& r : store.table<TClas>().range(TClas::primary, {school_}))
        items.push_back({r.CLSNAME, r.CLSOPTION == "Y" ? "Group" : "Simple", r.CLSREQLEC, r.CLSTOTALL, r.CLSMLTALL, r.CLSTOTLEC});
    } else if (viewKind == 'T') {
      for (const TTeac& r : store.table<TTeac>().range(TTeac::primary, {school_}))
        items.push_back({r.TCHNAME, r.TCHOPTION == "Y" ? "Group" : r.TPARTTIME == "Y" ? "Part Time" : "Simple",
                         r.TCHREQLEC, r.TALLOCLEC, r.TCHMLTALL, r.TMAXLECWK});
    } else {
      for (const TSctl& r : store.table<TSctl>().range(TSctl::primary, {school_}))
        items.push_back({store::subjectName(store, r.SCTCODE), "Simple", r.SCTREQLEC, r.SCTTOTALL, 0, r.SCTREQLEC});
    }
    std::map<std::string, int> kinds;
    int notIndented = 0, allocatedIndented = 0, allocatedAvailable = 0;
    Expected shortIndented, shortAvailable;
    for (const Item& item : items) {
      ++kinds[item.kind];
      // Items with nothing indented count only as Not Indented and are left out of both shortfall
      // charts.
      if (item.indented < 1) {
        ++notIndented;
        continue;
      }
      // Against indented: complete when every indented period is allocated, otherwise the
      // shortfall becomes a slice named after the item.
      if (item.allocated == item.indented) ++allocatedIndented;
      else shortIndented.add(item.name, item.indented - item.allocated);
      // Against available, group allocations count toward completion, but the shortfall slice is
      // available minus the solo allocation only.
      if (item.allocated + item.groupAllocated == item.available) ++allocatedAvailable;
      else shortAvailable.add(item.name, item.available - item.allocated);
    }

    ItemKindStatisticsWindow window(program_->application(), {});
    window.setViewKind(viewKind);
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TF12"));
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.pageCount(), 5);
    Expected composition;
    // kinds[] yields 0 for a kind no item has, and that slice is dropped; the order Simple, Group,
    // Part Time is the chart's.
    composition.add("Simple", kinds["Simple"]);
    composition.add("Group", kinds["Group"]);
    composition.add("Part Time", kinds["Part Time"]);
    expectChart(window.chart(1), composition, "Composition");
    Expected wrtIndented, wrtAvailable;
    wrtIndented.add("Allocated", allocatedIndented);
    // The Incomplete count is the number of shortfall slices, so it counts only items whose
    // shortfall is positive.
    wrtIndented.add("Incomplete", shortIndented.values.size());
    wrtIndented.add("Not Indented", notIndented);
    wrtAvailable.add("Allocated", allocatedAvailable);
    wrtAvailable.add("Incomplete", shortAvailable.values.size());
    wrtAvailable.add("Not Indented", notIndented);
    expectChart(window.chart(2), wrtIndented, "Allocated (w.r.t Indented)");
    expectChart(window.chart(3), wrtAvailable, "Allocated (w.r.t Available)");
    expectChart(window.chart(4), shortIndented, "Incomplete(w.r.t Indented)");
    expectChart(window.chart(5), shortAvailable, "Incomplete(w.r.t. Available)");
    QCOMPARE(window.pages()->tabText(4), QStringLiteral("Incomplete(w.r.t. Available)"));
    window.accept();
  }

  // "School Statistics": bars per category and per letter, simple against controlled, allocated.
  void schoolPagesDistributeTheActivePeriods() {
    store::Store& store = program_->store();
    std::vector<std::pair<std::string, int>> categories, letters;
    // Linear search keeps sums in first-appearance order, which is the order the bar charts are
    // expected to use.
    auto addTo = [](std::vector<std::pair<std::string, int>>& sums, const std::string& name, int periods) {
      for (auto& [known, sum] : sums) {
        if (known == name) {
          sum += periods;
          return;
        }
      }
      sums.push_back({name, periods});
    };
    int total = 0, simple = 0, allocated = 0;
    store.table<TAlloc>().forEach(TAlloc::ALLOFLAG, {school_, "Y"}, [&](const TAlloc& indent) {
      addTo(letters, indent.APRIORITY, indent.ANOOFLEC);
      // Categories come from the first letter of the priority; in the edgeCases data, letters A, Y
      // and Z fall under SPECIFIC, CONSTRAINT and SIMPLE.
      addTo(categories, store::Figure_category(indent.APRIORITY[0]), indent.ANOOFLEC);
      total += indent.ANOOFLEC;
      allocated += indent.ANOLECALL;
      // Only priority "Z" counts as simple; every other letter is controlled.
      if (indent.APRIORITY == "Z") simple += indent.ANOOFLEC;
    });
    // A positive total also keeps the percentage below from dividing by zero.
    QVERIFY(total > 0);

    SchoolStatisticsWindow window(program_->application(), {});
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TF27"));
    QCOMPARE(window.windowTitle(), QString::fromStdString(store::schoolName(store, school_)) + QStringLiteral(" - Statistics"));
    Expected byCategory, byLetter, simpleControlled, status;
    for (const auto& [name, sum] : categories) byCategory.add(name, sum);
    for (const auto& [name, sum] : letters) byLetter.add(name, sum);
    simpleControlled.add("Simple", simple);
    simpleControlled.add("Controlled", total - simple);
    status.add("Allocated", allocated);
    status.add("Not Allocated", total - allocated);
    expectChart(window.chart(1), byCategory, "Category");
    expectChart(window.chart(2), byLetter, "Priority");
    QCOMPARE(window.chart(1)->kind(), SliceChart::Kind::Bar);
    QCOMPARE(window.chart(2)->kind(), SliceChart::Kind::Bar);
    expectChart(window.chart(3), simpleControlled, "Simple Vs Controlled");
    expectChart(window.chart(4), status, "Allocation Status");
    // From the third title line on; the percentage uses integer division, so 37 allocated of 45
    // reads 82%.
    QCOMPARE(window.chart(4)->titleLines().mid(2),
             (QStringList{QStringLiteral("Total periods : %1").arg(total),
                          QStringLiteral("Allocation Status : %1%").arg(allocated * 100 / total)}));
    // The first three pages show advice and the fourth does not; only the first line of the first
    // advice is compared, word for word.
    QVERIFY(!window.advice(1)->isHidden());
    QCOMPARE(window.advice(1)->text().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Best allocations are attained by keping less periods under higer categories "));
    QVERIFY(!window.advice(2)->isHidden());
    QVERIFY(!window.advice(3)->isHidden());
    QVERIFY(window.advice(4)->isHidden());
    window.accept();
  }

  // The cases that matter, each on a school of its own.
  void edgeCases_data() {
    // Each row names a fixture builder, the window code to open, a view kind, the page to show,
    // and the expected last title line and slice labels of that page.
    QTest::addColumn<std::function<void(testing::SchoolFixture&)>>("make");
    QTest::addColumn<QString>("window");
    QTest::addColumn<char>("viewKind");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("lastTitleLine");
    QTest::addColumn<QStringList>("labels");

    // 1A has indents of 4 and 6 periods with 3 and 6 placed; its counters read 9 and 8.
    const auto drifted = [](testing::SchoolFixture& f) {
      const int cls = f.addClass("1A");
      const int resource = f.addResource("ADAMS");
      const int subject = f.addSubject("Maths");
      const int four = f.addIndent({.cls = cls, .resource = resource, .subject = subject, .periods = 4});
      const int six = f.addIndent({.cls = cls, .resource = resource, .subject = subject, .periods = 6});
      // Placing three of four and six of six gives one complete and one incomplete indent, while
      // the counters are set to stale values so that opening shows the recount.
      for (int day = 1; day <= 3; ++day) f.place(four, day, 1);
      for (int day = 1; day <= 6; ++day) f.place(six, day, 2);
      TClas row = f.classRecord(cls);
      row.CLSREQLEC = 9;
      row.CLSTOTALL = 8;
      f.store().table<TClas>().update(row);
    };
    QTest::newRow("indents 4 and 6, 3 and 6 placed") << std::function(drifted) << QStringLiteral("TF10") << 'C' << 1
                                                     << QStringLiteral("Total Active Indents : 2")
                                                     << QStringList{"Allocated 1", "Incomplete 1"};
    // Same school in the subject view: the proxied page has no slices and its total reads N.A.
    QTest::newRow("subject view: nothing proxied") << std::function(drifted) << QStringLiteral("TF10") << 'S' << 10
                                                   << QStringLiteral("Total Proxied Periods : N.A.") << QStringList{};
    // Letters A (5 periods), Y (10) and Z (30).
    const auto letters = [](testing::SchoolFixture& f) {
      const int cls = f.addClass("1A");
      const int resource = f.addResource("ADAMS");
      const int subject = f.addSubject("Maths");
      for (const auto& [letter, periods] : {std::pair{"A", 5}, std::pair{"Y", 10}, std::pair{"Z", 30}}) {
        // Each indent is added and then given its letter, so all three are active indents of the
        // same class, resource and subject.
        TAlloc indent = f.indent(f.addIndent({.cls = cls, .resource = resource, .subject = subject, .periods = periods}));
        indent.APRIORITY = letter;
        f.store().table<TAlloc>().update(indent);
      }
    };
    // 45 is 5 + 10 + 30; the categories follow the order in which the letters were added.
    QTest::newRow("letters A, Y, Z: categories") << std::function(letters) << QStringLiteral("TF27") << 'L' << 1
                                                  << QStringLiteral("Total periods : 45")
                                                  << QStringList{"SPECIFIC 5", "CONSTRAINT 10", "SIMPLE 30"};
    // Only Z is simple, so the 5 and 10 periods of A and Y make Controlled 15.
    QTest::newRow("letters A, Y, Z: simple against controlled")
        << std::function(letters) << QStringLiteral("TF27") << 'L' << 3 << QStringLiteral("Total periods : 45")
        << QStringList{"Simple 30", "Controlled 15"};
    // ADAMS may teach 3 periods a week and has 3 of his 4 placed.
    const auto atLimit = [](testing::SchoolFixture& f) {
      const int cls = f.addClass("1A");
      const int resource = f.addResource("ADAMS");
      const int subject = f.addSubject("Maths");
      const int serial = f.addIndent({.cls = cls, .resource = resource, .subject = subject, .periods = 4});
      for (int day = 1; day <= 3; ++day) f.place(serial, day, 1);
      TTeac row = f.resourceRecord(resource);
      row.TMAXLECWK = 3;
      f.store().table<TTeac>().update(row);
    };
    // Against available, 3 placed periods equal the weekly limit of 3, so the one resource counts
    // as allocated.
    QTest::newRow("resource at its weekly limit: w.r.t. Available") << std::function(atLimit) << QStringLiteral("TF12") << 'T' << 3
                                                                   << QStringLiteral("Total Resources : 1")
                                                                   << QStringList{"Allocated 1"};
    // Against indented, 3 of 4 placed leaves the same resource incomplete.
    QTest::newRow("resource at its weekly limit: w.r.t. Indented") << std::function(atLimit) << QStringLiteral("TF12") << 'T' << 2
                                                                  << QStringLiteral("Total Resources : 1")
                                                                  << QStringList{"Incomplete 1"};
  }
  void edgeCases() {
    QFETCH(std::function<void(testing::SchoolFixture&)>, make);
    QFETCH(QString, window);
    QFETCH(char, viewKind);
    QFETCH(int, page);
    QFETCH(QString, lastTitleLine);
    QFETCH(QStringList, labels);
    // Each row gets its own application and school, so rows never see the sample or each other.
    testing::TestApplication data;
    QVERIFY(data.ready());
    testing::SchoolFixture f(data.store(), data.session(), {});
    make(f);
    // Opened as the other windows open it; the watch reads the page, then closes the window.
    QStringList shownTitle, shownLabels;
    QString shownCode;
    // A zero-delay timer only fires once an event loop runs, here the loop of the modal window the
    // open call starts; accepting it ends that loop so the open call returns.
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<ChartWindow*>(QApplication::activeModalWidget());
      // With no modal chart window the captures stay empty and the comparisons below fail.
      if (!shown) return;
      shownCode = shown->objectName();
      shownTitle = shown->visibleChart()->titleLines();
      shownLabels = shown->visibleChart()->labels();
      shown->accept();
    });
    if (window == QStringLiteral("TF10")) {
      // The school's first class, or its first subject.
      openActiveGridStatistics(data.application(), {}, nullptr, f.school(), viewKind, 1, page);
    } else if (window == QStringLiteral("TF12")) {
      openItemKindStatistics(data.application(), {}, nullptr, f.school(), viewKind, page);
    } else {
      // The school window takes no view kind; the 'L' in its rows is not passed on.
      openSchoolStatistics(data.application(), {}, nullptr, f.school(), std::nullopt, page);
    }
    QCOMPARE(shownCode, window);
    QCOMPARE(shownTitle.last(), lastTitleLine);
    QCOMPARE(shownLabels, labels);
    // Only the rows tagged with the drifted indents check the counters; the subject row built on
    // the same fixture does not.
    if (QByteArray(QTest::currentDataTag()).startsWith("indents 4 and 6")) {
      // Opening the window recounted the class's counters from its indents.
      QCOMPARE(f.classRecord(1).CLSREQLEC, 10);
      QCOMPARE(f.classRecord(1).CLSTOTALL, 9);
    }
  }

  // "&Print" of the visible chart: the print dialog, and the chart on a PDF page whose text
  // names the page.
  void printsTheVisibleChart() {
    SchoolStatisticsWindow window(program_->application(), {});
    // Page numbers here count from 1 like chart(): page 3 is Simple Vs Controlled, which the PDF
    // text below confirms.
    window.setFirstPage(3);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString dialog;
    // The print dialog runs modally on the click, so this timer records its object name and
    // rejects it so nothing is printed.
    QTimer::singleShot(0, [&dialog] {
      if (QWidget* shown = QApplication::activeModalWidget()) {
        dialog = shown->objectName();
        static_cast<QDialog*>(shown)->reject();
      }
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BPrint")), Qt::LeftButton);
    QCOMPARE(dialog, QStringLiteral("PrintDialog"));

    // The temporary folder and the PDF in it are removed when the test returns.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // Printing straight to a PDF printer skips the dialog; the extracted text must carry the page
    // title, the school name and a Controlled slice label.
    QVERIFY(window.printVisibleChart(printer));
    const QString text = QString::fromStdString(testing::pdfText(file));
    QVERIFY2(text.contains(QStringLiteral("Period Distribution - Simple Vs Controlled(")), qPrintable(text));
    QVERIFY(text.contains(QString::fromStdString(store::schoolName(program_->store(), school_))));
    QVERIFY(text.contains(QStringLiteral("Controlled ")));
  }

  // "Animate" turns every pie 5 degrees a second, and stops with the window.
  void animateTurnsThePies() {
    SchoolStatisticsWindow window(program_->application(), {});
    window.show();
    QCheckBox* animate = window.animate();
    QCOMPARE(animate->text(), QStringLiteral("Animate"));
    QVERIFY(!animate->isChecked());
    QVERIFY(!window.animationTimer()->isActive());
    animate->click();
    QVERIFY(window.animationTimer()->isActive());
    QCOMPARE(window.animationTimer()->interval(), 1000);
    // The timer ticks once a second, so waiting up to five seconds allows for at least one
    // 5-degree step.
    QTRY_VERIFY_WITH_TIMEOUT(window.chart(3)->startAngle() >= 5, 5000);
    const qreal turned = window.chart(3)->startAngle();
    // Both pies share the same angle, and the angle stays a whole multiple of 5.
    QCOMPARE(window.chart(4)->startAngle(), turned);
    QCOMPARE(std::fmod(turned, 5.0), 0.0);
    // Accepting stops the timer and unchecks Animate.
    window.accept();
    QVERIFY(!window.animationTimer()->isActive());
    QVERIFY(!animate->isChecked());
  }

  // F1 opens the window's topic; on the "Allocation Status" page its own.
  void helpKeysOpenTheWindowsTopics() {
    std::string asked;
    SchoolStatisticsWindow school(program_->application(), [&asked](const std::string& topic) { asked = topic; });
    school.show();
    QApplication::setActiveWindow(&school);  // without a window manager nobody else activates it
    QTest::keyClick(&school, Qt::Key_F1);
    QCOMPARE(asked, std::string("F27"));
    // Tab index 3 is the fourth page, Allocation Status, which has its own topic.
    school.pages()->setCurrentIndex(3);
    QTest::keyClick(&school, Qt::Key_F1);
    QCOMPARE(asked, std::string("F99"));
    school.accept();
    ItemKindStatisticsWindow kinds(program_->application(), [&asked](const std::string& topic) { asked = topic; });
    kinds.show();
    QApplication::setActiveWindow(&kinds);  // without a window manager nobody else activates it
    QTest::keyClick(&kinds, Qt::Key_F1);
    QCOMPARE(asked, std::string("F12"));
    kinds.accept();
    ActiveGridStatisticsWindow item(program_->application(), [&asked](const std::string& topic) { asked = topic; });
    item.setItem('C', busiestItem('C'));
    item.show();
    QApplication::setActiveWindow(&item);  // without a window manager nobody else activates it
    QTest::keyClick(&item, Qt::Key_F1);
    QCOMPARE(asked, std::string("F10"));
    // Button captions carry their & mnemonics: Alt+K for Ok, Alt+P for Print.
    QCOMPARE(item.findChild<QPushButton*>(QStringLiteral("BOk"))->text(), QStringLiteral("O&k"));
    QCOMPARE(item.findChild<QPushButton*>(QStringLiteral("BPrint"))->text(), QStringLiteral("&Print"));
    item.accept();
  }

 private:
  // The item of the kind with the most active indents.
  int busiestItem(char viewKind) {
    // Counts active indents per code of the kind; std::map visits codes in ascending order and the
    // strict > keeps the first, so ties go to the lowest code, and with no active indents it
    // returns 0.
    std::map<int, int> counts;
    program_->store().table<TAlloc>().forEach(TAlloc::ALLOFLAG, {school_, "Y"}, [&](const TAlloc& indent) {
      ++counts[viewKind == 'C' ? indent.ACLASS : viewKind == 'T' ? indent.ATEACHER : indent.ASUBJECT];
    });
    int best = 0, most = 0;
    for (const auto& [code, count] : counts) {
      if (count > most) std::tie(best, most) = std::pair{code, count};
    }
    return best;
  }

  testing::ProgramFolder folder_;
  testing::ProgramStart* program_ = nullptr;
  // The sample school's code, 0 until initTestCase adds it.
  int school_ = 0;
};

}  // namespace tavrel::app

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT test class is declared
// in this file.
QTEST_MAIN(tavrel::app::StatisticsWindowsTest)
#include "statistics_windows_test.moc"
