// A school holding a stopped "Allocate All" run, as the main window meets it after a restart:
// the commands that open a work window ask the resume question first; Yes opens the allocation
// window ready to resume (whatever command was given), No clears the job and nothing else changes.
// "Allocate All" itself opens without the question, with its Resume at hand.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/engine/allocation_window.h"
#include "app/shell/main_window.h"
#include "app/engine/engine_core.h"
#include "core/ports/clock.h"
#include "tests/app/support/answering_prompter.h"
#include "tests/app/support/main_window_start.h"
#include "tests/support/generated_school.h"

namespace tavrel::app {

namespace {

constexpr const char* kResumeQuestion =
    " : This is your last chance to resume the interrupted timetable allocation job. Select Yes to resume.";

}  // namespace

class AllocationResumeFlowTest : public QObject {
  Q_OBJECT

  // Stops a run of the current school in its batch and closes its window, as a restart leaves it.
  static void leaveAStoppedRun(store::Session& session) {
    struct StopInTheBatch final : Progress {
      void show(std::string_view text, int) override { batch = text.rfind("Allocating ", 0) == 0; }
      void step(int) override {}
      void text(std::string_view) override {}
      bool pump() override { return batch && ++pumps >= 40; }
      void hide() override {}
      bool batch = false;
      int pumps = 0;
    } progress;
    testing::AnsweringPrompter quiet;
    SystemClock clock;
    engine::AllocationRun run(session, engine::EnginePorts{quiet, progress, clock}, {.seed = 1});
    QCOMPARE(run.allocate().end, engine::RunEnd::Stopped);
  }

  static int allocatedPeriods(store::Store& store, int school) {
    int periods = 0;
    for (const store::TAlloc& indent : store.table<store::TAlloc>().range(store::TAlloc::primary, {school})) {
      periods += indent.ANOLECALL;
    }
    return periods;
  }

 private slots:
  void theCommandsMeetTheStoppedRun_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");  // 1 Yes, 0 No, -1 no question
    QTest::addColumn<QString>("opened");
    QTest::newRow("ClassAvailabilityYes") << "actionClassAvailability" << 1 << "TF17";
    QTest::newRow("AllocateSelectYes") << "SBAllocateSelect" << 1 << "TF17";
    QTest::newRow("ClassAvailabilityNo") << "actionClassAvailability" << 0 << "TF6";
    QTest::newRow("AllocateSelectNo") << "actionAllocateSelect" << 0 << "TF24";
    QTest::newRow("AllocateAllWithoutAQuestion") << "SBAllocateAll" << -1 << "TF17";
  }

  void theCommandsMeetTheStoppedRun() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QString, opened);
    QTemporaryDir folder;
    testing::AnsweringPrompter prompter;
    MainWindow window(QDir(folder.path()), prompter);
    QVERIFY(testing::startAndShow(window));
    store::Session& session = window.application().session();
    const testing::GeneratedSchool generated = testing::writeGeneratedSchool(window.application().store(), {.seed = 1});
    QVERIFY(session.setSchool(generated.school));
    leaveAStoppedRun(session);
    QCOMPARE(session.school()->SSAVEDONE, std::string("R"));
    window.refresh();
    if (answer >= 0) prompter.answers.push_back(answer == 1);

    // Whatever comes up is noted; the allocation window is resumed, any other window closed.
    QStringList shown;
    bool resumeAtHand = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, &window, [&] {
      QWidget* front = QApplication::activeModalWidget();
      if (!front) return;
      shown << (front->objectName().isEmpty() ? front->metaObject()->className() : front->objectName());
      if (auto* allocation = qobject_cast<AllocationWindow*>(front)) {
        if (allocation->running()) return;
        auto* resume = allocation->findChild<QPushButton*>(QStringLiteral("BRsume"));
        resumeAtHand = resume->isEnabled() && resume->isDefault();
        allocation->setSeed(1);
        resume->click();
        return;
      }
      static_cast<QDialog*>(front)->reject();
    });
    watch.start();
    QAction* action = window.findChild<QAction*>(command);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
    QTRY_VERIFY(!shown.isEmpty() && !QApplication::activeModalWidget());
    watch.stop();

    QCOMPARE(shown.first(), opened);
    const std::string school = session.school()->SNAME;
    if (answer >= 0) {
      QVERIFY(!prompter.boxes.empty());
      QCOMPARE(prompter.boxes[0].text, school + kResumeQuestion);
      QCOMPARE(prompter.boxes[0].kind, MessageKind::Warning);
    }
    if (opened == QStringLiteral("TF17")) {
      QVERIFY(resumeAtHand);
      QCOMPARE(prompter.boxes.back().text, std::to_string(generated.periods) + "/" + std::to_string(generated.periods) +
                                               " periods allocated. 100 % complete. Time elapsed: " +
                                               window.allocationWindow()->lastOutcome().elapsed + ".");
      QCOMPARE(allocatedPeriods(window.application().store(), generated.school), generated.periods);
      QVERIFY(engine::check(window.application().store(), generated.school).passed());
      QVERIFY(!window.availabilityWindow());
    } else {
      // No: the job is cleared and nothing else of the school changed (it had not reached the
      // timetable, so there is nothing to restore).
      QCOMPARE(prompter.boxes.size(), std::size_t{1});
      QCOMPARE(allocatedPeriods(window.application().store(), generated.school), 0);
      QVERIFY(!shown.contains(QStringLiteral("TF17")));
    }
    QCOMPARE(session.school()->SSAVEDONE, std::string("N"));
    QCOMPARE(session.pendingWindow, 'N');
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::AllocationResumeFlowTest)
#include "allocation_resume_flow_test.moc"
