/*
 * Drives the institution view (a grid of school slots, a details panel, a popup menu and bulk
 * commands) against a fresh test data set for each test. Each test adds schools through the
 * TestApplication helper, opens the view with openView and picks rows with chooseRow. It then
 * checks both the widgets and the rows written to the store tables. Dialogs opened by the view or
 * the main window block the call that opens them, so a zero-delay single shot or a polling QTimer
 * inspects and closes them from inside their modal loop. The prompter records every message box
 * and supplies queued yes/no answers, so tests compare exact texts and box counts.
 */
#include "app/setup/institution_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/setup/school_grid_model.h"
#include "app/shell/help_window.h"
#include "app/shell/main_window.h"
#include "app/shell/school_picker.h"
#include "core/store/day_words.h"
#include "tests/app/support/main_window_start.h"
#include "tests/app/support/test_application.h"
#include "tests/app/support/window_controls.h"

namespace tavrel::app {

using setup::SlotState;

namespace {

using testing::control;
using testing::listed;

// The question asked, word for word, when the week cycle's day count is changed while leaving the
// details panel; compared against the first recorded box.
const std::string kDaysQuestion =
    "Altering number of days in Week Cycle only changes the timetable framework. Use Availability Setup to "
    "effectively alter the periods available for allocation. Select Yes to launch the Availability Setup "
    "window.";

// Collects the code of every slot in order, with 0 for an empty slot, so a whole grid layout fits
// one QCOMPARE; two schools 10 and 11 followed by a new school 4 read as {10, 11, 4, 0, 0, 0, 0,
// 0, 0}.
std::vector<int> slotCodes(const InstitutionView& view) {
  std::vector<int> codes;
  for (int row = 0; row < setup::SchoolGrid::kSlots; ++row) {
    codes.push_back(view.gridModel()->grid().schoolAt(row).value_or(0));
  }
  return codes;
}

}  // namespace

// init runs before each test slot and replaces the whole TestApplication, so no schools, indents,
// answers or recorded boxes carry over from one test to the next.
class InstitutionViewTest : public QObject {
  Q_OBJECT

 private:
  // The window shown and in front, as the person sees it; F1 is recorded instead of opened.
  std::unique_ptr<InstitutionView> openView() {
    // The help callback only stores the topic, so F1 can be checked without a help window
    // appearing.
    auto view = std::make_unique<InstitutionView>(
        data_->application(), [this](const std::string& topic) { helpAskedFor_ = topic; });
    view->show();
    // Returns null when the window never becomes active; every caller checks with QVERIFY(view)
    // before sending keys or clicks.
    if (!QTest::qWaitForWindowActive(view.get())) return nullptr;
    return view;
  }

  void chooseRow(InstitutionView& view, int row) {
    // Focus moves to the grid before the current index changes, which takes focus out of the
    // details panel; the tests expect the panel's edits to be stored or refused at that point.
    view.grid()->setFocus();
    view.grid()->setCurrentIndex(view.gridModel()->index(row));
  }

  store::TSchl school(int code) {
    // The lookup result is dereferenced without a check, so this is only called with codes of
    // schools the test has created.
    return *data_->store().table<store::TSchl>().find(store::TSchl::SCLCODE, {code});
  }

  // Recreated by init for every test.
  std::unique_ptr<testing::TestApplication> data_;
  // Last topic given to openView's help callback; init empties it.
  std::string helpAskedFor_;

 private slots:
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    helpAskedFor_.clear();
  }

