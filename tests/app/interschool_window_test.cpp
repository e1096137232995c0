// The "InterSchool " window driven through its three panels on the sample's two schools: three
// resources of the senior school copied into the junior school, both schools checked by the audit,
// and every refusal verbatim with the data set left as it was.
#include "app/interschool/interschool_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "app/engine/engine_core.h"
#include "core/exchange/import_school.h"
#include "core/setup/schools.h"
#include "tests/app/support/allocation_data.h"
#include "tests/app/support/window_controls.h"
#include "tests/support/data_set_contents.h"

namespace tavrel::app {

using testing::AnsweringPrompter;
using testing::control;
namespace fs = std::filesystem;

namespace {

// Reads a sample document from the samples folder and imports it as a new school, returning its
// new code or 0 if reading or importing fails; init checks that both codes are positive.
int importSample(store::Store& store, const char* file) {
  auto document = exchange::readDocumentFile(fs::path(TAVREL_SAMPLES_DIR) / file);
  if (!document.ok()) return 0;
  SilentProgress progress;
  auto imported = exchange::importSchool(store, progress, *document);
  return imported.ok() ? imported->schoolCode : 0;
}

std::string schoolName(store::Store& store, int code) {
  // The lookup result is dereferenced without a check, so the code must name an existing school.
  return store.table<store::TSchl>().find(store::TSchl::SCLCODE, {code})->SNAME;
}

std::vector<store::TTeac> resourcesOf(store::Store& store, int school) {
  // Every resource of the school, ranged on the primary index by school code.
  return store.table<store::TTeac>().range(store::TTeac::primary, {school});
}

// Checks each row whose text matches exactly; a name not listed is skipped silently, so the store
// checks afterwards are what catch it.
void tick(QListWidget* list, const QString& text) {
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->text() == text) list->item(row)->setCheckState(Qt::Checked);
  }
}

}  // namespace

class InterSchoolWindowTest : public QObject {
  Q_OBJECT

 private:
  // A fresh program folder for every test.
  std::unique_ptr<testing::ProgramFolder> folder_;
  // Codes of the two imported sample schools, set in init.
  int junior_ = 0;
  int senior_ = 0;

  // Shortcuts into the program that the current folder runs.
  shell::Application& application() { return folder_->program().application(); }
  store::Store& store() { return folder_->program().store(); }
  AnsweringPrompter& prompter() { return folder_->program().prompter; }

  // Fills panel 1 and presses its Ok: a null kind leaves the radio buttons alone and a zero school
  // leaves the combo alone, which is how refusal rows leave out a choice.
  void chooseSource(InterSchoolWindow& window, const char* kind, int school) {
    if (kind) control<QRadioButton>(window, kind)->setChecked(true);
    auto* from = control<QComboBox>(window, "CBxFromSchool");
    if (school) from->setCurrentIndex(from->findText(QString::fromStdString(schoolName(store(), school))));
    control<QPushButton>(window, "BOk1")->click();
  }

 private slots:
  void init() {
    folder_ = std::make_unique<testing::ProgramFolder>();
    folder_->start();
    QVERIFY(folder_->program().ready());
    // The junior sample is imported before the senior one; the box log is then cleared so each
    // test sees only its own boxes.
    junior_ = importSample(store(), "ashcombe-hill-junior.json");
    senior_ = importSample(store(), "ashcombe-hill-senior.json");
    QVERIFY(junior_ > 0 && senior_ > 0);
    prompter().boxes.clear();
  }

  // Drops the folder after every test, so the next init starts from a fresh one.
  void cleanup() { folder_.reset(); }

