// The indent window (`TF2`) as a person uses it: the indents of the junior school's group class
// 6AB entered through the window (a regular one, a cluster, a one-per-day one and one with a
// constraint built in the constraint window), activated, allocated one at a time, one made passive
// again and one allocation undone, with the counters and the timetable audited after every step;
// the refusals the window shows, word for word; the filters; and "View as Table" and the glyph help.
#include "app/indents/indent_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/indents/glyph_help_window.h"
#include "app/indents/indent_grid_view.h"
#include "app/indents/indent_table_window.h"
#include "app/setup/constraint_window.h"
#include "core/store/counter_recount.h"
#include "core/store/lookups.h"
#include "tests/app/support/allocation_data.h"
#include "tests/app/support/window_controls.h"

namespace tavrel::app {

using indents::Dimension;
using indents::IndentKind;
using testing::control;
using testing::ProgramFolder;
using testing::ProgramStart;

namespace {

// Returns the item data of the entry with that text; if no entry matches, it returns 0 instead of
// failing.
int codeOf(QComboBox* box, const char* name) {
  const int index = box->findText(QString::fromLatin1(name));
  return index < 0 ? 0 : box->itemData(index).toInt();
}

// Picks an entry by its text and emits activated as a user's choice would, because setCurrentIndex
// alone does not; text that is not found gives index -1.
void pick(QWidget& window, const char* name, const QString& text) {
  auto* box = window.findChild<QComboBox*>(QString::fromLatin1(name));
  const int index = box->findText(text);
  box->setCurrentIndex(index);
  emit box->activated(index);
}

void press(QWidget& window, const char* name) {
  window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// Answers the constraint window, once it is up, with "(DAY equal to "MONDAY")".
void buildMondayConstraintWhenShown() {
  // The constraint window is modal and may not be up yet when the timer fires, so the helper
  // re-arms itself every 50 ms until it is. It then sets the dimension, then the comparison,
  // presses BComp, sets the item, and presses BOk3, BOk2 and BOk1 in that order.
  QTimer::singleShot(50, [] {
    auto* window = qobject_cast<ConstraintWindow*>(QApplication::activeModalWidget());
    if (!window) return buildMondayConstraintWhenShown();
    pick(*window, "CBxDim", QStringLiteral("DAY"));
    pick(*window, "CBxComp", QStringLiteral("equal to"));
    press(*window, "BComp");
    pick(*window, "CBxItem", QStringLiteral("MONDAY"));
    press(*window, "BOk3");
    press(*window, "BOk2");
    press(*window, "BOk1");
  });
}

}  // namespace

class IndentWindowTest : public QObject {
  Q_OBJECT

  struct Junior {
    ProgramFolder folder;
    // Points at the program that folder.start() returned, so folder must outlive every use of it.
    ProgramStart* program = nullptr;
    int school = 0;
    std::unique_ptr<IndentWindow> window;

    // Starts the program, adds the sample junior school, finds the class code by name, prepares
    // the window in class view ('C') and then waits until it is active. Any failing step returns
    // false. A class name that is not found leaves cls at 0.
    bool open(const char* className) {
      program = &folder.start();
      if (!program->ready()) return false;
      school = testing::addSampleJuniorSchool(*program);
      if (school == 0) return false;
      window = std::make_unique<IndentWindow>(program->application(), ShowHelp{});
      int cls = 0;
      // If two rows share the name, the last one wins.
      for (const store::TClas& row : program->session().classes().rows()) {
        if (row.CLSNAME == className) cls = row.CLSCODE;
      }
      if (!window->prepare(school, 'C', cls)) return false;
      window->show();
      window->activateWindow();
      return QTest::qWaitForWindowActive(window.get());
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(*window, name); }
    int code(const char* combo, const char* name) { return codeOf(control<QComboBox>(*window, combo), name); }
    // Types into a number field and leaves it, as the person does.
    bool type(const char* field, const char* text) {
      box(field)->setText(QString::fromLatin1(text));
      return window->leaveField(box(field));
    }
    // The lookup is dereferenced without a check, so the serial must exist.
    store::TAlloc indent(int serial) { return *indents::findIndent(program->session(), serial); }
    // The texts of every message box shown so far, in order; tests clear the boxes before a step
    // so that only that step's messages remain.
    std::vector<std::string> texts() {
      std::vector<std::string> all;
      for (const auto& shown : program->prompter.boxes) all.push_back(shown.text);
      return all;
    }
  };

