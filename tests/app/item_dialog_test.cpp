// The number dialog (`TF18`) and the New/Edit dialog (`TF4`), driven as a person would: keys into
// the boxes, clicks on the buttons, and the tables read afterwards.
#include "app/setup/item_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/setup/number_dialog.h"
#include "core/setup/schools.h"
#include "core/store/table.h"
#include "tests/app/support/test_application.h"
#include "tests/app/support/window_controls.h"

namespace tavrel::app {

namespace {

using testing::control;

// Replaces the whole content the way a user would: it selects all, deletes, then sends each
// character as a key press, so the box's filters and validators see every keystroke. An empty text
// leaves the box empty.
void typeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

}  // namespace

// Each private slot runs on a fresh TestApplication built in init(), so the tables and the
// prompter's recorded boxes start empty in every test.
class ItemDialogTest : public QObject {
  Q_OBJECT

 private:
  // Holds the session, the store and the recording prompter. It is replaced before each test and
  // never shared between tests.
  std::unique_ptr<testing::TestApplication> data_;

  // A school made the way the institution view makes one, with its week's availability rows.
  void makeSchool(int swrkdays = 912) {
    // An empty optional means the school could not be made, and the test stops here.
    std::optional<int> code = setup::createSchool(data_->session());
    QVERIFY(code);
    // Works on a copy of the current school row, so the change reaches the table only through the
    // update below.
    store::TSchl school = *data_->session().school();
    school.SWRKDAYS = swrkdays;
    data_->store().table<store::TSchl>().update(school);
    SilentProgress quiet;
    // Called after the update, so it reads the school row that already carries the new SWRKDAYS.
    QVERIFY(setup::makeMissingAvailabilityRows(data_->session(), quiet));
  }

  // Items put straight into the tables: the school's serials follow them, as creation keeps them.
  void raiseSerials(int classes, int resources) {
    // Without this, a dialog would start its default name from a count that ignores the added
    // rows. For example, after addClass("7A") and raiseSerials(1, 0), the New dialog offers
    // CLASS2.
    store::TSchl school = *data_->session().school();
    school.STOTCLS = classes;
    school.STOTTCH = resources;
    data_->store().table<store::TSchl>().update(school);
  }

