#include "app/engine/allocate_select_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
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

std::map<int, int> allocatedPerIndent(store::Store& store, int school) {
  std::map<int, int> allocated;
  for (const store::TAlloc& indent : store.table<store::TAlloc>().range(store::TAlloc::primary, {school})) {
    allocated[indent.ASERIALNO] = indent.ANOLECALL;
  }
  return allocated;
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
    {
      testing::RecordingProgress progress;
      SystemClock clock;
      engine::AllocationRun run(session, engine::EnginePorts{program.prompter, progress, clock}, {.seed = 1});
      QCOMPARE(run.allocate().end, engine::RunEnd::Completed);
    }
    program.prompter.boxes.clear();
    const std::vector<store::TClas> classes = session.classes().rows();
    const std::vector<int> tagged = {classes[0].CLSCODE, classes[1].CLSCODE};
    std::vector<int> released;
    int missing = 0;
    for (const store::TAlloc& indent : program.store().table<store::TAlloc>().range(store::TAlloc::primary, {generated.school})) {
      if (indent.AACTIVE == "Y" && (indent.ACLASS == tagged[0] || indent.ACLASS == tagged[1])) {
        released.push_back(indent.ASERIALNO);
        missing += indent.ANOOFLEC;
      }
    }
    QVERIFY(indents::UndoAllocationAll(session, released));
    const std::map<int, int> before = allocatedPerIndent(program.store(), generated.school);

    AllocateSelectWindow window(program.application(), ShowHelp{});
    window.setSeed(1);
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TF24"));
    QCOMPARE(window.windowTitle(), QString::fromStdString(session.school()->SNAME + " - Allocate Select"));
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Items);
    QVERIFY(control<QRadioButton>(window, "RBClass")->isChecked());
    QListWidget* items = control<QListWidget>(window, "CLBxItems");
    QCOMPARE(items->count(), int(classes.size()));
    QCOMPARE(control<QLabel>(window, "STxtAll")->text(), QString::number(missing));
    // The statistics of the highlighted item open on their seventh page, those of all on the fourth.
    for (const auto& [button, shows] : {std::pair{"BItemStats", "TF10 7"}, std::pair{"BStatsAll", "TF12 4"}}) {
      QString opened;
      QTimer::singleShot(0, [&opened] {
        if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          const auto* pages = shown->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
          opened = shown->objectName() + QLatin1Char(' ') + QString::number(pages ? pages->currentIndex() + 1 : 0);
          shown->accept();
        }
      });
      QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
      QCOMPARE(opened, QString::fromLatin1(shows));
    }
    QCOMPARE(control<QLabel>(window, "STxtAll")->text(), QString::number(missing));

    // Nothing tagged: the step stays.
    QTest::mouseClick(control<QPushButton>(window, "BNext1"), Qt::LeftButton);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Items);
    QCOMPARE(program.prompter.boxes.back().text,
             std::string("No items tagged in the checked list box. Click the box to tag."));
    window.tagItem(0, true);
    window.tagItem(1, true);
    items->setCurrentRow(1);
    QCOMPARE(control<QLabel>(window, "STxtTagged")->text(), QString::number(missing));
    QTest::mouseClick(control<QPushButton>(window, "BNext1"), Qt::LeftButton);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Categories);

    QListWidget* categories = control<QListWidget>(window, "CLBxCategories");
    QCOMPARE(categories->count(), 7);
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
    QCOMPARE(outcome.end, engine::SelectEnd::Done);
    QCOMPARE(outcome.tagged, missing);
    QCOMPARE(window.step(), AllocateSelectWindow::Step::Options);
    QCOMPARE(program.prompter.boxes.back().text, std::to_string(outcome.allocated) + "/" + std::to_string(missing) +
                                                     " periods allocated.Time elapsed: " + outcome.elapsed + ".");
    QVERIFY(outcome.allocated > 0);
    const std::map<int, int> after = allocatedPerIndent(program.store(), generated.school);
    int regained = 0;
    for (const auto& [serial, count] : before) {
      if (std::find(released.begin(), released.end(), serial) != released.end()) {
        regained += after.at(serial);
      } else {
        QCOMPARE(after.at(serial), count);  // every other allocation stays
      }
    }
    QCOMPARE(regained, outcome.allocated);
    const engine::AuditReport audit = testing::audit(program);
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
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::AllocateSelectWindowTest)
#include "allocate_select_window_test.moc"
