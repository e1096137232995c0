/*
 * Drives the allocation window through Qt Test. Each slot starts a program over its own folder,
 * adds a school and opens the window with seed 1. It then clicks the window's buttons and checks
 * the run's outcome, the prompter's boxes, the school's save flag and an audit of the stored
 * timetable. Outcomes are read right after click returns, so the run has ended by then.
 * StopClicker rides a 2 ms QTimer through the event loop that the run pumps, so it can sample
 * labels or press Stop mid-run; AsideCommitWatch does the same during the final commit. kStopCases
 * pairs a stop moment with the saved phases it may leave.
 */
#include "app/engine/allocation_window.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/charts/slice_chart.h"
#include "app/engine/category_charts.h"
#include "app/statistics/school_statistics_window.h"
#include "app/engine/engine_core.h"
#include "core/engine/allocation_options.h"
#include "core/engine/quick_save.h"
#include "tests/app/support/aside_commit_watch.h"
#include "tests/app/support/allocation_data.h"
#include "tests/app/support/window_controls.h"

namespace tavrel::app {

using testing::ProgramFolder;
using testing::ProgramStart;
using testing::control;

namespace {

// Returns an empty string when no label of that name exists, so a check such as startsWith fails
// instead of crashing.
QString text(QWidget& window, const char* label) {
  QLabel* found = control<QLabel>(window, label);
  return found ? found->text() : QString();
}

// The periods processed so far, from "<n>/<total> periods processed (<pct>%)".
int processed(AllocationWindow& window) {
  // Takes the text before the first slash, so "412/900 periods processed (45%)" gives 412; an
  // empty label gives 0, since toInt of an empty string is 0.
  return text(window, "LblProcessed").section(QLatin1Char('/'), 0, 0).toInt();
}

// Presses Stop from a timer once the run reaches a point, as a person would while the run pumps
// the event loop; meanwhile it keeps the longest gap between two of its ticks, which is the longest
// time the window could not repaint.
class StopClicker {
 public:
  using When = std::function<bool(AllocationWindow&)>;

  // The timer starts at once and sinceTick_ starts with it, so the first gap is measured from
  // construction.
  StopClicker(AllocationWindow& window, When when) : window_(window), when_(std::move(when)) {
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
    sinceTick_.start();
  }

  // clicked_ becomes valid only when tick presses Stop, so it doubles as the "has clicked" flag.
  bool clicked() const { return clicked_.isValid(); }
  // Gives -1 when Stop was never pressed, which the caller logs as is.
  qint64 msSinceClick() const { return clicked_.isValid() ? clicked_.elapsed() : -1; }
  qint64 longestGapMs() const { return longestGap_; }

 private:
  void tick() {
    // A gap counts only if the run is still going at this tick, so idle time before and after the
    // run is left out of the longest gap.
    if (window_.running()) longestGap_ = std::max(longestGap_, sinceTick_.elapsed());
    sinceTick_.restart();
    // Stop is pressed at most once. With no predicate it never clicks. The predicate runs only
    // while the run is going, so a predicate that returns false can serve as a sampler.
    if (clicked() || !when_ || !window_.running() || !when_(window_)) return;
    // Started before the click, so msSinceClick covers the whole stop path that the mouse click
    // triggers, including the quick-save.
    clicked_.start();
    QTest::mouseClick(control<QPushButton>(window_, "BStop"), Qt::LeftButton);
  }

  AllocationWindow& window_;
  When when_;
  QTimer timer_;
  QElapsedTimer sinceTick_;
  QElapsedTimer clicked_;
  qint64 longestGap_ = 0;
};

// One way to stop a run. savedPhases holds the phase chars that savedState may report after a stop
// at that moment.
struct StopCase {
  const char* name;
  StopClicker::When when;
  QList<char> savedPhases;
};

// "Batch" waits until the main label reads "Allocating ..." and at least 400 periods are
// processed; "WriteBack" waits for the label that reports timetable blocks saved.
const StopCase kStopCases[] = {
    {"Batch",
     [](AllocationWindow& w) { return text(w, "LblMain").startsWith(QStringLiteral("Allocating ")) && processed(w) >= 400; },
     {'B'}},
    {"WriteBack",
     [](AllocationWindow& w) { return text(w, "LblMain").contains(QStringLiteral(" timetable blocks saved")); },
     {'C', 'T'}},
};

}  // namespace

// Every slot builds its own ProgramFolder and window, so no slot sees another slot's store or
// settings.
class AllocationWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<AllocationWindow> openWindow(ProgramStart& program) {
    // Seed 1 fixes the run's draws; theWindowTurnsThroughTheFinalCommit relies on this when it
    // compares against a windowless run with seed 1.
    auto window = std::make_unique<AllocationWindow>(program.application(), ShowHelp{});
    window->setSeed(1);
    window->progress().setPumpInterval(std::chrono::milliseconds(0));
    window->show();
    return window;
  }