  // startNew() is called before show(). The callback ignores what it receives. Returns nullptr if
  // the window is never exposed, and every caller checks the pointer with QVERIFY.
  std::unique_ptr<ItemDialog> openNew(setup::ItemKind kind) {
    auto dialog = std::make_unique<ItemDialog>(data_->application(), kind, [](const std::string&) {});
    dialog->startNew();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get())) return nullptr;
    return dialog;
  }

  // Reads the primary index of school 1. That index is keyed by school and name (see the {1,
  // "7AB"} lookup below), so the names come back in name order.
  std::vector<std::string> classNames() {
    std::vector<std::string> names;
    for (const auto& row : data_->store().table<store::TClas>().range(store::TClas::primary, {1}))
      names.push_back(row.CLSNAME);
    return names;
  }

  // Returns every message the prompter recorded, oldest first, so one QCOMPARE checks both the
  // wording and the order of all boxes shown.
  std::vector<std::string> errors() {
    std::vector<std::string> texts;
    for (const auto& box : data_->prompter.boxes) texts.push_back(box.text);
    return texts;
  }

 private slots:
  // QtTest runs init() before every test slot.
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
  }

  // 'a' is refused with a range message and "1" stays. Backspace then empties the box, so OK
  // reports an empty value. Then "0" is refused as not above zero. The dialog stays open through
  // all three.
  void numberDialogTakesDigitsOnlyAndANumberAboveZero() {
    NumberDialog dialog(QStringLiteral("Enter the number of Classes to create"), data_->prompter);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.objectName(), QStringLiteral("TF18"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter the number of Classes to create"));
    QLineEdit* box = control<QLineEdit>(dialog, "Edit1");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("1a"));
    QCOMPARE(box->text(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Backspace);
    control<QPushButton>(dialog, "BOk")->click();
    QTest::keyClick(box, Qt::Key_0);
    control<QPushButton>(dialog, "BOk")->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(errors(), (std::vector<std::string>{
                           "\"a\" is not a valid number. Permissible range is 0 to 9.",
                           "Empty is not a valid value for number. Enter a number.",
                           "\"0\" is not a valid value for number. Enter a number greater than 0."}));
    // The fifth digit is dropped, so the box holds 1234 when Return accepts the dialog.
    typeInto(box, QStringLiteral("12345"));
    QCOMPARE(box->text(), QStringLiteral("1234"));  // four digits at most
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.number(), 1234);
  }

  // Next New stores the current class and clears the form for another; OK stores the last one and
  // closes the dialog. The count of two covers both paths.
  void newClassesOneAfterAnotherWithNextNewAndOk() {
    makeSchool();
    auto dialog = openNew(setup::ItemKind::Class);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("New/Edit Class"));
    QVERIFY(!control<QWidget>(*dialog, "GBxLimits")->isVisible());
    QLineEdit* name = control<QLineEdit>(*dialog, "EName");
    QCOMPARE(name->text(), QStringLiteral("CLASS1"));
    QPushButton* nextNew = control<QPushButton>(*dialog, "BNextNew");
    typeInto(name, QStringLiteral("7a"));
    QCOMPARE(name->text(), QStringLiteral("7A"));  // names are kept in upper case
    QTest::keyClicks(control<QPlainTextEdit>(*dialog, "MNotes"), QStringLiteral("Form room 12"));
    // Stores 7A with its notes and offers the next default name, CLASS2, with empty notes.
    nextNew->click();
    QVERIFY(dialog->isVisible());
    QCOMPARE(name->text(), QStringLiteral("CLASS2"));
    QVERIFY(control<QPlainTextEdit>(*dialog, "MNotes")->toPlainText().isEmpty());
    // An empty name disables Next New until a character is typed again.
    typeInto(name, QString());
    QVERIFY(!nextNew->isEnabled());  // nothing to make without a name
    QTest::keyClicks(name, QStringLiteral("7B"));
    QVERIFY(nextNew->isEnabled());
    control<QPushButton>(*dialog, "BOk")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->createdCount(), 2);
    QCOMPARE(classNames(), (std::vector<std::string>{"7A", "7B"}));
    auto first = data_->store().table<store::TClas>().find(store::TClas::CLASCODE, {1, 1});
    QCOMPARE(first->CLSNOTES, std::string("Form room 12"));
    // Matches the 108 timetable rows counted below for the second class.
    QCOMPARE(first->CLSTOTLEC, 108);
    QCOMPARE(data_->session().school()->STOTCLS, 2);
    // Each new class has its 108 timetable rows.
    QCOMPARE(data_->store().table<store::TTtbl>().count(store::TTtbl::TIMECLAS, {1, "C", 2}), 108);
    QVERIFY(data_->prompter.boxes.empty());
  }

  // An empty name is put back to the name it had on entry. A name already used keeps the dialog
  // open with the typed text. Neither case writes a row.
  void anEmptyOrUsedNameIsRefusedAndNothingIsMade() {
    makeSchool();
    data_->addClass(1, 1, "7A");
    raiseSerials(1, 0);
    auto dialog = openNew(setup::ItemKind::Class);
    QVERIFY(dialog);
    QLineEdit* name = control<QLineEdit>(*dialog, "EName");
    typeInto(name, QString());
    control<QPushButton>(*dialog, "BOk")->click();
    QCOMPARE(name->text(), QStringLiteral("CLASS2"));  // the name it had when entered
    typeInto(name, QStringLiteral("7A"));
    control<QPushButton>(*dialog, "BOk")->click();
    QVERIFY(dialog->isVisible());
    QCOMPARE(name->text(), QStringLiteral("7A"));  // kept for correcting
    QCOMPARE(errors(), (std::vector<std::string>{"Empty Class name. Restoring old name.", "Duplicate Class name."}));
    QCOMPARE(classNames(), (std::vector<std::string>{"7A"}));
  }

  // Ticking Group lists the existing resources in name order. OK with none ticked is refused.
  // Select All ticks both, then unticking MR BROWN (code 1) leaves only MS ADAMS (code 2) as the
  // single member row.
  void aGroupResourceNeedsATickedMemberAndStoresItsMembers() {
    makeSchool();
    data_->addResource(1, 1, "MR BROWN");
    data_->addResource(1, 2, "MS ADAMS");
    raiseSerials(0, 2);
    auto dialog = openNew(setup::ItemKind::Resource);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("New/Edit Resource"));
    typeInto(control<QLineEdit>(*dialog, "EName"), QStringLiteral("SCIENCE TEAM"));
    control<QCheckBox>(*dialog, "ChBxGroup")->click();
    QListWidget* members = control<QListWidget>(*dialog, "CLBxMembers");
    QVERIFY(members->isVisible());
    QCOMPARE(members->count(), 2);
    QCOMPARE(members->item(0)->text(), QStringLiteral("MR BROWN"));  // name order
    control<QPushButton>(*dialog, "BOk")->click();
    QCOMPARE(errors(), (std::vector<std::string>{
                           "No group items tagged in the checked list box.Click on the box preceding the name to "
                           "tag an item."}));
    control<QCheckBox>(*dialog, "ChBxSelectAll")->click();
    QCOMPARE(members->item(1)->checkState(), Qt::Checked);
    // Unticks MR BROWN, so the stored member row should carry MS ADAMS's code 2.
    members->item(0)->setCheckState(Qt::Unchecked);
    control<QPushButton>(*dialog, "BOk")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const int code = dialog->storedCode();
    auto group = data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, code});
    QCOMPARE(group->TCHOPTION, std::string("Y"));
    auto rows = data_->store().table<store::TOptn>().range(store::TOptn::primary, {1, "T", code});
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows.front().OPSUBCODE, 2);
  }

  // A fresh school has no classes, so the Group box turns itself off again and reports why.
  void noItemToGroupUnticksTheGroupAgain() {
    makeSchool();
    auto dialog = openNew(setup::ItemKind::Class);
    QVERIFY(dialog);
    QCheckBox* group = control<QCheckBox>(*dialog, "ChBxGroup");
    group->click();
    QVERIFY(!group->isChecked());
    QCOMPARE(errors(), (std::vector<std::string>{"No items available for grouping."}));
  }

  // The week limit is checked when focus leaves its box: 50 is out of the 1 to 40 range, so the
  // old value returns and focus goes back. The refused letter raises no box, as the final count of
  // one shows.
  void resourceLimitsAreCheckedOnLeavingAndStoredWithPartTime() {
    makeSchool(508);
    auto dialog = openNew(setup::ItemKind::Resource);
    QVERIFY(dialog);
    QLineEdit* week = control<QLineEdit>(*dialog, "EWeek");
    QLineEdit* day = control<QLineEdit>(*dialog, "EDay");
    const QString before = week->text();
    typeInto(week, QStringLiteral("50"));
    day->setFocus();  // leaving the week box
    QCOMPARE(errors(), (std::vector<std::string>{
                           "50 is not a valid value for \"Per Week upper limit of Resource\". Allowed range is 1 "
                           "to 40. Restoring old value."}));
    QCOMPARE(week->text(), before);
    QVERIFY(week->hasFocus());
    QTest::keyClicks(week, QStringLiteral("x"));  // digits only
    QCOMPARE(week->text(), before);
    typeInto(week, QStringLiteral("30"));
    typeInto(day, QStringLiteral("6"));
    // Moving focus on makes the day box run its leave check with 6.
    control<QLineEdit>(*dialog, "ESequence")->setFocus();
    control<QCheckBox>(*dialog, "ChBxPartTime")->click();
    control<QPushButton>(*dialog, "BOk")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    auto row = data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, dialog->storedCode()});
    QCOMPARE(row->TMAXLECWK, 30);
    QCOMPARE(row->TMAXLEC, 6);
    QCOMPARE(row->TPARTTIME, std::string("Y"));
    QCOMPARE(row->TCHNAME, std::string("RESOURCE1"));
    QCOMPARE(data_->prompter.boxes.size(), std::size_t(1));
  }

  // A group class made first holds both classes. Editing it disables Next New and shows its ticked
  // members. Unticking Group then stores it as a plain class and deletes its member rows.
  void editingRenamesAndTurningAGroupPlainRemovesItsMembers() {
    makeSchool();
    data_->addClass(1, 1, "7A");
    data_->addClass(1, 2, "7B");
    raiseSerials(2, 0);
    {
      auto dialog = openNew(setup::ItemKind::Class);
      QVERIFY(dialog);
      typeInto(control<QLineEdit>(*dialog, "EName"), QStringLiteral("7AB"));
      control<QCheckBox>(*dialog, "ChBxGroup")->click();
      control<QCheckBox>(*dialog, "ChBxSelectAll")->click();
      control<QPushButton>(*dialog, "BOk")->click();
      // Serials were raised to 2, so the new group takes code 3.
      QCOMPARE(dialog->storedCode(), 3);
    }
    const int group = data_->store().table<store::TClas>().find(store::TClas::primary, {1, "7AB"})->CLSCODE;
    QCOMPARE(data_->store().table<store::TOptn>().count(store::TOptn::primary, {1, "C", group}), 2);

    ItemDialog dialog(data_->application(), setup::ItemKind::Class, [](const std::string&) {});
    QVERIFY(dialog.startEdit(group));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!control<QPushButton>(dialog, "BNextNew")->isEnabled());
    QListWidget* members = control<QListWidget>(dialog, "CLBxMembers");
    QVERIFY(members->isVisible());
    QCOMPARE(members->item(0)->checkState(), Qt::Checked);
    typeInto(control<QLineEdit>(dialog, "EName"), QStringLiteral("7 ALL"));
    control<QCheckBox>(dialog, "ChBxGroup")->click();
    QVERIFY(!members->isVisible());
    control<QPushButton>(dialog, "BOk")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    auto row = data_->store().table<store::TClas>().find(store::TClas::CLASCODE, {1, group});
    QCOMPARE(row->CLSNAME, std::string("7 ALL"));
    QCOMPARE(row->CLSOPTION, std::string("N"));
    QCOMPARE(data_->store().table<store::TOptn>().count(store::TOptn::primary, {1, "C", group}), 0);
  }
};

}  // namespace tavrel::app

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tavrel::app::ItemDialogTest)
#include "item_dialog_test.moc"
