// The "Defaults" window (`TF25`): each default checked as its box is left, and pushed onto the
// school's classes or resources after the questions.
#include "app/engine/defaults_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/app/support/test_application.h"

namespace tavrel::app {

using engine::DefaultLimit;

class DefaultsWindowTest : public QObject {
  Q_OBJECT

 private:
  // Rebuilt in init before every slot, so stores and prompter boxes never carry over between
  // tests.
  std::unique_ptr<testing::TestApplication> data_;

  std::unique_ptr<DefaultsWindow> open() {
    auto window = std::make_unique<DefaultsWindow>(data_->application(), [](const std::string&) {});
    window->show();
    // Waiting for activation, not just exposure, lets the focus moves below take effect, and the
    // checks run on them.
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
    return window;
  }

  // Clears by key and types each character, so the edit gets real key input rather than setText.
  void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  // Message texts in the order they were shown.
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& box : data_->prompter.boxes) texts.push_back(box.text);
    return texts;
  }

 private slots:
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    data_->addSchool(1, "NORTH");
    data_->session().setSchool(1);
  }

  void aValueOutsideItsRangeIsRefusedAndTheOldOneComesBack() {
    auto window = open();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("TF25"));
    QLineEdit* subject = window->edit(DefaultLimit::SubjectPerClass);
    QLineEdit* week = window->edit(DefaultLimit::ResourcePerWeek);
    const QString before = subject->text();
    type(subject, QStringLiteral("13"));
    // Leaving the box runs its check. 13 is over the range of 1 to 12, so the old text comes back
    // and focus stays on the box.
    week->setFocus();
    QCOMPARE(subject->text(), before);
    QVERIFY(subject->hasFocus());
    type(week, QStringLiteral("100"));
    window->edit(DefaultLimit::ResourcePerDay)->setFocus();
    // An accepted value is written to the institution as soon as its box is left.
    QCOMPARE(data_->store().institution().IDTUL_WEEK, 100);
    // 109 is over 108, and the value restored is 100, the last one accepted.
    type(week, QStringLiteral("109"));
    window->edit(DefaultLimit::ResourcePerDay)->setFocus();
    QCOMPARE(week->text(), QStringLiteral("100"));
    QCOMPARE(messages(), (std::vector<std::string>{
                             "13 is not a valid value for \"For Class per Day upper limit of Subject\". Allowed "
                             "range is 1 to 12. Restoring old value.",
                             "109 is not a valid value for \"Per Week upper limit of Resource\". Allowed range is "
                             "1 to 108. Restoring old value."}));
    // With no resource and no limit rows there is nothing to update.
    QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("BUpdCls"))->isEnabled());
    // The resource update button is disabled for the same reason.
    QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("BUpdTch"))->isEnabled());
  }

  void updateResourcesAsksAndWritesOnlyTheTickedLimits() {
    // The resource gets distinct limits so the test can tell which ones the update overwrites.
    data_->addResource(1, 1, "MR OKAFOR");
    auto row = *data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, 1});
    row.TMAXLEC = 3;
    row.TMAXLECWK = 20;
    row.TMAXCON = 2;
    data_->store().table<store::TTeac>().update(row);
    auto window = open();
    QVERIFY(window);
    QPushButton* update = window->findChild<QPushButton*>(QStringLiteral("BUpdTch"));
    QVERIFY(update->isEnabled());
    // With nothing ticked, this click only shows the first message and writes nothing.
    update->click();
    type(window->edit(DefaultLimit::ResourcePerDay), QStringLiteral("7"));
    window->updateBox(DefaultLimit::ResourcePerDay)->click();
    // Answers Yes to the confirmation raised by the next click.
    data_->prompter.answers = {true};
    update->click();
    QCOMPARE(messages(), (std::vector<std::string>{
                             " Select at least one Resource default to update.",
                             "This will update all Resources with the Selected Resource defaults.Select  Yes to "
                             "proceed with the replacements."}));
    row = *data_->store().table<store::TTeac>().find(store::TTeac::TEACCODE, {1, 1});
    QCOMPARE(row.TMAXLEC, 7);
    QCOMPARE(row.TMAXLECWK, 20);  // not ticked
    QCOMPARE(row.TMAXCON, 2);
  }

  void closingStoresTheDefaultsInTheSchool() {
    auto window = open();
    QVERIFY(window);
    // No focus move follows the last typing, so closing itself must store both values.
    type(window->edit(DefaultLimit::ResourcePerDay), QStringLiteral("8"));
    type(window->edit(DefaultLimit::ResourcePerWeek), QStringLiteral("40"));
    window->findChild<QPushButton*>(QStringLiteral("BClose"))->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(data_->store().institution().IDTUL_DAY, 8);
    QCOMPARE(data_->store().institution().IDTUL_WEEK, 40);
    // The session's school takes the same day and week limits as the institution.
    QCOMPARE(data_->session().school()->SMAXLEC, 8);
    QCOMPARE(data_->session().school()->STOTLEC, 40);
    QVERIFY(messages().empty());
  }
};

}  // namespace tavrel::app

// Builds the QApplication and runs each private slot, with init before each.
QTEST_MAIN(tavrel::app::DefaultsWindowTest)
#include "defaults_window_test.moc"