  // A failing QVERIFY here returns from this helper only, so the caller goes on, but the test is
  // already marked failed. The button's name is the failure text.
  void click(QWidget& window, const char* button) {
    QPushButton* found = control<QPushButton>(window, button);
    QVERIFY(found);
    QVERIFY2(found->isEnabled() && found->isVisible(), button);
    QTest::mouseClick(found, Qt::LeftButton);
  }

  // Every timetable row of the current school: owner kind and code, day, period, and what it holds.
  static QList<QString> timetableOf(ProgramStart& program) {
    // Reads the rows of the school's primary-key range. Class rows ("C") show the class first and
    // the teacher later, the rest the reverse.
    QList<QString> rows;
    for (const store::TTtbl& row : program.store().table<store::TTtbl>().range(
             store::TTtbl::primary, {program.session().schoolCode()})) {
      rows << QStringLiteral("%1 %2 %3 %4: %5 %6 %7 %8")
                  .arg(QString::fromStdString(row.TTYPE))
                  .arg(row.TTYPE == "C" ? row.TCLASS : row.TTEACHER)
                  .arg(row.TDAY)
                  .arg(row.TLECTNO)
                  .arg(row.TSUBJECT)
                  .arg(row.TSERIAL)
                  .arg(row.TTYPE == "C" ? row.TTEACHER : row.TCLASS)
                  .arg(row.TCLUSLECNO);
    }
    // Sorting makes the list independent of store order, so two stores with the same rows compare
    // equal.
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // %1 is used twice, so 120 periods give "120/120 periods allocated. 100 % complete. Time
  // elapsed: ...".
  static QString completion(int periods, const std::string& elapsed) {
    return QStringLiteral("%1/%1 periods allocated. 100 % complete. Time elapsed: %2.")
        .arg(periods)
        .arg(QString::fromStdString(elapsed));
  }

 private slots:
  void opensWithTheSwitchesAndTheIdleButtons() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    testing::SmallSchool school(program);
    auto window = openWindow(program);
    QCOMPARE(window->objectName(), QStringLiteral("TF17"));
    QCOMPARE(window->windowTitle(), QStringLiteral("SCHOOL1 - Allocate All"));
    // Object name and caption of each option box, checked in this order.
    const std::pair<const char*, const char*> switches[] = {
        {"DBChBxSUL", "Apply for Class per Day upper limit of Subject"},
        {"DBChBxTUL", "Apply for Class per Day upper limit of Resource"},
        {"DBChBxTULD", "Apply per Day upper limit of Resource"},
        {"DBChBxSQUL", "Apply Resource Continuity Sequence upper limit"},
        {"ChBxClusPermit", "Apply Cluster Permission for Regular indents"},
        {"DBChBxASve", "Auto QuickSave at 20% intervals while allocating"}};
    for (const auto& [name, caption] : switches) {
      QCheckBox* box = control<QCheckBox>(*window, name);
      QVERIFY(box);
      QCOMPARE(box->text(), QString::fromLatin1(caption));
    }
    // A school of 25 serials or fewer is not offered the automatic quick-saves.
    QVERIFY(!control<QCheckBox>(*window, "DBChBxASve")->isEnabled());
    QVERIFY(!control<QCheckBox>(*window, "DBChBxASve")->isChecked());
    const std::pair<const char*, const char*> buttons[] = {
        {"BAlloc", "Click here to allocate afresh"},
        {"BRsume", "Click here to resume an incomplete allocation"},
        {"BStop", "Click here to abort or resume later"}};
    // Each button is matched to its tooltip by object name.
    for (const auto& [name, hint] : buttons) QCOMPARE(control<QPushButton>(*window, name)->toolTip(), QString::fromLatin1(hint));
    QVERIFY(control<QPushButton>(*window, "BAlloc")->isEnabled());
    QVERIFY(!control<QPushButton>(*window, "BRsume")->isEnabled());
    // Stop stays hidden while no run is going.
    QVERIFY(control<QPushButton>(*window, "BStop")->isHidden());
    QPushButton* statistics = control<QPushButton>(*window, "BStats");
    QCOMPARE(statistics->text(), QStringLiteral("S&tatistics"));
    QVERIFY(statistics->isEnabled());
    // It opens "School Statistics" on its first page, without a run's time.
    QString chartTitle;
    // Called with the modal while it is open. It records the chart's last title line only when the
    // modal is the statistics window.
    auto readTitle = [&chartTitle](QDialog& shown) {
      if (auto* chart = qobject_cast<SchoolStatisticsWindow*>(&shown))
        chartTitle = chart->visibleChart()->titleLines().last();
    };
    // modalOpened runs the click and reports the modal's code and page, here "TF27" on page 1.
    const testing::OpenedModal opened = testing::modalOpened([&] { click(*window, "BStats"); }, readTitle);
    QCOMPARE(opened.codeAndPage(), QStringLiteral("TF27 1"));
    // SmallSchool has three periods in all, as the incomplete-run test's "2/3" also shows.
    QCOMPARE(chartTitle, QStringLiteral("Total periods : 3"));
    // Before any run, the cancel button reads Close.
    QCOMPARE(control<QPushButton>(*window, "BPRunCncl")->text(), QStringLiteral("&Close"));
  }

