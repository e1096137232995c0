/*
 * Tests AvailabilityWindow on the small fixture school of GridData. init builds a fresh
 * TestApplication and school before every slot, and cleanup drops them. open sets the session's
 * view kind, selects an owner and waits until the window is active. Tests then trigger named
 * QActions, click label rectangles and send context-menu events. They read the model's grid, the
 * found panel, the fixture's records and the prompter's boxes. Modal dialogs are driven by
 * zero-delay timers that fire inside the dialog's own event loop.
 */
#include "app/grid/availability_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/grid/timetable_grid_view.h"
#include "app/shell/list_picker.h"
#include "core/grid/grid_frame.h"
#include "core/grid/grid_navigation.h"
#include "tests/app/support/test_application.h"
#include "tests/app/support/window_controls.h"
#include "tests/support/school_fixture.h"

namespace tavrel::app {

using grid::GridKind;
using grid::LabelLine;
using grid::LabelPosition;

namespace {

// A school of 6 days of 8 periods: 7A has Maths with MS OSEI as one block of three (Tuesday,
// periods 3 to 5) and Art with MR KIM on Monday period 1 and Thursday period 2.
struct GridData {
  // With the default 608 the grid has six day columns of eight rows; 508 gives five columns of
  // eight, as aShortWeekSaysTheToolbarIsCutOff checks.
  explicit GridData(testing::TestApplication& data, int swrkdays = 608)
      : f(data.store(), data.session(), {.swrkdays = swrkdays}) {
    c7a = f.addClass("7A");
    c7b = f.addClass("7B");
    osei = f.addResource("MS OSEI");
    kim = f.addResource("MR KIM");
    maths = f.addSubject("Maths");
    art = f.addSubject("Art");
    block = f.addIndent({.cls = c7a, .resource = osei, .subject = maths, .periods = 3, .clusterOf = 3});
    // Places the three-period block from period 3 of day 2, filling periods 3 to 5.
    f.place(block, 2, 3);
    single = f.addIndent({.cls = c7a, .resource = kim, .subject = art, .periods = 2});
    f.place(single, 1, 1);
    f.place(single, 4, 2);
    // Flushes the session's class, resource and subject lists after the records above are added.
    for (int code : {store::kFlushClasses, store::kFlushResources, store::kFlushSubjects}) f.session().flush(code);
  }

  testing::SchoolFixture f;
  // Record codes from the fixture, used by the tests to pick owners and check cells.
  int c7a = 0, c7b = 0, osei = 0, kim = 0, maths = 0, art = 0, block = 0, single = 0;
};

// Logs a missing name before returning null, so the missing action's name is in the output.
QAction* command(QWidget& window, const char* name) {
  auto* found = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!found) qWarning("no action %s", name);
  return found;
}

void click(AvailabilityWindow& window, const LabelPosition& label) {
  TimetableGridView* view = window.gridView();
  // Clicks the centre of the label's rectangle, so the click lands on that label line.
  QTest::mouseClick(view, Qt::LeftButton, {}, view->labelRect(label).center());
}

// A right click on a label, as the window system reports it.
void rightClick(AvailabilityWindow& window, const LabelPosition& label) {
  TimetableGridView* view = window.gridView();
  const QPoint at = view->labelRect(label).center();
  // Delivers a mouse-reason context-menu event straight to the view, with both the local and the
  // global position, as a right button press would.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
  QApplication::sendEvent(view, &event);
}

QString found(AvailabilityWindow& window) {
  auto* top = window.findChild<QStackedWidget*>();
  // The stacked widget shows either the toolbar or the found panel; while the toolbar is current
  // there is no count to read.
  return top && top->currentWidget() != window.toolBar() ? window.foundLabel()->text() : QString();
}

QAction* itemNamed(QMenu* menu, const QString& text) {
  for (QAction* item : menu->actions()) {
    // An exact match, accelerator marks included.
    if (item->text() == text) return item;
  }
  qWarning("no item %s", qPrintable(text));
  return nullptr;
}

}  // namespace

class AvailabilityWindowTest : public QObject {
  Q_OBJECT

