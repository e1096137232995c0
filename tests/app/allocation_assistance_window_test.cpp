/*
 * Tests the window that explains why an indent stayed short and offers to raise the upper limits
 * behind it. It uses the small school, whose one indent gets two of its three periods. `attempt`
 * runs a single-indent allocation with diagnosis switched on and hands the findings to the window.
 * `subjectLimit` and `resourceLimit` read the class's per-day limits back from the store, so the
 * tests can see which ones the window raised.
 */
#include "app/engine/allocation_assistance_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/engine/engine_core.h"
#include "tests/app/support/allocation_data.h"

namespace tavrel::app {

using testing::ProgramFolder;
using testing::ProgramStart;

// The small school's indent stays one period short because of its class's per-day limits of the
// subject and of the resource (1 each, on a week of two days): a real attempt finds both.
class AllocationAssistanceWindowTest : public QObject {
  Q_OBJECT

  static engine::Diagnosis attempt(ProgramStart& program, int serial) {
    SilentProgress progress;
    SystemClock clock;
    const engine::IndentAllocation done = engine::allocateIndent(
        program.session(), engine::EnginePorts{program.prompter, progress, clock}, serial, {.seed = 1, .diagnose = true});
    return done.diagnosis;
  }

  static int subjectLimit(ProgramStart& program, const testing::SmallSchool& s) {
    // Reads SOCCURENCE, the stored per-day limit for 7A and Maths; resourceLimit reads the
    // matching TOCCURENCE for 7A and OSEI.
    return program.store().table<store::TSOcc>().find(store::TSOcc::primary, {1, s.c7a, s.maths})->SOCCURENCE;
  }
  static int resourceLimit(ProgramStart& program, const testing::SmallSchool& s) {
    return program.store().table<store::TTOcc>().find(store::TTOcc::primary, {1, s.c7a, s.osei})->TOCCURENCE;
  }

 private slots:
  // After "Allocate All" left the indent short, the window shows why, one line per short indent.
  void showsWhyAllocateAllLeftIndentsShort() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    testing::SmallSchool school(program);
    SilentProgress progress;
    SystemClock clock;
    engine::AllocationRun run(program.session(), engine::EnginePorts{program.prompter, progress, clock}, {.seed = 1});
    const engine::RunOutcome outcome = run.allocate();
    // On this school, exactly one indent is left short by the full run.
    QCOMPARE(outcome.shortIndents.size(), std::size_t{1});

    AllocationAssistanceWindow window(program.application(), school.serial, attempt(program, school.serial), ShowHelp{});
    // The reasons list stays hidden until short indents are handed to the window.
    QVERIFY(window.findChild<QListWidget*>(QStringLiteral("LBxReasons"))->isHidden());
    window.showShortIndents(outcome.shortIndents);
    auto* reasons = window.findChild<QListWidget*>(QStringLiteral("LBxReasons"));
    QVERIFY(!reasons->isHidden());
    QCOMPARE(reasons->count(), 1);
    // Each line names the indent, counts its unplaced periods and gives the limit that stopped it.
    QCOMPARE(reasons->item(0)->text(), QStringLiteral("7A Maths MS OSEI: 1 of 3 periods cannot be placed: 7A may have at most 1 period of Maths a day"));
  }

  void showsTheFindingsAndRelaxesThePickedOnes() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    testing::SmallSchool school(program);
    const engine::Diagnosis diagnosis = attempt(program, school.serial);
    // Three periods on a two-day week need at least two a day, so the Maths limit would have to
    // reach 2.
    QCOMPARE(diagnosis.NeedSubjectDay, 2);

    AllocationAssistanceWindow window(program.application(), school.serial, diagnosis, ShowHelp{});
    QCOMPARE(window.objectName(), QStringLiteral("TF26"));
    QCOMPARE(window.boxes().size(), std::size_t{6});
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("LblLine1"))->text(),
             QStringLiteral("For 7A per day upper limit of Maths"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("LblValue1"))->text(), QStringLiteral("2"));
    // Each box is enabled exactly as its assistance row says, and none starts checked.
    for (std::size_t i = 0; i < window.boxes().size(); ++i) {
      QCOMPARE(window.boxes()[i]->isEnabled(), window.assistance().rows[i].enabled);
      QVERIFY(!window.boxes()[i]->isChecked());
    }
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("LblNote"))->isHidden());  // no constraint

    // Nothing picked: told to pick, and the window stays.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BAllocSelect")), Qt::LeftButton);
    QCOMPARE(program.prompter.boxes.back().text, std::string("Select at least one upper limit to update."));
    // With nothing picked the dialog has not been accepted, so its result stays Rejected.
    QCOMPARE(window.result(), int(QDialog::Rejected));

    window.boxes()[0]->setChecked(true);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BAllocSelect")), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // Only the picked row's limit rises, to the value the window showed (2); the resource limit
    // keeps 1.
    QCOMPARE(subjectLimit(program, school), 2);
    QCOMPARE(resourceLimit(program, school), 1);  // not picked: unchanged
  }

  // "Allocate &Auto" relaxes every finding, and the indent is allocated again, complete.
  void allocateAutoThenAllocatesTheIndentAgain() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    testing::SmallSchool school(program);
    const engine::Diagnosis diagnosis = attempt(program, school.serial);
    // Before the assistance the indent holds 2 of its 3 periods.
    QCOMPARE(school.f.indent(school.serial).ANOLECALL, 2);
    SilentProgress progress;
    SystemClock clock;
    indents::EngineAllocator allocator(progress, clock, {.seed = 1});
    // A zero-delay shot runs once the modal loop inside assistAndAllocate is going, so the test
    // presses Allocate Auto from within the dialog.
    QTimer::singleShot(0, [] {
      auto* window = qobject_cast<AllocationAssistanceWindow*>(QApplication::activeModalWidget());
      QVERIFY(window);
      window->findChild<QPushButton*>(QStringLiteral("BAllocAuto"))->click();
    });
    assistAndAllocate(program.application(), allocator, school.serial, diagnosis, ShowHelp{}, nullptr);
    QCOMPARE(subjectLimit(program, school), 2);
    QCOMPARE(resourceLimit(program, school), 2);
    // With both limits at 2 the third period fits, and the indent is complete.
    QCOMPARE(school.f.indent(school.serial).ANOLECALL, 3);
    const engine::AuditReport audit = testing::audit(program);
    QVERIFY2(audit.passed(), audit.passed() ? "" : audit.texts().front().c_str());
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::AllocationAssistanceWindowTest)
#include "allocation_assistance_window_test.moc"