  // The counters equal what the indents and the timetable say, and the timetable breaks no rule.
  static bool tablesAgree(Junior& j) {
    // Recounts this school's counters from its indents and reports the first mismatch.
    const store::RecountReport recount = store::recountCounters(j.program->store(), j.school);
    if (!recount.clean()) {
      qWarning("counters: %s", recount.findings().front().c_str());
      return false;
    }
    // Then checks the timetable against the rules.
    const engine::AuditReport audit = testing::audit(*j.program);
    if (!audit.passed()) qWarning("audit: %s", audit.texts().front().c_str());
    return audit.passed();
  }

 private slots:
  void theIndentsOfAGroupClassAreEnteredActivatedAllocatedAndUndone() {
    Junior j;
    QVERIFY(j.open("6AB"));
    IndentWindow& w = *j.window;
    QCOMPARE(w.objectName(), QStringLiteral("TF2"));
    QCOMPARE(w.windowTitle(), QStringLiteral("ASHCOMBE HILL JUNIOR SCHOOL - Class View (6AB)"));
    // 6AB starts with one active indent from the sample data and no passive ones.
    QCOMPARE(w.activeGrid().count(), 1);  // the sample's one indent of 6AB
    QVERIFY(w.passiveGrid().empty());

    struct Entry {
      IndentKind kind;
      const char* resource;
      const char* subject;
      const char* count;  // regular: "Count/ Wk"; cluster: "Cluster of" (once a week)
      bool onePerDay;
      bool constraint;
    };
    const Entry entries[] = {
        {IndentKind::Regular, "MR PENHALIGON", "READING", "1", false, false},
        {IndentKind::Cluster, "MS DARKO", "ART", "2", false, false},
        {IndentKind::Regular, "MR OYELOWO", "MUSIC", "1", true, false},
        {IndentKind::Regular, "ICT SUITE", "ICT", "1", false, true},
    };
    std::vector<int> serials;
    for (const Entry& e : entries) {
      // A new indent is passive and selected at once.
      const int serial = w.newIndent(e.kind);
      QVERIFY(serial > 0);
      QCOMPARE(w.selectedSerial(), std::optional<int>(serial));
      w.chooseItem(Dimension::Resource, j.code("DBLCBxResource", e.resource));
      w.chooseItem(Dimension::Subject, j.code("DBLCBxSubject", e.subject));
      QVERIFY(w.editing());
      // The cell's code is the kind's base (1 for regular, 5 for cluster) plus 10 while the indent
      // is being edited.
      QCOMPARE(w.passiveGrid().code(*w.passiveGrid().cellOf(serial)),
               (e.kind == IndentKind::Cluster ? 5 : 1) + 10);  // marked for editing
      // A cluster takes its size in DBECluster, a regular indent its weekly count in DBECount.
      QVERIFY(j.type(e.kind == IndentKind::Cluster ? "DBECluster" : "DBECount", e.count));
      if (e.onePerDay) w.setOnePerDay(true);
      QVERIFY(w.save());
      // The constraint is added after saving, through the constraint window that the timer helper
      // answers.
      if (e.constraint) {
        buildMondayConstraintWhenShown();
        w.chooseConstraint();
      }
      serials.push_back(serial);
    }
    QCOMPARE(w.passiveGrid().serials(), serials);
    const store::TAlloc cluster = j.indent(serials[1]);
    // A cluster of 2 held once a week stores 2 periods (ANOOFLEC) and a cluster size of 2
    // (AINCLUSOF).
    QCOMPARE(cluster.ANOOFLEC, 2);
    QCOMPARE(cluster.AINCLUSOF, 2);
    // The one-per-day indent is stored with ARECESS "N".
    QCOMPARE(j.indent(serials[2]).ARECESS, std::string("N"));
    const store::TAlloc constrained = j.indent(serials[3]);
    QCOMPARE(constrained.AQUERY, std::string("(DAY equal to \"MONDAY\")"));
    // Besides the query text, the constrained indent also stores the day list ",1".
    QCOMPARE(constrained.ALISTDAY, std::string(",1"));
    QCOMPARE(control<QListWidget>(w, "LBxConstraint")->item(0)->text(), QStringLiteral("(DAY equal to \"MONDAY\")"));
    QVERIFY(tablesAgree(j));

    // Activated one at a time: each leaves the passive grid for the active grid, with its glyph.
    for (int serial : serials) {
      w.selectCell(false, *w.passiveGrid().cellOf(serial));
      w.activate();
      // If activation is refused, the failure message shows the last box text, which holds the
      // refusal.
      QVERIFY2(j.indent(serial).AACTIVE == "Y", qPrintable(QString::fromStdString(
                                                   j.texts().empty() ? std::string() : j.texts().back())));
      QVERIFY(!w.passiveGrid().cellOf(serial));
      QVERIFY(w.activeGrid().cellOf(serial));
      QVERIFY(tablesAgree(j));
    }
    QVERIFY(w.passiveGrid().empty());
    // The sample's one indent plus the four new ones.
    QCOMPARE(w.activeGrid().count(), 5);
    auto glyphOf = [&](int serial) {
      // Reads the flags of the glyph that the active grid shows for the indent's code.
      return indents::glyphTraits(w.activeGrid().code(*w.activeGrid().cellOf(serial)), false);
    };
    QVERIFY(glyphOf(serials[1]).cluster);
    QVERIFY(glyphOf(serials[2]).restricted);
    QVERIFY(glyphOf(serials[3]).constraint);
    QVERIFY(!glyphOf(serials[0]).cluster && !glyphOf(serials[0]).constraint);
    // The members of the group carry its demand.
    for (const store::TClas& member : j.program->session().classes().rows()) {
      // The group's demand reaches its members 6A and 6B: the sample indent's 2 periods plus the
      // new indents' 5 (1 + 2 + 1 + 1).
      if (member.CLSNAME == "6A" || member.CLSNAME == "6B") QCOMPARE(member.CLSREQMLT, 2 + 5);
    }

    // Allocated one at a time, each complete in an empty timetable.
    for (int serial : serials) {
      w.selectCell(true, *w.activeGrid().cellOf(serial));
      // Cleared so that the first box after allocating is the allocation report.
      j.program->prompter.boxes.clear();
      w.allocate();
      const store::TAlloc placed = j.indent(serial);
      QCOMPARE(placed.ANOLECALL, placed.ANOOFLEC);
      QVERIFY(!j.texts().empty());
      // Checks that the report starts with the full count. For the cluster that is "2/2 periods
      // allocated for this indent.Time elapsed: ", and the elapsed time that follows varies.
      QVERIFY2(j.texts().front().rfind(std::to_string(placed.ANOOFLEC) + "/" + std::to_string(placed.ANOOFLEC) +
                                           " periods allocated for this indent.Time elapsed: ",
                                       0) == 0,
               j.texts().front().c_str());
      QVERIFY(tablesAgree(j));
    }
    w.setFilterStatus(indents::AllocationFilter::Allocated);
    // Filtering to allocated indents leaves the four new ones, since the sample indent was never
    // allocated.
    QCOMPARE(w.activeGrid().count(), 4);  // the sample's own indent is not allocated
    w.setFilterStatus(indents::AllocationFilter::All);

    // The cluster made passive: its periods leave the timetable and its demand the counters.
    w.selectCell(true, *w.activeGrid().cellOf(serials[1]));
    // Making the cluster passive takes its placed periods out, so ANOLECALL drops to 0 and the
    // indent returns to the passive grid.
    w.deactivate();
    QCOMPARE(j.indent(serials[1]).AACTIVE, std::string("N"));
    QCOMPARE(j.indent(serials[1]).ANOLECALL, 0);
    QVERIFY(w.passiveGrid().cellOf(serials[1]));
    QVERIFY(tablesAgree(j));

    // The regular indent's allocation undone: it stays active with nothing placed.
    w.selectCell(true, *w.activeGrid().cellOf(serials[0]));
    j.program->prompter.boxes.clear();
    // Undoing keeps the indent active but clears what it had placed.
    w.undoAllocation();
    QCOMPARE(j.texts(), std::vector<std::string>{"Allocation undone."});
    QCOMPARE(j.indent(serials[0]).AACTIVE, std::string("Y"));
    QCOMPARE(j.indent(serials[0]).ANOLECALL, 0);
    QVERIFY(tablesAgree(j));
  }