 private:
  // The window on the week of an owner of the view kind, shown and in front.
  std::unique_ptr<AvailabilityWindow> open(char viewKind, std::optional<grid::GridOwner> owner = {}) {
    data_->session().viewKind = viewKind;
    if (owner && !grid::selectOwner(data_->session(), *owner)) return nullptr;
    auto window = std::make_unique<AvailabilityWindow>(
        data_->application(), [this](const std::string& topic) { helpAskedFor_ = topic; });
    window->show();
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
    return window;
  }

  std::unique_ptr<testing::TestApplication> data_;
  std::unique_ptr<GridData> school_;
  std::string helpAskedFor_;

 private slots:
  // A fresh application and school for every slot, so changes made by one slot never reach
  // another.
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    school_ = std::make_unique<GridData>(*data_);
    helpAskedFor_.clear();
  }

  void cleanup() {
    // school_ holds a fixture over data_'s store and session, so it goes first.
    school_.reset();
    data_.reset();
  }

  void aClassWeekShowsItsLessonsInTheSchoolsFrame() {
    data_->session().pendingWindow = 'E';
    auto window = open('C', grid::GridOwner{GridKind::Class, school_->c7a});
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("TF5"));
    // The window takes the pending "E" request and leaves "N".
    QCOMPARE(data_->session().pendingWindow, 'N');
    QCOMPARE(window->windowTitle(), QStringLiteral("SCHOOL1 - Class Availability/Timetable (All)"));
    QCOMPARE(window->gridView()->dayColumns(), 6);
    QCOMPARE(window->gridView()->periodRows(), 8);
    // At least 101 pixels per day plus 38 wide and 40 per period plus 84 high, here 644 by 404.
    QVERIFY(window->width() >= 101 * 6 + 38);
    QVERIFY(window->height() >= 40 * 8 + 84);

    const grid::TimetableGrid& grid = window->model()->grid();
    // Day 2, period 4 lies inside the Maths block; Monday period 2 is free.
    QCOMPARE(grid.at(2, 4).upper, std::string("Maths"));
    QCOMPARE(grid.at(2, 4).lower, std::string("MS OSEI"));
    QCOMPARE(grid.at(1, 1).upper, std::string("Art"));
    QCOMPARE(grid.at(1, 2).upper, std::string("Available"));

    // Commands that need a selection, and the week setup of a grid with lessons, wait.
    for (const char* name : {"actionShowSelected", "actionMakeAvailable", "actionMakeNotAvailable",
                             "actionWeekSetup"}) {
      QVERIFY2(!command(*window, name)->isEnabled(), name);
    }
    for (const char* name : {"actionListSelect", "actionToggle", "actionShowFree", "actionShowPartner",
                             "actionShowSubject", "actionInstitutionView", "actionNext", "actionEdit",
                             "actionStatistics"}) {
      QVERIFY2(command(*window, name)->isEnabled(), name);
    }
    QCOMPARE(command(*window, "actionToggle")->text(), QStringLiteral("Resource Availa&bility"));
    QCOMPARE(command(*window, "actionToggle")->toolTip(), QStringLiteral("Toggle"));
    QCOMPARE(command(*window, "actionShowPartner")->toolTip(), QStringLiteral("Show Resource"));
    QVERIFY(data_->prompter.boxes.empty());  // six days: the toolbar shows whole

    QTest::keyClick(window.get(), Qt::Key_F1);
    // F1 asks for the "F5" help topic.
    QCOMPARE(helpAskedFor_, std::string("F5"));
    // With no label selected, "E&dit Main" and "S&tatistics Main" are the owner's.
    QCOMPARE(testing::modalOpenedBy([&] { command(*window, "actionEdit")->trigger(); }),
             QStringLiteral("TF4 New/Edit Class"));
    QCOMPARE(testing::modalOpenedBy([&] { command(*window, "actionStatistics")->trigger(); }),
             QStringLiteral("TF10 7A - Statistics"));
  }

  void showCommandsCountInTheFoundPanelUntilOk() {
    auto window = open('C', grid::GridOwner{GridKind::Class, school_->c7a});
    QVERIFY(window);
    click(*window, {2, 4, LabelLine::Upper});
    QCOMPARE(window->model()->SelectedText(), std::string("Maths"));
    QCOMPARE(command(*window, "actionEdit")->text(), QStringLiteral("&Edit Maths"));
    QCOMPARE(command(*window, "actionStatistics")->text(), QStringLiteral("Maths &Statistics"));
    // "<name> &Statistics" opens the "Active Grid Statistics" of the selected subject.
    QVERIFY(command(*window, "actionStatistics")->isEnabled());
    QCOMPARE(testing::modalOpenedBy([&] { command(*window, "actionStatistics")->trigger(); }),
             QStringLiteral("TF10 Maths - Statistics"));

    command(*window, "actionShowSelected")->trigger();
    // The block's three periods are found, and period 5 is lit.
    QCOMPARE(found(*window), QStringLiteral("    3 Found"));
    QVERIFY(window->model()->highlight()->lit(2, 5));
    QVERIFY(!window->toolBar()->isVisible());
    // Ok closes the found panel and brings the toolbar back.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BOk")), Qt::LeftButton);
    QCOMPARE(found(*window), QString());
    QVERIFY(window->toolBar()->isVisible());

    command(*window, "actionShowFree")->trigger();
    // 48 periods less 3 of Maths and 2 of Art leave 43.
    QCOMPARE(found(*window), QStringLiteral("    43 Found"));  // 48 periods, 5 taken
    command(*window, "actionShowNotAvailable")->trigger();
    QCOMPARE(found(*window), QStringLiteral("    0 Found"));

    // The drop lists hold what occurs in the grid, by name.
    command(*window, "actionShowSubject")->trigger();
    QMenu* subjects = window->subjectList();
    QTRY_VERIFY(subjects->isVisible());
    // Maths and Art; Art comes first.
    QCOMPARE(subjects->actions().size(), 2);
    QCOMPARE(subjects->actions()[0]->text(), QStringLiteral("Art"));
    itemNamed(subjects, QStringLiteral("Art"))->trigger();
    subjects->close();
    // Art fills two periods, MS OSEI three.
    QCOMPARE(found(*window), QStringLiteral("    2 Found"));
    command(*window, "actionShowPartner")->trigger();
    QTRY_VERIFY(window->partnerList()->isVisible());
    itemNamed(window->partnerList(), QStringLiteral("MS OSEI"))->trigger();
    window->partnerList()->close();
    QCOMPARE(found(*window), QStringLiteral("    3 Found"));

    // Selecting another label takes the highlight away; the cell's menu names its text.
    click(*window, {1, 1, LabelLine::Lower});
    // Selecting another label drops the highlight and the count.
    QCOMPARE(found(*window), QString());
    rightClick(*window, {1, 1, LabelLine::Lower});
    QMenu* cell = window->cellMenu();
    QTRY_VERIFY(cell->isVisible());
    QCOMPARE(cell->actions()[0]->text(), QStringLiteral("&Edit MR KIM"));
    // Edit is shown but disabled for the cell's resource here.
    QVERIFY(!cell->actions()[0]->isEnabled());
    QCOMPARE(cell->actions()[1]->text(), QStringLiteral("Show &Periods MR KIM"));
    cell->actions()[1]->trigger();
    cell->close();
    QCOMPARE(found(*window), QStringLiteral("    2 Found"));
    // "&Statistics" of the cell's partner opens that resource's "Active Grid Statistics".
    rightClick(*window, {1, 1, LabelLine::Lower});
    QTRY_VERIFY(cell->isVisible());
    QAction* statistics = cell->findChild<QAction*>(QStringLiteral("actionCellStatistics"));
    QVERIFY(statistics && statistics->isEnabled());
    QCOMPARE(statistics->text(), QStringLiteral("&Statistics MR KIM"));
    const QString openedFromCell = testing::modalOpenedBy([&] { statistics->trigger(); });
    cell->close();
    QCOMPARE(openedFromCell, QStringLiteral("TF10 MR KIM - Statistics"));

    // An "Available" label names nothing: the cell's commands are off.
    rightClick(*window, {1, 2, LabelLine::Upper});
    QTRY_VERIFY(cell->isVisible());
    // The right click also selected the free cell.
    QCOMPARE(window->model()->SelectedText(), std::string("Available"));
    QCOMPARE(cell->actions()[1]->text(), QStringLiteral("Show &Periods Available"));
    QVERIFY(!cell->actions()[1]->isEnabled());
    cell->close();
    QVERIFY(data_->prompter.boxes.empty());
  }

  void makingABlockNotAvailableErasesItAfterTheQuestion() {
    auto window = open('C', grid::GridOwner{GridKind::Class, school_->c7a});
    QVERIFY(window);
    testing::SchoolFixture& f = school_->f;
    const int total = f.classRecord(school_->c7a).CLSTOTLEC;

    click(*window, {2, 4, LabelLine::Lower});
    // The first answer is No: the warning is shown and the block keeps all three periods.
    data_->prompter.answers = {false};
    command(*window, "actionMakeNotAvailable")->trigger();
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{1});
    QCOMPARE(data_->prompter.boxes[0].kind, MessageKind::Warning);
    QCOMPARE(data_->prompter.boxes[0].text, std::string(grid::kEraseForNotAvailable));
    QCOMPARE(f.indent(school_->block).ANOLECALL, 3);  // declined: nothing changed

    data_->prompter.answers = {true};
    command(*window, "actionMakeNotAvailable")->trigger();
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{2});
    // The whole block goes, from the class and from the resource; the class's cells are closed.
    QCOMPARE(f.indent(school_->block).ANOLECALL, 0);
    for (int period : {3, 4, 5}) {
      // For each erased period the class cell reads 0 and shows "N.A.", while the resource's cell
      // reads 999.
      QCOMPARE(f.cell('C', school_->c7a, 2, period).TSUBJECT, 0);
      QCOMPARE(f.cell('T', school_->osei, 2, period).TSUBJECT, 999);
      QCOMPARE(window->model()->grid().at(2, period).upper, std::string("N.A."));
    }
    // The class total falls by the block's three periods.
    QCOMPARE(f.classRecord(school_->c7a).CLSTOTLEC, total - 3);
    QCOMPARE(window->model()->SelectedText(), std::string("N.A."));

    command(*window, "actionShowNotAvailable")->trigger();
    QCOMPARE(found(*window), QStringLiteral("    3 Found"));
    // Making day 2, period 4 available again reopens that one cell, so the total rises by 1 to
    // total - 2, with no question.
    command(*window, "actionMakeAvailable")->trigger();  // any command takes the highlight away
    QCOMPARE(found(*window), QString());
    QCOMPARE(f.cell('C', school_->c7a, 2, 4).TSUBJECT, 999);
    QCOMPARE(f.classRecord(school_->c7a).CLSTOTLEC, total - 2);
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{2});
    // Week setup stays off while the class still holds Art.
    QVERIFY(!command(*window, "actionWeekSetup")->isEnabled());  // Art is still there
  }

  void theCellsEditOpensTheIndentWindowOnTheCellsIndent() {
    auto window = open('C', grid::GridOwner{GridKind::Class, school_->c7a});
    QVERIFY(window);
    struct Opened {
      char kind;
      int code;
      int serial;
    };
    std::vector<Opened> opened;
    // Records each request and sets the view kind as the indent window would; the checks below
    // confirm the grid returns to 7A and to view kind "C".
    window->setIndentOpener([&](char kind, int code, int serial) {
      opened.push_back({kind, code, serial});
      data_->session().viewKind = kind;  // as the indent window leaves it
    });
    struct Case {
      LabelPosition label;
      Opened expected;
    };
    // The lower line of an Art cell opens resource MR KIM's indent; the upper line of a Maths cell
    // opens the subject's.
    const Case cases[] = {
        {{1, 1, LabelLine::Lower}, {'T', school_->kim, school_->single}},
        {{2, 4, LabelLine::Upper}, {'S', school_->maths, school_->block}},
    };
    for (const Case& c : cases) {
      click(*window, c.label);
      rightClick(*window, c.label);
      QMenu* cell = window->cellMenu();
      QTRY_VERIFY(cell->isVisible());
      QAction* edit = command(*window, "actionCellEdit");
      QVERIFY(edit->isEnabled());
      edit->trigger();
      cell->close();
      QCOMPARE(opened.back().kind, c.expected.kind);
      QCOMPARE(opened.back().code, c.expected.code);
      QCOMPARE(opened.back().serial, c.expected.serial);
      // Back from the indent window, the grid shows its own class again.
      QCOMPARE(window->model()->owner().code, school_->c7a);
      QCOMPARE(data_->session().viewKind, 'C');
    }
  }

  void theResourceGridMarksAPartTimeResourceAndSteps() {
    auto window = open('C', grid::GridOwner{GridKind::Class, school_->c7a});
    QVERIFY(window);
    // Toggle moves from the class to the resource view and turns view kind to "T".
    command(*window, "actionToggle")->trigger();
    QCOMPARE(window->windowTitle(), QStringLiteral("SCHOOL1 - Resource Availability/Timetable (All)"));
    QCOMPARE(data_->session().viewKind, 'T');
    QCOMPARE(command(*window, "actionToggle")->text(), QStringLiteral("Class Availa&bility"));
    QCOMPARE(command(*window, "actionShowPartner")->toolTip(), QStringLiteral("Show Class"));

    // The resource list is in name order: MR KIM, then MS OSEI.
    command(*window, "actionFirst")->trigger();
    QCOMPARE(window->model()->owner().code, school_->kim);
    command(*window, "actionNext")->trigger();
    QCOMPARE(window->model()->owner().code, school_->osei);
    QCOMPARE(window->model()->grid().at(2, 3).lower, std::string("7A"));

    testing::SchoolFixture& f = school_->f;
    QCOMPARE(f.resourceRecord(school_->osei).TPARTTIME, std::string("N"));
    // Closing a free cell of MS OSEI marks her part time and asks nothing.
    click(*window, {3, 1, LabelLine::Upper});
    command(*window, "actionMakeNotAvailable")->trigger();
    QCOMPARE(f.cell('T', school_->osei, 3, 1).TSUBJECT, 0);
    QCOMPARE(f.resourceRecord(school_->osei).TPARTTIME, std::string("Y"));
    QVERIFY(data_->prompter.boxes.empty());  // a free cell changes without a question
  }

  void listSelectPicksAnotherClassByName() {
    auto window = open('C', grid::GridOwner{GridKind::Class, school_->c7a});
    QVERIFY(window);
    QStringList listed;
    // Runs once the picker opened by F5 is modal. It lists the names, checks that 7A is current,
    // picks row 1 and accepts.
    QTimer::singleShot(0, window.get(), [&listed] {
      auto* picker = qobject_cast<ListPicker*>(QApplication::activeModalWidget());
      QVERIFY(picker);
      for (int row = 0; row < picker->list()->count(); ++row) listed << picker->list()->item(row)->text();
      QCOMPARE(picker->list()->currentItem()->text(), QStringLiteral("7A"));
      picker->list()->setCurrentRow(1);
      picker->accept();
    });
    QTest::keyClick(window.get(), Qt::Key_F5);
    QCOMPARE(listed, (QStringList{"7A", "7B"}));
    QCOMPARE(window->model()->owner().code, school_->c7b);
    QCOMPARE(data_->session().classes().current()->CLSNAME, std::string("7B"));
    // 7B has no lessons, so week setup is allowed.
    QVERIFY(command(*window, "actionWeekSetup")->isEnabled());  // 7B has no lesson
  }

  void aViewCommandClosesTheWindowAndLeavesItsRequest() {
    auto window = open('T', grid::GridOwner{GridKind::Resource, school_->kim});
    QVERIFY(window);
    // The lower line of a resource cell names the class, so the class view opens on 7A.
    click(*window, {4, 2, LabelLine::Lower});  // 7A's Art
    command(*window, "actionClassView")->trigger();
    QVERIFY(!window->isVisible());
    QCOMPARE(data_->session().pendingWindow, 'V');
    QCOMPARE(data_->session().viewKind, 'C');
    QCOMPARE(data_->session().classes().current()->CLSCODE, school_->c7a);

    // Showing the window again takes the pending request and leaves "N".
    window->show();  // opened again: the request is taken
    QCOMPARE(data_->session().pendingWindow, 'N');
    command(*window, "actionInstitutionView")->trigger();
    QVERIFY(!window->isVisible());
    QCOMPARE(data_->session().pendingWindow, 'I');
  }

  void theSchoolsWeekSetupShapesItsOwnAvailability() {
    // The school grid has no owner to select.
    auto window = open('L');
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("SCHOOL1 - School Availability"));
    QCOMPARE(window->gridView()->dayColumns(), 9);
    QCOMPARE(window->gridView()->periodRows(), 12);
    // 950 × 567, or as wide as the test screen allows while every day still shows in full.
    QCOMPARE(window->height(), 567);
    // At least 950 pixels wide, or the screen's available width if it is narrower.
    QVERIFY(window->width() >= std::min(950, window->screen()->availableGeometry().width()));
    QVERIFY(!command(*window, "actionListSelect")->isEnabled());
    QVERIFY(!command(*window, "actionToggle")->isEnabled());
    QVERIFY(!command(*window, "actionNext")->isEnabled());
    QVERIFY(command(*window, "actionWeekSetup")->isEnabled());

    QString shownDialog;
    // Fires inside the week-setup dialog's loop: picks Monday, enters 6 periods and applies.
    QTimer::singleShot(0, window.get(), [&shownDialog] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      shownDialog = dialog->objectName();
      // Monday, through the dialog's "Periods" entry: 6 periods from the top of the day.
      dialog->findChild<QAbstractButton*>(QStringLiteral("RB1"))->click();
      dialog->findChild<QPushButton*>(QStringLiteral("BPeriods"))->click();
      QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("EPStp")), QStringLiteral("6"));
      dialog->findChild<QPushButton*>(QStringLiteral("BApply"))->click();
      // Rejects a dialog still open after Apply, so the check below fails rather than the test
      // hanging.
      if (dialog->isVisible()) dialog->reject();  // refused: the test fails below, it does not hang
    });
    command(*window, "actionWeekSetup")->trigger();
    QCOMPARE(shownDialog, QStringLiteral("TF14"));

    testing::SchoolFixture& f = school_->f;
    for (int period = 1; period <= 12; ++period) {
      // Monday's periods 1 to 6 read 999 and the rest 0; Tuesday keeps its first 8 periods.
      QCOMPARE(f.cell('L', 1, 1, period).TSUBJECT, period <= 6 ? 999 : 0);
      QCOMPARE(f.cell('L', 1, 2, period).TSUBJECT, period <= 8 ? 999 : 0);
    }
    // Monday's 6 periods plus 8 on each of five other days give 46.
    QCOMPARE(data_->session().school()->STOTLEC, 6 + 5 * 8);
    QCOMPARE(window->model()->grid().at(1, 7).upper, std::string("N.A."));
    QVERIFY(data_->prompter.boxes.empty());
  }

  void aShortWeekSaysTheToolbarIsCutOff() {
    // Rebuilds the school with 508, five days of eight periods.
    school_.reset();
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    school_ = std::make_unique<GridData>(*data_, 508);
    auto window = open('C', grid::GridOwner{GridKind::Class, school_->c7a});
    QVERIFY(window);
    // The notice may arrive after the window shows, hence QTRY.
    QTRY_COMPARE(data_->prompter.boxes.size(), std::size_t{1});
    QCOMPARE(data_->prompter.boxes[0].kind, MessageKind::Information);
    QCOMPARE(data_->prompter.boxes[0].text, std::string(grid::kToolbarTruncated));
    QCOMPARE(window->gridView()->dayColumns(), 5);
    // The window takes exactly the grid's size, 543 by 404.
    QCOMPARE(window->size(), QSize(101 * 5 + 38, 40 * 8 + 84));  // the grid still shows every name

    // Opened again at the same width: said once. F2 reaches every command.
    window->hide();
    window->show();
    // Gives any queued notice time to arrive before checking that none came.
    QTest::qWait(20);
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{1});
    // F2 opens the top menu, which holds the toolbar's commands.
    QTest::keyClick(window.get(), Qt::Key_F2);
    QTRY_VERIFY(window->topMenu()->isVisible());
    QVERIFY(window->topMenu()->actions().contains(command(*window, "actionMakeNotAvailable")));
    QCOMPARE(command(*window, "actionShowSelected")->text(), QStringLiteral("S&how Selected Periods"));
    window->topMenu()->close();
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::AvailabilityWindowTest)
#include "availability_window_test.moc"