  // The availability opener stands in for the person's work in Availability Setup, so the test can
  // check what the view reads back from the store after the opener returns.
  void availabilitySetupShowsTheSchoolsWeekAndTakesItsBusiestDay() {
    data_->addSchool(1, "RIVERSIDE", 906);
    auto view = openView();
    QVERIFY(view);
    int opened = 0;
    // The opener runs during the button click: opened is already 1 when click() returns, and the
    // view's results reflect the edits made here.
    view->setAvailabilityOpener([&] {
      ++opened;
      QCOMPARE(data_->session().viewKind, 'L');
      // The person closes five periods of Monday in the school's week meanwhile.
      store::Store& store = data_->store();
      for (int period = 1; period <= 5; ++period) {
        // The cell must already exist when the opener runs, which shows the school's rows were
        // created before it was called.
        auto cell = store.table<store::TTtbl>().find(store::TTtbl::TIMESCHL, {1, "L", 1, 1, period});
        QVERIFY(cell);
        // Zeroing subject, class and teacher is how this test closes a period.
        cell->TSUBJECT = cell->TCLASS = cell->TTEACHER = 0;
        store.table<store::TTtbl>().update(*cell);
      }
    });
    chooseRow(*view, 0);
    // The day count is set to 5 before the button is pressed, and SWRKDAYS is expected to read 512
    // afterwards.
    view->findChild<QComboBox*>(QStringLiteral("WCyclCBx"))->setCurrentText(QStringLiteral("5"));
    view->findChild<QPushButton*>(QStringLiteral("BPWkStpElps"))->click();
    QCOMPARE(opened, 1);
    // The rows were made first (all 108 available); the busiest day keeps 12 periods.
    QCOMPARE(school(1).SWRKDAYS, 512);
    QCOMPARE(school(1).SMAXLEC, 12);
    // The row count is unchanged by the closing: zeroing fields alters cells, it does not remove
    // them.
    QCOMPARE(data_->store().table<store::TTtbl>().count(store::TTtbl::TIMESCHL, {1, "L", 1}), 108);
  }

