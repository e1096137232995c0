// The "Subject" window (`TF8`) as manager and picker, driven by clicks and keys.
#include "app/setup/subject_window.h"

#include <QLabel>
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

// Each test gets a fresh application from init, with schools NORTH and SOUTH, NORTH current, and
// subjects 1 to 3. It opens the window through open, then checks the result in the store and in
// the message boxes the prompter recorded.
class SubjectWindowTest : public QObject {
  Q_OBJECT

 private:
  // Replaced in init before every test, so no store, session or recorded message boxes carry over
  // from one test to the next.
  std::unique_ptr<testing::TestApplication> data_;

  // Raises the institution's ISUBJECT to at least the new code, so after init it is 3. The
  // window's first default name is then "SUBJECT4", and the first subject made takes code 4.
  void addSubject(int code, const std::string& name) {
    store::TSubj row;
    row.SUBCODE = code;
    row.SUBNAME = name;
    data_->store().table<store::TSubj>().insert(row);
    store::TInst institution = data_->store().institution();
    institution.ISUBJECT = std::max(institution.ISUBJECT, code);
    data_->store().saveInstitution(institution);
  }

  // The indented and allocated counts go to SCTREQLEC and SCTTOTALL, which the window shows
  // read-only. For example, link(1, 1, 6, 4) shows "Indented 6   Allocated 4" for MATHS in NORTH.
  void link(int school, int subject, int indented, int allocated, const std::string& notes = {}) {
    store::TSctl row;
    row.SCTSCHOOL = school;
    row.SCTCODE = subject;
    row.SCTREQLEC = indented;
    row.SCTTOTALL = allocated;
    row.SCTNOTES = notes;
    data_->store().table<store::TSctl>().insert(row);
  }

  // The message sink drops every text, so only the prompter's boxes are checked. Returns null when
  // the window is never exposed, which each test catches with QVERIFY(window) before touching a
  // control.
  std::unique_ptr<SubjectWindow> open(SubjectWindow::Mode mode, int current, int indentSubject = 0) {
    auto window = std::make_unique<SubjectWindow>(data_->application(), [](const std::string&) {});
    window->prepare(mode, current, indentSubject);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
  }