  void refusalsAreShownWordForWord() {
    Junior j;
    QVERIFY(j.open("3A"));
    IndentWindow& w = *j.window;
    struct Case {
      const char* name;
      std::function<void()> act;
      std::vector<std::string> shown;
    };
    // Set by the first case and acted on by the next ones, so the cases depend on running in this
    // order.
    int serial = 0;
    // Before each case's act the boxes are cleared, and exactly the listed texts must then have
    // been shown, in order.
    const Case cases[] = {
        {"an indent without its resource",
         [&] {
           serial = w.newIndent(IndentKind::Regular);
           w.activate();
         },
         {"Indent incomplete.Resource missing."}},
        {"an indent without its count",
         [&] {
           w.chooseItem(Dimension::Resource, j.code("DBLCBxResource", "MR OYELOWO"));
           w.chooseItem(Dimension::Subject, j.code("DBLCBxSubject", "MUSIC"));
           w.activate();
         },
         {"Indent incomplete.Period count missing."}},
        {"a count beyond the week of 5 days of 7 periods",
         [&] { j.type("DBECount", "36"); },
         {"36 is not a valid value for \"Count of Periods/Week Cycle\". Allowed range is 0 to 35. Restoring old "
          "value."}},
        {"a class without room for the count",
         [&] {
           j.type("DBECount", "6");
           w.activate();
         },
         {"3A:Indented periods exceed available periods. Select Yes to examine 3A statistics."}},
        {"a cluster of one period (the field takes one digit)",
         [&] {
           w.newIndent(IndentKind::Cluster);
           j.type("DBECluster", "1");
         },
         {"1 is not a valid value for \"In Cluster of\". Allowed range is 2 to 12. Restoring old value."}},
        {"a restriction when nothing passes the filter",
         [&] {
           w.setFilterStatus(indents::AllocationFilter::Allocated);
           w.chooseRestriction(0);
           w.setFilterStatus(indents::AllocationFilter::All);
         },
         {"No items in the list."}},
    };
    // A mismatch reports the case name with every shown text in brackets.
    for (const Case& c : cases) {
      j.program->prompter.boxes.clear();
      c.act();
      std::string seen;
      for (const std::string& text : j.texts()) seen += "[" + text + "]";
      QVERIFY2(j.texts() == c.shown, (std::string(c.name) + ": " + seen).c_str());
    }
    // After the cases the first indent is still passive, and its count is 6, since 36 was refused
    // and the old value restored.
    QCOMPARE(j.indent(serial).AACTIVE, std::string("N"));
    QCOMPARE(j.indent(serial).ANOOFLEC, 6);
    // The regular indent and the new cluster.
    QCOMPARE(w.passiveGrid().count(), 2);

    // Entering a field of an active indent asks first; No leaves it active.
    w.selectCell(true, 0);
    const int active = *w.selectedSerial();
    j.program->prompter.boxes.clear();
    // Clicking the constraint field of an active indent raises the question first; the indent
    // stays active afterwards, as the check below shows.
    QTest::mouseClick(control<QLineEdit>(w, "DBEConstraint"), Qt::LeftButton);
    QCOMPARE(j.texts(), std::vector<std::string>{"Cannot change this attribute while indent is active and/or "
                                                 "allocated. Select Yes to make the indent passive and undo "
                                                 "allocation, if any."});
    QCOMPARE(j.indent(active).AACTIVE, std::string("Y"));
    QVERIFY(tablesAgree(j));

    // The active grid's "&Statistics" are those of the viewed item.
    const QString statistics = testing::modalOpenedBy([&] { w.openStatistics(1); });
    QVERIFY2(statistics.startsWith(QStringLiteral("TF10 ")) && statistics.endsWith(QStringLiteral(" - Statistics")),
             qPrintable(statistics));
  }

