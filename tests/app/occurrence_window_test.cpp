// The "Occurence" window (`TF9`): the limits of the school in a grid, a value below what the
// class's active indents need raised to that minimum, and the toggle between the two kinds.
#include "app/setup/occurrence_window.h"

#include <QAction>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

#include "tests/app/support/test_application.h"

namespace tavrel::app {

class OccurrenceWindowTest : public QObject {
  Q_OBJECT

 private:
  // init runs before each test slot and replaces this with a fresh application, so no stored rows
  // carry over between tests.
  std::unique_ptr<testing::TestApplication> data_;

 private slots:
  // Builds school 1 with class 9A, resource 1 and subject MATHS, then one active indent linking
  // them, plus a subject limit and a resource limit of 3 for the class.
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    data_->addSchool(1, "NORTH");
    data_->session().setSchool(1);
    data_->addClass(1, 1, "9A");
    data_->addResource(1, 1, "MRS ODUYA");
    store::TSubj maths;
    maths.SUBCODE = 1;
    maths.SUBNAME = "MATHS";
    data_->store().table<store::TSubj>().insert(maths);
    // An active cluster indent of size 3: the class needs 3 periods of maths on a day.
    store::TAlloc indent;
    indent.ASCHOOL = 1;
    indent.ASERIALNO = 1;
    indent.ACLASS = 1;
    indent.ATEACHER = 1;
    indent.ASUBJECT = 1;
    // The six periods equal AINCLUSOF 3 times ACLUSWEEK 2; the test later expects 3 as the minimum
    // the window reports.
    indent.ANOOFLEC = 6;
    indent.AINCLUSOF = 3;
    indent.ACLUSWEEK = 2;
    indent.AACTIVE = "Y";
    indent.APRIORITY = "S";
    data_->store().table<store::TAlloc>().insert(indent);
    store::TSOcc subject;
    subject.SOSCHOOL = 1;
    subject.SOCLASS = 1;
    subject.SOSUBJECT = 1;
    // The limit starts exactly at the minimum, so the test can try one value below it (2) and one
    // above it (5).
    subject.SOCCURENCE = 3;
    data_->store().table<store::TSOcc>().insert(subject);
    store::TTOcc resource;
    resource.TOSCHOOL = 1;
    resource.TOCLASS = 1;
    resource.TOTEACHER = 1;
    resource.TOCCURENCE = 3;
    data_->store().table<store::TTOcc>().insert(resource);
  }

  void aValueBelowTheMinimumIsRaisedAndTheToggleShowsTheOtherKind() {
    // The window opens on the subject kind, and the callback ignores any string passed to it.
    OccurrenceWindow window(data_->application(), store::LimitKind::Subject, [](const std::string&) {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), QStringLiteral("TF9"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Subject Occurence for Class per Day"));
    QTableWidget* grid = window.grid();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("9A"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("MATHS"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Maximum Occurence"));
    // The class column is read-only; only the occurrence column in column 2 is edited below.
    QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
    // Editing the cell runs the window's check. Because 2 is below the 3 the indent needs, the
    // cell shows 3 again, the stored row keeps 3, and exactly one message names the minimum.
    grid->item(0, 2)->setText(QStringLiteral("2"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("3"));
    auto stored = data_->store().table<store::TSOcc>().find(store::TSOcc::primary, {1, 1, 1});
    QCOMPARE(stored->SOCCURENCE, 3);
    QCOMPARE(data_->prompter.boxes.size(), std::size_t(1));
    QVERIFY(data_->prompter.boxes[0].text.find("Minimum Value considering 9A indents for MATHS is 3.") !=
            std::string::npos);
    // A value above the minimum is stored as typed.
    grid->item(0, 2)->setText(QStringLiteral("5"));
    QCOMPARE(data_->store().table<store::TSOcc>().find(store::TSOcc::primary, {1, 1, 1})->SOCCURENCE, 5);

    // Switching to search index 1 changes the list action's caption; after the toggle the index
    // returns to the class order.
    window.setSearchIndex(1);
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("actionListSelect"))->text(),
             QStringLiteral("S&ubject List Select"));
    // The same grid object is refilled for the resource kind, so column 1 now holds the resource
    // name taken from the TTOcc row.
    window.toggleView();
    QCOMPARE(window.windowTitle(), QStringLiteral("Resource Occurence for Class per Day"));
    QCOMPARE(window.searchIndex()->currentText(), QStringLiteral("Class"));  // back to the class order
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("MRS ODUYA"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Resource"));
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::OccurrenceWindowTest)
#include "occurrence_window_test.moc"
