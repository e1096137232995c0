/*
 * Drives the main window end to end on a new temporary program folder for each test. An
 * AnsweringPrompter records every message box and hands back queued yes/no answers in order.
 * startWindow() waits for the window's activated signal, so each test begins after the first
 * activation has made its backup. Commands that open a modal dialog block inside it, so each test
 * queues a QTimer::singleShot before triggering. That callback runs inside the modal loop, reads
 * the front dialog, picks or records its caption, and then accepts or rejects it. Tables are often
 * written directly, and refresh() is then called so the window rereads them.
 */
#include "app/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/grid/availability_window.h"
#include "app/indents/indent_window.h"
#include "app/shell/list_picker.h"
#include "app/shell/school_picker.h"
#include "app/shell/user_guide_pane.h"
#include "tests/app/support/answering_prompter.h"
#include "tests/support/school_fixture.h"

namespace tavrel::app {

using testing::AnsweringPrompter;

namespace {

// Compared character for character with the status panel. Note the two spaces before "Press" in
// the sample text.
const QString kLiveStatus = QStringLiteral(
    "This is Live section. Use Sample section to view or create test data. Select File->Load Sample for "
    "this. "
    "Press F1 for help.");
const QString kSampleStatus = QStringLiteral(
    "This is Sample section. Use Live section for actual timetable scheduling. Select File->Load Live for "
    "this.  "
    "Press F1 for help.");

// Every caption of the menu bar as a path, in menu order.
void collectCaptions(const QList<QAction*>& actions, const QString& prefix, QStringList& out) {
  // Walks the menu depth first, joining captions with '|', e.g. "&File|&New|&School". Separators
  // are skipped and not descended into.
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QString path = prefix.isEmpty() ? action->text() : prefix + QLatin1Char('|') + action->text();
    out << path;
    if (action->menu()) collectCaptions(action->menu()->actions(), path, out);
  }
}

// Used after a count has been reached, to show the count does not grow any further.
void settle() {
  // Queued activations run from the event loop; give it every chance to run one more.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // A main window on a fresh program folder, shown and through its first activation.
  std::unique_ptr<MainWindow> startWindow() {
    // start() must succeed before the window is shown. The spy is made before show() so the first
    // activation cannot be missed. Returns nullptr if start fails or no activation arrives within
    // QSignalSpy::wait's default timeout.
    auto window = std::make_unique<MainWindow>(QDir(folder_->path()), prompter_);
    if (!window->start()) return nullptr;
    QSignalSpy activated(window.get(), &MainWindow::activated);
    window->show();
    if (!activated.wait()) return nullptr;
    return window;
  }

  // Finds an action by object name. On a miss it logs the name and returns null, so the caller's
  // QVERIFY fails.
  QAction* action(MainWindow& window, const char* name) {
    auto* found = window.findChild<QAction*>(QString::fromLatin1(name));
    if (!found) qWarning("no action %s", name);
    return found;
  }

  // Inserts straight into the schools table without going through the window. Callers must call
  // refresh() before the window reflects the new school.
  void addSchool(MainWindow& window, int code, const std::string& name) {
    store::TSchl school;
    school.SCHOOLCODE = code;
    school.SNAME = name;
    school.SMAXLEC = 12;
    school.STOTLEC = 108;
    QVERIFY(window.application().store().table<store::TSchl>().insert(school) == store::WriteStatus::Ok);
  }

  // A new folder for every test, so each window starts on a program folder with no data.
  std::unique_ptr<QTemporaryDir> folder_;
  // Reset in init(), so recorded boxes and queued answers never carry over between tests.
  AnsweringPrompter prompter_;

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    prompter_ = AnsweringPrompter();
  }