  // The texts come back in the order the boxes were raised, and tests compare the whole sequence.
  // An unexpected extra message therefore fails a test as surely as a missing one.
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& box : data_->prompter.boxes) texts.push_back(box.text);
    return texts;
  }

  // Finds by the (school, subject) primary key; an empty optional means no link, which the
  // browsing test uses to show that moving the selection creates nothing.
  std::optional<store::TSctl> linkOf(int school, int subject) {
    return data_->store().table<store::TSctl>().find(store::TSctl::primary, {school, subject});
  }

 private slots:
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    data_->addSchool(1, "NORTH");
    data_->addSchool(2, "SOUTH");
    data_->session().setSchool(1);
    addSubject(1, "MATHS");
    addSubject(2, "ART");
    addSubject(3, "BIOLOGY");
  }

  // The list is sorted by name, not by code, and opening with current subject 1 selects MATHS.
  void browsingShowsTheSchoolsNotesAndCountersAndSelectMakesTheLink() {
    link(1, 1, 6, 4, "Sets by ability");
    auto window = open(SubjectWindow::Mode::Browse, 1);
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("TF8"));
    QListWidget* list = control<QListWidget>(*window, "LBxSub");
    QCOMPARE(listed(list), (QStringList{"ART", "BIOLOGY", "MATHS"}));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("MATHS"));
    QCOMPARE(window->notesBox()->toPlainText(), QStringLiteral("Sets by ability"));
    QCOMPARE(window->periods()->text(), QStringLiteral("Periods(View Only):   Indented 6   Allocated 4"));
    QVERIFY(!control<QLineEdit>(*window, "EName")->isVisible());
    // The statistics of the school's subject links, all of them or the chosen one's.
    QCOMPARE(testing::modalOpenedBy([&] { control<QPushButton>(*window, "BStatAll")->click(); }),
             QStringLiteral("TF12 Subject Statistics"));
    // This caption carries the selected subject's name, whereas the all-subjects statistics window
    // has a fixed caption.
    QCOMPARE(testing::modalOpenedBy([&] { control<QPushButton>(*window, "BItemStat")->click(); }),
             QStringLiteral("TF10 MATHS - Statistics"));

    // Notes typed for one subject are kept when another is chosen.
    window->notesBox()->setPlainText(QStringLiteral("Sets by ability; two rooms"));
    // Moving to row 0 (ART) first writes the edited notes into the MATHS link. ART then shows zero
    // periods because NORTH has no link to it yet.
    list->setCurrentRow(0);
    QCOMPARE(linkOf(1, 1)->SCTNOTES, std::string("Sets by ability; two rooms"));
    QCOMPARE(window->periods()->text(), QStringLiteral("Periods(View Only):   Indented 0   Allocated 0"));
    QVERIFY(!linkOf(1, 2));  // choosing alone makes no link

    window->notesBox()->setPlainText(QStringLiteral("Studio"));
    // Select creates the NORTH–ART link with the typed notes and zero indented periods, accepts
    // the dialog and reports code 2, all without any message.
    control<QPushButton>(*window, "BSelect")->click();
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(window->chosenSubject(), 2);
    QCOMPARE(linkOf(1, 2)->SCTNOTES, std::string("Studio"));
    QCOMPARE(linkOf(1, 2)->SCTREQLEC, 0);
    QVERIFY(messages().empty());
  }

  // A name that is emptied is refused and restored to the default. Typed names are stored in upper
  // case ("chemistry" is found as CHEMISTRY), so "art" is refused as a duplicate of ART.
  void newSubjectsAreRefusedWhenEmptyOrUsedAndMadeOtherwise() {
    auto window = open(SubjectWindow::Mode::Browse, 0);
    QVERIFY(window);
    control<QPushButton>(*window, "BNew")->click();
    QLineEdit* name = window->nameBox();
    QVERIFY(name->isVisible());
    QVERIFY(!window->list()->isVisible());
    QCOMPARE(name->text(), QStringLiteral("SUBJECT4"));
    QVERIFY(control<QPushButton>(*window, "BAccept")->isVisible());
    QVERIFY(!control<QPushButton>(*window, "BSelect")->isVisible());
    QVERIFY(!control<QPushButton>(*window, "BEdit")->isEnabled());
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    // With the name empty, "next new" is disabled, while Accept stays clickable and raises the
    // empty-name message.
    QVERIFY(!control<QPushButton>(*window, "BNextNew")->isEnabled());
    control<QPushButton>(*window, "BAccept")->click();
    QCOMPARE(name->text(), QStringLiteral("SUBJECT4"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("art"));
    control<QPushButton>(*window, "BAccept")->click();
    QCOMPARE(messages(), (std::vector<std::string>{"Empty Subject name. Restoring old one.", "Duplicate Subject name."}));

    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("chemistry"));
    QTest::keyClicks(window->notesBox(), QStringLiteral("Lab 2"));
    // Saves CHEMISTRY as code 4 with its notes, then stays in new mode with the next default,
    // SUBJECT5, and empty notes.
    control<QPushButton>(*window, "BNextNew")->click();
    QCOMPARE(name->text(), QStringLiteral("SUBJECT5"));  // staying in new mode, next default
    QVERIFY(window->notesBox()->toPlainText().isEmpty());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("DRAMA"));
    control<QPushButton>(*window, "BAccept")->click();
    // Accept in Browse mode returns the window to the list rather than closing it, with the last
    // subject made selected.
    QVERIFY(window->isVisible());  // back to browsing
    QCOMPARE(listed(window->list()), (QStringList{"ART", "BIOLOGY", "CHEMISTRY", "DRAMA", "MATHS"}));
    QCOMPARE(window->list()->currentItem()->text(), QStringLiteral("DRAMA"));
    // CHEMISTRY took code 4 and its notes went into a link for the current school, NORTH. Making
    // DRAMA moved ISUBJECT to 5.
    auto chemistry = data_->store().table<store::TSubj>().find(store::TSubj::primary, {"CHEMISTRY"});
    QCOMPARE(chemistry->SUBCODE, 4);
    QCOMPARE(linkOf(1, 4)->SCTNOTES, std::string("Lab 2"));
    QCOMPARE(data_->store().institution().ISUBJECT, 5);
  }

  // Double-clicking the selected row enters edit mode with the name filled in, and New is disabled
  // while editing.
  void editingToTheSameNameSavesOnlyTheNotes() {
    auto window = open(SubjectWindow::Mode::Browse, 3);
    QVERIFY(window);
    emit window->list()->itemDoubleClicked(window->list()->currentItem());
    QCOMPARE(window->nameBox()->text(), QStringLiteral("BIOLOGY"));
    QVERIFY(!control<QPushButton>(*window, "BNew")->isEnabled());
    window->notesBox()->setPlainText(QStringLiteral("Field trip in May"));
    control<QPushButton>(*window, "BAccept")->click();
    // Accepting an unchanged name keeps the subject row as it was, but still stores the notes in
    // the current school's link.
    QCOMPARE(data_->store().table<store::TSubj>().find(store::TSubj::SUBJCODE, {3})->SUBNAME, std::string("BIOLOGY"));
    QCOMPARE(linkOf(1, 3)->SCTNOTES, std::string("Field trip in May"));

    // Renamed: the list follows.
    control<QPushButton>(*window, "BEdit")->click();
    window->nameBox()->selectAll();
    QTest::keyClicks(window->nameBox(), QStringLiteral("LIFE SCIENCE"));
    control<QPushButton>(*window, "BAccept")->click();
    QCOMPARE(listed(window->list()), (QStringList{"ART", "LIFE SCIENCE", "MATHS"}));
    QVERIFY(messages().empty());
  }

  // Opened with indent subject 2, so ART is both the current subject and the subject of the open
  // indent.
  void deletingIsRefusedForTheIndentsSubjectAndForAnIndentedOne() {
    link(2, 1, 5, 0);  // MATHS indented in SOUTH
    auto window = open(SubjectWindow::Mode::Browse, 2, 2);
    QVERIFY(window);
    // ART is refused because the current indent uses it. MATHS, at row 2, is refused because
    // SOUTH's link asks for 5 periods, and the message names that school.
    control<QPushButton>(*window, "BDelete")->click();
    window->list()->setCurrentRow(2);
    control<QPushButton>(*window, "BDelete")->click();
    QCOMPARE(messages(), (std::vector<std::string>{"Cannot delete. Subject used in current indent.",
                                                   "Cannot delete. Subject indented in SOUTH"}));
    QCOMPARE(window->list()->count(), 3);
    window->list()->setCurrentRow(1);
    // BIOLOGY has no links and is deleted. The selection moves to the row before it, and its
    // subject row is gone from the store.
    control<QPushButton>(*window, "BDelete")->click();
    QCOMPARE(listed(window->list()), (QStringList{"ART", "MATHS"}));
    QCOMPARE(window->list()->currentItem()->text(), QStringLiteral("ART"));  // the entry before
    QVERIFY(!data_->store().table<store::TSubj>().find(store::TSubj::SUBJCODE, {3}));
  }

  // Opened in New mode, the window goes straight to the name box, and Accept closes it as Accepted
  // instead of returning to a list.
  void openedToMakeOneSubjectItClosesAfterAccepting() {
    auto window = open(SubjectWindow::Mode::New, 0);
    QVERIFY(window);
    QVERIFY(window->nameBox()->isVisible());
    window->nameBox()->selectAll();
    QTest::keyClicks(window->nameBox(), QStringLiteral("GEOGRAPHY"));
    control<QPushButton>(*window, "BAccept")->click();
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QVERIFY(!window->isVisible());
    QVERIFY(data_->store().table<store::TSubj>().find(store::TSubj::primary, {"GEOGRAPHY"}));
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::SubjectWindowTest)
#include "subject_window_test.moc"
