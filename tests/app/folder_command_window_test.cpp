// The backup window ("Backup Data" / "Restore Backup Data") and the archive window ("Zip Data" /
// "Unzip Data") driven as a person drives them, on the sample's senior school: the folder lines of
// each mode, a backup and a restore that brings a renamed class back, a zip and an unzip that give
// back every row, each refusal verbatim with the data set left as it was, and a restore into a data
// set that could not be opened.
#include "app/shell/folder_command_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "core/shell/archive.h"
#include "tests/app/support/allocation_data.h"
#include "tests/app/support/window_controls.h"
#include "tests/support/data_set_contents.h"

namespace tavrel::app {

using shell::BackupMode;
using testing::AnsweringPrompter;
using testing::control;
namespace fs = std::filesystem;

namespace {

QString folderText(const fs::path& folder) {
  return QString::fromStdString(folder.string());
}

std::string firstClassName(store::Store& store, int school) {
  return store.table<store::TClas>().range(store::TClas::primary, {school}).front().CLSNAME;
}

void renameClass(store::Store& store, int school, const std::string& from, const std::string& to) {
  store::Transaction tx(store);
  store::TClas row = *store.table<store::TClas>().find(store::TClas::primary, {school, from});
  row.CLSNAME = to;
  store.table<store::TClas>().update(row);
  tx.commit();
}

bool hasClass(store::Store& store, int school, const std::string& name) {
  return store.table<store::TClas>().find(store::TClas::primary, {school, name}).has_value();
}

// The window that serves the mode, in that mode.
std::unique_ptr<FolderCommandWindow> windowFor(shell::Application& application, BackupMode mode) {
  std::unique_ptr<FolderCommandWindow> window;
  if (shell::isArchiveMode(mode)) {
    window = std::make_unique<ArchiveWindow>(application, ShowHelp{});
  } else {
    window = std::make_unique<BackupWindow>(application, ShowHelp{});
  }
  window->prepare(mode);
  return window;
}

}  // namespace

class FolderCommandWindowTest : public QObject {
  Q_OBJECT

 private:
  // The sample's senior school, imported once; every test starts on a fresh copy of it.
  std::unique_ptr<testing::ProgramFolder> prepared_;
  int preparedSchool_ = 0;
  std::unique_ptr<testing::ProgramFolder> folder_;
  std::unique_ptr<QTemporaryDir> target_;  // the folder the person picks
  int school_ = 0;

  shell::Application& application() { return folder_->program().application(); }
  store::Store& store() { return folder_->program().store(); }
  AnsweringPrompter& prompter() { return folder_->program().prompter; }
  fs::path dataFolder() { return application().folders().live(); }
  fs::path target() { return fs::path(target_->path().toStdString()); }

  // Proceed with the folder the person picks: it goes into the folder list in every mode (the
  // destination of a backup or zip, the source of a restore or unzip).
  void proceed(FolderCommandWindow& window, const QString& folder) {
    window.folderList()->setEditText(folder);
    window.proceed();
  }

  void expectOnlyBox(MessageKind kind, const std::string& text) {
    QCOMPARE(prompter().boxes.size(), std::size_t{1});
    QCOMPARE(prompter().boxes.front().kind, kind);
    QCOMPARE(QString::fromStdString(prompter().boxes.front().text), QString::fromStdString(text));
    prompter().boxes.clear();
  }

 private slots:
  void initTestCase() {
    prepared_ = std::make_unique<testing::ProgramFolder>();
    QVERIFY(prepared_->start().ready());
    preparedSchool_ = testing::addSampleSeniorSchool(prepared_->program());
    QVERIFY(preparedSchool_ > 0);
    prepared_->stop();
  }

  void init() {
    QVERIFY(prepared_ && preparedSchool_ > 0);
    folder_ = std::make_unique<testing::ProgramFolder>();
    folder_->copyFrom(*prepared_);
    folder_->start();
    QVERIFY(folder_->program().ready());
    school_ = preparedSchool_;
    folder_->program().session().setSchool(school_);
    target_ = std::make_unique<QTemporaryDir>();
    QVERIFY(target_->isValid());
    prompter().boxes.clear();
  }

  void cleanup() { folder_.reset(); }