  // Three resources of the senior school copied into the junior school with their availability.
  void copiesThreeResourcesIntoTheOtherSchool() {
    // Takes up to three senior resources whose names are not in the junior school and whose
    // TCHOPTION is not "Y"; the test needs exactly three.
    std::vector<store::TTeac> chosen;
    const auto juniorBefore = resourcesOf(store(), junior_);
    for (const store::TTeac& row : resourcesOf(store(), senior_)) {
      const bool inJunior = std::any_of(juniorBefore.begin(), juniorBefore.end(),
                                        [&](const store::TTeac& other) { return other.TCHNAME == row.TCHNAME; });
      if (!inJunior && row.TCHOPTION != "Y" && chosen.size() < 3) chosen.push_back(row);
    }
    QCOMPARE(chosen.size(), std::size_t{3});
    const auto seniorBefore = resourcesOf(store(), senior_);
    // STOTTCH before the copy: with a value of 40 the copies are expected to get codes 41, 42 and
    // 43.
    const int juniorCodes = store().table<store::TSchl>().find(store::TSchl::SCLCODE, {junior_})->STOTTCH;

    InterSchoolWindow window(application(), ShowHelp{});
    window.show();
    // Panel 2 only shows once panel 1's Ok succeeds.
    QVERIFY(window.panel(2)->isHidden());
    chooseSource(window, "RBResource", senior_);
    QVERIFY(window.panel(2)->isVisible());
    auto* schools = control<QListWidget>(window, "CLBxToSchools");
    // The source school is left out of the destinations, so only the junior school is listed.
    QCOMPARE(testing::listed(schools), QStringList{QString::fromStdString(schoolName(store(), junior_))});
    schools->item(0)->setCheckState(Qt::Checked);
    control<QPushButton>(window, "BOk2")->click();
    QVERIFY(window.panel(3)->isVisible());
    QCOMPARE(control<QGroupBox>(window, "GBItems")->title(), QStringLiteral("Resource"));
    // Panel 3 opens with availability copied and allocated periods kept available.
    QVERIFY(control<QCheckBox>(window, "ChBxCopyAvail")->isChecked());
    QVERIFY(control<QRadioButton>(window, "RBAvailable")->isChecked());
    auto* items = control<QListWidget>(window, "CLBxItems");
    for (const store::TTeac& row : chosen) tick(items, QString::fromStdString(row.TCHNAME));
    control<QPushButton>(window, "BOk3")->click();

    QVERIFY(prompter().boxes.empty());
    QVERIFY(!window.isVisible());
    // The window closes itself with Accepted once the copy is done.
    QCOMPARE(window.result(), int(QDialog::Accepted));
    int expectedCode = juniorCodes;
    for (const store::TTeac& source : chosen) {
      auto copy = store().table<store::TTeac>().find(store::TTeac::primary, {junior_, source.TCHNAME});
      QVERIFY(copy);
      QCOMPARE(copy->TCHCODE, ++expectedCode);  // consecutive codes
      QCOMPARE(copy->TCHTOTLEC, source.TCHTOTLEC);
      QCOMPARE(copy->TPARTTIME, source.TPARTTIME);
      // Required periods are not carried over; totals and part-time settings are.
      QCOMPARE(copy->TCHREQLEC, 0);
      // Each copy gets its full set of resource timetable cells, 108 as the test expects.
      QCOMPARE(store().table<store::TTtbl>().count(store::TTtbl::TIMETEAC, {junior_, "T", copy->TCHCODE}), 108);
    }
    QCOMPARE(resourcesOf(store(), junior_).size(), juniorBefore.size() + 3);
    QCOMPARE(store().table<store::TSchl>().find(store::TSchl::SCLCODE, {junior_})->STOTTCH, juniorCodes + 3);
    const auto seniorAfter = resourcesOf(store(), senior_);
    QCOMPARE(seniorAfter.size(), seniorBefore.size());
    // The senior school's resources are compared name by name, in order, to show the copy left
    // them as they were.
    for (std::size_t i = 0; i < seniorAfter.size(); ++i) QCOMPARE(seniorAfter[i].TCHNAME, seniorBefore[i].TCHNAME);
    for (int school : {junior_, senior_}) {
      // The engine's audit must pass for both schools; on failure its first text is shown.
      const engine::AuditReport audit = engine::check(store(), school);
      QVERIFY2(audit.passed(), audit.texts().empty() ? "" : audit.texts().front().c_str());
    }
  }