  void filtersNarrowTheActiveGridAndActivatingShowsEverythingAgain() {
    Junior j;
    QVERIFY(j.open("3A"));
    IndentWindow& w = *j.window;
    const int all = w.activeGrid().count();
    // At least three indents, so that narrowing to one visibly changes the count.
    QVERIFY(all > 2);
    // The subject restriction of the first indent's subject.
    const store::TAlloc first = j.indent(w.activeGrid().serial(0));
    const std::vector<indents::NamedCode> subjects =
        indents::restrictionChoices(j.program->store(), j.school, w.view(), w.filter(), 1);
    QCOMPARE(static_cast<int>(subjects.size()), all);  // one indent per subject in the sample's 3A
    for (const indents::NamedCode& subject : subjects) {
      // Each subject in 3A has one indent, so restricting to the first indent's subject leaves
      // that indent alone.
      if (subject.code == first.ASUBJECT) w.setRestriction(1, subject);
    }
    QCOMPARE(w.activeGrid().serials(), std::vector<int>{first.ASERIALNO});
    // The filter button now shows the chosen subject's name, and the reset button appears.
    QCOMPARE(control<QPushButton>(w, "BFilter2")->text(), QString::fromStdString(store::subjectName(j.program->store(), first.ASUBJECT)));
    QVERIFY(control<QPushButton>(w, "BReset")->isVisibleTo(&w));

    // A new indent activated with the filter on: the filter goes back to "All" and it shows.
    const int made = w.newIndent(IndentKind::Regular);
    w.chooseItem(Dimension::Resource, j.code("DBLCBxResource", "MR OYELOWO"));
    w.chooseItem(Dimension::Subject, j.code("DBLCBxSubject", "MUSIC"));
    QVERIFY(j.type("DBECount", "1"));
    QVERIFY(w.save());
    // A saved new indent is passive, so the narrowed active grid still holds only one.
    QCOMPARE(w.activeGrid().count(), 1);
    w.selectCell(false, *w.passiveGrid().cellOf(made));
    w.activate();
    // Activating clears the filter, so the new indent shows in the active grid and is selected.
    QVERIFY(!w.filter().narrowed());
    QCOMPARE(w.activeGrid().count(), all + 1);
    QCOMPARE(w.selectedSerial(), std::optional<int>(made));
    QVERIFY(tablesAgree(j));
  }

