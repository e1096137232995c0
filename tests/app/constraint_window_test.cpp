// The "Constraint" window (`TF7`): conditions built through its three panels, refusals word for
// word, and the values handed back on "O&k(1)".
#include "app/setup/constraint_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "tests/app/support/answering_prompter.h"

namespace tavrel::app {

namespace {

// Qt's setCurrentIndex never emits activated, which Qt raises only for a person's choice, so the
// signal is emitted by hand to run whatever the window connected to it.
void pick(QWidget& window, const char* name, const QString& text) {
  auto* box = window.findChild<QComboBox*>(QString::fromLatin1(name));
  QVERIFY(box);
  const int index = box->findText(text);
  // A missing entry fails with the looked-for text as the message.
  QVERIFY2(index >= 0, qPrintable(text));
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// The button must be visible and enabled, as a person would need it to be, before it is clicked.
void press(QWidget& window, const char* name) {
  auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
  QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
  button->click();
}

}  // namespace

class ConstraintWindowTest : public QObject {
  Q_OBJECT

 private:
  // Records every message box the window shows. One instance serves all the slots of this class,
  // so open clears it first.
  testing::AnsweringPrompter prompter_;

  // text is the condition as already stored, and swrkdays goes through constraintWeek with
  // "STANDARD". The callback ignores its string. Returns null if the window is never exposed, so
  // the caller's QVERIFY fails.
  std::unique_ptr<ConstraintWindow> open(const std::string& text, int cluster, int swrkdays) {
    prompter_.boxes.clear();
    auto window = std::make_unique<ConstraintWindow>(
        QString::fromStdString(setup::constraintCaption("NORTH", setup::ConstraintUse::Allocation)), text, cluster,
        setup::constraintWeek(swrkdays, "STANDARD"), prompter_, [](const std::string&) {});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
  }

 private slots:
  void aDayConditionIsBuiltThroughThePanelsAndDerived() {
    // Starting from "None" leaves no condition to list, so only the build panel shows.
    auto window = open("None", 0, 608);
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("TF7"));
    QCOMPARE(window->windowTitle(), QStringLiteral("NORTH - Allocation Constraint"));
    QVERIFY(!window->conditionsPanel()->isVisible());  // nothing to list yet
    QVERIFY(window->buildPanel()->isVisible());
    // Comparing before a dimension is chosen is refused with the first box.
    press(*window, "BComp");
    QCOMPARE(prompter_.boxes.back().text,
             std::string("No selection made in \"Day/Period\" combo box. Select first to proceed."));
    pick(*window, "CBxDim", QStringLiteral("DAY"));
    pick(*window, "CBxComp", QStringLiteral("after and equal to"));
    press(*window, "BComp");
    QVERIFY(window->valuePanel()->isVisible());
    press(*window, "BOk3");
    QCOMPARE(prompter_.boxes.back().text, std::string("Must select a Day."));
    pick(*window, "CBxItem", QStringLiteral("THURSDAY"));
    press(*window, "BOk3");
    // The chosen day comes back quoted in EComp.
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("EComp"))->text(), QStringLiteral("\"THURSDAY\""));
    press(*window, "BOk2");
    QVERIFY(window->conditionsPanel()->isVisible());
    auto* lines = window->findChild<QListWidget*>(QStringLiteral("LBxCond"));
    QCOMPARE(lines->count(), 1);
    QCOMPARE(lines->item(0)->text(), QStringLiteral("(DAY after and equal to \"THURSDAY\")"));
    press(*window, "BOk1");
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QVERIFY(window->outcome());
    // THURSDAY is day 4, and "after and equal to" runs from it to day 6, the last day of the week
    // built from 608, giving the list ",4,5,6".
    QCOMPARE(window->outcome()->firstDay, 4);
    QCOMPARE(window->outcome()->lastDay, 6);
    QCOMPARE(window->outcome()->dayList, std::string(",4,5,6"));
    // Only the two refusals were shown; accepting adds no box.
    QCOMPARE(prompter_.boxes.size(), std::size_t(2));
  }

  void aSecondConditionTakesTheOtherDimensionAndDeletingTheFirstKeepsIt() {
    // A DAY condition already exists, so appending leaves only PERIOD, locked in its combo.
    auto window = open("(DAY in the list \"MONDAY\",\"WEDNESDAY\")", 0, 512);
    QVERIFY(window);
    press(*window, "BAppend");
    auto* dimension = window->findChild<QComboBox*>(QStringLiteral("CBxDim"));
    QCOMPARE(dimension->currentText(), QStringLiteral("PERIOD"));
    QVERIFY(!dimension->isEnabled());
    pick(*window, "CBxComp", QStringLiteral("in the list"));
    press(*window, "BComp");
    auto* items = window->findChild<QListWidget*>(QStringLiteral("CLBxItems"));
    // Rows count from 0, so rows 0 and 9 are periods 1 and 10.
    items->item(0)->setCheckState(Qt::Checked);
    items->item(9)->setCheckState(Qt::Checked);
    press(*window, "BOk3");
    press(*window, "BOk2");
    auto* lines = window->findChild<QListWidget*>(QStringLiteral("LBxCond"));
    QCOMPARE(lines->count(), 2);
    QCOMPARE(lines->item(1)->text(), QStringLiteral("and where (PERIOD in the list \"1\",\"10\")"));
    // With both dimensions used, no further condition can be appended.
    QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("BAppend"))->isEnabled());
    lines->setCurrentRow(0);
    // Deleting the first line drops its "and where" lead from the one left.
    press(*window, "BDelete");
    QCOMPARE(lines->count(), 1);
    QCOMPARE(lines->item(0)->text(), QStringLiteral("(PERIOD in the list \"1\",\"10\")"));
    press(*window, "BOk1");
    // firstPeriod and lastPeriod are the least and greatest checked periods, and periodList keeps
    // the leading comma form.
    QCOMPARE(window->outcome()->firstPeriod, 1);
    QCOMPARE(window->outcome()->lastPeriod, 10);
    QCOMPARE(window->outcome()->periodList, std::string(",1,10"));
    QVERIFY(prompter_.boxes.empty());
  }

  void aClusterNeedsConsecutivePeriodsAndCancelHandsNothingBack() {
    // With a cluster of 3, the stored periods 1, 2, 4, 5 are refused when O&k(1) is pressed.
    auto window = open("(PERIOD in the list \"1\",\"2\",\"4\",\"5\")", 3, 912);
    QVERIFY(window);
    press(*window, "BOk1");
    // The refusal keeps the window open.
    QVERIFY(window->isVisible());
    QCOMPARE(prompter_.boxes.back().text,
             std::string("Period constraint selection inconsistent with the number of periods in the cluster."));
    press(*window, "BCancel1");
    QCOMPARE(window->result(), int(QDialog::Rejected));
    // After a cancel there is no outcome to read.
    QVERIFY(!window->outcome());
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::ConstraintWindowTest)
#include "constraint_window_test.moc"
