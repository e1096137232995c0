// The selection window (`TF3`) as picker and small manager, driven by clicks and keys.
#include "app/setup/selection_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "tests/app/support/test_application.h"
#include "tests/app/support/window_controls.h"

namespace tavrel::app {

namespace {

using testing::control;
using testing::listed;

}  // namespace

class SelectionWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing::TestApplication> data_;

  // Builds the window for the item kind with a help callback that does nothing, prepares it with
  // the item to start on and the one in current use, then shows it; prepare always runs before
  // show.
  std::unique_ptr<SelectionWindow> open(setup::ItemKind kind, int start, int current = 0) {
    auto window = std::make_unique<SelectionWindow>(data_->application(), kind, [](const std::string&) {});
    window->prepare(start, current);
    window->show();
    // A null result means the window never became active; callers check it with QVERIFY before
    // touching any control.
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
    return window;
  }

  // Texts of every message box the scripted prompter has shown so far, oldest first, so a test can
  // compare the whole sequence of prompts.
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& box : data_->prompter.boxes) texts.push_back(box.text);
    return texts;
  }

 private slots:
  // Qt Test calls init before each test function, so rows added by one test never reach another;
  // school code 1 set on the session is the one every added item uses.
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    data_->addSchool(1, "NORTH", 508);
    data_->session().setSchool(1);
  }

  void aGroupShowsItsMembersAndASimpleItemShowsSelf() {
    data_->addResource(1, 1, "MR OKAFOR");
    data_->addResource(1, 2, "LAB 1");
    data_->addResource(1, 3, "SCIENCE TEAM");
    // Limits are written to all three resources so the per-day edit below starts from valid stored
    // values.
    for (int code : {1, 2, 3}) {
      auto row = *data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, code});
      row.TMAXLEC = 6;
      row.TMAXLECWK = 30;
      row.TMAXCON = 3;
      data_->store().table<store::TTeac>().update(row);
    }
    // TCHOPTION "Y" marks the team as a group, and the TOptn rows of type "T" under main code 3
    // name resources 1 and 2 as its members.
    auto team = *data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, 3});
    team.TCHOPTION = "Y";
    data_->store().table<store::TTeac>().update(team);
    for (int member : {1, 2}) {
      store::TOptn row;
      row.OPSCHOOL = 1;
      row.OPTYPE = "T";
      row.OPMAINCODE = 3;
      row.OPSUBCODE = member;
      data_->store().table<store::TOptn>().insert(row);
    }
    // Starting on code 3 highlights SCIENCE TEAM, although the list itself is sorted by name.
    auto window = open(setup::ItemKind::Resource, 3);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Select Resource"));
    QCOMPARE(listed(window->names()), (QStringList{"LAB 1", "MR OKAFOR", "SCIENCE TEAM"}));
    QCOMPARE(window->names()->currentItem()->text(), QStringLiteral("SCIENCE TEAM"));
    auto* members = control<QListWidget>(*window, "LBxMembers");
    QCOMPARE(listed(members), (QStringList{"LAB 1", "MR OKAFOR"}));
    // Row 1 is MR OKAFOR, a simple resource, so the members list holds only the SELF entry.
    window->names()->setCurrentRow(1);
    QCOMPARE(listed(members), (QStringList{"SELF"}));

    // Notes, limits and part time are edited in place.
    QPlainTextEdit* notes = control<QPlainTextEdit>(*window, "DBMNotes");
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("Head of science"));
    // The per-day limit is checked when its edit loses focus: 9 is refused with a message naming
    // the allowed range, focus goes back to the edit, and the old value is kept.
    QLineEdit* day = control<QLineEdit>(*window, "DBEDay");
    day->setFocus();
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("9"));
    control<QLineEdit>(*window, "DBEWeek")->setFocus();
    QCOMPARE(messages(), (std::vector<std::string>{
                             "9 is not a valid value for \" Per Day upper limit of Resource\". Allowed range is 1 "
                             "to 8. Restoring old value."}));
    QVERIFY(day->hasFocus());
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("5"));
    // Moving focus away commits the 5; the part-time box is clicked while MR OKAFOR is still
    // highlighted, so notes, limit and part time all land on resource 1.
    control<QLineEdit>(*window, "DBEWeek")->setFocus();
    control<QCheckBox>(*window, "ChBxPartTime")->click();
    auto okafor = *data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, 1});
    QCOMPARE(okafor.TCHNOTES, std::string("Head of science"));
    QCOMPARE(okafor.TMAXLEC, 5);
    QCOMPARE(okafor.TPARTTIME, std::string("Y"));
  }

  void theCurrentItemCannotBeDeletedAndTheLastDeletionDisablesTheCommands() {
    data_->addClass(1, 1, "10A");
    data_->addClass(1, 2, "10B");
    // Current code 2 marks 10B as the class in current use; with no start item it is also the one
    // highlighted.
    auto window = open(setup::ItemKind::Class, 0, 2);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Select Class"));
    QCOMPARE(window->names()->currentItem()->text(), QStringLiteral("10B"));  // the indent's class
    // Each true answers one confirmation in turn; the refusal that follows the first confirmation
    // is a plain message.
    data_->prompter.answers = {true, true, true};
    control<QPushButton>(*window, "BDelete")->click();
    // 10B was confirmed but is still listed, because it is the class in current use.
    QCOMPARE(listed(window->names()), (QStringList{"10A", "10B"}));
    window->names()->setCurrentRow(0);
    control<QPushButton>(*window, "BDelete")->click();
    QCOMPARE(listed(window->names()), (QStringList{"10B"}));
    QCOMPARE(messages(), (std::vector<std::string>{"Ok to delete 10B?", "Cannot delete. Class used in current indent.",
                                                   "Ok to delete 10A?"}));
    // Preparing again with no current item lifts that guard; the window is shown again after it,
    // in the same order open() uses.
    window->prepare(0, 0);
    window->hide();
    window->show();
    control<QPushButton>(*window, "BDelete")->click();
    // The third deletion removes the last class; with an empty list every item command below is
    // disabled.
    QCOMPARE(window->names()->count(), 0);
    for (const char* name : {"BEdit", "BDelete", "BSelect", "BAvail", "BStatAll", "BItemStat"}) {
      // The button's name is the failure message, so a failing run tells which command stayed
      // enabled.
      QVERIFY2(!control<QPushButton>(*window, name)->isEnabled(), name);
    }
  }

  void itemStatisticsAreOfferedForAnItemWithAnActiveIndent() {
    data_->addClass(1, 1, "10A");
    data_->addClass(1, 2, "10B");
    // The indent is added active for class 1 and then moved to class 2, so only 10B has an active
    // indent.
    data_->addIndent(1, 1, true);
    auto indent = *data_->store().table<store::TAlloc>().find(store::TAlloc::primary, {1, 1});
    indent.ACLASS = 2;
    data_->store().table<store::TAlloc>().update(indent);
    auto window = open(setup::ItemKind::Class, 1);
    QVERIFY(window);
    QPushButton* itemStatistics = control<QPushButton>(*window, "BItemStat");
    QVERIFY(!itemStatistics->isEnabled());  // 10A has no active indent
    // Statistics for the whole kind stay available while 10A is highlighted; modalOpenedBy returns
    // the opened window's code and title.
    QCOMPARE(testing::modalOpenedBy([&] { control<QPushButton>(*window, "BStatAll")->click(); }),
             QStringLiteral("TF12 Class Statistics"));
    window->names()->setCurrentRow(1);
    QVERIFY(itemStatistics->isEnabled());
    QCOMPARE(testing::modalOpenedBy([&] { itemStatistics->click(); }), QStringLiteral("TF10 10B - Statistics"));
  }

  void selectMakesTheHighlightedItemCurrent() {
    data_->addClass(1, 1, "10A");
    data_->addClass(1, 2, "10B");
    data_->session().flush(store::kFlushClasses);
    auto window = open(setup::ItemKind::Class, 1);
    QVERIFY(window);
    window->names()->setCurrentRow(1);
    control<QPushButton>(*window, "BSelect")->click();
    // Select closes the dialog as accepted and also makes the chosen class the session's current
    // class.
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(window->chosenCode(), 2);
    QCOMPARE(data_->session().classes().current()->CLSCODE, 2);
  }
};

}  // namespace tavrel::app

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT test class is declared
// in this file.
QTEST_MAIN(tavrel::app::SelectionWindowTest)
#include "selection_window_test.moc"
