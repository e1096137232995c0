#include "app/proxy/proxy_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/charts/slice_chart.h"
#include "app/proxy/proxy_results_window.h"
#include "app/shell/main_window.h"
#include "core/setup/constraint_text.h"
#include "tests/app/support/aside_commit_watch.h"
#include "tests/app/support/allocation_data.h"
#include "tests/app/support/window_controls.h"

namespace tavrel::app {

using proxy::CellState;
using proxy::ItemKind;
using proxy::Operation;
using testing::AnsweringPrompter;
using testing::control;
using testing::ProgramFolder;
using testing::ProgramStart;

namespace {

constexpr const char* kBackupQuestion = "Data backup recommended. Select Yes to backup.";

// The sample's senior school, allocated as "Allocate All" does it with a fixed seed.
bool allocatedSeniorSchool(ProgramStart& program) {
  if (testing::addSampleSeniorSchool(program) == 0) return false;
  SilentProgress progress;
  AnsweringPrompter quiet;
  quiet.answers = {true, true};  // the continuity question, should the sample ask it
  SystemClock clock;
  engine::AllocationRun run(program.session(), engine::EnginePorts{quiet, progress, clock}, {.seed = 1});
  return run.allocate().end == engine::RunEnd::Completed;
}

// Every timetable row of the school, indent serials aside: a proxy and its undo hand the periods to
// new indents, and what must come back is who meets whom, when, for what.
QStringList timetable(ProgramStart& program) {
  QStringList rows;
  for (const store::TTtbl& row :
       program.store().table<store::TTtbl>().range(store::TTtbl::primary, {program.session().schoolCode()})) {
    rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7/%8")
                .arg(QString::fromStdString(row.TTYPE))
                .arg(row.TCLASS)
                .arg(row.TTEACHER)
                .arg(row.TSUBJECT)
                .arg(row.TDAY)
                .arg(row.TLECTNO)
                .arg(row.TCLUSLECNO)
                .arg(row.TCLUSTOT);
  }
  return rows;
}

std::optional<store::TTtbl> resourceCell(ProgramStart& program, int resource, int day, int period) {
  return program.store().table<store::TTtbl>().find(
      store::TTtbl::TIMETEAC, {program.session().schoolCode(), std::string("T"), resource, day, period});
}

// The proxy constraint of the first two days of the cycle, as the constraint window derives it.
setup::ConstraintValues firstTwoDays(ProgramStart& program) {
  const int periods = program.school().SWRKDAYS % 100;
  setup::ConstraintValues values;
  values.text = "(DAY between \"1\" and \"2\")";
  values.firstDay = 1;
  values.lastDay = 2;
  values.dayList = ",1,2";
  values.firstPeriod = 1;
  values.lastPeriod = periods;
  for (int p = 1; p <= periods; ++p) values.periodList += "," + std::to_string(p);
  return values;
}

std::vector<std::pair<int, int>> cellsToProxy(const ProxyWindow& window) {
  std::vector<std::pair<int, int>> cells;
  for (int day = 1; day <= 9; ++day) {
    for (int period = 1; period <= 12; ++period) {
      if (window.cells()->at(day, period).state == CellState::ToProxy) cells.emplace_back(day, period);
    }
  }
  return cells;
}

int rowOf(const std::vector<proxy::Item>& items, int code) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].code == code) return static_cast<int>(i);
  return -1;
}

}  // namespace

class ProxyWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ProxyWindow> openWindow(ProgramStart& program) {
    auto window = std::make_unique<ProxyWindow>(program.application(), ShowHelp{});
    window->setSeed(1);
    window->progress().setPumpInterval(std::chrono::milliseconds(0));
    window->setPicker([](const std::vector<proxy::Item>& items, const QString&) {
      return items.empty() ? 0 : items.front().code;
    });
    window->show();
    return window;
  }

  // On the periods panel, the first resource of the list (in name order) that has periods on the
  // first two days and a substitute free at each of them; the substitute's code, or 0.
  int chooseTeacherForTwoDays(ProgramStart& program, ProxyWindow& window) {
    window.setConstraintChooser(
        [&program](const QString&, const std::string&) { return firstTwoDays(program); });
    for (int row = 0; row < static_cast<int>(window.absentItems().size()); ++row) {
      window.chooseAbsentItem(row);
      window.next();
      window.applyConstraint(true);
      const auto cells = cellsToProxy(window);
      if (!cells.empty()) {
        if (const int substitute = freeSubstitute(program, window, cells)) return substitute;
      }
      window.back();
    }
    return 0;
  }

  // A single resource, not the absent one, free at every cell to proxy; the least busy of them.
  static int freeSubstitute(ProgramStart& program, const ProxyWindow& window,
                            const std::vector<std::pair<int, int>>& cells) {
    int best = 0;
    int bestLoad = 0;
    for (const store::TTeac& resource : program.session().resources().rows()) {
      if (resource.TCHCODE == window.cells()->item() || resource.TCHOPTION == "Y") continue;
      bool free = true;
      for (auto [day, period] : cells) {
        const auto cell = resourceCell(program, resource.TCHCODE, day, period);
        free = free && cell && cell->TSUBJECT == 999;
      }
      if (free && (best == 0 || resource.TALLOCLEC < bestLoad)) {
        best = resource.TCHCODE;
        bestLoad = resource.TALLOCLEC;
      }
    }
    return best;
  }

 private slots:
  void opensOnTheAbsentItemsOfTheChosenKindAndOperation() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    QVERIFY(allocatedSeniorSchool(program));
    auto window = openWindow(program);
    QCOMPARE(window->objectName(), QStringLiteral("TF32"));
    QCOMPARE(window->panel(), ProxyWindow::Panel::ProxyFor);
    QVERIFY(control<QRadioButton>(*window, "RBResource")->isChecked());
    QVERIFY(control<QRadioButton>(*window, "RBProxy")->isChecked());
    // Every resource with allocated periods, by name.
    QStringList expected;
    for (const proxy::Item& item : proxy::absentItems(program.store(), program.session().schoolCode(),
                                                      Operation::Proxy, ItemKind::Resource)) {
      expected << QString::fromStdString(item.name);
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(testing::listed(control<QListWidget>(*window, "LBxItems")), expected);
    // Nothing has been proxied: Undo Proxy has no item, and the list and "&Next" are disabled.
    window->chooseOperation(Operation::UndoProxy);
    QCOMPARE(control<QListWidget>(*window, "LBxItems")->count(), 0);
    QVERIFY(!control<QListWidget>(*window, "LBxItems")->isEnabled());
    QVERIFY(!control<QPushButton>(*window, "BNext1")->isEnabled());
    for (const char* needsItem : {"BStatsAll", "BStatsItem"}) QVERIFY(!control<QPushButton>(*window, needsItem)->isEnabled());
    // With an absent item listed, its statistics and those of all resources open on their pages.
    window->chooseOperation(Operation::Proxy);
    QCOMPARE(testing::modalOpenedBy([&] { control<QPushButton>(*window, "BStatsAll")->click(); }),
             QStringLiteral("TF12 Resource Statistics"));
    QCOMPARE(testing::modalOpenedBy([&] { control<QPushButton>(*window, "BStatsItem")->click(); }),
             QStringLiteral("TF10 %1 - Statistics").arg(expected.first()));
  }

  // Proxy a teacher for two days and undo it: the audit passes both times, and with the default
  // options the timetable after the undo is the one before.
  void proxyATeacherForTwoDaysAndUndoIt() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    QVERIFY(allocatedSeniorSchool(program));
    QVERIFY(testing::audit(program).passed());
    const QStringList before = timetable(program);
    auto window = openWindow(program);

    const int substitute = chooseTeacherForTwoDays(program, *window);
    QVERIFY2(substitute != 0, "no teacher of the sample with a free substitute on two days");
    const int absent = window->cells()->item();
    const std::string absentName =
        proxy::itemName(program.store(), program.session().schoolCode(), ItemKind::Resource, absent);
    QCOMPARE(control<QLabel>(*window, "STxtPeriods")->text(),
             QStringLiteral("Periods engaged by %1 to be proxied:").arg(QString::fromStdString(absentName)));
    QCOMPARE(testing::listed(control<QListWidget>(*window, "LBxConstraint")),
             QStringList{QStringLiteral("(DAY between \"1\" and \"2\")")});
    const int periods = window->cells()->toProxy();
    QCOMPARE(control<QLabel>(*window, "STxtToProxy")->text(), QStringLiteral("To Proxy: %1").arg(periods));
    for (int day = 3; day <= 9; ++day)
      for (int period = 1; period <= 12; ++period)
        QVERIFY(window->cells()->at(day, period).state != CellState::ToProxy);

    window->next();
    QCOMPARE(window->panel(), ProxyWindow::Panel::ProxyBy);
    QVERIFY(!control<QPushButton>(*window, "BAllocate")->isEnabled());  // nobody ticked yet
    window->tickCandidate(rowOf(window->candidateItems(), substitute), true);
    QCOMPARE(control<QLabel>(*window, "STxtPriority")->text().startsWith(QStringLiteral("Priority: ")), true);
    QVERIFY(control<QPushButton>(*window, "BAllocate")->isEnabled());
    QVERIFY(control<QCheckBox>(*window, "ChBxShuffle")->isChecked());
    QVERIFY(control<QCheckBox>(*window, "ChBxSamePeriod")->isChecked());
    QVERIFY(!control<QCheckBox>(*window, "ChBxSameSubject")->isChecked());
    program.prompter.boxes.clear();
    QTest::mouseClick(control<QPushButton>(*window, "BAllocate"), Qt::LeftButton);

    QVERIFY(window->lastOutcome());
    const proxy::ProxyOutcome proxied = *window->lastOutcome();
    QCOMPARE(proxied.done, proxied.total);
    QVERIFY(proxied.total >= periods);
    QCOMPARE(proxied.failedRestoration, 0);
    QVERIFY(testing::audit(program).passed());
    // The results open in the "Results" window: the school, the run's line, and the substitute's slice.
    ProxyResultsWindow* results = window->resultsWindow();
    QVERIFY(results && results->isVisible());
    QCOMPARE(results->objectName(), QStringLiteral("TF34"));
    const QStringList lines = results->visibleChart()->titleLines();
    QCOMPARE(lines[0], QString::fromStdString(program.school().SNAME));
    QCOMPARE(lines[1], QStringLiteral("%1/%1 periods proxied (%2 %3)")
                           .arg(proxied.total)
                           .arg(QString::fromStdString(proxied.date), QString::fromStdString(proxied.time)));
    QCOMPARE(results->visibleChart()->labels(),
             QStringList{QStringLiteral("%1 %2")
                             .arg(QString::fromStdString(proxy::itemName(
                                 program.store(), program.session().schoolCode(), ItemKind::Resource, substitute)))
                             .arg(proxied.total)});
    QCOMPARE(results->visibleChart()->values(), QList<int>{proxied.total});
    results->accept();
    // The substitute holds the periods at the same cells; nothing is left to proxy on those days.
    QCOMPARE(window->panel(), ProxyWindow::Panel::Periods);
    QCOMPARE(window->cells()->toProxy(), 0);

    // Undo Proxy: the absent teacher is listed, and takes every period back.
    window->back();
    window->chooseOperation(Operation::UndoProxy);
    QCOMPARE(window->absentItems(), (std::vector<proxy::Item>{{absent, absentName}}));
    window->next();
    QCOMPARE(control<QLabel>(*window, "STxtPeriods")->text(),
             QStringLiteral("Periods proxied for %1 to be undone:").arg(QString::fromStdString(absentName)));
    QCOMPARE(window->cells()->toProxy(), proxied.total);
    window->next();
    QVERIFY(!control<QWidget>(*window, "PnlCandidates")->isVisible());
    QCOMPARE(control<QPushButton>(*window, "BAllocate")->text(), QStringLiteral("&Undo Proxy"));
    QCOMPARE(control<QCheckBox>(*window, "ChBxSamePeriod")->text(),
             QStringLiteral("Restore at the same period and day"));
    program.prompter.boxes.clear();
    window->run();
    QVERIFY(window->lastOutcome());
    QCOMPARE(window->lastOutcome()->done, proxied.total);
    QCOMPARE(window->lastOutcome()->failedRestoration, 0);
    QVERIFY(window->resultsWindow()->visibleChart()->titleLines().join(QLatin1Char('\n'))
                .contains(QStringLiteral("%1/%1 proxy periods undone (").arg(proxied.total)));
    window->resultsWindow()->accept();
    QVERIFY(testing::audit(program).passed());
    QCOMPARE(timetable(program), before);
    // The proxy indents went with their records: nothing is left to undo.
    QVERIFY(proxy::absentItems(program.store(), program.session().schoolCode(), Operation::UndoProxy,
                               ItemKind::Resource)
                .empty());
  }

  // What the window refuses, verbatim, and where it stays.
  void refusals_data() {
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("NoPeriodsSelected")
        << 0 << static_cast<int>(MessageKind::Error)
        << QStringLiteral("No periods selected. Ensure at least one selection.");
    QTest::newRow("StopDuringARun") << 1 << static_cast<int>(MessageKind::Information)
                                    << QStringLiteral("Please wait. Proxy allocation will stop in a while.");
  }

  void refusals() {
    QFETCH(int, refusal);
    QFETCH(int, kind);
    QFETCH(QString, text);
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    QVERIFY(allocatedSeniorSchool(program));
    auto window = openWindow(program);
    window->next();
    if (refusal == 0) {
      // Every period turned to "Do not Proxy": the periods panel does not let go.
      for (auto [day, period] : cellsToProxy(*window)) {
        window->selectCell(day, period);
        control<QCheckBox>(*window, "ChBxProxy")->click();
      }
      QCOMPARE(window->cells()->toProxy(), 0);
      QVERIFY(window->cells()->ignored() > 0);
      program.prompter.boxes.clear();
      window->next();
      QCOMPARE(window->panel(), ProxyWindow::Panel::Periods);
    } else {
      window->next();
      window->selectAllCandidates();
      program.prompter.boxes.clear();
      QTimer::singleShot(0, window.get(), [&window] { window->stop(); });
      window->run();
      QVERIFY(window->lastOutcome() && window->lastOutcome()->stopped);
    }
    QVERIFY(!program.prompter.boxes.empty());
    QCOMPARE(static_cast<int>(program.prompter.boxes[0].kind), kind);
    QCOMPARE(QString::fromStdString(program.prompter.boxes[0].text), text);
    QVERIFY(testing::audit(program).passed());
  }

  void theConstraintWindowOpensWithTheProxyCaption() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    QVERIFY(allocatedSeniorSchool(program));
    auto window = std::make_unique<ProxyWindow>(program.application(), ShowHelp{});
    window->show();
    window->next();
    const int periods = window->cells()->toProxy();
    QString caption;
    QTimer::singleShot(0, window.get(), [&caption] {
      QWidget* front = QApplication::activeModalWidget();
      if (!front) return;
      caption = front->objectName() + QLatin1Char('|') + front->windowTitle();
      static_cast<QDialog*>(front)->reject();
    });
    QTest::mouseClick(control<QCheckBox>(*window, "ChBxConstraint"), Qt::LeftButton);
    QCOMPARE(caption,
             QStringLiteral("TF7|%1 - Proxy Constraint").arg(QString::fromStdString(program.school().SNAME)));
    // Cancelled: no constraint, the box clear and the periods as they were.
    QVERIFY(!control<QCheckBox>(*window, "ChBxConstraint")->isChecked());
    QCOMPARE(control<QListWidget>(*window, "LBxConstraint")->count(), 0);
    QCOMPARE(window->cells()->toProxy(), periods);
  }

  // Stop in the middle of a run of many substitutes: the run ends after the indent in hand, every
  // table stays consistent, and what is left can be proxied afterwards.
  void stopDuringARunLeavesConsistentTables() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    QVERIFY(allocatedSeniorSchool(program));
    auto window = openWindow(program);
    // The busiest resource: the most indents to work through.
    int busiest = 0;
    int most = -1;
    for (int row = 0; row < static_cast<int>(window->absentItems().size()); ++row) {
      const int code = window->absentItems()[static_cast<std::size_t>(row)].code;
      const auto resource = program.store().table<store::TTeac>().find(
          store::TTeac::TEACCODE, {program.session().schoolCode(), code});
      if (resource && resource->TCHOPTION != "Y" && resource->TALLOCLEC > most) {
        most = resource->TALLOCLEC;
        busiest = row;
      }
    }
    window->chooseAbsentItem(busiest);
    window->next();
    const int before = window->cells()->toProxy();
    window->next();
    window->selectAllCandidates();

    // A person's click once the first periods are done; the longest gap between the ticks is how
    // long the window could not repaint.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QString gapEnd;
    bool clicked = false;
    QTimer clicker;
    clicker.setInterval(2);
    connect(&clicker, &QTimer::timeout, window.get(), [&] {
      if (window->running() && sinceTick.isValid() && sinceTick.elapsed() > longestGap) {
        longestGap = sinceTick.elapsed();
        gapEnd = control<QLabel>(*window, "LblRun")->text() + QStringLiteral(" / ") +
                 control<QLabel>(*window, "LblDone")->text();
      }
      sinceTick.restart();
      if (clicked || !window->running() || control<QLabel>(*window, "LblDone")->text().isEmpty()) return;
      clicked = true;
      QTest::mouseClick(control<QPushButton>(*window, "BStop"), Qt::LeftButton);
    });
    sinceTick.start();
    clicker.start();
    long ticksDuringCommits = 0;
    {
      // The run's commits work on a worker thread while the window turns its event loop.
      testing::AsideCommitWatch watch;
      window->run();
      ticksDuringCommits = watch.ticksDuringCommits();
    }
    clicker.stop();
    qInfo("longest gap between ticks during the proxy run: %lld ms (ending at \"%s\"); the run noticed Stop "
          "%lld ms after the click",
          longestGap, qPrintable(gapEnd), window->progress().stopNoticedAfterMs());

    QVERIFY(clicked);
    QVERIFY(ticksDuringCommits > 0);
    QVERIFY(window->lastOutcome());
    const proxy::ProxyOutcome& outcome = *window->lastOutcome();
    QVERIFY(outcome.stopped);
    QVERIFY(outcome.done > 0);
    QVERIFY(outcome.done < outcome.total);
    QVERIFY(testing::audit(program).passed());
    // Every proxy record names a live proxy indent that holds what it asks for.
    for (const store::TProxy& record : program.store().table<store::TProxy>().range(store::TProxy::primary)) {
      const auto indent = program.store().table<store::TAlloc>().find(
          store::TAlloc::primary, {program.session().schoolCode(), record.PXBYSERIALNO});
      QVERIFY(indent);
      QCOMPARE(indent->AACTIVE, std::string("Y"));
      QCOMPARE(indent->ANOLECALL, indent->ANOOFLEC);
    }
    // The rest can be proxied: the periods left are still to proxy, and the run can start again.
    QCOMPARE(window->panel(), ProxyWindow::Panel::ProxyBy);
    QVERIFY(window->cells()->toProxy() > 0);
    QVERIFY(window->cells()->toProxy() <= before);
    QVERIFY(control<QPushButton>(*window, "BAllocate")->isEnabled());
    QVERIFY(!control<QPushButton>(*window, "BStop")->isVisible());
  }

  // The main window's "Pro&xy" recommends a backup first: Yes opens the backup window, and either
  // answer goes on to the proxy window.
  void theMainWindowOffersABackupBeforeTheProxy_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("windows");
    QTest::newRow("Yes") << true << QStringList{"TF31", "TF32"};
    QTest::newRow("No") << false << QStringList{"TF32"};
  }

  void theMainWindowOffersABackupBeforeTheProxy() {
    QFETCH(bool, answer);
    QFETCH(QStringList, windows);
    QTemporaryDir folder;
    AnsweringPrompter prompter;
    MainWindow window(QDir(folder.path()), prompter);
    QVERIFY(window.start());
    QSignalSpy activated(&window, &MainWindow::activated);
    window.show();
    QVERIFY(activated.wait());
    const testing::GeneratedSchool generated =
        testing::writeGeneratedSchool(window.application().store(), {.seed = 1});
    QVERIFY(window.application().session().setSchool(generated.school));
    window.refresh();
    prompter.answers.push_back(answer);
    QStringList opened;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, &window, [&] {
      QWidget* front = QApplication::activeModalWidget();
      if (!front) return;
      opened << front->objectName();
      static_cast<QDialog*>(front)->reject();
    });
    watch.start();
    QAction* proxy = window.findChild<QAction*>(QStringLiteral("actionProxy"));
    QVERIFY(proxy && proxy->isEnabled());
    proxy->trigger();
    QTRY_VERIFY(opened.contains(QStringLiteral("TF32")) && !QApplication::activeModalWidget());
    watch.stop();
    QCOMPARE(opened, windows);
    QVERIFY(window.proxyWindow());
    QStringList shown;
    for (const AnsweringPrompter::Box& box : prompter.boxes) shown << QString::fromStdString(box.text);
    QCOMPARE(shown, QStringList{kBackupQuestion});
    QCOMPARE(prompter.boxes[0].kind, MessageKind::Warning);
    QVERIFY(prompter.boxes[0].question);
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::ProxyWindowTest)
#include "proxy_window_test.moc"
