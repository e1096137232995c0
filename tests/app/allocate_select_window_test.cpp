/*
 * Tests the three-step "Allocate Select" window (items, categories, options) on a generated
 * school. The school is first fully allocated, then the periods of some classes are released, and
 * the window must place them again without touching any other indent's allocation. One test walks
 * every step, including the guards against empty tags, the statistics buttons and the way back.
 * The other stops a run from a timer while the run pumps events, then checks that the tables stay
 * consistent and that a second run finishes the job. Both compare per-indent allocated counts
 * taken before and after.
 */
#include "app/engine/allocate_select_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>

#include "core/indents/allocation_undo.h"
#include "tests/app/support/allocation_data.h"
#include "tests/app/support/window_controls.h"
#include "tests/support/recording_progress.h"

namespace tavrel::app {

using testing::ProgramFolder;
using testing::ProgramStart;
using testing::control;

namespace {

// Maps each indent serial of the school to its allocated period count, the snapshot the tests
// compare before and after a run.
std::map<int, int> allocatedPerIndent(store::Store& store, int school) {
  std::map<int, int> allocated;
  for (const store::TAlloc& indent : store.table<store::TAlloc>().range(store::TAlloc::primary, {school})) {
    allocated[indent.ASERIALNO] = indent.ANOLECALL;
  }
  return allocated;
}

// The generated school allocated, then the periods of its first `count` classes released again:
// what "Allocate Select" on those classes is to place.
struct ReleasedClasses {
  // Codes of the released classes, in the order of the session's class list.
  std::vector<int> classes;
  // Serials of the active indents of those classes, the ones handed to the undo.
  std::vector<int> serials;
  // Sum of ANOOFLEC over those indents; the tests treat it as the periods a run has to place
  // again.
  int missing = 0;
};

ReleasedClasses allocateAndReleaseClasses(ProgramStart& program, int school, std::size_t count) {
  store::Session& session = program.session();
  {
    testing::RecordingProgress progress;
    SystemClock clock;
    engine::AllocationRun run(session, engine::EnginePorts{program.prompter, progress, clock}, {.seed = 1});
    // A full run with seed 1 must complete first. Otherwise an empty result comes back, and the
    // callers' size checks catch it.
    if (run.allocate().end != engine::RunEnd::Completed) return {};
  }
  // Messages from the full run are dropped, so later checks on the prompter's last box see only
  // the window's own.
  program.prompter.boxes.clear();
  ReleasedClasses released;
  const std::vector<store::TClas> classes = session.classes().rows();
  for (std::size_t i = 0; i < count && i < classes.size(); ++i) released.classes.push_back(classes[i].CLSCODE);
  // Only active indents ("Y") of the chosen classes count; each adds its serial for the undo and
  // its periods to `missing`.
  for (const store::TAlloc& indent : program.store().table<store::TAlloc>().range(store::TAlloc::primary, {school})) {
    if (indent.AACTIVE == "Y" &&
        std::find(released.classes.begin(), released.classes.end(), indent.ACLASS) != released.classes.end()) {
      released.serials.push_back(indent.ASERIALNO);
      released.missing += indent.ANOOFLEC;
    }
  }
  // If the undo fails, the result is also empty.
  if (!indents::UndoAllocationAll(session, released.serials)) return {};
  return released;
}

// Tags the first `count` classes and every category, and goes on to the options.
void tagClassesAndEveryCategory(AllocateSelectWindow& window, int count) {
  // Rows 0 to count-1 of the item list are tagged. The two next() calls move from items to
  // categories to options, which the caller checks.
  for (int row = 0; row < count; ++row) window.tagItem(row, true);
  window.next();
  window.tagAllCategories(true);
  window.next();
}

}  // namespace

class AllocateSelectWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Two classes lose their periods; "Allocate Select" on them places them again and every other
  // indent keeps what it had.
  void allocatesTheTaggedClassesAndKeepsEveryOtherAllocation() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    const testing::GeneratedSchool generated = testing::addGeneratedSchool(program);
    store::Session& session = program.session();
    const std::vector<store::TClas> classes = session.classes().rows();
    // `classes` was read before the release, so it is the full list the items step must show.
    const ReleasedClasses releasedClasses = allocateAndReleaseClasses(program, generated.school, 2);
    QCOMPARE(releasedClasses.classes.size(), std::size_t{2});
    const std::vector<int>& released = releasedClasses.serials;
    const int missing = releasedClasses.missing;
    const std::map<int, int> before = allocatedPerIndent(program.store(), generated.school);

