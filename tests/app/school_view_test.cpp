// The school view (`TF11`) and its grid help (`TF22`), driven by clicks and keys on small
// schools; the tables are read afterwards and every refusal is compared word for word.
#include "app/setup/school_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/setup/item_grid_model.h"
#include "app/shell/main_window.h"
#include "core/setup/schools.h"
#include "tests/app/support/main_window_start.h"
#include "tests/app/support/test_application.h"
#include "tests/app/support/window_controls.h"

namespace tavrel::app {

using setup::GridKind;

namespace {

using testing::control;

// The refusal shown when a counter field of a details panel is clicked; the resource limits test
// compares the last message with it word for word.
const std::string kStatistic =
    "Cannot edit this statistic. To repair statistics use Statistics Diagnostic in the Institution View.";

}  // namespace

// Each private slot runs on a new TestApplication made in init(). The helpers write school, class
// and resource rows straight into the store before the view is opened, so each test starts from
// exactly the rows it builds. Every message box goes to the test prompter, where messages() reads
// it back.
class SchoolViewTest : public QObject {
  Q_OBJECT

 private:
  // Replaced before every test by init(), so rows, prompter boxes and answers never carry over
  // from one test to the next.
  std::unique_ptr<testing::TestApplication> data_;

  // School 1 is made by setup::createSchool. Its SWRKDAYS and name are then overwritten, and only
  // after that are the missing availability rows made. The window title "RIVERSIDE - School View"
  // in the first test comes from SNAME here.
  void makeSchool(int swrkdays = 912) {
    std::optional<int> code = setup::createSchool(data_->session());
    QVERIFY(code);
    store::TSchl school = *data_->session().school();
    school.SWRKDAYS = swrkdays;
    school.SNAME = "RIVERSIDE";
    data_->store().table<store::TSchl>().update(school);
    SilentProgress quiet;
    QVERIFY(setup::makeMissingAvailabilityRows(data_->session(), quiet));
  }

  // Classes get codes 1..count, named C1..Ccount. STOTCLS is set to count, and the flush makes the
  // session lists read the new rows rather than what they held before.
  void addClasses(int count) {
    for (int code = 1; code <= count; ++code) data_->addClass(1, code, "C" + std::to_string(code));
    store::TSchl school = *data_->session().school();
    school.STOTCLS = count;
    data_->store().table<store::TSchl>().update(school);
    data_->session().flush(store::kFlushClasses);  // the lists read what is there now
  }

