/*
 * Tests the help window from three sides. Pressing F1 in the main window opens it as a modal
 * dialog on the "Main Menu" topic, with every shipped topic listed by title. The navigator buttons
 * step through the topics in title order and are enabled or disabled at each end. An edited text
 * is written back to the store when leaving the topic by a navigator button, by choosing another
 * title or by closing, and only the edited topic is written. A font picked in the font dialog
 * covers the whole text, and the chosen size and style are saved with it.
 */
#include "app/shell/help_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "app/shell/main_window.h"
#include "core/shell/help_topics.h"
#include "tests/app/support/main_window_start.h"
#include "tests/app/support/test_application.h"

namespace tavrel::app {

namespace {

// Collects the combo box's item texts in list order, so they can be compared whole with
// shippedTitles().
QStringList listedTopics(const HelpWindow& help) {
  QStringList titles;
  for (int i = 0; i < help.topicList()->count(); ++i) titles << help.topicList()->itemText(i);
  return titles;
}

// Finds a navigator button (NavFirst, NavPrior, NavNext, NavLast) by object name; an unknown name
// gives null, which the callers dereference without a check.
QToolButton* navigator(const HelpWindow& help, const char* name) {
  return help.findChild<QToolButton*>(QString::fromLatin1(name));
}

// Reads the text as the store holds it, so a test sees what was written rather than what the
// window shows; an unknown code gives an empty string.
std::string storedText(store::Store& store, const char* code) {
  auto topic = shell::findHelpTopic(store, code);
  return topic ? topic->text : std::string();
}

// The shipped topics as the topic list orders them, by title.
std::vector<shell::HelpTopic> shippedByTitle() {
  // Titles compare as std::string, byte by byte, so uppercase letters sort before lowercase ones.
  std::vector<shell::HelpTopic> topics = shell::shippedHelpTopics();
  std::sort(topics.begin(), topics.end(),
            [](const shell::HelpTopic& a, const shell::HelpTopic& b) { return a.title < b.title; });
  return topics;
}

QStringList shippedTitles() {
  QStringList titles;
  for (const shell::HelpTopic& topic : shippedByTitle()) titles << QString::fromStdString(topic.title);
  return titles;
}

// The topic listed right after the one of `code`.
std::string codeAfter(const std::string& code) {
  const std::vector<shell::HelpTopic> topics = shippedByTitle();
  // The loop stops one short of the end, so the last topic has no successor and, like an unknown
  // code, gives an empty string.
  for (std::size_t i = 0; i + 1 < topics.size(); ++i) {
    if (topics[i].code == code) return topics[i + 1].code;
  }
  return {};
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void f1InTheMainWindowOpensTheHelpOnTheMainMenuTopic() {
    QTemporaryDir folder;
    testing::AnsweringPrompter prompter;
    MainWindow window(QDir(folder.path()), prompter);
    QVERIFY(testing::startAndShow(window));
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QString caption;
    QString shownTopic;
    QStringList topics;
    // F1 opens the help modally, so keyClick does not return until it closes; this zero-delay
    // timer runs inside that modal loop, records the dialog's state and clicks BClose to end it. A
    // failing QVERIFY here only leaves the lambda.
    QTimer::singleShot(0, &window, [&] {
      auto* help = qobject_cast<HelpWindow*>(QApplication::activeModalWidget());
      QVERIFY(help);
      caption = help->windowTitle();
      shownTopic = help->topicList()->currentText();
      topics = listedTopics(*help);
      help->findChild<QPushButton*>(QStringLiteral("BClose"))->click();
    });
    QTest::keyClick(&window, Qt::Key_F1);

    QCOMPARE(caption, QStringLiteral("Help"));
    // The help window is still reachable through helpWindow() after it has closed, so its object
    // name can be checked afterwards.
    QCOMPARE(window.helpWindow()->objectName(), QStringLiteral("TFHLP"));
    QCOMPARE(shownTopic, QStringLiteral("Main Menu"));
    // The texts shipped for the windows, listed by title.
    QCOMPARE(topics, shippedTitles());
    QVERIFY(prompter.boxes.empty());
  }

  void theNavigatorStepsByTitleAndAnEditedTextIsKept() {
    testing::TestApplication data;
    QVERIFY(data.ready());
    // Seeding a fresh store returns how many topics it wrote, which must be every shipped topic.
    QCOMPARE(shell::seedHelpTopics(data.store()), static_cast<int>(shell::shippedHelpTopics().size()));
    // The first topic by title, and the one after it.
    const shell::HelpTopic first = shippedByTitle().front();
    const std::string next = codeAfter(first.code);
    // Taken before any edit, so the later check can prove that the next topic's stored text was
    // left alone.
    const std::string nextBefore = storedText(data.store(), next.c_str());

    HelpWindow help(data.application());
    help.showTopic(first.code);
    help.show();
    QCOMPARE(help.topicList()->currentText(), QString::fromStdString(first.title));
    // On the first topic the backward buttons are off and the forward ones on.
    QVERIFY(!navigator(help, "NavFirst")->isEnabled());
    QVERIFY(!navigator(help, "NavPrior")->isEnabled());
    QVERIFY(navigator(help, "NavLast")->isEnabled());

    // Moving to the end makes the typed words append to the existing text.
    help.text()->moveCursor(QTextCursor::End);
    QTest::keyClicks(help.text(), QStringLiteral(" Grid pictures: a pencil marks the school being edited."));
    // Stepping away from the edited topic must save its text before the next one is loaded.
    navigator(help, "NavNext")->click();
    QCOMPARE(help.shownTopic(), next);
    QVERIFY(storedText(data.store(), first.code.c_str()).find("a pencil marks the school being edited.") !=
            std::string::npos);
    // Only the text that was edited is written.
    QCOMPARE(storedText(data.store(), next.c_str()), nextBefore);

    navigator(help, "NavLast")->click();
    QCOMPARE(help.topicList()->currentText(), shippedTitles().last());
    QVERIFY(!navigator(help, "NavNext")->isEnabled());
    QVERIFY(!navigator(help, "NavLast")->isEnabled());
    navigator(help, "NavFirst")->click();
    QCOMPARE(help.shownTopic(), first.code);
    // Coming back reloads the first topic from the store, so the saved edit shows again.
    QVERIFY(help.text()->toPlainText().contains(QStringLiteral("a pencil marks the school being edited.")));

    // Choosing a title keeps the shown text too, and so does closing.
    help.text()->moveCursor(QTextCursor::End);
    QTest::keyClicks(help.text(), QStringLiteral(" F5 picks a school."));
    const int weekSetup = static_cast<int>(shippedTitles().indexOf(QStringLiteral("Week Setup")));
    help.topicList()->setCurrentIndex(weekSetup);
    // setCurrentIndex alone does not emit activated, and the window acts on activated, so the test
    // emits it as a user's choice would.
    emit help.topicList()->activated(weekSetup);
    QCOMPARE(help.shownTopic(), std::string("F14"));
    QVERIFY(storedText(data.store(), first.code.c_str()).find("F5 picks a school.") != std::string::npos);
    help.text()->moveCursor(QTextCursor::End);
    QTest::keyClicks(help.text(), QStringLiteral(" Apply checks every day."));
    help.findChild<QPushButton*>(QStringLiteral("BClose"))->click();
    QVERIFY(!help.isVisible());
    QVERIFY(storedText(data.store(), "F14").find("Apply checks every day.") != std::string::npos);
    QVERIFY(data.prompter.boxes.empty());
  }

  void theChosenFontGoesToTheWholeTextAndIsKept() {
    testing::TestApplication data;
    QVERIFY(data.ready());
    shell::seedHelpTopics(data.store());
    HelpWindow help(data.application());
    help.showTopic("F14");
    help.show();

    // The font dialog is modal too; this timer runs inside its loop, makes the dialog's current
    // font 17pt italic and accepts it.
    QTimer::singleShot(0, &help, [] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      QFont chosen = dialog->currentFont();
      chosen.setPointSize(17);
      chosen.setItalic(true);
      dialog->setCurrentFont(chosen);
      dialog->accept();
    });
    help.findChild<QPushButton*>(QStringLiteral("BFont"))->click();

    // Every paragraph, the bold heading included, now carries the chosen size.
    QTextCursor start(help.text()->document());
    // A cursor at position 0 reads the first character, the bold heading; the end cursor reads the
    // last one, so both ends must carry the new size.
    QCOMPARE(start.charFormat().font().pointSize(), 17);
    QTextCursor end(help.text()->document());
    end.movePosition(QTextCursor::End);
    QCOMPARE(end.charFormat().font().pointSize(), 17);
    QVERIFY(end.charFormat().font().italic());

    help.close();
    const std::string kept = storedText(data.store(), "F14");
    // The kept text carries the size and style as style attributes, which shows that the font was
    // saved with the text on close.
    QVERIFY(kept.find("font-size:17pt") != std::string::npos);
    QVERIFY(kept.find("font-style:italic") != std::string::npos);
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::HelpWindowTest)
#include "help_window_test.moc"