  // The sample's senior school through the window: every period placed, the completion message,
  // the window closed and a timetable the audit passes.
  void allocateAllOnTheSampleSeniorSchool() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    QVERIFY(testing::addSampleSeniorSchool(program) > 0);
    auto window = openWindow(program);
    // click returns only after the run and its final message, so this time covers the whole
    // allocation.
    QElapsedTimer clickToMessage;
    clickToMessage.start();
    click(*window, "BAlloc");
    const qint64 ms = clickToMessage.elapsed();
    const engine::RunOutcome& outcome = window->lastOutcome();
    QCOMPARE(outcome.end, engine::RunEnd::Completed);
    QVERIFY(outcome.totalPeriods > 0);
    QCOMPARE(outcome.done, outcome.totalPeriods);
    // Exactly one box, the completion message, and one beep.
    QCOMPARE(program.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(program.prompter.boxes[0].text), completion(outcome.totalPeriods, outcome.elapsed));
    QCOMPARE(program.prompter.beeps, 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    const engine::AuditReport audit = testing::audit(program);
    QVERIFY2(audit.passed(), audit.passed() ? "" : audit.texts().front().c_str());
    // "N" after a completed run, against "Y" after a stop and "R" once a stopped window is
    // rejected.
    QCOMPARE(program.school().SSAVEDONE, std::string("N"));
    // Logged only; the time is not asserted.
    qInfo("Senior school of the sample: %d periods, click to the final message %lld ms", outcome.totalPeriods, ms);
  }

  // The final commit runs on a worker thread: the window's timer ticks through it, with Stop
  // disabled and the run's label shown, and the tables it writes are those the same run writes
  // without a window (the engine's own commit, in place).
  void theWindowTurnsThroughTheFinalCommitAndWritesTheSameTables() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    QVERIFY(testing::addSampleSeniorSchool(program) > 0);
    auto window = openWindow(program);
    QPushButton* stop = control<QPushButton>(*window, "BStop");
    long finalCommitTicks = 0;
    QString labelMeanwhile;
    {
      // Counts only the commit ticks in which the run is going and Stop is shown but disabled,
      // which is the state this test expects during the commit.
      testing::AsideCommitWatch watch([&](bool duringCommit) {
        if (!duringCommit || !window->running() || !stop->isVisible() || stop->isEnabled()) return;
        ++finalCommitTicks;
        QLabel* label = control<QLabel>(*window, "LblMain");
        // Keeps the last label text seen in that state, or empty if the label was hidden.
        labelMeanwhile = label->isVisible() ? label->text() : QString();
      });
      click(*window, "BAlloc");
      // Checked inside the scope, while the watch still exists.
      QVERIFY(watch.commitsAside() > 0);
    }
    const engine::RunOutcome& outcome = window->lastOutcome();
    QCOMPARE(outcome.end, engine::RunEnd::Completed);
    QCOMPARE(outcome.done, outcome.totalPeriods);
    QVERIFY(finalCommitTicks > 0);
    QVERIFY(window->progress().turnsAside() > 0);
    QVERIFY2(labelMeanwhile.endsWith(QStringLiteral(" Resource timetable blocks saved")), qPrintable(labelMeanwhile));
    const engine::AuditReport audit = testing::audit(program);
    QVERIFY2(audit.passed(), audit.passed() ? "" : audit.texts().front().c_str());