  // Every resource gets the same limits: perDay (6 unless given), 30 a week, 3 in sequence and not
  // part time. STOTTCH only rises, via max, so adding code 1 after code 2 keeps it at 2. The "6"
  // read from DBEDay in the first test comes from this default.
  void addResource(int code, const std::string& name, int perDay = 6) {
    data_->addResource(1, code, name);
    auto row = data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, code});
    row->TMAXLEC = perDay;
    row->TMAXLECWK = 30;
    row->TMAXCON = 3;
    row->TPARTTIME = "N";
    data_->store().table<store::TTeac>().update(*row);
    store::TSchl school = *data_->session().school();
    school.STOTTCH = std::max(school.STOTTCH, code);
    data_->store().table<store::TSchl>().update(school);
  }

  // Returns null when the view never becomes the active window, so each test can QVERIFY the
  // result before using it.
  std::unique_ptr<SchoolView> open() {
    auto view = std::make_unique<SchoolView>(data_->application(), [](const std::string&) {});
    view->show();
    if (!QTest::qWaitForWindowActive(view.get())) return nullptr;
    return view;
  }

  // Focus goes to the grid first, then the current index moves, so the view reacts as to a click:
  // the details panel and the command texts follow the chosen cell.
  void choose(SchoolView& view, GridKind kind, int cell) {
    view.gridView(kind)->setFocus();
    view.gridView(kind)->setCurrentIndex(view.gridModel(kind)->indexOfCell(cell));
  }

  // The offscreen platform does not give the activation back when the "Progress..." dialog of new
  // timetable rows closes; a window manager does. The focus the view set comes back with it.
  void backInFront(SchoolView& view) {
    // Without this, later checks such as the name box having focus would fail on the offscreen
    // platform.
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
  }

  QAction* menuItem(SchoolView& view, const char* name) { return control<QAction>(view, name); }

  // The texts of all boxes shown so far, in order. Tests compare whole lists, so any extra message
  // makes them fail.
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& box : data_->prompter.boxes) texts.push_back(box.text);
    return texts;
  }

  // Dereferences the lookup in school 1, so the class code must exist.
  std::string className(int code) {
    return data_->store().table<store::TClas>().find(store::TClas::CLASCODE, {1, code})->CLSNAME;
  }

 private slots:
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
  }

  // 34 classes fill columns of three rows: cell 0 is C1 at (0,0), C2 is row 1 of column 0 and C4
  // starts column 1.
  void opensWithTheGridsInCodeOrderAndGrowsAColumnPerThreeItems() {
    makeSchool();
    addClasses(34);
    addResource(1, "MRS KHAN");
    auto view = open();
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("TF11"));
    QCOMPARE(view->windowTitle(), QStringLiteral("RIVERSIDE - School View"));
    ItemGridModel* classes = view->gridModel(GridKind::Class);
    QCOMPARE(classes->columnCount(), 13);  // max(12, ceil(34 / 3) + 1)
    QCOMPARE(classes->data(classes->indexOfCell(0), Qt::DisplayRole).toString(), QStringLiteral("C1"));
    QCOMPARE(classes->data(classes->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("C2"));  // row 1
    QCOMPARE(classes->data(classes->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("C4"));  // next column
    // One resource gives max(12, ceil(1 / 3) + 1) = max(12, 2), so the grid keeps its 12 columns.
    QCOMPARE(view->gridModel(GridKind::Resource)->columnCount(), 12);
    // Nothing to filter by: no filter box.
    QVERIFY(!control<QComboBox>(*view, "CBxClsStatus")->isVisible());
    // The navigator and school list need a second school.
    QVERIFY(!control<QToolButton>(*view, "SBNext")->isEnabled());

    // Choosing a cell shows the details; an empty one says what the grid commands apply to.
    choose(*view, GridKind::Class, 4);
    // Cells follow code order from code 1, so cell 4 is C5.
    QVERIFY(view->detailsPanel(GridKind::Class)->isVisible());
    QCOMPARE(view->nameBox(GridKind::Class)->text(), QStringLiteral("C5"));
    QCOMPARE(control<QLineEdit>(*view, "DBEClsAvl")->text(), QStringLiteral("0"));
    QCOMPARE(menuItem(*view, "actionHeader")->text(), QStringLiteral("Applies to C5:"));
    QCOMPARE(menuItem(*view, "actionDeleteItem")->text(), QStringLiteral("&Delete"));
    QVERIFY(menuItem(*view, "actionDeleteItem")->isEnabled());
    QVERIFY(menuItem(*view, "actionApplyAvailability")->isEnabled());
    QVERIFY(!menuItem(*view, "actionDeletePassive")->isEnabled());  // no indent
    QCOMPARE(menuItem(*view, "actionItemTimetable")->text(), QStringLiteral("Class Availability/&Timetable"));
    // Cell 35 lies past the 34 classes; with no item chosen, the commands switch to the whole
    // grid.
    choose(*view, GridKind::Class, 35);
    QVERIFY(!view->detailsPanel(GridKind::Class)->isVisible());
    QCOMPARE(menuItem(*view, "actionHeader")->text(), QStringLiteral("Applies to All Classes:"));
    QVERIFY(!menuItem(*view, "actionDeleteItem")->isEnabled());
    QVERIFY(!menuItem(*view, "actionApplyAvailability")->isEnabled());
    QVERIFY(menuItem(*view, "actionCreateMultiple")->isEnabled());
    QCOMPARE(menuItem(*view, "actionCreateMultiple")->text(), QStringLiteral("Create &Multiple Classes"));
    QVERIFY(menuItem(*view, "actionDeleteAll")->isEnabled());
    QVERIFY(!menuItem(*view, "actionItemTimetable")->isEnabled());

    // Only one details panel shows at a time: choosing a resource hides the class panel.
    choose(*view, GridKind::Resource, 0);
    QVERIFY(!view->detailsPanel(GridKind::Class)->isVisible());
    QVERIFY(view->detailsPanel(GridKind::Resource)->isVisible());
    QCOMPARE(menuItem(*view, "actionDeleteAll")->text(), QStringLiteral("Delete A&ll Resources"));
    QCOMPARE(menuItem(*view, "actionItemTimetable")->text(), QStringLiteral("Resource &Availabilty/Timetable"));
    QCOMPARE(control<QLineEdit>(*view, "DBEDay")->text(), QStringLiteral("6"));
    QVERIFY(messages().empty());
  }

  // STOTCLS is 5, so the double click makes code 6. Its default name CLASS6 is already used by a
  // row moved to code 1006, and so is CLASS6+ (1007), so the name comes out CLASS6++.
  void aDoubleClickMakesAnItemWhoseNameIsTypedAndPostedOnLeaving() {
    makeSchool();
    addClasses(5);
    data_->addClass(1, 6, "CLASS6");
    data_->addClass(1, 7, "CLASS6+");
    {
      store::TSchl school = *data_->session().school();
      school.STOTCLS = 5;  // the two above were typed by the person under other codes
      data_->store().table<store::TSchl>().update(school);
      // The rows are removed and inserted again under the new code, because CLSCODE is part of the
      // key the lookups use.
      store::TClas moved = *data_->store().table<store::TClas>().find(store::TClas::CLASCODE, {1, 6});
      data_->store().table<store::TClas>().remove(moved);
      moved.CLSCODE = 1006;
      data_->store().table<store::TClas>().insert(moved);
      store::TClas other = *data_->store().table<store::TClas>().find(store::TClas::CLASCODE, {1, 7});
      data_->store().table<store::TClas>().remove(other);
      other.CLSCODE = 1007;
      data_->store().table<store::TClas>().insert(other);
    }
    auto view = open();
    QVERIFY(view);
    QTest::mouseDClick(control<QToolButton>(*view, "SBNewCls"), Qt::LeftButton);
    backInFront(*view);
    auto made = data_->store().table<store::TClas>().find(store::TClas::CLASCODE, {1, 6});
    QVERIFY(made);
    QCOMPARE(made->CLSNAME, std::string("CLASS6++"));
    QLineEdit* name = view->nameBox(GridKind::Class);
    QVERIFY(name->hasFocus());
    QCOMPARE(name->text(), QStringLiteral("CLASS6++"));
    // The grid finds the cell of code 6 by code, not by position.
    const int cell = *view->gridModel(GridKind::Class)->grid().indexOf(6);
    // Typing into the name marks the cell as being edited.
    QCOMPARE(view->gridModel(GridKind::Class)->grid().cell(cell).state, setup::kSimpleItem + setup::kEditingMark);
    name->selectAll();
    // Typed in lower case and posted as "8C", since the stored name is upper case.
    QTest::keyClicks(name, QStringLiteral("8c"));
    view->gridView(GridKind::Class)->setFocus();  // leaving the panel posts
    QCOMPARE(className(6), std::string("8C"));
    QCOMPARE(view->gridModel(GridKind::Class)->grid().cell(cell).state, setup::kSimpleItem);

    // An empty name comes back; a used one stays for correcting and keeps the person there.
    choose(*view, GridKind::Class, cell);
    // An empty name is refused and the old one restored. Then the duplicate "C2" is refused, but
    // it stays in the box with focus kept so it can be corrected, and the stored name is
    // unchanged.
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    view->gridView(GridKind::Class)->setFocus();
    QCOMPARE(name->text(), QStringLiteral("8C"));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("C2"));
    view->gridView(GridKind::Class)->setFocus();
    QCOMPARE(messages(), (std::vector<std::string>{"Class name empty. Restoring old name.",
                                                   "Duplicate class name: C2"}));
    QVERIFY(name->hasFocus());
    QCOMPARE(className(6), std::string("8C"));
  }

  // With SWRKDAYS 508, the refusal gives an allowed per-day range of 1 to 8. Typing 10 restores
  // the old 6 and keeps focus on the field.
  void resourceLimitsFollowTheSchoolsDayAndPartTimeRedrawsTheCell() {
    makeSchool(508);
    addResource(1, "MR OKAFOR");
    auto view = open();
    QVERIFY(view);
    choose(*view, GridKind::Resource, 0);
    QLineEdit* day = control<QLineEdit>(*view, "DBEDay");
    day->setFocus();
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("10"));
    control<QLineEdit>(*view, "DBEWeek")->setFocus();
    QCOMPARE(day->text(), QStringLiteral("6"));
    QVERIFY(day->hasFocus());
    QCOMPARE(messages(), (std::vector<std::string>{
                             "10 is not a valid value for \" Per Day upper limit of Resource\". Allowed range is 1 "
                             "to 8. Restoring old value."}));
    // The tick marks the cell as edited with the part-time picture. Leaving the grid writes both
    // the limit of 7 and "Y" to the row and drops the editing mark.
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("7"));
    control<QCheckBox>(*view, "ChBxPartTime")->click();
    QCOMPARE(view->gridModel(GridKind::Resource)->grid().cell(0).state,
             setup::kPartTimeResource + setup::kEditingMark);
    view->gridView(GridKind::Resource)->setFocus();
    auto row = data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, 1});
    QCOMPARE(row->TMAXLEC, 7);
    QCOMPARE(row->TPARTTIME, std::string("Y"));
    QCOMPARE(view->gridModel(GridKind::Resource)->grid().cell(0).state, int(setup::kPartTimeResource));

    // Counters are never typed.
    QTest::mouseClick(control<QLineEdit>(*view, "DBETchSolo"), Qt::LeftButton);
    QCOMPARE(messages().back(), kStatistic);
  }

  // A name is read whole: the columns widen to the longest name, and a name wider than the
  // longest a name box takes in average capitals is elided with its tooltip giving it in full.
  void longNamesWidenTheColumnsAndAnOverlongOneIsElidedWithItsTooltip() {
    // The longer resource name makes the resource grid wider than the class grid, and every column
    // of a grid shares one width.
    makeSchool();
    addClasses(2);
    addResource(1, "MR PENHALIGON-SMYTHE");
    addResource(2, "MRS LAMBTON");
    auto view = open();
    QVERIFY(view);
    QTableView* resources = view->gridView(GridKind::Resource);
    QTableView* classes = view->gridView(GridKind::Class);
    auto fits = [](QTableView* grid, int column) {
      const QAbstractItemView* cells = grid;  // the table view keeps its column hint protected
      return grid->columnWidth(column) >= cells->sizeHintForColumn(column);
    };
    QVERIFY(fits(resources, 0));
    QVERIFY(resources->columnWidth(0) > classes->columnWidth(0));
    QCOMPARE(resources->columnWidth(11), resources->columnWidth(0));  // one width for the whole grid

    // Renaming in the details panel widens the grid again.
    choose(*view, GridKind::Resource, 1);
    QLineEdit* name = view->nameBox(GridKind::Resource);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("dr oluwaseun adebayo-smith"));  // cut at 25 characters
    classes->setFocus();
    // The name is cut to 25 characters and upper-cased, and the columns widen again to fit it.
    QCOMPARE(name->text(), QStringLiteral("DR OLUWASEUN ADEBAYO-SMIT"));
    QVERIFY(fits(resources, 0));

    // Twenty-five W's is within the length limit but wider than the box's measure in average
    // capitals. The column does not grow to fit it, and the tooltip gives the full name.
    const QString overlong(25, QLatin1Char('W'));
    choose(*view, GridKind::Resource, 1);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, overlong);
    classes->setFocus();
    ItemGridModel* model = view->gridModel(GridKind::Resource);
    QVERIFY(!fits(resources, 0));
    QCOMPARE(model->data(model->indexOfCell(1), Qt::ToolTipRole).toString(), overlong);
    QVERIFY(messages().empty());
  }

  // Class 3 becomes a group: CLSOPTION "Y" plus one TOptn row of type "C" for each member, 1 and
  // 2. The grid then draws cell 2 as a group item.
  void deletingRefusesAGroupMemberButDeleteAllTakesEveryClass() {
    makeSchool();
    addClasses(2);
    data_->addClass(1, 3, "7AB");
    {
      auto group = *data_->store().table<store::TClas>().find(store::TClas::CLASCODE, {1, 3});
      group.CLSOPTION = "Y";
      data_->store().table<store::TClas>().update(group);
      for (int member : {1, 2}) {
        store::TOptn row;
        row.OPSCHOOL = 1;
        row.OPTYPE = "C";
        row.OPMAINCODE = 3;
        row.OPSUBCODE = member;
        data_->store().table<store::TOptn>().insert(row);
      }
    }
    auto view = open();
    QVERIFY(view);
    QCOMPARE(view->gridModel(GridKind::Class)->grid().cell(2).state, int(setup::kGroupItem));
    choose(*view, GridKind::Class, 0);
    // C1 is a member of 7AB, so deleting it is refused and all three items stay.
    menuItem(*view, "actionDeleteItem")->trigger();
    QCOMPARE(messages(), (std::vector<std::string>{"Cannot delete. Class used in 7AB."}));
    QCOMPARE(view->gridModel(GridKind::Class)->grid().items(), 3);

    // The one queued answer says yes to the confirmation. Delete all then removes every class row,
    // members and group alike, and disables itself on the empty grid.
    data_->prompter.answers = {true};
    menuItem(*view, "actionDeleteAll")->trigger();
    QCOMPARE(messages().back(), std::string("Deleting All Classes. Ok?"));
    QCOMPARE(data_->store().table<store::TClas>().count(store::TClas::primary, {1}), 0);
    QCOMPARE(view->gridModel(GridKind::Class)->grid().items(), 0);
    QVERIFY(!menuItem(*view, "actionDeleteAll")->isEnabled());
  }

  // Two passive indents, serial 1 on class 1 and serial 2 on class 2. Only class 1's indent is
  // removed, which shows the command keeps to the chosen item.
  void itemCommandsRunOnTheChosenItemAndFollowItsIndents() {
    makeSchool();
    addClasses(2);
    for (int serial : {1, 2}) {
      data_->addIndent(1, serial, false);
      auto indent = *data_->store().table<store::TAlloc>().find(store::TAlloc::primary, {1, serial});
      indent.ACLASS = serial == 1 ? 1 : 2;  // one passive indent for each class
      data_->store().table<store::TAlloc>().update(indent);
    }
    auto view = open();
    QVERIFY(view);
    choose(*view, GridKind::Class, 0);
    QAction* deletePassive = menuItem(*view, "actionDeletePassive");
    QVERIFY(deletePassive->isEnabled());
    QVERIFY(!menuItem(*view, "actionDeleteActive")->isEnabled());
    // An item with indents has statistics; so has the whole grid.
    QAction* itemStatistics = menuItem(*view, "actionItemStatistics");
    QVERIFY(itemStatistics->isEnabled());
    // modalOpenedBy returns the title of the modal window the action opens; the item title carries
    // the class name read from the store.
    QCOMPARE(testing::modalOpenedBy([&] { itemStatistics->trigger(); }),
             QStringLiteral("TF10 %1 - Statistics").arg(QString::fromStdString(className(1))));
    QCOMPARE(testing::modalOpenedBy([&] { menuItem(*view, "actionStatisticsAll")->trigger(); }),
             QStringLiteral("TF12 Class Statistics"));
    data_->prompter.answers = {true};
    // The queued yes answers "Deleting Passive Indents. Ok?". After that the item has no indents
    // left, so both the delete and the item statistics commands turn off.
    deletePassive->trigger();
    QCOMPARE(messages(), (std::vector<std::string>{"Deleting Passive Indents. Ok?", "1 Passive Indents deleted."}));
    QVERIFY(!deletePassive->isEnabled());  // the item has none left
    QVERIFY(!itemStatistics->isEnabled());
    QVERIFY(!data_->store().table<store::TAlloc>().find(store::TAlloc::primary, {1, 1}));
    QVERIFY(data_->store().table<store::TAlloc>().find(store::TAlloc::primary, {1, 2}));  // the other class's
  }

  void multipleCreationNamesEachItemWithTabAndF3EndsIt() {
    makeSchool();
    auto view = open();
    QVERIFY(view);
    QString asked;
    // The asker replaces the number dialog; it records the caption and always answers 4.
    view->setNumberAsker([&](const QString& caption) {
      asked = caption;
      return 4;
    });
    choose(*view, GridKind::Class, 0);
    menuItem(*view, "actionCreateMultiple")->trigger();
    QCOMPARE(asked, QStringLiteral("Enter the number of Classes to create"));
    backInFront(*view);
    QVERIFY(view->creating());
    QVERIFY(control<QGroupBox>(*view, "PnlHint")->isVisible());
    // While creating, only the grid being filled is enabled, and the hint panel shows.
    QVERIFY(!view->gridView(GridKind::Resource)->isEnabled());  // only the grid being filled
    QLineEdit* name = view->nameBox(GridKind::Class);
    QVERIFY(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("9A"));
    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(control<QLabel>(*view, "STxtPrior")->text(), QStringLiteral("Prior Class: 9A"));
    QVERIFY(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("9B"));
    // F3 ends creation after two of the four names, so only codes 1 and 2 stay as classes.
    QTest::keyClick(name, Qt::Key_F3);
    QVERIFY(!view->creating());
    QVERIFY(view->gridView(GridKind::Resource)->isEnabled());
    QCOMPARE(data_->store().table<store::TClas>().count(store::TClas::primary, {1}), 2);
    QCOMPARE(className(1), std::string("9A"));
    QCOMPARE(className(2), std::string("9B"));
    // The rows of all four were made at the start; the next class takes code 3 and makes none.
    QCOMPARE(data_->store().table<store::TTtbl>().count(store::TTtbl::TIMECLAS, {1, "C", 4}), 108);
    // The next double click takes code 3 and the default name CLASS3.
    QTest::mouseDClick(control<QToolButton>(*view, "SBNewCls"), Qt::LeftButton);
    QCOMPARE(className(3), std::string("CLASS3"));
    QVERIFY(messages().empty());
  }

  void theGridHelpExplainsThePicturesOfTheFocusedGrid() {
    makeSchool();
    addResource(1, "MR OKAFOR");
    auto view = open();
    QVERIFY(view);
    choose(*view, GridKind::Resource, 0);
    QStringList seen;
    // The help dialog is modal, so trigger() does not return until it closes. The zero timer runs
    // inside the dialog's event loop, reads its labels in child order and presses OK.
    QTimer::singleShot(0, view.get(), [&] {
      QWidget* help = QApplication::activeModalWidget();
      QVERIFY(help);
      seen << help->objectName() << help->windowTitle();
      for (QLabel* label : help->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) seen << label->text();
      }
      help->findChild<QPushButton*>(QStringLiteral("BOk"))->click();
    });
    menuItem(*view, "actionGridHelp")->trigger();
    QCOMPARE(seen, (QStringList{"TF22", "Resource Grid Help", "Simple:", "Resource", "Group:\n(shaded graphics)",
                                "Resource, Group", "Part Time:\n(partially shaded graphics)",
                                "Resource, Part Time"}));
  }

  // Each command hides the view and leaves a code in the session: 'W' with view kind 'T' for the
  // item view, and 'T' with the class kind for the timetable. The chosen item becomes the current
  // one in that list.
  void itemTimetableItemViewAndInstitutionViewCloseWithTheirCodes() {
    makeSchool();
    addClasses(2);
    addResource(1, "MR OKAFOR");
    // The flush makes resources().current() find the row added just before.
    data_->session().flush(store::kFlushResources);
    auto view = open();
    QVERIFY(view);
    // The item view: the chosen resource becomes current and the indent window is asked for.
    choose(*view, GridKind::Resource, 0);
    QAction* itemView = menuItem(*view, "actionItemView");
    QVERIFY(itemView->isEnabled());
    itemView->trigger();
    QVERIFY(!view->isVisible());
    QCOMPARE(data_->session().pendingWindow, 'W');
    QCOMPARE(data_->session().viewKind, 'T');
    QCOMPARE(data_->session().resources().current()->TEACCODE, 1);
    view->show();
    QVERIFY(QTest::qWaitForWindowActive(view.get()));

    choose(*view, GridKind::Class, 1);
    menuItem(*view, "actionItemTimetable")->trigger();
    QVERIFY(!view->isVisible());
    QCOMPARE(data_->session().pendingWindow, 'T');
    QCOMPARE(data_->session().viewKind, 'C');
    QCOMPARE(data_->session().classes().current()->CLSCODE, 2);

    view->show();
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
    // Showing the view again resets the pending code to 'N'.
    QCOMPARE(data_->session().pendingWindow, 'N');
    // Nothing chosen: the item commands only beep.
    choose(*view, GridKind::Class, 5);
    const int beeps = data_->prompter.beeps;
    view->requestItemTimetable();
    QCOMPARE(data_->prompter.beeps, beeps + 1);
    QVERIFY(view->isVisible());
    menuItem(*view, "actionInstitutionView")->trigger();
    QCOMPARE(data_->session().pendingWindow, 'I');
    QVERIFY(!view->isVisible());
  }

  // The main window runs on a temporary folder with an answering prompter, and the school is made
  // through its own session before refresh().
  void theMainWindowOpensItFromTheMenuAndFileNewClassMakesAClassOverIt() {
    QTemporaryDir folder;
    testing::AnsweringPrompter prompter;
    MainWindow window(QDir(folder.path()), prompter);
    QVERIFY(testing::startAndShow(window));
    {
      store::Session& session = window.application().session();
      QVERIFY(setup::createSchool(session));
      SilentProgress quiet;
      QVERIFY(setup::makeMissingAvailabilityRows(session, quiet));
      window.refresh();
    }
    QAction* newClass = window.findChild<QAction*>(QStringLiteral("actionNewClass"));
    QVERIFY(newClass->isEnabled());

    QStringList seen;
    QTimer watcher;
    // Triggering the action runs nested modal loops, so a timer polls every 20 ms. It first fills
    // the New/Edit Class dialog, then records the school view's name box and closes it. The seen
    // check keeps it from closing the view before the dialog has been handled.
    connect(&watcher, &QTimer::timeout, &window, [&] {
      QWidget* front = QApplication::activeModalWidget();
      if (!front) return;
      if (front->objectName() == QStringLiteral("TF4")) {
        seen << front->objectName() + QLatin1Char('|') + front->windowTitle();
        auto* name = front->findChild<QLineEdit*>(QStringLiteral("EName"));
        name->setText(QStringLiteral("10B"));
        front->findChild<QPushButton*>(QStringLiteral("BOk"))->click();
      } else if (front->objectName() == QStringLiteral("TF11") && !seen.isEmpty()) {
        auto* view = static_cast<SchoolView*>(front);
        seen << front->objectName() + QLatin1Char('|') + view->nameBox(GridKind::Class)->text();
        watcher.stop();
        front->close();
      }
    });
    watcher.start(20);
    newClass->trigger();
    QCOMPARE(seen, (QStringList{"TF4|New/Edit Class", "TF11|10B"}));

    // Another window asks for the school view with its pending code.
    bool opened = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, &window, [&] {
      QWidget* front = QApplication::activeModalWidget();
      if (!front || front->objectName() != QStringLiteral("TF11")) return;
      opened = window.application().session().pendingWindow == 'N';
      closer.stop();
      front->close();
    });
    closer.start(20);
    // Setting 'C' and refreshing makes the main window open the school view; that view has already
    // reset the code to 'N' when the poll sees it.
    window.application().session().pendingWindow = 'C';
    window.refresh();
    QTRY_VERIFY(opened);
    // Neither opening of the view, by the menu or by the pending code, showed any message box.
    QVERIFY(prompter.boxes.empty());
  }
};

}  // namespace tavrel::app

// QTEST_MAIN makes the QApplication and runs each private slot, with init() before each one.
QTEST_MAIN(tavrel::app::SchoolViewTest)
#include "school_view_test.moc"