  // Each mode's caption, labels and buttons, and the source always on the upper line.
  void eachModeShowsItsTextsWithTheSourceOnTop_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("proceed");
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("upperLabel");
    QTest::addColumn<bool>("dataFolderOnTop");
    QTest::newRow("backup") << int(BackupMode::Backup) << "Backup Data" << "&Proceed with Backup"
                            << "&Clear Destination List" << "Source Directory:" << true;
    QTest::newRow("restore") << int(BackupMode::Restore) << "Restore Backup Data" << "&Proceed with Restore"
                             << "&Clear Source List" << "Source Directory:" << false;
    QTest::newRow("zip") << int(BackupMode::Zip) << "Zip Data" << "&Proceed with Zip" << "&Clear Destination List"
                         << "Source Folder:" << true;
    QTest::newRow("unzip") << int(BackupMode::Unzip) << "Unzip Data" << "&Proceed with Unzip"
                           << "&Clear Source List" << "Source Folder:" << false;
  }
  void eachModeShowsItsTextsWithTheSourceOnTop() {
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, proceed);
    QFETCH(QString, clear);
    QFETCH(QString, upperLabel);
    QFETCH(bool, dataFolderOnTop);
    const auto backupMode = static_cast<BackupMode>(mode);
    auto window = windowFor(application(), backupMode);
    window->show();
    QCOMPARE(window->objectName(), shell::isArchiveMode(backupMode) ? QStringLiteral("TF33") : QStringLiteral("TF31"));
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(control<QPushButton>(*window, "BProceed")->text(), proceed);
    QCOMPARE(control<QPushButton>(*window, "BClear")->text(), clear);
    QCOMPARE(window->dataFolderLine()->text(), folderText(dataFolder()));
    const int dataFolderY = window->dataFolderLine()->y();
    const int folderListY = window->folderList()->y();
    QCOMPARE(dataFolderY < folderListY, dataFolderOnTop);
    // The backup window offers the two automatic backups, the last one chosen.
    if (!shell::isArchiveMode(backupMode)) {
      QCOMPARE(window->folderList()->currentText(), folderText(application().folders().backupPrevious()));
      QVERIFY(control<QProgressBar>(*window, "PB1")->isHidden());
    }
    // The source's label stands beside the upper line.
    const int upperY = std::min(dataFolderY, folderListY);
    bool labelBesideUpperLine = false;
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (label->text() == upperLabel) labelBesideUpperLine = std::abs(label->geometry().center().y() - upperY) < 20;
    }
    QVERIFY(labelBesideUpperLine);
  }

  // The browse button fills the lower line: the folder list in backup and zip, the data-folder
  // line in restore and unzip. A cancelled choice or a folder that is gone changes nothing.
  void browseFillsTheLowerLine_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("backup") << int(BackupMode::Backup);
    QTest::newRow("restore") << int(BackupMode::Restore);
    QTest::newRow("zip") << int(BackupMode::Zip);
    QTest::newRow("unzip") << int(BackupMode::Unzip);
  }
  void browseFillsTheLowerLine() {
    QFETCH(int, mode);
    const auto backupMode = static_cast<BackupMode>(mode);
    auto made = windowFor(application(), backupMode);
    FolderCommandWindow& window = *made;
    QString offered = folderText(target());
    window.setFolderChooser([&offered](QWidget*) { return offered; });
    QLineEdit* lower = shell::upperLine(backupMode) == shell::FolderLine::DataFolder
                           ? window.folderList()->lineEdit()
                           : window.dataFolderLine();
    QLineEdit* upper = lower == window.dataFolderLine() ? window.folderList()->lineEdit() : window.dataFolderLine();
    const QString upperBefore = upper->text();
    control<QToolButton>(window, "SBBrowse")->click();
    QCOMPARE(lower->text(), folderText(target()));
    QCOMPARE(upper->text(), upperBefore);
    for (const QString& refused : {QString(), folderText(target() / "gone")}) {
      offered = refused;
      lower->setText(QStringLiteral("kept"));
      control<QToolButton>(window, "SBBrowse")->click();
      QCOMPARE(lower->text(), QStringLiteral("kept"));
    }
  }

  // Clearing asks first; with Yes the remembered folders go, the automatic backups come back.
  void clearingTheListAsksAndForgetsTheFolders() {
    BackupWindow window(application(), ShowHelp{});
    window.prepare(BackupMode::Backup);
    proceed(window, folderText(target()));
    expectOnlyBox(MessageKind::Information, "Backup completed.");
    window.prepare(BackupMode::Restore);
    QCOMPARE(window.folderList()->count(), 3);

    control<QPushButton>(window, "BClear")->click();  // answered No
    QCOMPARE(prompter().boxes.size(), std::size_t{1});
    QVERIFY(prompter().boxes.front().question);
    QCOMPARE(QString::fromStdString(prompter().boxes.front().text),
             QStringLiteral("This will clear the source path list. Proceed with clearing?"));
    QCOMPARE(window.folderList()->count(), 3);
    prompter().boxes.clear();

    prompter().answers.push_back(true);
    control<QPushButton>(window, "BClear")->click();
    QCOMPARE(window.folderList()->count(), 0);
    window.prepare(BackupMode::Restore);
    QCOMPARE(window.folderList()->count(), 2);
    QVERIFY(window.folderList()->findText(folderText(target())) < 0);
  }

  // Back up, rename a class, restore: the old name is back and the folder is remembered once.
  void backupThenRestoreBringsTheOldNameBack() {
    BackupWindow window(application(), ShowHelp{});
    window.prepare(BackupMode::Backup);
    window.show();
    proceed(window, folderText(target()));
    expectOnlyBox(MessageKind::Information, "Backup completed.");
    QVERIFY(!window.isVisible());
    QVERIFY(fs::exists(target() / "tvrl_1.db"));

    const std::string name = firstClassName(store(), school_);
    renameClass(store(), school_, name, "RENAMED");
    QVERIFY(!hasClass(store(), school_, name));

    window.prepare(BackupMode::Restore);
    window.show();
    QVERIFY(window.folderList()->findText(folderText(target())) >= 0);  // remembered by the backup
    proceed(window, folderText(target()));
    expectOnlyBox(MessageKind::Information, "Restore completed.");
    QVERIFY(application().isOpen());
    QVERIFY(hasClass(store(), school_, name));
    QVERIFY(!hasClass(store(), school_, "RENAMED"));
    window.prepare(BackupMode::Restore);
    int remembered = 0;
    for (int i = 0; i < window.folderList()->count(); ++i) remembered += window.folderList()->itemText(i) == folderText(target());
    QCOMPARE(remembered, 1);
  }

  // Zip, change the data, unzip: every row of every table file is as it was when zipped.
  void zipThenUnzipGivesBackEveryRow() {
    ArchiveWindow window(application(), ShowHelp{});
    window.prepare(BackupMode::Zip);
    window.show();
    proceed(window, folderText(target()));
    expectOnlyBox(MessageKind::Information, "Zip completed.");
    const std::string archive = shell::archiveFileName(store().institution().INSTITUTION);
    QVERIFY(fs::exists(target() / archive));
    const std::string zipped = testing::dataSetContents(dataFolder());

    renameClass(store(), school_, firstClassName(store(), school_), "RENAMED");
    QVERIFY(testing::dataSetContents(dataFolder()) != zipped);

    window.prepare(BackupMode::Unzip);
    window.show();
    proceed(window, folderText(target()));
    expectOnlyBox(MessageKind::Information, "Unzip completed.");
    QVERIFY(application().isOpen());
    QCOMPARE(testing::dataSetContents(dataFolder()), zipped);
  }

  // Every refusal, verbatim; the window stays, the focus goes to the line at fault, and the data
  // set is left as it was.
  void refusalsChangeNothing_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("picked");  // the lower line; "<data>" empties the data-folder line
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");  // "<target>" stands for the prepared folder
    QTest::newRow("backup into nothing") << int(BackupMode::Backup) << "" << int(MessageKind::Error)
                                         << "Invalid Destination Path.";
    QTest::newRow("backup into the root") << int(BackupMode::Backup) << "/" << int(MessageKind::Error)
                                          << "Invalid Destination Path.";
    QTest::newRow("backup into a missing folder") << int(BackupMode::Backup) << "<target>/missing"
                                                  << int(MessageKind::Error) << "Invalid Destination Path.";
    QTest::newRow("backup onto a floppy") << int(BackupMode::Backup) << "A:\\BACKUP"
                                          << int(MessageKind::Information) << "Use Windows Explorer for A: or B:.";
    QTest::newRow("restore from a missing folder") << int(BackupMode::Restore) << "<target>/missing"
                                                   << int(MessageKind::Error) << "Invalid Source Path.";
    QTest::newRow("restore into no folder") << int(BackupMode::Restore) << "<data>" << int(MessageKind::Error)
                                            << "Invalid Destination Path.";
    QTest::newRow("restore from a folder without tables")
        << int(BackupMode::Restore) << "<target>" << int(MessageKind::Error)
        << "There is no Tavrel data set in <target>: it holds no table files (tvrl_*.db).";
    QTest::newRow("restore from an incomplete backup")
        << int(BackupMode::Restore) << "<incomplete>" << int(MessageKind::Error)
        << "The folder <target>/incomplete holds no complete Tavrel data set: the table file tvrl_1.db is "
           "missing. Nothing was changed.";
    QTest::newRow("restore from the data folder itself")
        << int(BackupMode::Restore) << "<live>" << int(MessageKind::Error)
        << "The source and the destination are the same folder.";
    QTest::newRow("unzip without the archive")
        << int(BackupMode::Unzip) << "<target>" << int(MessageKind::Error)
        << "There is no archive <archive> in <target>. Unzip looks for the archive named after the institution.";
    QTest::newRow("unzip a damaged archive") << int(BackupMode::Unzip) << "<damaged>" << int(MessageKind::Error)
                                             << "Cannot open the archive <target>/damaged/<archive>: Not a zip archive";
  }
  void refusalsChangeNothing() {
    QFETCH(int, mode);
    QFETCH(QString, picked);
    QFETCH(int, kind);
    QFETCH(QString, message);
    const auto backupMode = static_cast<BackupMode>(mode);
    const std::string archive = shell::archiveFileName(store().institution().INSTITUTION);
    // An incomplete backup: a whole one with a table file gone.
    fs::create_directories(target() / "incomplete");
    for (const auto& entry : fs::directory_iterator(dataFolder())) {
      if (entry.is_regular_file() && entry.path().extension() == ".db")
        fs::copy_file(entry.path(), target() / "incomplete" / entry.path().filename());
    }
    fs::remove(target() / "incomplete" / "tvrl_1.db");
    // A damaged archive of the right name.
    fs::create_directories(target() / "damaged");
    std::ofstream(target() / "damaged" / archive) << "this is no zip archive";

    auto expand = [&](QString text) {
      text.replace(QStringLiteral("<incomplete>"), folderText(target() / "incomplete"));
      text.replace(QStringLiteral("<damaged>"), folderText(target() / "damaged"));
      text.replace(QStringLiteral("<live>"), folderText(dataFolder()));
      text.replace(QStringLiteral("<target>"), folderText(target()));
      text.replace(QStringLiteral("<archive>"), QString::fromStdString(archive));
      return text;
    };
    const std::string before = testing::dataSetContents(dataFolder());
    auto window = windowFor(application(), backupMode);
    window->show();
    QApplication::setActiveWindow(window.get());
    if (picked == QStringLiteral("<data>")) {
      window->folderList()->setEditText(folderText(target()));
      window->dataFolderLine()->clear();
      window->proceed();
    } else {
      proceed(*window, expand(picked));
    }
    expectOnlyBox(static_cast<MessageKind>(kind), expand(message).toStdString());
    QVERIFY(window->isVisible());
    QVERIFY(application().isOpen());
    QCOMPARE(testing::dataSetContents(dataFolder()), before);
    QVERIFY(control<QPushButton>(*window, "BProceed")->isEnabled());
  }

  // A data set that lost a table file does not open; the program still starts, and Restore or
  // Unzip mends it from what was saved before.
  void restoreAndUnzipMendADataSetThatCannotBeOpened_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("done");
    QTest::newRow("restore") << int(BackupMode::Restore) << "Restore completed.";
    QTest::newRow("unzip") << int(BackupMode::Unzip) << "Unzip completed.";
  }
  void restoreAndUnzipMendADataSetThatCannotBeOpened() {
    QFETCH(int, mode);
    QFETCH(QString, done);
    const auto backupMode = static_cast<BackupMode>(mode);
    const bool archive = shell::isArchiveMode(backupMode);
    {
      auto save = windowFor(application(), archive ? BackupMode::Zip : BackupMode::Backup);
      proceed(*save, folderText(target()));
      expectOnlyBox(MessageKind::Information, archive ? "Zip completed." : "Backup completed.");
    }
    const std::string className = firstClassName(store(), school_);
    const fs::path live = dataFolder();
    const std::string expected = testing::dataSetContents(live);
    folder_->stop();  // the program ends; its folder stays
    fs::remove(live / "tvrl_1.db");

    AnsweringPrompter prompter;
    SilentProgress progress;
    SystemClock clock;
    shell::Application damaged(store::ProgramFolders{live.parent_path()}, shell::Ports{prompter, progress, clock});
    QVERIFY(damaged.start(shell::Access::Write, shell::Application::Unopened::Allowed).ok());
    QVERIFY(!damaged.isOpen());
    QCOMPARE(prompter.boxes.size(), std::size_t{1});
    QVERIFY(prompter.boxes.front().text.find("tvrl_1.db is missing") != std::string::npos);
    prompter.boxes.clear();

    auto window = windowFor(damaged, backupMode);
    window->show();
    // Without the tables only the automatic backups are offered, and there is no history to clear.
    QCOMPARE(window->folderList()->count(), archive ? 0 : 2);
    QVERIFY(!control<QPushButton>(*window, "BClear")->isEnabled());
    window->folderList()->setEditText(folderText(target()));
    window->proceed();
    QCOMPARE(prompter.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(prompter.boxes.front().text), done);
    QVERIFY(damaged.isOpen());
    QVERIFY(hasClass(damaged.store(), school_, className));
    QCOMPARE(testing::dataSetContents(live), expected);
  }
};

}  // namespace tavrel::app

QTEST_MAIN(tavrel::app::FolderCommandWindowTest)
#include "folder_command_window_test.moc"