    // The same school in a second folder, run with no window through SilentProgress and
    // SystemClock. Both runs use seed 1 and the stored cluster permission, so they should draw
    // alike and leave the same rows.
    ProgramFolder inPlace;
    ProgramStart& alone = inPlace.start();
    QVERIFY(alone.ready());
    QVERIFY(testing::addSampleSeniorSchool(alone) > 0);
    SilentProgress silent;
    SystemClock clock;
    engine::AllocationRun run(
        alone.session(), engine::EnginePorts{alone.prompter, silent, clock},
        engine::RunSettings{.seed = 1, .clusterPermission = engine::allocationOptions(alone.session()).clusterPermission});
    QCOMPARE(run.allocate().done, outcome.done);
    QCOMPARE(timetableOf(alone), timetableOf(program));
  }

  // Stop during the final commit has nothing left to stop: it is disabled, a click and closing the
  // window are refused, and the run ends complete with every period saved and no job left waiting.
  void stopDuringTheFinalCommitIsRefusedAndTheRunCompletes() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    QVERIFY(testing::addSampleSeniorSchool(program) > 0);
    auto window = openWindow(program);
    QPushButton* stop = control<QPushButton>(*window, "BStop");
    bool tried = false;
    bool refused = false;
    {
      testing::AsideCommitWatch watch([&](bool duringCommit) {
        // tried limits the attempt to the first qualifying tick.
        if (tried || !duringCommit || !window->running() || !stop->isVisible() || stop->isEnabled()) return;
        tried = true;
        // Three ways to stop: a click, stop() and close(). Each must be refused during the commit.
        QTest::mouseClick(stop, Qt::LeftButton);
        window->stop();
        window->close();
        // Holds only if, after all three, the run still goes, the window and Stop are still shown
        // and no stop was requested.
        refused = window->running() && window->isVisible() && stop->isVisible() && !window->progress().stopRequested();
      });
      click(*window, "BAlloc");
    }
    QVERIFY(tried);
    QVERIFY(refused);
    const engine::RunOutcome& outcome = window->lastOutcome();
    QCOMPARE(outcome.end, engine::RunEnd::Completed);
    QCOMPARE(outcome.done, outcome.totalPeriods);
    QCOMPARE(program.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(program.prompter.boxes[0].text), completion(outcome.totalPeriods, outcome.elapsed));
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(program.school().SSAVEDONE, std::string("N"));
    // No quick-save folder for the school exists, so nothing is left to resume.
    QVERIFY(!std::filesystem::exists(engine::quickSaveFolder(program.store(), program.session().schoolCode())));
    const engine::AuditReport audit = testing::audit(program);
    QVERIFY2(audit.passed(), audit.passed() ? "" : audit.texts().front().c_str());
  }

  // The labels, bars and charts while and after the run, on the generated school.
  void showsTheCountsBarsAndChartsOfTheRun() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    const testing::GeneratedSchool generated = testing::addGeneratedSchool(program);
    auto window = openWindow(program);
    // Label name to the set of texts it showed.
    QMap<QString, QSet<QString>> seen;  // every text each label showed
    // The predicate always returns false, so this clicker never presses Stop; it samples the
    // labels every 2 ms and measures the repaint gaps.
    StopClicker watch(*window, [&seen](AllocationWindow& w) {
      for (const char* name : {"LblMain", "LblAllocated", "LblFailed", "LblProcessed", "LblCategory", "LblNote"}) {
        if (!text(w, name).isEmpty()) seen[QString::fromLatin1(name)].insert(text(w, name));
      }
      return false;
    });
    QElapsedTimer run;
    run.start();
    click(*window, "BAlloc");
    QCOMPARE(window->lastOutcome().end, engine::RunEnd::Completed);
    qInfo("Generated school: %d periods in %lld ms; longest time without repainting %lld ms", generated.periods,
          run.elapsed(), watch.longestGapMs());
    const QString total = QString::number(generated.periods);
    // Anchors the pattern with ^ and $, so the whole text must match. On a miss it prints every
    // text the label showed.
    auto sawMatching = [&seen](const char* label, const QString& pattern) {
      const QRegularExpression expression(QLatin1Char('^') + pattern + QLatin1Char('$'));
      for (const QString& shown : seen.value(QString::fromLatin1(label))) {
        if (expression.match(shown).hasMatch()) return true;
      }
      qWarning() << label << "showed" << seen.value(QString::fromLatin1(label));
      return false;
    };
    QVERIFY(sawMatching("LblMain", QStringLiteral("Allocating (SPECIFIC|GROUP|PART TIME|CLUSTER|ONE PER DAY|CONSTRAINT|SIMPLE) periods\\.\\.\\.")));
    QVERIFY(sawMatching("LblAllocated", QStringLiteral("[1-9][0-9]*/%1 periods allocated \\([0-9]+%\\)").arg(total)));
    QVERIFY(sawMatching("LblFailed", QStringLiteral("0/%1 periods failed allocation \\(0%\\)").arg(total)));
    QVERIFY(sawMatching("LblProcessed", QStringLiteral("[1-9][0-9]*/%1 periods processed \\([0-9]+%\\)").arg(total)));
    QVERIFY(sawMatching("LblCategory", QStringLiteral("[A-Z ]+: 0/[1-9][0-9]* periods failed allocation")));
    QVERIFY(sawMatching("LblNote", QStringLiteral("Allocation job may be stopped any time and resumed later")));
    QVERIFY(text(*window, "LblTime").startsWith(QStringLiteral("Time elapsed: ")));
    // Every category of the run has its slice in the allocated chart.
    CategoryCharts* charts = window->findChild<CategoryCharts*>();
    // One slice for each category tally of the run.
    const QStringList slices = CategoryCharts::sliceLabels(charts->allocatedChart());
    QCOMPARE(slices.size(), int(window->lastOutcome().tallies.size()));
    int sum = 0;
    // The last space-separated field of each slice label is its count; the counts must add up to
    // the school's periods.
    for (const QString& slice : slices) sum += slice.section(QLatin1Char(' '), -1).toInt();
    QCOMPARE(sum, generated.periods);
    // With nothing failed, the failed chart has no slices and stays hidden.
    QVERIFY(CategoryCharts::sliceLabels(charts->failedChart()).isEmpty());
    QVERIFY(!charts->failedChart()->isVisibleTo(charts));
    // Colour 0 is white and colour 13 is black.
    QCOMPARE(CategoryCharts::sliceColour(0), QColor(Qt::white));
    QCOMPARE(CategoryCharts::sliceColour(13), QColor(Qt::black));
  }

  void stopThenResume_data() {
    QTest::addColumn<int>("stopCase");
    QTest::addColumn<bool>("restart");
    // Two rows per case, e.g. "BatchInTheSameWindow" and "BatchAfterARestart". stopCase is the
    // index into kStopCases.
    for (int i = 0; i < int(std::size(kStopCases)); ++i) {
      QTest::newRow((std::string(kStopCases[i].name) + "InTheSameWindow").c_str()) << i << false;
      QTest::newRow((std::string(kStopCases[i].name) + "AfterARestart").c_str()) << i << true;
    }
  }

  // Stop in a phase of the run, by a click while it works; the run is quick-saved, Resume is
  // enabled, and resuming (in the same window, or after the program was closed and started again
  // over the same folder) places every period with a timetable the audit passes.
  void stopThenResume() {
    QFETCH(int, stopCase);
    QFETCH(bool, restart);
    const StopCase& when = kStopCases[stopCase];
    ProgramFolder folder;
    // A pointer, because a restart starts a new program over the same folder.
    ProgramStart* program = &folder.start();
    QVERIFY(program->ready());
    const testing::GeneratedSchool generated = testing::addGeneratedSchool(*program);
    auto window = openWindow(*program);
    // -1 marks a time not measured.
    qint64 stopMs = -1, longestGap = 0, noticedMs = -1;
    {
      // The clicker lives only in this scope, so it is gone before Resume and cannot stop the
      // resumed run.
      StopClicker clicker(*window, when.when);
      click(*window, "BAlloc");
      QVERIFY(clicker.clicked());
      stopMs = clicker.msSinceClick();
      longestGap = clicker.longestGapMs();
      noticedMs = window->progress().stopNoticedAfterMs();
    }
    QCOMPARE(window->lastOutcome().end, engine::RunEnd::Stopped);
    const store::TSchl saved = program->school();
    QCOMPARE(saved.SSAVEDONE, std::string("Y"));
    // The saved phase must be one the case allows; the saved position string is the failure text.
    QVERIFY2(when.savedPhases.contains(engine::savedState(saved).phase), saved.SSAVEPOS.c_str());
    QVERIFY(control<QPushButton>(*window, "BRsume")->isEnabled());
    QVERIFY(control<QPushButton>(*window, "BAlloc")->isEnabled());
    QVERIFY(control<QPushButton>(*window, "BStop")->isHidden());
    // A stopped run shows no message box.
    QVERIFY(program->prompter.boxes.empty());
    qInfo("%s: the run noticed Stop %lld ms after the click and had quick-saved and ended %lld ms after it; "
          "longest time without repainting %lld ms",
          when.name, noticedMs, stopMs, longestGap);
    // Asserted after the log, so the timings print even when this fails.
    QVERIFY(noticedMs >= 0);

    if (restart) {
      // Rejecting the stopped window turns the save flag from "Y" to "R".
      window->reject();
      QCOMPARE(program->school().SSAVEDONE, std::string("R"));
      // The window goes before folder.stop, so no window outlives the program it was built on.
      window.reset();
      folder.stop();
      program = &folder.start();
      QVERIFY(program->ready());
      // The new program must be pointed at the generated school again before the window opens.
      QVERIFY(program->session().setSchool(generated.school));
      window = openWindow(*program);
      QVERIFY(control<QPushButton>(*window, "BRsume")->isEnabled());
      QVERIFY(control<QPushButton>(*window, "BRsume")->isDefault());
    }
    click(*window, "BRsume");
    const engine::RunOutcome& outcome = window->lastOutcome();
    QCOMPARE(outcome.end, engine::RunEnd::Completed);
    // Done plus failed covers every period in both outcomes below.
    QCOMPARE(outcome.done + outcome.failed, generated.periods);
    QCOMPARE(program->prompter.boxes.size(), std::size_t{1});
    // The resumed run draws afresh from where the click stopped it, so on a rare draw a period
    // stays short; the window then ends on its list instead of closing.
    if (outcome.done == generated.periods) {
      QCOMPARE(QString::fromStdString(program->prompter.boxes[0].text), completion(generated.periods, outcome.elapsed));
      QVERIFY(!window->isVisible());
    } else {
      QVERIFY(outcome.anyIncomplete);
      QVERIFY(control<QListWidget>(*window, "LBxIncomplete")->count() > 0);
      QVERIFY(window->isVisible());
    }
    QCOMPARE(program->school().SSAVEDONE, std::string("N"));
    const engine::AuditReport audit = testing::audit(*program);
    QVERIFY2(audit.passed(), audit.passed() ? "" : audit.texts().front().c_str());
  }

  // "&Allocate" over a stopped job asks first; No leaves the job to be resumed.
  void allocatingAfreshOverAStoppedJobAsksFirst() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    testing::addGeneratedSchool(program);
    auto window = openWindow(program);
    {
      // The "Batch" case stops the first run partway through.
      StopClicker clicker(*window, kStopCases[0].when);
      click(*window, "BAlloc");
    }
    QCOMPARE(window->lastOutcome().end, engine::RunEnd::Stopped);
    // A second Allocate over the saved job asks first. The reply given here ends the run as
    // Declined, as the check below shows.
    click(*window, "BAlloc");
    QCOMPARE(program.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(program.prompter.boxes[0].text,
             std::string("Your previous allocation job is incomplete. If you select Yes, the allocation will start "
                         "afresh. Select No to exit and use Resume to continue your incomplete job."));
    QCOMPARE(window->lastOutcome().end, engine::RunEnd::Declined);
    // The job stays saved and Resume stays on.
    QCOMPARE(program.school().SSAVEDONE, std::string("Y"));
    QVERIFY(control<QPushButton>(*window, "BRsume")->isEnabled());
    QVERIFY(control<QCheckBox>(*window, "DBChBxSUL")->isEnabled());
  }

  // An indent that cannot get all its periods: the window stays open on the list of what was not
  // allocated, and the closing message names it.
  void anIncompleteRunNamesTheIndentsLeftShort() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    testing::SmallSchool school(program);
    auto window = openWindow(program);
    click(*window, "BAlloc");
    const engine::RunOutcome& outcome = window->lastOutcome();
    QCOMPARE(outcome.end, engine::RunEnd::Completed);
    QVERIFY(outcome.anyIncomplete);
    // Two of the three Maths periods fit; the daily limit of one leaves the third unplaced.
    QCOMPARE(outcome.done, 2);
    QVERIFY(window->isVisible());
    QListWidget* list = control<QListWidget>(*window, "LBxIncomplete");
    QCOMPARE(list->count(), 1);
    // With why the period cannot be placed: no timetable of the week holds a third period.
    const QString line = QStringLiteral(
        "7A, MS OSEI, Maths, Regular (SIMPLE): 1 of 3 periods not allocated - 7A may have at most 1 period of Maths "
        "a day");
    QCOMPARE(list->item(0)->text(), line);
    // 2 of 3 gives 66.67 %, shown truncated as "66 %".
    QCOMPARE(text(*window, "LblResult"), QStringLiteral("2/3 periods allocated. 66 % complete. Not allocated:"));
    QCOMPARE(program.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(program.prompter.boxes[0].text),
             QStringLiteral("2/3 periods allocated. 66 % complete. Time elapsed: %1.\n\n1 indent remains incomplete:\n%2")
                 .arg(QString::fromStdString(outcome.elapsed), line));
    // Nothing was saved, so there is nothing to resume.
    QVERIFY(!control<QPushButton>(*window, "BRsume")->isEnabled());
    QVERIFY(control<QPushButton>(*window, "BPRunCncl")->isEnabled());
    const engine::AuditReport audit = testing::audit(program);
    QVERIFY2(audit.passed(), audit.passed() ? "" : audit.texts().front().c_str());
    // "School Statistics" opens over the window on its "Allocation Status" page, with the run's time.
    SchoolStatisticsWindow* statistics = window->schoolStatistics();
    QVERIFY(statistics && statistics->isVisible());
    // kAllocationStatusPage counts from 1, the stack index from 0.
    QCOMPARE(statistics->pages()->currentIndex(), SchoolStatisticsWindow::kAllocationStatusPage - 1);
    QCOMPARE(statistics->visibleChart()->titleLines().last(),
             QStringLiteral("Time Elapsed : ") + QString::fromStdString(outcome.elapsed));
    // Two periods allocated and one not.
    QCOMPARE(statistics->visibleChart()->values(), (QList<int>{2, 1}));
    window->reject();
    // Rejecting the window hides the statistics window it opened.
    QVERIFY(!statistics->isVisible());
  }

  // The switches are posted when a run starts; the continuity switch asks first.
  void theSwitchesArePostedWhenARunStarts() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    testing::SmallSchool school(program);
    auto window = openWindow(program);
    // SUL unchecked should post as ISUL_CLASS false; SQUL checked raises the continuity question.
    control<QCheckBox>(*window, "DBChBxSUL")->setChecked(false);
    control<QCheckBox>(*window, "DBChBxSQUL")->setChecked(true);
    control<QCheckBox>(*window, "ChBxClusPermit")->setChecked(true);
    click(*window, "BAlloc");  // the question is answered No
    QCOMPARE(program.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(program.prompter.boxes[0].text,
             std::string("Applying Resource continuity sequence upper limit slows  the allocation process. It may take "
                         "more time if the allocation is complex. Select Yes to continue."));
    QCOMPARE(window->lastOutcome().end, engine::RunEnd::Declined);
    const store::TInst institution = program.store().institution();
    // The switches are stored although the run was declined, so posting happens before the
    // question.
    QVERIFY(!institution.ISUL_CLASS);
    QVERIFY(institution.ITSQUL);
    QVERIFY(program.session().ClusterPermission);
    QVERIFY(control<QPushButton>(*window, "BAlloc")->isEnabled());
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::AllocationWindowTest)
#include "allocation_window_test.moc"