    AllocateSelectWindow window(program.application(), ShowHelp{});
    // Seed 1 as in the full run, so the placement is repeatable.
    window.setSeed(1);
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TF24"));
    QCOMPARE(window.windowTitle(), QString::fromStdString(session.school()->SNAME + " - Allocate Select"));
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Items);
    QVERIFY(control<QRadioButton>(window, "RBClass")->isChecked());
    QListWidget* items = control<QListWidget>(window, "CLBxItems");
    QCOMPARE(items->count(), int(classes.size()));
    // The total over all items equals `missing`, because the full run completed every indent
    // except the released ones.
    QCOMPARE(control<QLabel>(window, "STxtAll")->text(), QString::number(missing));
    // The statistics of the highlighted item open on their seventh page, those of all on the fourth.
    for (const auto& [button, shows] : {std::pair{"BItemStats", "TF10 7"}, std::pair{"BStatsAll", "TF12 4"}}) {
      auto* pressed = control<QPushButton>(window, button);
      const auto opened = testing::modalOpened([&] { QTest::mouseClick(pressed, Qt::LeftButton); });
      QCOMPARE(opened.codeAndPage(), QString::fromLatin1(shows));
    }
    // Opening and closing the statistics leaves the count unchanged.
    QCOMPARE(control<QLabel>(window, "STxtAll")->text(), QString::number(missing));

    // Nothing tagged: the step stays.
    QTest::mouseClick(control<QPushButton>(window, "BNext1"), Qt::LeftButton);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Items);
    // An untagged list gets a message and no step change.
    QCOMPARE(program.prompter.boxes.back().text,
             std::string("No items tagged in the checked list box. Click the box to tag."));
    window.tagItem(0, true);
    window.tagItem(1, true);
    items->setCurrentRow(1);
    // Both released classes are tagged, so the tagged total is all the missing periods, whichever
    // row is highlighted.
    QCOMPARE(control<QLabel>(window, "STxtTagged")->text(), QString::number(missing));
    QTest::mouseClick(control<QPushButton>(window, "BNext1"), Qt::LeftButton);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Categories);

    QListWidget* categories = control<QListWidget>(window, "CLBxCategories");
    QCOMPARE(categories->count(), 7);
    // The letters label follows the highlighted category: row 0 shows "A,B" and row 1 shows
    // "D,E,F,G,H,K".
    QCOMPARE(control<QLabel>(window, "STxtLetters")->text(), QStringLiteral("A,B"));
    categories->setCurrentRow(1);
    QCOMPARE(control<QLabel>(window, "STxtLetters")->text(), QStringLiteral("D,E,F,G,H,K"));
    QTest::mouseClick(control<QPushButton>(window, "BNext2"), Qt::LeftButton);
    QCOMPARE(program.prompter.boxes.back().text,
             std::string("No categories tagged in the checked list box. Click the box to tag."));
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Categories);
    control<QCheckBox>(window, "ChBxAllCategories")->click();
    QTest::mouseClick(control<QPushButton>(window, "BNext2"), Qt::LeftButton);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Options);
    QCOMPARE(control<QCheckBox>(window, "DBChBxSUL")->text(), QStringLiteral("Apply For Class Per Day upper limit of Subject"));

    QTest::mouseClick(control<QPushButton>(window, "BAlloc"), Qt::LeftButton);
    const engine::SelectOutcome& outcome = window.lastOutcome();
    // Done means the run went through every tagged period; `tagged` counts the periods of the
    // tagged items, here `missing`.
    QCOMPARE(outcome.end, engine::SelectEnd::Done);
    QCOMPARE(outcome.tagged, missing);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Options);
    // The closing message gives periods placed over periods tagged, followed by the elapsed time
    // the outcome reports.
    QCOMPARE(program.prompter.boxes.back().text, std::to_string(outcome.allocated) + "/" + std::to_string(missing) +
                                                     " periods allocated.Time elapsed: " + outcome.elapsed + ".");
    QVERIFY(outcome.allocated > 0);
    const std::map<int, int> after = allocatedPerIndent(program.store(), generated.school);
    int regained = 0;
    // The released indents must together regain exactly the placed periods, and every other indent
    // must keep its count.
    for (const auto& [serial, count] : before) {
      if (std::find(released.begin(), released.end(), serial) != released.end()) {
        regained += after.at(serial);
      } else {
        QCOMPARE(after.at(serial), count);  // every other allocation stays
      }
    }
    QCOMPARE(regained, outcome.allocated);
    const engine::AuditReport audit = testing::audit(program);
    // The first audit text is read only when the audit fails, so an empty list is never touched on
    // success.
    QVERIFY2(audit.passed(), audit.passed() ? "" : audit.texts().front().c_str());

    // Back through the steps, and the view kind as it was once the window closes.
    session.viewKind = 'T';
    QTest::mouseClick(control<QPushButton>(window, "BBack3"), Qt::LeftButton);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Categories);
    QTest::mouseClick(control<QPushButton>(window, "BBack2"), Qt::LeftButton);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Items);
    window.reject();
    QCOMPARE(session.viewKind, 'C');
  }

  // Stop in the middle of a run: it ends after the indent in hand, with the stop message; what it
  // placed stays, every other allocation too, the tables pass the audit, and a second run on the
  // same tags places the rest.
  void stopTakesEffectAndLeavesResumableTables() {
    ProgramFolder folder;
    ProgramStart& program = folder.start();
    QVERIFY(program.ready());
    const testing::GeneratedSchool generated = testing::addGeneratedSchool(program);
    // Twelve classes make a run long enough to be stopped partway.
    const int tagged = 12;
    const ReleasedClasses released = allocateAndReleaseClasses(program, generated.school, tagged);
    QCOMPARE(released.classes.size(), std::size_t{tagged});
    const std::map<int, int> before = allocatedPerIndent(program.store(), generated.school);

    AllocateSelectWindow window(program.application(), ShowHelp{});
    window.setSeed(1);
    // A zero pump interval makes the run yield to the event loop as often as it can, so the timer
    // below fires while BAlloc's click is still running.
    window.progress().setPumpInterval(std::chrono::milliseconds(0));
    window.show();
    tagClassesAndEveryCategory(window, tagged);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Options);

    // A person's click once some indents are done, as the run hands control to the event loop.
    bool clicked = false;
    bool runningStepShown = false;
    QTimer clicker;
    clicker.setInterval(2);
    // The timer only fires inside the run's pumps. It records whether the Running step is shown,
    // waits until "LblProcessed" has text (some indents done), then clicks Stop once.
    connect(&clicker, &QTimer::timeout, &window, [&] {
      if (clicked || !window.running()) return;
      runningStepShown = window.step() == AllocateSelectWindow::Step::Running;
      if (control<QLabel>(window, "LblProcessed")->text().isEmpty()) return;
      clicked = true;
      QTest::mouseClick(control<QPushButton>(window, "BStop"), Qt::LeftButton);
    });
    clicker.start();
    QTest::mouseClick(control<QPushButton>(window, "BAlloc"), Qt::LeftButton);
    // The click returns only after the run has ended, so stopping the timer here ends the watch.
    clicker.stop();
    QVERIFY(clicked);
    QVERIFY(runningStepShown);
    const engine::SelectOutcome stopped = window.lastOutcome();
    QCOMPARE(stopped.end, engine::SelectEnd::Stopped);
    QCOMPARE(stopped.tagged, released.missing);
    // Fewer indents handled than released, and fewer periods settled than missing, show that the
    // stop cut the run short.
    QVERIFY(stopped.indents < static_cast<int>(released.serials.size()));
    QVERIFY(stopped.allocated + stopped.failed < released.missing);
    QCOMPARE(program.prompter.boxes.back().text, std::to_string(stopped.allocated) + "/" +
                                                     std::to_string(released.missing) +
                                                     " periods allocated.Time elapsed: " + stopped.elapsed + ".");
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Options);
    // After the stop the window goes back to the options step with Stop hidden.
    QVERIFY(!control<QPushButton>(window, "BStop")->isVisible());
    QVERIFY(testing::audit(program).passed());
    const std::map<int, int> afterStop = allocatedPerIndent(program.store(), generated.school);
    int placed = 0;
    for (const auto& [serial, count] : before) {
      if (std::find(released.serials.begin(), released.serials.end(), serial) != released.serials.end()) {
        placed += afterStop.at(serial);
      } else {
        QCOMPARE(afterStop.at(serial), count);
      }
    }
    QCOMPARE(placed, stopped.allocated);
    // Periods still lacking on the released indents, read fresh from the store at each call.
    auto missingNow = [&] {
      int missing = 0;
      for (int serial : released.serials) {
        const auto indent = program.store().table<store::TAlloc>().find(store::TAlloc::primary, {generated.school, serial});
        missing += indent->ANOOFLEC - indent->ANOLECALL;
      }
      return missing;
    };
    const int stillMissing = missingNow();
    // What the stopped run placed comes off the total: with 120 missing and 50 placed, 70 remain.
    QCOMPARE(stillMissing, released.missing - stopped.allocated);

    // The same tags again: the run takes up what is still incomplete ("Tagged:" stays the count of
    // when the items were tagged).
    QTest::mouseClick(control<QPushButton>(window, "BAlloc"), Qt::LeftButton);
    // The second run starts from the tables the stop left behind.
    const engine::SelectOutcome resumed = window.lastOutcome();
    QCOMPARE(resumed.end, engine::SelectEnd::Done);
    QVERIFY(resumed.allocated > 0);
    // The resumed run's placements come off what was still missing; anything it could not place
    // stays missing.
    QCOMPARE(missingNow(), stillMissing - resumed.allocated);
    QVERIFY(testing::audit(program).passed());
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::AllocateSelectWindowTest)
#include "allocate_select_window_test.moc"
