// The record navigator the windows share: the toolbar actions (indent and availability windows)
// and the bar buttons (school view, "Occurence" window), each with its name, caption and hint,
// and each running its own step.
#include "app/shell/navigator.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace tavrel::app {

using store::Step;

namespace {

// One row per navigator step, in the order both tests walk them: the object name and caption of
// the toolbar action, and the object name and arrow text of the bar button. An action's tooltip is
// the caption alone, while a button's tooltip is the caption followed by what the bar steps
// through.
struct Expected {
  Step step;
  const char* action;
  const char* word;
  const char* button;
  const char* arrow;
};

// Both tests index this table by position, so the i-th action or button returned must run the i-th
// step here, from First through Last.
constexpr Expected kExpected[] = {
    {Step::First, "actionFirst", "First", "SBFirst", "|<"},
    {Step::Prior, "actionPrior", "Prior", "SBPrior", "<"},
    {Step::Next, "actionNext", "Next", "SBNext", ">"},
    {Step::Last, "actionLast", "Last", "SBLast", ">|"},
};

}  // namespace

class NavigatorTest : public QObject {
  Q_OBJECT

 private slots:
  void toolBarActionsAreNamedPicturedAndRunTheirSteps() {
    QWidget owner;
    auto* bar = new QToolBar(&owner);
    std::vector<Step> ran;
    // The callback only records the step it is handed, so each trigger can be matched to the step
    // in the same table row.
    const std::vector<QAction*> actions = addNavigatorActions(bar, &owner, [&ran](Step step) { ran.push_back(step); });
    QCOMPARE(actions.size(), std::size(kExpected));
    // The toolbar counts in qsizetype, hence the cast; it must hold exactly the returned actions.
    QCOMPARE(bar->actions().size(), qsizetype(std::size(kExpected)));
    for (std::size_t i = 0; i < actions.size(); ++i) {
      QAction* action = actions[i];
      // The actions must sit on the toolbar in the order they are returned.
      QCOMPARE(bar->actions().at(qsizetype(i)), action);
      QCOMPARE(action->objectName(), QString::fromLatin1(kExpected[i].action));
      QCOMPARE(action->text(), QString::fromLatin1(kExpected[i].word));
      QCOMPARE(action->toolTip(), QString::fromLatin1(kExpected[i].word));
      QVERIFY(!action->icon().isNull());
      action->trigger();
      QCOMPARE(ran.back(), kExpected[i].step);
    }
    // After four triggers there are four recorded steps, so each trigger ran exactly one step.
    QCOMPARE(ran.size(), std::size(kExpected));
  }

  void barButtonsShowArrowsAndNameWhatTheyStepThrough() {
    QWidget bar;
    std::vector<Step> ran;
    const auto buttons = makeNavigatorButtons(&bar, "School", [&ran](Step step) { ran.push_back(step); });
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      QToolButton* button = buttons[i];
      QCOMPARE(button->parentWidget(), &bar);
      QCOMPARE(button->objectName(), QString::fromLatin1(kExpected[i].button));
      QCOMPARE(button->text(), QString::fromLatin1(kExpected[i].arrow));
      // For example, the second button's tooltip must read "Prior School".
      QCOMPARE(button->toolTip(), QStringLiteral("%1 School").arg(QString::fromLatin1(kExpected[i].word)));
      button->click();
      QCOMPARE(ran.back(), kExpected[i].step);
    }
    QCOMPARE(ran.size(), buttons.size());
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::NavigatorTest)
#include "navigator_test.moc"
