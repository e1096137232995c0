/*
 * Checks the allocation options dialog. Each of its five switches carries its caption and opens in
 * the state stored for the institution; the cluster switch opens unchecked. Pressing "O&k" after
 * flipping all five must write the inverted limits back to the store and set the session's cluster
 * permission.
 */
#include "app/engine/allocate_options_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "tests/app/support/test_application.h"

namespace tavrel::app {

class AllocateOptionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The switches as they stand on opening; "O&k" posts the limits and keeps the cluster
  // permission for the session.
  void showsAndPostsTheSwitches() {
    testing::TestApplication data;
    QVERIFY(data.ready());
    AllocateOptionsWindow window(data.application(), ShowHelp{});
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TF23"));
    // Pairs of control object name and expected caption, in the same order as the `shown` states
    // below.
    const std::pair<const char*, const char*> switches[] = {
        {"DBChBxSUL", "Apply for Class per Day upper limit of Subject"},
        {"DBChBxTUL", "Apply for Class per Day upper limit of Resource"},
        {"DBChBxTULD", "Apply per Day upper limit of Resource"},
        {"DBChBxSQUL", "Apply Resource Continuity Sequence upper limit"},
        {"ChBxClusPermit", "Apply Cluster Permission for Regular indents"}};
    const store::TInst before = data.store().institution();
    // The expected opening state of each switch, index for index with `switches`; the cluster
    // switch has no stored value and opens false.
    const bool shown[] = {before.ISUL_CLASS, before.ITUL_CLASS, before.ITUL_DAY, before.ITSQUL, false};
    int i = 0;
    for (const auto& [name, caption] : switches) {
      auto* box = window.findChild<QCheckBox*>(QString::fromLatin1(name));
      QVERIFY(box);
      QCOMPARE(box->text(), QString::fromLatin1(caption));
      QCOMPARE(box->isChecked(), shown[i++]);
      // Every box is flipped, so the later checks show that O&k stores what the boxes show, not
      // the values it found.
      box->setChecked(!box->isChecked());
    }
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("BOk"));
    QCOMPARE(ok->text(), QStringLiteral("O&k"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    const store::TInst after = data.store().institution();
    QCOMPARE(after.ISUL_CLASS, !before.ISUL_CLASS);
    QCOMPARE(after.ITUL_CLASS, !before.ITUL_CLASS);
    QCOMPARE(after.ITUL_DAY, !before.ITUL_DAY);
    QCOMPARE(after.ITSQUL, !before.ITSQUL);
    // The cluster switch went from false to true, and the result lands in the session, not in the
    // institution record.
    QVERIFY(data.session().ClusterPermission);
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::AllocateOptionsWindowTest)
#include "allocate_options_window_test.moc"