  // A resource with allocated periods, copied with its availability and "Make Allocated Periods Not
  // Available": those cells are closed in the copy and its available count is lowered by them.
  void allocatedPeriodsAreClosedInTheCopyWhenAsked() {
    store::Store& tables = store();
    const auto juniorNames = resourcesOf(tables, junior_);
    std::optional<store::TTeac> source;
    std::vector<int> serials;
    for (const store::TTeac& row : resourcesOf(tables, senior_)) {
      const bool inJunior = std::any_of(juniorNames.begin(), juniorNames.end(),
                                        [&](const store::TTeac& other) { return other.TCHNAME == row.TCHNAME; });
      if (inJunior || row.TCHOPTION == "Y") continue;
      // Collects the serials of the resource's indents keyed with "Y" and stops at the first
      // resource that has any.
      for (const store::TAlloc& indent : tables.table<store::TAlloc>().range(store::TAlloc::ALLOTCH, {senior_, "Y", row.TCHCODE}))
        serials.push_back(indent.ASERIALNO);
      if (!serials.empty()) {
        source = row;
        break;
      }
    }
    QVERIFY(source);
    SilentProgress progress;
    SystemClock clock;
    // Allocation works on the session's current school, so the senior school is chosen first; a
    // fixed seed makes the run repeatable.
    folder_->program().session().setSchool(senior_);
    for (int serial : serials) {
      engine::allocateIndent(folder_->program().session(), {prompter(), progress, clock}, serial, {.seed = 1});
    }
    // Read again so TALLOCLEC includes the allocations just made.
    source = tables.table<store::TTeac>().find(store::TTeac::primary, {senior_, source->TCHNAME});
    QVERIFY(source->TALLOCLEC > 0);
    prompter().boxes.clear();

    InterSchoolWindow window(application(), ShowHelp{});
    window.show();
    chooseSource(window, "RBResource", senior_);
    control<QListWidget>(window, "CLBxToSchools")->item(0)->setCheckState(Qt::Checked);
    control<QPushButton>(window, "BOk2")->click();
    tick(control<QListWidget>(window, "CLBxItems"), QString::fromStdString(source->TCHNAME));
    // The "Make Allocated Periods Not Available" choice.
    control<QRadioButton>(window, "RBNotAvailable")->setChecked(true);
    control<QPushButton>(window, "BOk3")->click();
    QVERIFY(prompter().boxes.empty());

    const auto copy = tables.table<store::TTeac>().find(store::TTeac::primary, {junior_, source->TCHNAME});
    QVERIFY(copy);
    // A source with 30 available and 4 allocated periods is expected to be copied with 26
    // available and none allocated.
    QCOMPARE(copy->TCHTOTLEC, source->TCHTOTLEC - source->TALLOCLEC);
    QCOMPARE(copy->TALLOCLEC, 0);
    int closed = 0;
    for (const store::TTtbl& cell : tables.table<store::TTtbl>().range(store::TTtbl::TIMETEAC, {senior_, "T", source->TCHCODE})) {
      // Cells with subject 0 or 999 are skipped; each remaining source cell must be closed, with
      // subject 0, at the same day and period in the copy.
      if (cell.TSUBJECT == 0 || cell.TSUBJECT == 999) continue;
      const auto copied = tables.table<store::TTtbl>().find(store::TTtbl::TIMESCHL,
                                                           {junior_, "T", copy->TCHCODE, cell.TDAY, cell.TLECTNO});
      QVERIFY(copied);
      QCOMPARE(copied->TSUBJECT, 0);
      ++closed;
    }
    // The number of closed cells equals the allocated count.
    QCOMPARE(closed, source->TALLOCLEC);
    for (int school : {junior_, senior_}) {
      const engine::AuditReport audit = engine::check(tables, school);
      QVERIFY2(audit.passed(), audit.texts().empty() ? "" : audit.texts().front().c_str());
    }
  }