  // Even a new, empty data set shows the live caption and status without any message box.
  void aNewDataSetShowsTheInstitutionOnTheLiveSet() {
    auto window = startWindow();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("TFM"));
    QCOMPARE(window->windowTitle(), QStringLiteral("UNKNOWN INSTITUTION - Main Menu (Live)"));
    QCOMPARE(window->statusPanel()->text(), kLiveStatus);
    QVERIFY(prompter_.boxes.empty());
    // The first activation made the automatic backup of the live data.
    QVERIFY(QDir(folder_->path() + QStringLiteral("/Data/Backup Current")).exists());
  }

  // Two states are checked. The "allowed" property says whether a command applies, and enabled
  // says whether it can be clicked now. Without a school, only the institution, new school and
  // exit commands are allowed.
  void withoutASchoolOnlyInstitutionLevelCommandsAreAllowed() {
    auto window = startWindow();
    QVERIFY(window);
    for (const char* name :
         {"actionSchoolView", "actionNewClass", "actionOpenSchool", "actionResetInstitution",
          "actionClassView", "actionResourceView", "actionSubjectView", "actionAllocateAll", "actionReports",
          "actionInterSchool", "actionProxy", "SBSchool", "SBClass", "SBAllocateSelect", "SBProxy"}) {
      QAction* item = action(*window, name);
      QVERIFY(item);
      QVERIFY2(!item->property("allowed").toBool(), name);
      QVERIFY2(!item->isEnabled(), name);
    }
    for (const char* name :
         {"actionInstitutionView", "actionNewSchool", "SBInstitution", "actionExit", "SBExit"}) {
      QAction* item = action(*window, name);
      QVERIFY(item);
      QVERIFY2(item->property("allowed").toBool(), name);
    }
    QVERIFY(action(*window, "actionExit")->isEnabled());
    QVERIFY(action(*window, "SBExit")->isEnabled());
    QVERIFY(action(*window, "actionInstitutionView")->isEnabled());
    QVERIFY(action(*window, "SBInstitution")->isEnabled());
    // The defaults belong to the institution: they open without a school.
    QAction* defaults = action(*window, "actionDefaults");
    QVERIFY(defaults->property("allowed").toBool());
    QVERIFY(defaults->isEnabled());
    QVERIFY(!action(*window, "actionHelpText")->isEnabled());
  }

  // Loading the sample set creates the Samples folder and swaps the caption and status. The two
  // Load items always show opposite enabled states.
  void loadSampleSwitchesCaptionStatusAndTheLoadItems() {
    auto window = startWindow();
    QVERIFY(window);
    QAction* loadSample = action(*window, "actionLoadSample");
    QAction* loadLive = action(*window, "actionLoadLive");
    QVERIFY(loadSample->isEnabled());
    QVERIFY(!loadLive->isEnabled());

    loadSample->trigger();
    QCOMPARE(window->windowTitle(), QStringLiteral("UNKNOWN INSTITUTION - Main Menu (Sample)"));
    QCOMPARE(window->statusPanel()->text(), kSampleStatus);
    QVERIFY(!loadSample->isEnabled());
    QVERIFY(loadLive->isEnabled());
    QVERIFY(QDir(folder_->path() + QStringLiteral("/Samples")).exists());

    loadLive->trigger();
    QCOMPARE(window->windowTitle(), QStringLiteral("UNKNOWN INSTITUTION - Main Menu (Live)"));
    QCOMPARE(window->statusPanel()->text(), kLiveStatus);
    QVERIFY(loadSample->isEnabled());
    QVERIFY(!loadLive->isEnabled());
    QVERIFY(prompter_.boxes.empty());
  }

  // Captions are compared as they stand, ampersands and double spaces included.
  void menuCaptionsAreExact() {
    auto window = startWindow();
    QVERIFY(window);
    QStringList captions;
    collectCaptions(window->menuBar()->actions(), QString(), captions);
    const QStringList expected = {
        "&File",
        "&File|&New",
        "&File|&New|&School",
        "&File|&New|&Class",
        "&File|&New|&Resource",
        "&File|&New|S&ubject",
        "&File|&New|&Period/Allocation Indent",
        "&File|&New|&Period/Allocation Indent|&Class View",
        "&File|&New|&Period/Allocation Indent|&Resource View",
        "&File|&New|&Period/Allocation Indent|&Subject View",
        "&File|&Open School",
        "&File|&Reset Institution",
        "&File|Load &Sample",
        "&File|Load &Live",
        "&File|E&xit",
        "&View",
        "&View|&Institution  View",
        "&View|Sc&hool View",
        "&View|&Class View",
        "&View|&Resource View",
        "&View|&Subject View",
        "&Availability",
        "&Availability|&Class Availability / Timetable",
        "&Availability|&Resource Availability / Timetable",
        "&A&llocate",
        "&A&llocate|Allocate &All",
        "&A&llocate|Allocate &Select",
        "&Reports",
        "&InterSchool",
        "Pro&xy",
        "&Defaults",
        "T&ools",
        "T&ools|&Backup",
        "T&ools|&Restore Backup",
        "T&ools|&Zip",
        "T&ools|&Unzip",
        "Ab&out",
        "&Tips",
        "&Tips|&Show Tip Wizard",
        "&Help",
        "&Help|Press F1 to obtain help in a window",
    };
    QCOMPARE(captions, expected);
  }

  void speedButtonsCarryTheirHintsAndPictures() {
    auto window = startWindow();
    QVERIFY(window);
    auto* row = window->findChild<QToolBar*>(QStringLiteral("SpeedButtons"));
    QVERIFY(row);
    QStringList hints;
    for (QAction* button : row->actions()) {
      if (button->isSeparator()) continue;
      hints << button->text();
      // Every toolbar action must carry an icon. The failure message names the action that lacks
      // one.
      QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
    }
    const QStringList expected = {"Institution View",
                                  "School View",
                                  "Class View",
                                  "Resource View",
                                  "Subject View",
                                  "Class Availability / Timetable",
                                  "Resource Availability / Timetable",
                                  "Allocate All",
                                  "Reports (including Timetable)",
                                  "InterSchool",
                                  "Exit",
                                  "Allocate Select",
                                  "Proxy"};
    QCOMPARE(hints, expected);
  }

  // The single school becomes current. Open School stays disabled with nothing to choose, and
  // InterSchool is allowed only once a second school exists.
  void schoolsEnableTheirCommandsAndTheFirstByNameBecomesCurrent() {
    auto window = startWindow();
    QVERIFY(window);
    addSchool(*window, 1, "Zenith");
    window->refresh();
    QCOMPARE(window->windowTitle(), QStringLiteral("Zenith - Main Menu (Live)"));
    QVERIFY(action(*window, "actionSchoolView")->property("allowed").toBool());
    QVERIFY(!action(*window, "actionOpenSchool")->isEnabled());  // nothing to choose between
    QVERIFY(!action(*window, "actionInterSchool")->property("allowed").toBool());

    addSchool(*window, 2, "Alder");
    window->refresh();
    QVERIFY(action(*window, "actionOpenSchool")->isEnabled());
    QVERIFY(action(*window, "actionInterSchool")->property("allowed").toBool());
  }

  void openSchoolMakesThePickedSchoolCurrentAndActivatesAgain() {
    auto window = startWindow();
    QVERIFY(window);
    addSchool(*window, 1, "Zenith");
    addSchool(*window, 2, "Alder");
    // Alder comes first by name even though its code is 2.
    window->application().session().selectFirstSchool();
    window->refresh();
    QCOMPARE(window->windowTitle(), QStringLiteral("Alder - Main Menu (Live)"));

    QStringList listed;
    // Queued before the trigger, because the trigger does not return until the picker closes. The
    // callback runs inside the picker's loop, records the list order, and accepts row 1 (Zenith).
    QTimer::singleShot(0, window.get(), [&listed] {
      auto* picker = qobject_cast<SchoolPicker*>(QApplication::activeModalWidget());
      QVERIFY(picker);
      for (int row = 0; row < picker->list()->count(); ++row) listed << picker->list()->item(row)->text();
      QCOMPARE(picker->list()->currentItem()->text(), QStringLiteral("Alder"));
      picker->list()->setCurrentRow(1);
      picker->accept();
    });
    QSignalSpy activated(window.get(), &MainWindow::activated);
    action(*window, "actionOpenSchool")->trigger();

    QCOMPARE(listed, (QStringList{"Alder", "Zenith"}));
    QCOMPARE(window->windowTitle(), QStringLiteral("Zenith - Main Menu (Live)"));
    QCOMPARE(prompter_.boxes.size(), std::size_t{1});
    QCOMPARE(prompter_.boxes[0].kind, MessageKind::Information);
    QCOMPARE(prompter_.boxes[0].text, std::string("School: Zenith is active."));
    // The main window is in front again once the list and the message have closed: one activation.
    QTRY_COMPARE(activated.count(), 1);
    settle();
    QCOMPARE(activated.count(), 1);
    QCOMPARE(window->application().session().school()->SNAME, std::string("Zenith"));
  }

  // The failed backup shows an error box during the first activation. Closing that box must not
  // count as a new activation.
  void aBoxShownByTheActivationDoesNotStartAnotherOne() {
    // A file where the older backup folder belongs makes the backup rotation fail.
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("Data")));
    // An empty file is created where the folder would go.
    QFile blocker(folder_->path() + QStringLiteral("/Data/Backup Previous"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto window = std::make_unique<MainWindow>(QDir(folder_->path()), prompter_);
    QVERIFY(window->start());
    QSignalSpy activated(window.get(), &MainWindow::activated);
    window->show();
    QVERIFY(activated.wait());
    settle();
    QCOMPARE(activated.count(), 1);
    QCOMPARE(prompter_.boxes.size(), std::size_t{1});
    QCOMPARE(prompter_.boxes[0].kind, MessageKind::Error);
    QVERIFY(prompter_.boxes[0].text.starts_with("Cannot create file"));
    // The data are open again after the failed copy.
    QCOMPARE(window->windowTitle(), QStringLiteral("UNKNOWN INSTITUTION - Main Menu (Live)"));
  }

  void resetInstitutionErasesTheSchoolsAfterBothQuestionsAndKeepsTheName() {
    auto window = startWindow();
    QVERIFY(window);
    addSchool(*window, 1, "Zenith");
    addSchool(*window, 2, "Alder");
    window->refresh();
    QAction* reset = action(*window, "actionResetInstitution");
    QVERIFY(reset->isEnabled());

    // The second question is declined, so both schools remain.
    prompter_.answers = {true, false};
    reset->trigger();
    QCOMPARE(window->application().store().table<store::TSchl>().count(store::TSchl::primary), 2);

    prompter_.boxes.clear();
    // Both questions are answered yes. Their texts are compared exactly as shown, and then the
    // schools table is empty and the window is back to its no-school state.
    prompter_.answers = {true, true};
    reset->trigger();
    QCOMPARE(prompter_.boxes.size(), std::size_t{2});
    QCOMPARE(
        prompter_.boxes[0].text,
        std::string("Resetting the institution will erase all the schools and their respective data. Select "
                    "Yes to continue."));
    QCOMPARE(prompter_.boxes[1].text, std::string("Ok to reset Instiution?"));
    QCOMPARE(window->application().store().table<store::TSchl>().count(store::TSchl::primary), 0);
    QCOMPARE(window->windowTitle(), QStringLiteral("UNKNOWN INSTITUTION - Main Menu (Live)"));
    QVERIFY(!reset->isEnabled());
    QVERIFY(action(*window, "SBInstitution")->isEnabled());
    QVERIFY(!action(*window, "SBSchool")->isEnabled());
  }

  void theAvailabilityCommandsOpenTheGridOfTheChosenItem() {
    auto window = startWindow();
    QVERIFY(window);
    store::Session& session = window->application().session();
    // The fixture writes the rows. The flush calls let the session see the new classes and
    // resources before refresh().
    testing::SchoolFixture school(window->application().store(), session, {.swrkdays = 608});
    school.addClass("7A");
    const int second = school.addClass("7B");
    school.addResource("MS OSEI");
    session.flush(store::kFlushClasses);
    session.flush(store::kFlushResources);
    window->refresh();
    QVERIFY(action(*window, "SBClassAvailability")->isEnabled());
    QVERIFY(action(*window, "actionResourceAvailability")->isEnabled());

    // Two classes: the list comes first, then the grid of the one picked.
    QStringList shown;
    // Records the front modal dialog's caption (or an empty string if none) and rejects it, so the
    // blocking trigger returns.
    auto closeWhenShown = [&shown] {
      QWidget* front = QApplication::activeModalWidget();
      shown << (front ? front->windowTitle() : QString());
      if (front) static_cast<QDialog*>(front)->reject();
    };
    QTimer::singleShot(0, window.get(), [&closeWhenShown] {
      auto* picker = qobject_cast<ListPicker*>(QApplication::activeModalWidget());
      QVERIFY(picker);
      picker->list()->setCurrentRow(1);
      picker->accept();
      // Queued from inside the picker's callback. It runs once the grid's own modal loop has
      // started after accept().
      QTimer::singleShot(0, closeWhenShown);
    });
    action(*window, "SBClassAvailability")->trigger();
    QCOMPARE(shown, QStringList{QStringLiteral("SCHOOL1 - Class Availability/Timetable (All)")});
    // Row 1 of the picker is 7B, the class whose code the fixture returned.
    QCOMPARE(window->availabilityWindow()->model()->owner().code, second);

    // One resource: its grid opens straight away.
    QTimer::singleShot(0, closeWhenShown);
    action(*window, "SBResourceAvailability")->trigger();
    QCOMPARE(shown.last(), QStringLiteral("SCHOOL1 - Resource Availability/Timetable (All)"));

    // A window asking for the grid through the pending-window code.
    session.viewKind = 'C';
    session.pendingWindow = 'A';
    QTimer::singleShot(50, closeWhenShown);
    window->refresh();
    QTRY_COMPARE(shown.size(), 3);
    QCOMPARE(shown.last(), QStringLiteral("SCHOOL1 - Class Availability/Timetable (All)"));
    QCOMPARE(session.pendingWindow, 'N');
    QVERIFY(prompter_.boxes.empty());
  }

  // Same pattern as the availability test, but the object name TF2 is recorded with the caption so
  // the indent window is identified.
  void theViewCommandsOpenTheIndentWindowOfTheChosenItem() {
    auto window = startWindow();
    QVERIFY(window);
    store::Session& session = window->application().session();
    testing::SchoolFixture school(window->application().store(), session, {.swrkdays = 608});
    const int cls = school.addClass("7A");
    school.addResource("MS OSEI");
    const int maths = school.addSubject("Maths");
    school.addSubject("Art");
    session.flush(store::kFlushClasses);
    session.flush(store::kFlushResources);
    session.flush(store::kFlushSubjects);
    window->refresh();
    for (const char* name : {"SBClass", "SBResource", "SBSubject", "actionClassView", "actionNewIndentSubject"}) {
      QVERIFY2(action(*window, name)->isEnabled(), name);
    }

    QStringList shown;
    auto closeWhenShown = [&shown] {
      QWidget* front = QApplication::activeModalWidget();
      shown << (front ? front->objectName() + QLatin1Char(' ') + front->windowTitle() : QString());
      if (front) static_cast<QDialog*>(front)->reject();
    };
    // One class: its view opens straight away.
    QTimer::singleShot(0, closeWhenShown);
    action(*window, "SBClass")->trigger();
    QCOMPARE(shown, QStringList{QStringLiteral("TF2 SCHOOL1 - Class View (7A)")});

    // Two subjects: the list first, then the view of the one picked.
    QTimer::singleShot(0, window.get(), [&closeWhenShown] {
      auto* picker = qobject_cast<ListPicker*>(QApplication::activeModalWidget());
      QVERIFY(picker);
      picker->list()->setCurrentRow(1);  // name order: Art, Maths
      picker->accept();
      QTimer::singleShot(0, closeWhenShown);
    });
    action(*window, "actionSubjectView")->trigger();
    QCOMPARE(shown.last(), QStringLiteral("TF2 SCHOOL1 - Subject View (Maths)"));
    QCOMPARE(window->indentWindow()->view().code, maths);

    // A window asking for the class view through the pending-window code.
    session.viewKind = 'C';
    // With 'V' as the pending window, refresh() opens the class view for the only class, 7A.
    session.pendingWindow = 'V';
    QTimer::singleShot(50, closeWhenShown);
    window->refresh();
    QTRY_COMPARE(shown.size(), 3);
    QCOMPARE(shown.last(), QStringLiteral("TF2 SCHOOL1 - Class View (7A)"));
    QCOMPARE(window->indentWindow()->view().code, cls);
    QCOMPARE(session.pendingWindow, 'N');
    QVERIFY(prompter_.boxes.empty());
  }

  // Unticking the hint box and closing the window must write the setting into the institution row.
  // The stored value is then compared.
  void closingStoresTheHintSetting() {
    auto window = startWindow();
    QVERIFY(window);
    QCheckBox* hints = window->userGuide()->hintBox();
    QCOMPARE(hints->text(), QStringLiteral("Show Hint on Mouse Move"));
    QVERIFY(hints->isChecked());  // a new institution shows hints
    hints->setChecked(false);
    QVERIFY(window->close());
    QCOMPARE(window->application().store().institution().IVIEW, std::string("A"));
  }

  void theUserGuidePaneHasItsTwoTabs() {
    auto window = startWindow();
    QVERIFY(window);
    UserGuidePane* guide = window->userGuide();
    QCOMPARE(guide->tabs()->count(), 2);
    QCOMPARE(guide->tabs()->tabText(0), QStringLiteral("User Guide html"));
    QCOMPARE(guide->tabs()->tabText(1), QStringLiteral("User Guide pdf (needs Adobe Acrobat Reader)"));
    // A fresh folder has neither guide installed, so opening the PDF guide only reports that it is
    // missing.
    QVERIFY(!guide->htmlGuideInstalled());
    guide->openPdfGuide();
    QVERIFY(guide->pdfStatus()->text().contains(QStringLiteral("not installed")));
  }

  // The tools and the inter-school copy open their windows, each with the caption of its command.
  void theToolsAndInterSchoolOpenTheirWindows() {
    auto window = startWindow();
    QVERIFY(window);
    addSchool(*window, 1, "Zenith");
    addSchool(*window, 2, "Alder");
    window->refresh();
    QStringList shown;
    const QList<std::pair<const char*, QString>> commands = {
        {"actionBackup", QStringLiteral("TF31 Backup Data")},
        {"actionRestoreBackup", QStringLiteral("TF31 Restore Backup Data")},
        {"actionZip", QStringLiteral("TF33 Zip Data")},
        {"actionUnzip", QStringLiteral("TF33 Unzip Data")},
        {"actionInterSchool", QStringLiteral("TF16 InterSchool ")},
        {"SBInterSchool", QStringLiteral("TF16 InterSchool ")},
    };
    // For each command a closing callback is queued first, and then the command is triggered. The
    // recorded object name and caption must match. The InterSchool menu item and toolbar button
    // open the same dialog, trailing space included.
    for (const auto& [name, expected] : commands) {
      QTimer::singleShot(0, window.get(), [&shown] {
        QWidget* front = QApplication::activeModalWidget();
        shown << (front ? front->objectName() + QLatin1Char(' ') + front->windowTitle() : QString());
        if (front) static_cast<QDialog*>(front)->reject();
      });
      QAction* command = action(*window, name);
      QVERIFY2(command && command->isEnabled(), name);
      command->trigger();
      QCOMPARE(shown.last(), expected);
    }
    QVERIFY(prompter_.boxes.empty());
  }

  // A data set that lost a table file is named at start; the program comes up with the commands
  // that mend it, and nothing that would read or write the tables.
  void aDataSetThatCannotBeOpenedStartsWithRestoreAndUnzip() {
    // The first window creates the data set and is destroyed at once, so the file can be removed
    // before a second start.
    startWindow().reset();
    QVERIFY(QFile::remove(folder_->path() + QStringLiteral("/Data/tvrl_1.db")));
    prompter_.boxes.clear();
    auto window = startWindow();
    QVERIFY(window);
    // The data set stays closed. Only restore, unzip, exit and about stay enabled, and every
    // command that would read or write the tables is disabled.
    QVERIFY(!window->application().isOpen());
    QCOMPARE(prompter_.boxes.size(), std::size_t{1});
    QCOMPARE(prompter_.boxes.front().kind, MessageKind::Warning);
    QVERIFY(prompter_.boxes.front().text.find("tvrl_1.db is missing") != std::string::npos);
    for (const char* name : {"actionRestoreBackup", "actionUnzip", "actionExit", "actionAbout"}) {
      QVERIFY2(action(*window, name)->isEnabled(), name);
    }
    for (const char* name : {"actionBackup", "actionZip", "actionDefaults", "actionInstitutionView",
                             "actionInterSchool", "SBInstitution"}) {
      QVERIFY2(!action(*window, name)->isEnabled(), name);
    }
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::MainWindowTest)
#include "main_window_test.moc"
