// A school built from an empty data set through the windows alone — the institution view with the
// school's week and its availability setup, the defaults, the school view with its number dialog
// and attribute dialogs, the subject window, the resources' availability, and the indent window
// with its edit panel, the constraint window and the per-day limits of the active indents — is
// compared with the same school read from its exchange file. The file says what a person types;
// the export of each school says what came of it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "app/engine/defaults_window.h"
#include "app/grid/availability_window.h"
#include "app/grid/timetable_grid_view.h"
#include "app/indents/indent_window.h"
#include "app/setup/constraint_window.h"
#include "app/setup/institution_view.h"
#include "app/setup/item_dialog.h"
#include "app/setup/item_grid_model.h"
#include "app/setup/school_grid_model.h"
#include "app/setup/school_view.h"
#include "app/setup/subject_window.h"
#include "core/exchange/export_school.h"
#include "core/exchange/import_school.h"
#include "tests/app/support/test_application.h"
#include "tests/app/support/window_controls.h"

namespace tavrel::app {

using exchange::SchoolDocument;
using setup::GridKind;

namespace {

using testing::control;

const char* const kSample = TAVREL_SAMPLES_DIR "/ashcombe-hill-junior.json";

void typeInto(QWidget* box, const std::string& text) {
  box->setFocus();
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
  if (auto* notes = qobject_cast<QPlainTextEdit*>(box)) notes->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, QString::fromStdString(text));
}

void tickNamed(QListWidget* list, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    QVERIFY2(found.size() == 1, name.c_str());
    found.front()->setCheckState(Qt::Checked);
  }
}

void pickText(QWidget& window, const char* name, const QString& text) {
  auto* box = control<QComboBox>(window, name);
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Answers the constraint window, once it is up, with the one condition of `constraint`
// ("(PERIOD equal to \"1\")"): its dimension, comparison and item, then OK on each page.
void buildConstraintWhenShown(const std::string& constraint) {
  static const QRegularExpression condition(QStringLiteral(R"re(^\((\S+) (.+) "(.*)"\)$)re"));
  const QRegularExpressionMatch parts = condition.match(QString::fromStdString(constraint));
  QVERIFY2(parts.hasMatch(), constraint.c_str());
  QTimer::singleShot(0, [parts] {
    auto* window = qobject_cast<ConstraintWindow*>(QApplication::activeModalWidget());
    QVERIFY(window);
    pickText(*window, "CBxDim", parts.captured(1));
    pickText(*window, "CBxComp", parts.captured(2));
    control<QPushButton>(*window, "BComp")->click();
    pickText(*window, "CBxItem", parts.captured(3));
    for (const char* ok : {"BOk3", "BOk2", "BOk1"}) control<QPushButton>(*window, ok)->click();
    if (window->isVisible()) window->reject();  // refused: the comparison fails, the test does not hang
  });
}

}  // namespace

class SchoolBuildingFlowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing::TestApplication> data_;
  SchoolDocument sample_;

  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& box : data_->prompter.boxes) texts.push_back(box.text);
    return texts;
  }

  template <class Window>
  static bool shown(Window& window) {
    window.show();
    return QTest::qWaitForWindowActive(&window);
  }

  int schoolCode() { return data_->session().schoolCode(); }

  // A cell of a school view grid chosen by a click, as far as the view can tell.
  static void choose(SchoolView& view, GridKind kind, int cell) {
    view.gridView(kind)->setFocus();
    view.gridView(kind)->setCurrentIndex(view.gridModel(kind)->indexOfCell(cell));
  }
  static void chooseItem(SchoolView& view, GridKind kind, int code) {
    const std::optional<int> cell = view.gridModel(kind)->grid().indexOf(code);
    QVERIFY(cell);
    choose(view, kind, *cell);
  }

  int classCode(const std::string& name) {
    return data_->store().table<store::TClas>().find(store::TClas::primary, {schoolCode(), name})->CLSCODE;
  }
  int resourceCode(const std::string& name) {
    return data_->store().table<store::TTeac>().find(store::TTeac::primary, {schoolCode(), name})->TCHCODE;
  }

  // The school in the first slot of the institution view: its name, remark, days and recess in the
  // details panel, and its own week through "Availability Setup" and the week setup dialog.
  void makeTheSchool() {
    const auto& school = sample_;
    InstitutionView view(data_->application(), [](const std::string&) {});
    QVERIFY(shown(view));
    view.setAvailabilityOpener([&] {
      AvailabilityWindow week(data_->application(), [](const std::string&) {});
      QVERIFY(shown(week));
      QTimer::singleShot(0, &week, [&school] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        control<QPushButton>(*dialog, "BSelectAll")->click();
        control<QPushButton>(*dialog, "BPeriods")->click();
        QTest::keyClicks(control<QLineEdit>(*dialog, "EPStp"), QString::number(school.periodsPerDay));
        control<QPushButton>(*dialog, "BApply")->click();
        if (dialog->isVisible()) dialog->reject();  // refused: the comparison fails, the test does not hang
      });
      control<QAction>(week, "actionWeekSetup")->trigger();
      week.close();
    });
    QTest::mouseDClick(control<QToolButton>(view, "SBSec"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(view, "Edit2"), QString::fromStdString(school.name));
    typeInto(control<QLineEdit>(view, "DBEdit3"), school.remark);
    auto* weekSetup = control<QComboBox>(view, "CBxWkStp");
    QCOMPARE(weekSetup->currentText(), QString::fromStdString(school.weekSetup));
    auto* recess = control<QListWidget>(view, "CLBxRec");
    for (int after : school.recess) recess->item(after - 1)->setCheckState(Qt::Checked);
    auto* days = control<QComboBox>(view, "WCyclCBx");
    days->setFocus();
    days->setCurrentText(QString::number(school.days));
    control<QPushButton>(view, "BPWkStpElps")->click();
    view.close();  // leaving the panel stores the details; closing makes the availability rows
    QVERIFY(!view.isVisible());
  }

  // The limits every resource starts with: the ones most of the file's resources have.
  void setResourceDefaults(int perDay, int perWeek, int sequence) {
    DefaultsWindow window(data_->application(), [](const std::string&) {});
    QVERIFY(shown(window));
    typeInto(window.edit(engine::DefaultLimit::ResourcePerDay), std::to_string(perDay));
    typeInto(window.edit(engine::DefaultLimit::ResourcePerWeek), std::to_string(perWeek));
    typeInto(window.edit(engine::DefaultLimit::ResourceSequence), std::to_string(sequence));
    window.close();
  }

  // Several items of one grid: the number dialog's count, then each name typed and TAB for the next.
  void createNamed(SchoolView& view, GridKind kind, const std::vector<std::string>& names) {
    view.setNumberAsker([&](const QString&) { return static_cast<int>(names.size()); });
    choose(view, kind, 0);
    control<QAction>(view, "actionCreateMultiple")->trigger();
    for (const std::string& name : names) {
      QApplication::setActiveWindow(&view);  // back in front after "Progress..." of the new rows
      QLineEdit* box = view.nameBox(kind);
      QVERIFY(box->hasFocus());
      box->selectAll();
      QTest::keyClicks(box, QString::fromStdString(name));
      QTest::keyClick(box, Qt::Key_Tab);
    }
    QVERIFY(!view.creating());
  }

  // The attribute button of the item's details panel, which opens the New/Edit dialog on it.
  void editAttributes(SchoolView& view, GridKind kind, int code, const std::function<void(ItemDialog&)>& fill) {
    view.setItemEditor([&](GridKind edited, int editedCode) {
      ItemDialog dialog(data_->application(),
                        edited == GridKind::Class ? setup::ItemKind::Class : setup::ItemKind::Resource,
                        [](const std::string&) {}, &view);
      if (!dialog.startEdit(editedCode)) return false;
      if (!shown(dialog)) return false;
      fill(dialog);
      control<QPushButton>(dialog, "BOk")->click();
      return dialog.result() == QDialog::Accepted;
    });
    chooseItem(view, kind, code);
    control<QToolButton>(view, kind == GridKind::Class ? "SBClsAttr" : "SBTchAttr")->click();
  }

  static void fillGroupAndNotes(ItemDialog& dialog, const std::vector<std::string>& members, const std::string& notes) {
    typeInto(control<QPlainTextEdit>(dialog, "MNotes"), notes);
    if (members.empty()) return;
    control<QCheckBox>(dialog, "ChBxGroup")->click();
    tickNamed(dialog.members(), members);
  }

  void makeClasses(SchoolView& view) {
    std::vector<std::string> names;
    for (const auto& entry : sample_.classes) names.push_back(entry.name);
    createNamed(view, GridKind::Class, names);
    for (const auto& entry : sample_.classes) {
      if (entry.notes.empty() && entry.members.empty()) continue;
      editAttributes(view, GridKind::Class, classCode(entry.name),
                     [&](ItemDialog& dialog) { fillGroupAndNotes(dialog, entry.members, entry.notes); });
    }
  }

  void makeResources(SchoolView& view, const exchange::ResourceEntry& usual) {
    std::vector<std::string> names;
    for (const auto& entry : sample_.resources) names.push_back(entry.name);
    createNamed(view, GridKind::Resource, names);
    for (const auto& entry : sample_.resources) {
      const bool usualLimits =
          entry.perDay == usual.perDay && entry.perWeek == usual.perWeek && entry.sequence == usual.sequence;
      if (entry.notes.empty() && entry.members.empty() && usualLimits && !entry.partTime) continue;
      editAttributes(view, GridKind::Resource, resourceCode(entry.name), [&](ItemDialog& dialog) {
        fillGroupAndNotes(dialog, entry.members, entry.notes);
        typeInto(control<QLineEdit>(dialog, "EDay"), std::to_string(entry.perDay));
        typeInto(control<QLineEdit>(dialog, "EWeek"), std::to_string(entry.perWeek));
        typeInto(control<QLineEdit>(dialog, "ESequence"), std::to_string(entry.sequence));
        auto* partTime = control<QCheckBox>(dialog, "ChBxPartTime");
        if (partTime->isChecked() != entry.partTime) partTime->click();
      });
    }
  }

  // All subjects but the last from the school view, the last one with its notes from the subject
  // window; the notes of the others through the subject window's edit.
  void makeSubjects(SchoolView& view) {
    std::vector<std::string> names;
    for (const auto& entry : sample_.subjects) names.push_back(entry.name);
    names.pop_back();
    createNamed(view, GridKind::Subject, names);
    for (std::size_t i = 0; i < sample_.subjects.size(); ++i) {
      const auto& entry = sample_.subjects[i];
      const bool last = i + 1 == sample_.subjects.size();
      if (!last && entry.notes.empty()) continue;
      SubjectWindow window(data_->application(), [](const std::string&) {});
      const int code =
          last ? 0 : data_->store().table<store::TSubj>().find(store::TSubj::primary, {entry.name})->SUBCODE;
      window.prepare(last ? SubjectWindow::Mode::New : SubjectWindow::Mode::Edit, code);
      QVERIFY(shown(window));
      typeInto(window.nameBox(), entry.name);
      typeInto(window.notesBox(), entry.notes);
      control<QPushButton>(window, "BAccept")->click();
      QCOMPARE(window.result(), int(QDialog::Accepted));
    }
  }

  int subjectCode(const std::string& name) {
    return data_->store().table<store::TSubj>().find(store::TSubj::primary, {name})->SUBCODE;
  }

  // Each class's indents in the indent window on the class: a new regular or cluster indent, its
  // resource and subject, its count (or cluster size and clusters a week), its "One per Day" or
  // "Recess Permissible" tick and "Save", then its constraint from the constraint window; once all
  // are in, each is activated and its class's per-day limits for the subject and the resource are
  // typed into the panel of the active indent.
  void makeIndents() {
    std::vector<std::string> classes;
    for (const auto& entry : sample_.indents) {
      if (classes.empty() || classes.back() != entry.className) classes.push_back(entry.className);
    }
    std::map<std::pair<std::string, std::string>, int> subjectLimits, resourceLimits;
    for (const auto& row : sample_.subjectLimits) subjectLimits[{row.className, row.item}] = row.perDay;
    for (const auto& row : sample_.resourceLimits) resourceLimits[{row.className, row.item}] = row.perDay;

    for (const std::string& className : classes) {
      IndentWindow window(data_->application(), [](const std::string&) {});
      QVERIFY(window.prepare(schoolCode(), 'C', classCode(className)));
      QVERIFY(shown(window));
      auto type = [&window](const char* field, int value) {
        auto* box = control<QLineEdit>(window, field);
        box->setText(QString::number(value));
        return window.leaveField(box);
      };
      std::vector<std::pair<int, const exchange::IndentEntry*>> made;
      for (const auto& entry : sample_.indents) {
        if (entry.className != className) continue;
        const bool cluster = entry.clusterSize >= 2;
        const int serial =
            window.newIndent(cluster ? indents::IndentKind::Cluster : indents::IndentKind::Regular);
        QVERIFY(serial > 0);
        window.chooseItem(indents::Dimension::Resource, resourceCode(entry.resource));
        window.chooseItem(indents::Dimension::Subject, subjectCode(entry.subject));
        if (cluster) {
          QVERIFY(type("DBECluster", entry.clusterSize));
          QVERIFY(type("DBEOccurence", entry.clustersPerWeek));
        } else {
          QVERIFY(type("DBECount", entry.periods));
        }
        auto* tick = control<QCheckBox>(window, "DBChBxRecess");
        if (tick->isChecked() != (cluster ? entry.recessPermissible : entry.onePerDay)) tick->click();
        QVERIFY(window.save());
        if (entry.constraint != "None") {
          buildConstraintWhenShown(entry.constraint);
          window.chooseConstraint();
        }
        made.emplace_back(serial, &entry);
      }
      for (const auto& [serial, entry] : made) {
        if (!entry->active) continue;
        window.selectCell(false, *window.passiveGrid().cellOf(serial));
        window.activate();
        QVERIFY(window.activeGrid().cellOf(serial));
      }
      for (const auto& [serial, entry] : made) {
        if (!entry->active) continue;
        window.selectCell(true, *window.activeGrid().cellOf(serial));
        const auto subjectLimit = subjectLimits.find({className, entry->subject});
        if (subjectLimit != subjectLimits.end()) QVERIFY(type("DBESubjectLimit", subjectLimit->second));
        const auto resourceLimit = resourceLimits.find({className, entry->resource});
        if (resourceLimit != resourceLimits.end()) QVERIFY(type("DBEResourceLimit", resourceLimit->second));
      }
      window.close();
    }
  }

  // A resource's closed periods: the school view's "Resource Availability/Timetable" on it, then a
  // click on each period and "Not Available".
  void closePeriods(const exchange::ResourceEntry& entry) {
    {
      SchoolView view(data_->application(), [](const std::string&) {});
      QVERIFY(shown(view));
      chooseItem(view, GridKind::Resource, resourceCode(entry.name));
      control<QAction>(view, "actionItemTimetable")->trigger();
      QVERIFY(!view.isVisible());
    }
    QCOMPARE(data_->session().pendingWindow, 'T');
    AvailabilityWindow window(data_->application(), [](const std::string&) {});
    QVERIFY(shown(window));
    QCOMPARE(window.model()->owner().code, resourceCode(entry.name));
    for (const exchange::Slot& slot : entry.notAvailable) {
      TimetableGridView* grid = window.gridView();
      QTest::mouseClick(grid, Qt::LeftButton, {}, grid->labelRect({slot.day, slot.period, grid::LabelLine::Upper}).center());
      control<QAction>(window, "actionMakeNotAvailable")->trigger();
    }
    window.close();
  }

 private slots:
  void init() {
    data_ = std::make_unique<testing::TestApplication>();
    QVERIFY(data_->ready());
    auto document = exchange::readDocumentFile(kSample);
    QVERIFY2(document.ok(), kSample);
    sample_ = document.value();
  }

  void theSamplesJuniorSchoolBuiltThroughTheWindowsExportsAsItsFile() {
    // What every class and resource of the file has in common is left to the defaults.
    QVERIFY(std::all_of(sample_.classes.begin(), sample_.classes.end(),
                        [](const auto& entry) { return entry.notAvailable.empty(); }));
    const exchange::ResourceEntry& usual = sample_.resources.front();

    makeTheSchool();
    QVERIFY(data_->session().school());
    setResourceDefaults(usual.perDay, usual.perWeek, usual.sequence);
    {
      SchoolView view(data_->application(), [](const std::string&) {});
      QVERIFY(shown(view));
      makeClasses(view);
      makeResources(view, usual);
      makeSubjects(view);
      view.close();
    }
    for (const auto& entry : sample_.resources) {
      if (!entry.notAvailable.empty()) closePeriods(entry);
    }
    makeIndents();
    // Nothing refused, nothing asked; the availability window says its toolbar is cut off in a
    // week of five days each time it opens.
    std::string said;
    for (const std::string& text : messages()) {
      if (!text.starts_with("Availability window toolbar will appear truncated")) said += text + "\n";
    }
    QVERIFY2(said.empty(), said.c_str());

    // The same file read in by the import, which builds a school with the windows' own routines.
    testing::TestApplication imported;
    QVERIFY(imported.ready());
    SilentProgress quiet;
    auto report = exchange::importSchool(imported.store(), quiet, sample_);
    QVERIFY(report.ok());
    SchoolDocument expected = exchange::exportSchool(imported.store(), report.value().schoolCode);
    SchoolDocument built = exchange::exportSchool(data_->store(), schoolCode());
    QCOMPARE(expected.classes.size(), sample_.classes.size());
    QCOMPARE(expected.resources.size(), sample_.resources.size());
    QCOMPARE(expected.indents.size(), sample_.indents.size());

    // Compared line by line of the exchange text, so that a difference shows where it is.
    const QStringList want = QString::fromStdString(exchange::toJson(expected)).split(QLatin1Char('\n'));
    const QStringList got = QString::fromStdString(exchange::toJson(built)).split(QLatin1Char('\n'));
    for (qsizetype line = 0; line < std::min(want.size(), got.size()); ++line) QCOMPARE(got[line], want[line]);
    QCOMPARE(got.size(), want.size());
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::SchoolBuildingFlowTest)
#include "school_building_flow_test.moc"