  void opensFromTheMainWindowByMenuNewSchoolButtonAndPendingCode() {
    QTemporaryDir folder;
    testing::AnsweringPrompter prompter;
    MainWindow window(QDir(folder.path()), prompter);
    QVERIFY(testing::startAndShow(window));

    // Each of the menu action, the New School action and the speed button is triggered in turn;
    // the single shot queued just before runs inside the modal loop the trigger starts, reads the
    // front dialog's name and title, then closes it so trigger() returns.
    for (const char* name : {"actionInstitutionView", "actionNewSchool", "SBInstitution"}) {
      QString seen;
      QTimer::singleShot(0, &window, [&seen] {
        QWidget* view = QApplication::activeModalWidget();
        QVERIFY(view);
        seen = view->objectName() + QLatin1Char('|') + view->windowTitle();
        view->close();
      });
      window.findChild<QAction*>(QString::fromLatin1(name))->trigger();
      // All three routes open the same TF13 dialog with the same title.
      QCOMPARE(seen, QStringLiteral("TF13|UNKNOWN INSTITUTION- Institution View"));
    }

    // Another window asks for it through the pending code; showing it clears the request. The
    // main window opens it from the event loop, so a watcher there closes it again.
    char pendingWhileOpen = '?';
    // A repeating timer rather than a single shot, because the main window opens the view later
    // from the event loop, not within refresh().
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, &window, [&] {
      QWidget* view = QApplication::activeModalWidget();
      // Ticks that fire before the view is up, or while another dialog is in front, do nothing.
      if (!view || view->objectName() != QStringLiteral("TF13")) return;
      // Read while the view is still open, so the check proves the request was cleared when the
      // view was shown, not when it closed.
      pendingWhileOpen = window.application().session().pendingWindow;
      watcher.stop();
      view->close();
    });
    watcher.start(10);
    // Setting 'I' and calling refresh makes the main window open the view; pendingWindow is
    // expected to read 'N' once the view is showing.
    window.application().session().pendingWindow = 'I';
    window.refresh();
    QTRY_COMPARE(pendingWhileOpen, 'N');
    QTRY_VERIFY(!window.institutionView()->isVisible());
    // None of the four routes shows a message box.
    QVERIFY(prompter.boxes.empty());
  }

  void schoolViewClosesTheWindowWithItsRequestAndF1OpensTheInstitutionTopic() {
    QTemporaryDir folder;
    testing::AnsweringPrompter prompter;
    MainWindow window(QDir(folder.path()), prompter);
    QVERIFY(testing::startAndShow(window));

    QString helpTopic;
    // Starts true so the later check fails if the single shot never reached this read.
    bool schoolViewEnabledWithoutSchool = true;
    // The help window comes up over the institution view; a watcher reads and closes it.
    QTimer watcher;
    // Polls for the help window that F1 opens over the institution view, records its selected
    // topic and closes it.
    connect(&watcher, &QTimer::timeout, &window, [&] {
      auto* help = qobject_cast<HelpWindow*>(QApplication::activeModalWidget());
      if (!help) return;
      watcher.stop();
      helpTopic = help->topicList()->currentText();
      help->close();
    });
    // Runs inside the institution view's exec(): presses F1, reads School View before any school
    // exists, creates one with a double click on SBSec and then triggers School View, which ends
    // the dialog.
    QTimer::singleShot(0, &window, [&] {
      auto* view = qobject_cast<InstitutionView*>(QApplication::activeModalWidget());
      QVERIFY(view);
      // The offscreen platform leaves the main window active under a dialog shown with exec();
      // a window manager would make the dialog active, and its keys would reach it.
      QApplication::setActiveWindow(view);
      QVERIFY(QTest::qWaitForWindowActive(view));
      watcher.start(10);
      QTest::keyClick(view, Qt::Key_F1);
      // Waits until the watcher has stopped itself, which it does only after reading and closing
      // the help window.
      QTRY_VERIFY(!watcher.isActive());
      QCOMPARE(window.helpWindow()->parentWidget(), &window);  // kept by the main window again
      QAction* schoolView = view->findChild<QAction*>(QStringLiteral("actionSchoolView"));
      schoolViewEnabledWithoutSchool = schoolView->isEnabled();
      // The double click adds a new school, and with a school chosen School View becomes enabled.
      QTest::mouseDClick(view->findChild<QToolButton*>(QStringLiteral("SBSec")), Qt::LeftButton);
      QVERIFY(schoolView->isEnabled());
      schoolView->trigger();
    });
    // Blocks until the institution view closes, which happens when the single shot triggers School
    // View.
    window.findChild<QAction*>(QStringLiteral("actionInstitutionView"))->trigger();

    // The main window's help shows the named topic, while openView's callback in other tests
    // records "F13".
    QCOMPARE(helpTopic, QStringLiteral("Institution View"));
    QVERIFY(!schoolViewEnabledWithoutSchool);
    QVERIFY(!window.institutionView()->isVisible());
    // The main window opens the school view of the chosen school next.
    QString schoolView;
    // The school view comes up as a separate modal dialog after the institution view has closed,
    // so a second polling timer looks for TF11.
    QTimer closer;
    connect(&closer, &QTimer::timeout, &window, [&] {
      QWidget* front = QApplication::activeModalWidget();
      if (!front || front->objectName() != QStringLiteral("TF11")) return;
      closer.stop();
      schoolView = front->windowTitle();
      front->close();
    });
    closer.start(10);
    QTRY_COMPARE(schoolView, QStringLiteral("SCHOOL1 - School View"));
    // The request left by the institution view has been consumed once the school view is up.
    QCOMPARE(window.application().session().pendingWindow, 'N');
    QCOMPARE(window.windowTitle(), QStringLiteral("SCHOOL1 - Main Menu (Live)"));
    QVERIFY(window.findChild<QAction*>(QStringLiteral("actionSchoolView"))->property("allowed").toBool());
  }

  void bulkCommandsAskFirstReportTheirCountAndFollowTheSchool() {
    data_->addSchool(1, "ASH");
    // The third argument false makes each indent passive, as the later delete of passive indents
    // removes all three.
    data_->addIndent(1, 1, false);
    data_->addIndent(1, 2, false);
    data_->addIndent(1, 3, false);
    auto view = openView();
    QVERIFY(view);
    chooseRow(*view, 0);
    QAction* deletePassive = view->findChild<QAction*>(QStringLiteral("actionDeletePassive"));
    QVERIFY(deletePassive->isEnabled());
    deletePassive->trigger();  // answered No: nothing goes
    QCOMPARE(data_->store().table<store::TAlloc>().count(store::TAlloc::primary, {1}), 3);
    // One Yes answer for the second attempt's question; the count report that follows is not a
    // question.
    data_->prompter.answers = {true};
    deletePassive->trigger();
    QCOMPARE(data_->store().table<store::TAlloc>().count(store::TAlloc::primary, {1}), 0);
    std::vector<std::string> texts;
    for (const auto& box : data_->prompter.boxes) texts.push_back(box.text);
    // The refused question is recorded too, so two identical questions come before the report of
    // how many were deleted.
    QCOMPARE(texts, (std::vector<std::string>{"Deleting Passive Indents. Ok?", "Deleting Passive Indents. Ok?",
                                              "3 Passive Indents deleted."}));
    // With no indent left the indent commands are no longer offered, and the bar is gone again.
    QVERIFY(!deletePassive->isEnabled());
    QVERIFY(!view->findChild<QAction*>(QStringLiteral("actionDeleteAll"))->isEnabled());
    // The stop button is hidden again once the bulk command has finished.
    QVERIFY(!view->findChild<QPushButton*>(QStringLiteral("BStop"))->isVisible());
  }

  void aNewSchoolIsNamedInItsSlotAndItsDetailsAreStoredOnLeavingThePanel() {
    data_->addSchool(10, "SCHOOL4");
    data_->addSchool(11, "SCHOOL4+");
    store::TInst institution = data_->store().institution();
    // The institution's counter is set to 3, so the next new school takes code 4 and the counter
    // becomes 4, even though codes 10 and 11 are in use.
    institution.ISECTION = 3;
    data_->store().saveInstitution(institution);
    auto view = openView();
    QVERIFY(view);
    // No school is chosen yet, so the details panel stays hidden.
    QVERIFY(!view->detailsPanel()->isVisible());
    // The memo text is expected to span four lines, that is three newline characters.
    QCOMPARE(control<QPlainTextEdit>(*view, "Memo1")->toPlainText().count(QLatin1Char('\n')), 3);

    QTest::mouseDClick(control<QToolButton>(*view, "SBSec"), Qt::LeftButton);
    // The new school takes the first empty slot after the two existing ones, with code 4 from the
    // counter.
    QCOMPARE(slotCodes(*view), (std::vector<int>{10, 11, 4, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(view->gridModel()->grid().slot(2).state, SlotState::Editing);
    QVERIFY(view->detailsPanel()->isVisible());
    auto* name = control<QLineEdit>(*view, "Edit2");
    // The offered default differs from the existing SCHOOL4 and SCHOOL4+, and it is selected with
    // focus so typing replaces it.
    QCOMPARE(name->text(), QStringLiteral("SCHOOL4++"));
    QVERIFY(name->hasFocus());
    // A new school starts with a nine-day cycle and the STANDARD week setup.
    QCOMPARE(control<QComboBox>(*view, "WCyclCBx")->currentText(), QStringLiteral("9"));
    QCOMPARE(control<QComboBox>(*view, "CBxWkStp")->currentText(), QStringLiteral("STANDARD"));
    // A nine-day cycle has no weekday names.
    QCOMPARE(listed(control<QListWidget>(*view, "LBxWk")),
             (QStringList{"Day1", "Day2", "Day3", "Day4", "Day5", "Day6", "Day7", "Day8", "Day9"}));
    // The counter is advanced as soon as the school is created, before its details are stored.
    QCOMPARE(data_->store().institution().ISECTION, 4);

    QTest::keyClicks(name, QStringLiteral("north campus"));  // types over the selected default
    // Typed text is stored upper-cased, here and in the remark below.
    QCOMPARE(name->text(), QStringLiteral("NORTH CAMPUS"));
    auto* remark = control<QLineEdit>(*view, "DBEdit3");
    remark->setFocus();
    QTest::keyClicks(remark, QStringLiteral("boys' wing"));
    auto* recess = control<QListWidget>(*view, "CLBxRec");
    // Zero-based items 1 and 10 are stored as ",2,11": one-based period numbers, each preceded by
    // a comma.
    recess->item(1)->setCheckState(Qt::Checked);
    recess->item(10)->setCheckState(Qt::Checked);

    chooseRow(*view, 0);  // leaving the panel stores the details
    const store::TSchl stored = school(4);
    QCOMPARE(stored.SNAME, std::string("NORTH CAMPUS"));
    QCOMPARE(stored.SREMARK, std::string("BOYS' WING"));
    QCOMPARE(stored.SRECESS, std::string(",2,11"));
    QCOMPARE(view->gridModel()->data(view->gridModel()->index(2), Qt::DisplayRole).toString(),
             QStringLiteral("NORTH CAMPUS"));
    QCOMPARE(view->gridModel()->grid().slot(2).state, SlotState::School);
    // Row 0 holds code 10, named SCHOOL4, so the panel now shows that school's details.
    QCOMPARE(name->text(), QStringLiteral("SCHOOL4"));  // the chosen school's details now
    QVERIFY(data_->prompter.boxes.empty());
  }

  void aRefusedNameKeepsThePersonInThePanel() {
    data_->addSchool(1, "EAST");
    data_->addSchool(2, "WEST");
    auto view = openView();
    QVERIFY(view);
    chooseRow(*view, 1);
    auto* name = control<QLineEdit>(*view, "Edit2");
    name->setFocus();
    // EAST already belongs to school 1, so storing this name is refused when the panel is left.
    name->setText(QStringLiteral("EAST"));

    chooseRow(*view, 0);
    // Exactly one error box, and the old name is put back.
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{1});
    QCOMPARE(data_->prompter.boxes[0].kind, MessageKind::Error);
    QCOMPARE(data_->prompter.boxes[0].text, std::string("Duplicate School name. Restoring old name."));
    QCOMPARE(name->text(), QStringLiteral("WEST"));
    // The refusal undoes the row change: focus returns to the name field and the grid stays on row
    // 1 in the Editing state.
    QVERIFY(name->hasFocus());
    QCOMPARE(view->grid()->currentIndex().row(), 1);  // still on the school being edited
    QCOMPARE(view->gridModel()->grid().slot(1).state, SlotState::Editing);

    // An empty name is refused as well, here on closing: close() is turned down, the view stays
    // visible and the old name comes back.
    name->clear();
    view->close();  // closing leaves the panel too
    QVERIFY(view->isVisible());
    QCOMPARE(data_->prompter.boxes.back().text, std::string("Enter School name."));
    QCOMPARE(name->text(), QStringLiteral("WEST"));
    // The stored record kept its name through both refusals.
    QCOMPARE(school(2).SNAME, std::string("WEST"));
  }

  void fewerDaysAskForTheAvailabilitySetupAndRecessThatDoesNotFitIsNamed() {
    data_->addSchool(1, "EAST");
    auto view = openView();
    QVERIFY(view);
    chooseRow(*view, 0);
    auto* days = control<QComboBox>(*view, "WCyclCBx");
    days->setFocus();
    days->setCurrentText(QStringLiteral("6"));
    auto* recess = control<QListWidget>(*view, "CLBxRec");
    // Item 10 is the recess after period 11, the one the information box names as not fitting in
    // the shorter week; items 0 to 4 become ",1,2,3,4,5".
    for (int box : {0, 1, 2, 3, 4, 10}) recess->item(box)->setCheckState(Qt::Checked);

    // No to the Availability Setup question, so the window is not opened and only the details are
    // stored.
    data_->prompter.answers = {false};
    // Focus moving to the grid leaves the panel; both the question and the information box appear
    // during this call.
    view->grid()->setFocus();
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{2});
    QCOMPARE(data_->prompter.boxes[0].text, kDaysQuestion);
    QVERIFY(data_->prompter.boxes[0].question);
    QCOMPARE(data_->prompter.boxes[1].kind, MessageKind::Information);
    QVERIFY(data_->prompter.boxes[1].text.starts_with("No room to keep the recess after period(s) 11"));
    const store::TSchl stored = school(1);
    QCOMPARE(stored.SWRKDAYS, 612);
    QCOMPARE(stored.SRECESS, std::string(",1,2,3,4,5"));
    // The unchecked box shows that the recess after period 11 was dropped from both the store and
    // the list.
    QCOMPARE(recess->item(10)->checkState(), Qt::Unchecked);  // the boxes show what was kept
    // The day list still shows nine entries, with Saturday and Sunday as days 6 and 7 and generic
    // names after that.
    QCOMPARE(listed(control<QListWidget>(*view, "LBxWk")).mid(5),
             (QStringList{"Saturday", "Sunday", "Day8", "Day9"}));

    // Another week setup takes effect at once: a six-day week now starts on Saturday.
    auto* weekSetup = control<QComboBox>(*view, "CBxWkStp");
    weekSetup->setFocus();
    weekSetup->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // signal the view reacts to is emitted by hand.
    emit weekSetup->activated(1);
    // Index 1 of the week setup combo is stored as SREGN "GULF" straight away, without leaving the
    // panel.
    QCOMPARE(school(1).SREGN, std::string("GULF"));
    QCOMPARE(listed(control<QListWidget>(*view, "LBxWk")).first(), QStringLiteral("Saturday"));
    // GetDay reads day 1 of school 1 from the store, so the rename reached the data and not only
    // the list.
    QCOMPARE(store::GetDay(data_->store(), 1, 1), std::string("Saturday"));
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{2});  // no indents: no warning
  }

  void thePopupFollowsTheSchoolAndDeletingClosesTheGap() {
    for (auto [code, name] : {std::pair{1, "ALDER"}, {2, "BIRCH"}, {3, "CEDAR"}})
      data_->addSchool(code, name);
    // Only BIRCH has a class, a resource and an indent, which decides which popup commands are
    // allowed for it.
    data_->addClass(2, 1, "7A");
    data_->addResource(2, 1, "MS OSEI");
    data_->addIndent(2, 1, false);
    auto view = openView();
    QVERIFY(view);

    QStringList captions;
    for (QAction* item : view->gridMenu()->actions()) {
      captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    // The first entry is the header action, empty until a row is chosen and then naming what the
    // commands apply to.
    const QStringList expected = {"",
                                  "-",
                                  "Undo &Timetable Allocations",
                                  "-",
                                  "Ma&ke All Passive Indents Active",
                                  "Mak&e All Active Indents Passive",
                                  "-",
                                  "Delete &Passive Allocation Indents",
                                  "Delete &Active Allocation Indents",
                                  "Delete A&ll Allocation Indents",
                                  "-",
                                  "&Delete School",
                                  "-",
                                  "Apply School Availability to All C&lasses",
                                  "Apply School Availability to All Res&ources",
                                  "Apply School A&vailability to All Classes and Resources",
                                  "-",
                                  "&Class Statistics",
                                  "&Resource Statistics",
                                  "&Subject Statistics",
                                  "School Stat&istics",
                                  "-",
                                  "Statistics &Diagnostics/ Repair",
                                  "-",
                                  "What's this?"};
    QCOMPARE(captions, expected);

    auto item = [&](const char* name) { return control<QAction>(*view, name); };
    // Choosing a school row also makes it the session's current school and sets viewKind to 'L'.
    chooseRow(*view, 1);
    QCOMPARE(item("actionHeader")->text(), QStringLiteral("Applies to BIRCH"));
    QCOMPARE(data_->session().schoolCode(), 2);
    QCOMPARE(data_->session().viewKind, 'L');
    for (const char* allowed : {"actionMakePassiveActive", "actionDeletePassive", "actionDeleteAll",
                                "actionApplyToBoth", "actionDiagnostics"}) {
      // The property and the enabled state are checked separately, and the action name is shown if
      // either fails.
      QVERIFY2(item(allowed)->property("allowed").toBool(), allowed);
      QVERIFY2(item(allowed)->isEnabled(), allowed);
    }
    // "&Class Statistics" opens the class statistics of the chosen school over the view.
    QVERIFY(item("actionClassStatistics")->property("allowed").toBool());
    QVERIFY(item("actionClassStatistics")->isEnabled());
    QString opened;
    // Runs inside the statistics dialog's modal loop, records its name and title, and accepts it
    // so trigger() returns.
    QTimer::singleShot(0, view.get(), [&opened] {
      if (QWidget* shown = QApplication::activeModalWidget()) {
        opened = shown->objectName() + QLatin1Char(' ') + shown->windowTitle();
        static_cast<QDialog*>(shown)->accept();
      }
    });
    item("actionClassStatistics")->trigger();
    QCOMPARE(opened, QStringLiteral("TF12 Class Statistics"));
    QCOMPARE(data_->session().schoolCode(), 2);
    // These are expected to be refused for BIRCH in this data set, through the "allowed" property.
    for (const char* refused : {"actionUndoAllocations", "actionMakeActivePassive", "actionSchoolStatistics",
                                "actionSubjectStatistics"}) {
      QVERIFY2(!item(refused)->property("allowed").toBool(), refused);
    }
    QVERIFY(item("actionDeleteSchool")->isEnabled());

    // Row 5 is an empty slot: the header switches to all schools and School View cannot delete
    // anything.
    chooseRow(*view, 5);
    QCOMPARE(item("actionHeader")->text(), QStringLiteral("Applies to All Schools:"));
    QVERIFY(!item("actionDeleteSchool")->isEnabled());
    QVERIFY(!view->detailsPanel()->isVisible());
    QCOMPARE(data_->session().schoolCode(), 2);  // an empty slot leaves the current school

    chooseRow(*view, 1);
    // The first delete is answered No and leaves the grid as it was; the second is answered Yes.
    data_->prompter.answers = {false, true};
    item("actionDeleteSchool")->trigger();
    QCOMPARE(slotCodes(*view), (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0, 0}));
    item("actionDeleteSchool")->trigger();
    QCOMPARE(data_->prompter.boxes.size(), std::size_t{2});
    QCOMPARE(data_->prompter.boxes[1].text, std::string("Deleting School. Ok?"));
    // Deleting closes the gap: CEDAR moves up from slot index 2 to index 1.
    QCOMPARE(slotCodes(*view), (std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(!data_->store().table<store::TSchl>().find(store::TSchl::SCLCODE, {2}));
    // The school's classes are deleted with it.
    QCOMPARE(data_->store().table<store::TClas>().count(store::TClas::primary, {2}), 0);
    // The row now shows the school that moved up.
    QCOMPARE(item("actionHeader")->text(), QStringLiteral("Applies to CEDAR"));
    QCOMPARE(control<QLineEdit>(*view, "Edit2")->text(), QStringLiteral("CEDAR"));

    QTest::mouseDClick(control<QToolButton>(*view, "SBSec"), Qt::LeftButton);
    QCOMPARE(slotCodes(*view), (std::vector<int>{1, 3, 4, 0, 0, 0, 0, 0, 0}));  // code 2 is not given again
  }

  void listSelectChoosesTheSchoolAndClosingMakesTheAvailabilityRows() {
    data_->addSchool(1, "ALDER");
    auto view = openView();
    QVERIFY(view);
    QAction* listSelect = control<QAction>(*view, "actionSchoolListSelect");
    // With a single school the school list has nothing to offer.
    QVERIFY(!listSelect->isEnabled());  // one school: nothing to choose between
    QTest::mouseDClick(control<QToolButton>(*view, "SBSec"), Qt::LeftButton);
    // The double click adds a second school, which enables the command.
    QVERIFY(listSelect->isEnabled());

    QTest::keyClick(view.get(), Qt::Key_F1);
    // openView's callback receives "F13" as the topic.
    QCOMPARE(helpAskedFor_, std::string("F13"));

    QStringList offered;
    // F5 opens the school picker modally; the single shot lists its entries, picks row 0 and
    // accepts it.
    QTimer::singleShot(0, view.get(), [&offered] {
      auto* picker = qobject_cast<SchoolPicker*>(QApplication::activeModalWidget());
      QVERIFY(picker);
      for (int row = 0; row < picker->list()->count(); ++row) offered << picker->list()->item(row)->text();
      picker->list()->setCurrentRow(0);
      picker->accept();
    });
    QTest::keyClick(view.get(), Qt::Key_F5);
    // The school added by the double click is offered under its default name SCHOOL2.
    QCOMPARE(offered, (QStringList{"ALDER", "SCHOOL2"}));
    QCOMPARE(view->grid()->currentIndex().row(), 0);
    QCOMPARE(data_->session().schoolCode(), 1);
    QCOMPARE(control<QLineEdit>(*view, "Edit2")->text(), QStringLiteral("ALDER"));

    // Counts a school's school-level availability cells, with its own code in both key positions
    // as the view creates them.
    auto schoolRows = [this](int code) {
      return data_->store().table<store::TTtbl>().count(store::TTtbl::TIMESCHL, {code, "L", code});
    };
    QCOMPARE(schoolRows(1), 0);
    // Closing the view creates the missing availability rows for every school, 108 each as the
    // test expects.
    control<QToolButton>(*view, "SBCls")->click();
    QVERIFY(!view->isVisible());
    QCOMPARE(schoolRows(1), 108);
    QCOMPARE(schoolRows(2), 108);
    QCOMPARE(data_->session().schoolCode(), 1);
    QCOMPARE(data_->prompter.beeps, 2);  // one finished row creation each
  }
};

}  // namespace tavrel::app

// Creates the QApplication and runs each private slot, with init before every test.
QTEST_MAIN(tavrel::app::InstitutionViewTest)
#include "institution_view_test.moc"