  void viewAsTableSelectsTheChosenIndentAndTheHelpShowsEveryGlyph() {
    Junior j;
    QVERIFY(j.open("3A"));
    IndentWindow& w = *j.window;
    // The table lists the active grid (true) of the window's current view.
    IndentTableWindow table(j.program->application(), w.view(), true, &w);
    QCOMPARE(table.objectName(), QStringLiteral("TF35"));
    QCOMPARE(table.windowTitle(), QStringLiteral("View as Table - Active Grid - 3A"));
    QCOMPARE(table.table()->rowCount(), w.activeGrid().count());
    for (int row = 0; row < table.table()->rowCount(); ++row) {
      // Column 0 holds the serials in the grid's order, column 1 the class name.
      QCOMPARE(table.table()->item(row, 0)->text().toInt(), w.activeGrid().serial(row));  // the grid's order
      QCOMPARE(table.table()->item(row, 1)->text(), QStringLiteral("3A"));
    }
    table.table()->selectRow(2);
    // selectRow on the widget only highlights the row; table.selectRow() takes the highlighted row
    // as the choice.
    table.selectRow();
    QCOMPARE(table.chosenSerial(), w.activeGrid().serial(2));

    GlyphHelpWindow help;
    QCOMPARE(help.objectName(), QStringLiteral("TF21"));
    QCOMPARE(help.windowTitle(), QStringLiteral("Active Indents Grid Help"));
    QStringList captions;
    for (QLabel* label : help.findChildren<QLabel*>()) {
      // Labels with empty text are skipped; each listed caption must be among the rest.
      if (!label->text().isEmpty()) captions << label->text();
    }
    for (const char* caption :
         {"Simple Indents:", "Indents with Constraint :", "(indicated by square boundary around graphic)",
          "Indents with Class/Resource that is a Group:", "(indicated by shade over graphic)",
          "Indents with Constraint as well as Group:", "(indicated by both, the square boundary as well as shade)",
          "& One per day", "& No Recess"}) {
      QVERIFY2(captions.contains(QString::fromLatin1(caption)), caption);
    }
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::IndentWindowTest)
#include "indent_window_test.moc"