  // Each refusal, verbatim; nothing is written and the window stays on its panel.
  void refusalsChangeNothing_data() {
    QTest::addColumn<QString>("kind");       // the "Copy:" button, empty for none
    QTest::addColumn<QString>("from");       // "senior", "empty" or "" for none
    QTest::addColumn<bool>("tickSchool");    // tick a destination on panel 2 (reached when true or "none")
    QTest::addColumn<int>("panel");          // the panel whose Ok is pressed
    QTest::addColumn<QString>("message");    // "<empty>" stands for the empty school's name
    // Each row stops at the named panel, and every earlier panel must be passed without a box.
    QTest::newRow("nothing chosen") << "" << "" << false << 1 << "Selection incomplete.";
    QTest::newRow("no school chosen") << "RBClass" << "" << false << 1 << "Selection incomplete.";
    QTest::newRow("no kind chosen") << "" << "senior" << false << 1 << "Selection incomplete.";
    QTest::newRow("a school without classes") << "RBClass" << "empty" << false << 1
                                              << "No Class exists for <empty>.";
    QTest::newRow("a school without resources") << "RBResource" << "empty" << false << 1
                                                << "No Resource exists for <empty>.";
    QTest::newRow("no destination") << "RBClass" << "senior" << false << 2
                                    << "Selection incomplete. Tag at least one school.";
    QTest::newRow("no item") << "RBClass" << "senior" << true << 3 << "Selection incomplete. Tag at least one item.";
  }
  void refusalsChangeNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, from);
    QFETCH(bool, tickSchool);
    QFETCH(int, panel);
    QFETCH(QString, message);
    // A fresh school with no classes or resources, created in every row for the "empty" cases.
    const int empty = *setup::createSchool(folder_->program().session());
    // The snapshot is taken after that school exists, so only what the window does is compared.
    const std::string before = testing::dataSetContents(application().folders().live());
    prompter().boxes.clear();

    InterSchoolWindow window(application(), ShowHelp{});
    window.show();
    // Maps the column to a school code, where 0 leaves the combo untouched.
    const int source = from == QStringLiteral("senior") ? senior_ : from == QStringLiteral("empty") ? empty : 0;
    // Kept in a named QByteArray so the pointer from constData stays valid for the whole call.
    const QByteArray kindName = kind.toLatin1();
    chooseSource(window, kind.isEmpty() ? nullptr : kindName.constData(), source);
    if (panel >= 2) {
      // A later panel is only reached when the earlier Oks succeed silently.
      QVERIFY(prompter().boxes.empty());
      if (tickSchool) control<QListWidget>(window, "CLBxToSchools")->item(0)->setCheckState(Qt::Checked);
      control<QPushButton>(window, "BOk2")->click();
    }
    if (panel >= 3) {
      QVERIFY(prompter().boxes.empty());
      control<QPushButton>(window, "BOk3")->click();
    }
    QCOMPARE(prompter().boxes.size(), std::size_t{1});
    QCOMPARE(prompter().boxes.front().kind, MessageKind::Error);
    QString expected = message;
    // The empty school's name is only known at run time, so it replaces the placeholder.
    expected.replace(QStringLiteral("<empty>"), QString::fromStdString(schoolName(store(), empty)));
    QCOMPARE(QString::fromStdString(prompter().boxes.front().text), expected);
    QVERIFY(window.isVisible());
    QVERIFY(window.panel(panel)->isVisible());
    // The next panel has not opened.
    if (panel < 3) QVERIFY(window.panel(panel + 1)->isHidden());
    QCOMPARE(testing::dataSetContents(application().folders().live()), before);
  }

  // "&Back" and "Bac&k" step back and empty the list of the step they leave.
  void backStepsEmptyTheirLists() {
    InterSchoolWindow window(application(), ShowHelp{});
    window.show();
    chooseSource(window, "RBClass", senior_);
    control<QListWidget>(window, "CLBxToSchools")->item(0)->setCheckState(Qt::Checked);
    control<QPushButton>(window, "BOk2")->click();
    QVERIFY(control<QListWidget>(window, "CLBxItems")->count() > 0);
    // Unchecked here so the test can see Back put it back.
    control<QCheckBox>(window, "ChBxCopyAvail")->setChecked(false);
    // Back from panel 3 hides it, empties the item list and checks the availability box again.
    control<QPushButton>(window, "BBack3")->click();
    QVERIFY(window.panel(3)->isHidden());
    QCOMPARE(control<QListWidget>(window, "CLBxItems")->count(), 0);
    QVERIFY(control<QCheckBox>(window, "ChBxCopyAvail")->isChecked());
    // Back from panel 2 empties the destination list; neither step shows a box.
    control<QPushButton>(window, "BBack2")->click();
    QVERIFY(window.panel(2)->isHidden());
    QCOMPARE(control<QListWidget>(window, "CLBxToSchools")->count(), 0);
    QVERIFY(prompter().boxes.empty());
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::InterSchoolWindowTest)
#include "interschool_window_test.moc"
