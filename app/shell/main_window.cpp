/*
 * The program's main window builds the menus and speed buttons, binds each action to a Command
 * that run() sends to an opener, and records every action so that refresh() can enable them from
 * the CommandState the shell computes. Openers go through runCommand, which refuses to start while
 * an activation or another command is in hand. Most openers show a work window that is created on
 * first use, kept as a child and shown modally through runModal. Each window closed that way asks
 * for an activation, which queueActivation merges into one deferred activate(). refresh() turns a
 * pending-window code left in the session into a deferred call to the next opener.
 * releaseWorkWindows drops the work windows whenever the application releases its tables.
 */
#include "app/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "app/engine/defaults_window.h"
#include "app/engine/allocate_select_window.h"
#include "app/engine/allocation_window.h"
#include "app/proxy/proxy_window.h"
#include "app/grid/availability_window.h"
#include "app/interschool/interschool_window.h"
#include "app/indents/indent_window.h"
#include "app/ports/progress_dialog.h"
#include "app/reports/report_setup_window.h"
#include "app/setup/institution_view.h"
#include "app/setup/item_dialog.h"
#include "app/setup/school_view.h"
#include "app/setup/subject_window.h"
#include "app/shell/about_box.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/folder_command_window.h"
#include "app/shell/help_window.h"
#include "app/shell/hint_switch.h"
#include "app/shell/pictures.h"
#include "app/shell/school_picker.h"
#include "app/shell/tip_dialog.h"
#include "app/shell/user_guide_pane.h"
#include "core/grid/grid_navigation.h"
#include "app/engine/engine_core.h"
#include "core/shell/help_topics.h"
#include "core/shell/hint_setting.h"
#include "core/shell/institution_reset.h"

namespace tavrel::app {

using shell::CommandState;
using store::DataSet;

namespace {

// QString::fromStdString reads the bytes as UTF-8, so names from the tables keep their accented
// letters.
QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// Members are built in declaration order, so observedPrompter_, progressPanel_ and clock_ have to
// be declared before application_, which is handed references to them. The application reports
// through the observed prompter, which is given windowOfProgramClosed as its callback.
MainWindow::MainWindow(const QDir& programFolder, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent),
      programFolder_(programFolder),
      prompter_(prompter),
      observedPrompter_(prompter, [this] { windowOfProgramClosed(); }),
      progressPanel_(this),
      application_(std::make_unique<shell::Application>(
          store::ProgramFolders{programFolder.absolutePath().toStdString()},
          shell::Ports{observedPrompter_, progressPanel_, clock_})),
      hintSwitch_(new HintSwitch(this)) {
  setObjectName(QStringLiteral("TFM"));
  setWindowIcon(picture(kPictureSchoolView));
  // The menus and speed buttons must exist before refresh() runs, because applyCommandState walks
  // commands_ and the three stored submenus.
  buildMenus();
  buildSpeedButtons();
  buildCentralArea();
  // From here on, a release of the application's data first discards the work windows that show
  // its tables.
  application_->setReleaseHandler([this] { releaseWorkWindows(); });
  // The main window's topic is opened through the same helpOpener that every work window receives,
  // so all help goes through showHelp.
  addHelpKey(*this, std::string(shell::kMainWindowTopic), helpOpener());
  resize(1024, 768);
}

MainWindow::~MainWindow() {
  // The application releases its data on destruction; by then this window is half gone.
  application_->setReleaseHandler({});
}

// ---- Building the window ---------------------------------------------------------------------

QAction* MainWindow::addCommand(QWidget* where, const QString& caption, const QString& name,
                                Command command) {
  // The action is owned by the window. Only its tooltip is set here; whether it is enabled is left
  // to applyCommandState, which first runs from refresh() in start().
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  if (!isAvailable(command)) action->setToolTip(QString::fromLatin1(kNotAvailable));
  // The command is captured by value, so one lambda per action carries its own Command into run().
  connect(action, &QAction::triggered, this, [this, command] { run(command); });
  where->addAction(action);
  // One Command can have several actions. Class View, for example, appears in the indent submenu,
  // the View menu and the speed buttons, and all three entries are enabled together.
  commands_.push_back({command, action});
  return action;
}

void MainWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  // The parent is either the menu bar or a menu. qobject_cast tells the two apart so that the
  // matching addMenu overload is called.
  auto addMenu = [](QWidget* where, const QString& caption) {
    QMenu* menu = qobject_cast<QMenuBar*>(where) ? static_cast<QMenuBar*>(where)->addMenu(caption)
                                                 : static_cast<QMenu*>(where)->addMenu(caption);
    menu->setToolTipsVisible(true);  // the items not available yet say so
    return menu;
  };

  QMenu* file = addMenu(bar, QStringLiteral("&File"));
  QMenu* newMenu = addMenu(file, QStringLiteral("&New"));
  // New School opens the institution view, the same command as View > Institution View.
  addCommand(newMenu, QStringLiteral("&School"), QStringLiteral("actionNewSchool"), Command::InstitutionView);
  addCommand(newMenu, QStringLiteral("&Class"), QStringLiteral("actionNewClass"), Command::NewClass);
  addCommand(newMenu, QStringLiteral("&Resource"), QStringLiteral("actionNewResource"), Command::NewResource);
  addCommand(newMenu, QStringLiteral("S&ubject"), QStringLiteral("actionNewSubject"), Command::NewSubject);
  // Kept so that applyCommandState can enable or disable the submenu as a whole.
  indentMenu_ = addMenu(newMenu, QStringLiteral("&Period/Allocation Indent"));
  addCommand(indentMenu_, QStringLiteral("&Class View"), QStringLiteral("actionNewIndentClass"),
             Command::ClassView);
  addCommand(indentMenu_, QStringLiteral("&Resource View"), QStringLiteral("actionNewIndentResource"),
             Command::ResourceView);
  addCommand(indentMenu_, QStringLiteral("&Subject View"), QStringLiteral("actionNewIndentSubject"),
             Command::SubjectView);
  addCommand(file, QStringLiteral("&Open School"), QStringLiteral("actionOpenSchool"), Command::OpenSchool);
  addCommand(file, QStringLiteral("&Reset Institution"), QStringLiteral("actionResetInstitution"),
             Command::ResetInstitution);
  file->addSeparator();
  addCommand(file, QStringLiteral("Load &Sample"), QStringLiteral("actionLoadSample"), Command::LoadSample);
  addCommand(file, QStringLiteral("Load &Live"), QStringLiteral("actionLoadLive"), Command::LoadLive);
  file->addSeparator();
  addCommand(file, QStringLiteral("E&xit"), QStringLiteral("actionExit"), Command::Exit);

  QMenu* view = addMenu(bar, QStringLiteral("&View"));
  addCommand(view, QStringLiteral("&Institution  View"), QStringLiteral("actionInstitutionView"),
             Command::InstitutionView);
  addCommand(view, QStringLiteral("Sc&hool View"), QStringLiteral("actionSchoolView"), Command::SchoolView);
  addCommand(view, QStringLiteral("&Class View"), QStringLiteral("actionClassView"), Command::ClassView);
  addCommand(view, QStringLiteral("&Resource View"), QStringLiteral("actionResourceView"),
             Command::ResourceView);
  addCommand(view, QStringLiteral("&Subject View"), QStringLiteral("actionSubjectView"),
             Command::SubjectView);

  // Kept, like allocateMenu_ below, so that the whole submenu follows its own flag of the
  // CommandState.
  availabilityMenu_ = addMenu(bar, QStringLiteral("&Availability"));
  addCommand(availabilityMenu_, QStringLiteral("&Class Availability / Timetable"),
             QStringLiteral("actionClassAvailability"), Command::ClassAvailability);
  addCommand(availabilityMenu_, QStringLiteral("&Resource Availability / Timetable"),
             QStringLiteral("actionResourceAvailability"), Command::ResourceAvailability);

  allocateMenu_ = addMenu(bar, QStringLiteral("&A&llocate"));
  addCommand(allocateMenu_, QStringLiteral("Allocate &All"), QStringLiteral("actionAllocateAll"),
             Command::AllocateAll);
  addCommand(allocateMenu_, QStringLiteral("Allocate &Select"), QStringLiteral("actionAllocateSelect"),
             Command::AllocateSelect);

  // These commands sit directly on the menu bar, with no submenu.
  addCommand(bar, QStringLiteral("&Reports"), QStringLiteral("actionReports"), Command::Reports);
  addCommand(bar, QStringLiteral("&InterSchool"), QStringLiteral("actionInterSchool"), Command::InterSchool);
  addCommand(bar, QStringLiteral("Pro&xy"), QStringLiteral("actionProxy"), Command::Proxy);
  addCommand(bar, QStringLiteral("&Defaults"), QStringLiteral("actionDefaults"), Command::Defaults);

  QMenu* tools = addMenu(bar, QStringLiteral("T&ools"));
  addCommand(tools, QStringLiteral("&Backup"), QStringLiteral("actionBackup"), Command::Backup);
  addCommand(tools, QStringLiteral("&Restore Backup"), QStringLiteral("actionRestoreBackup"),
             Command::RestoreBackup);
  addCommand(tools, QStringLiteral("&Zip"), QStringLiteral("actionZip"), Command::Zip);
  addCommand(tools, QStringLiteral("&Unzip"), QStringLiteral("actionUnzip"), Command::Unzip);

  addCommand(bar, QStringLiteral("Ab&out"), QStringLiteral("actionAbout"), Command::About);

  QMenu* tips = addMenu(bar, QStringLiteral("&Tips"));
  addCommand(tips, QStringLiteral("&Show Tip Wizard"), QStringLiteral("actionTipWizard"), Command::TipWizard);

  QMenu* help = addMenu(bar, QStringLiteral("&Help"));
  QAction* pressF1 = help->addAction(QStringLiteral("Press F1 to obtain help in a window"));
  pressF1->setObjectName(QStringLiteral("actionHelpText"));
  pressF1->setEnabled(false);  // a reminder, not a command
}

QAction* MainWindow::addSpeedButton(const QString& hint, const QString& name, int pictureNumber,
                                    Command command) {
  // Speed buttons are recorded in commands_ just as the menu items are, so they are enabled and
  // disabled in step with them.
  auto* action = new QAction(picture(pictureNumber), hint, this);
  action->setObjectName(name);
  // An unavailable command keeps its hint and adds the notice on a second line.
  action->setToolTip(isAvailable(command) ? hint
                                          : hint + QLatin1Char('\n') + QString::fromLatin1(kNotAvailable));
  connect(action, &QAction::triggered, this, [this, command] { run(command); });
  speedButtons_->addAction(action);
  commands_.push_back({command, action});
  return action;
}

void MainWindow::buildSpeedButtons() {
  speedButtons_ = addToolBar(QStringLiteral("Speed buttons"));
  speedButtons_->setObjectName(QStringLiteral("SpeedButtons"));
  speedButtons_->setMovable(false);
  speedButtons_->setFloatable(false);
  speedButtons_->setIconSize(QSize(32, 32));
  speedButtons_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Hiding the toggle action removes the entry for the speed buttons from the window's context
  // menu, so the user cannot hide them.
  speedButtons_->toggleViewAction()->setVisible(false);

  addSpeedButton(QStringLiteral("Institution View"), QStringLiteral("SBInstitution"), kPictureInstitutionView,
                 Command::InstitutionView);
  addSpeedButton(QStringLiteral("School View"), QStringLiteral("SBSchool"), kPictureSchoolView,
                 Command::SchoolView);
  addSpeedButton(QStringLiteral("Class View"), QStringLiteral("SBClass"), kPictureClassView,
                 Command::ClassView);
  addSpeedButton(QStringLiteral("Resource View"), QStringLiteral("SBResource"), kPictureResourceView,
                 Command::ResourceView);
  addSpeedButton(QStringLiteral("Subject View"), QStringLiteral("SBSubject"), kPictureSubjectView,
                 Command::SubjectView);
  speedButtons_->addSeparator();
  addSpeedButton(QStringLiteral("Class Availability / Timetable"), QStringLiteral("SBClassAvailability"),
                 kPictureClassAvailability, Command::ClassAvailability);
  addSpeedButton(QStringLiteral("Resource Availability / Timetable"),
                 QStringLiteral("SBResourceAvailability"), kPictureResourceAvailability,
                 Command::ResourceAvailability);
  speedButtons_->addSeparator();
  addSpeedButton(QStringLiteral("Allocate All"), QStringLiteral("SBAllocateAll"), kPictureAllocateAll,
                 Command::AllocateAll);
  addSpeedButton(QStringLiteral("Reports (including Timetable)"), QStringLiteral("SBReports"),
                 kPictureReports, Command::Reports);
  addSpeedButton(QStringLiteral("InterSchool"), QStringLiteral("SBInterSchool"), kPictureInterSchool,
                 Command::InterSchool);
  addSpeedButton(QStringLiteral("Exit"), QStringLiteral("SBExit"), kPictureExit, Command::Exit);
  speedButtons_->addSeparator();
  addSpeedButton(QStringLiteral("Allocate Select"), QStringLiteral("SBAllocateSelect"),
                 kPictureAllocateSelect, Command::AllocateSelect);
  addSpeedButton(QStringLiteral("Proxy"), QStringLiteral("SBProxy"), kPictureProxy, Command::Proxy);
}

void MainWindow::buildCentralArea() {
  auto* central = new QWidget(this);
  guide_ = new UserGuidePane(programFolder_, central);
  // The guide's hint check box drives the hint switch directly. showHintSettingOfDataSet also sets
  // both from the data set.
  connect(guide_->hintBox(), &QCheckBox::toggled, hintSwitch_, &HintSwitch::setHintsShown);

  // Stands in for the guide while the activation works, so nobody reads a guide that cannot be used.
  pleaseWait_ = new QTextEdit(central);
  pleaseWait_->setObjectName(QStringLiteral("MemoWait"));
  pleaseWait_->setReadOnly(true);
  QFont waitFont = pleaseWait_->font();
  waitFont.setPointSize(10);
  pleaseWait_->setFont(waitFont);
  pleaseWait_->setPlainText(QStringLiteral("Please wait..."));

  // The stack shows either the guide or the wait page, and activate() switches between them.
  centralStack_ = new QStackedWidget(central);
  centralStack_->addWidget(guide_);
  centralStack_->addWidget(pleaseWait_);

  auto* layout = new QVBoxLayout(central);
  layout->addWidget(centralStack_, 1);
  // The progress panel sits under the stack for the whole life of the window.
  layout->addWidget(progressPanel_.widget());
  setCentralWidget(central);

  statusPanel_ = new QLabel(this);
  statusPanel_->setObjectName(QStringLiteral("StatusPanel"));
  // A stretch of 1 lets the status text take the full width of the bar.
  statusBar()->addWidget(statusPanel_, 1);
}

// ---- Start and activation --------------------------------------------------------------------

bool MainWindow::start() {
  // A data set that cannot be opened is named in a warning, and the program comes up with Restore
  // Backup and Unzip to mend it.
  Status started = application_->start(shell::Access::Write, shell::Application::Unopened::Allowed);
  // On failure the error is shown on the plain prompter and false goes back to the caller.
  if (!started) {
    prompter_.error(started.error());
    return false;
  }
  // The help texts live with the live data; a new data folder starts with our short ones.
  if (application_->isOpen()) reportFailure([this] { shell::seedHelpTopics(application_->store()); });
  showHintSettingOfDataSet();
  // refresh() sets the first enabled state of every command, the caption and the status text.
  refresh();
  return true;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Later shows, such as a restore from minimised, do not activate. Only the first show does.
  if (shownOnce_) return;
  shownOnce_ = true;
  activationWanted_ = true;
  queueActivation();
}

// Called after each modal window shown through runModal and from the observed prompter's callback.
void MainWindow::windowOfProgramClosed() {
  // A box of the activation itself closing is not a return to the main window: asking for another
  // activation here is how a failing activation would repeat for ever.
  if (activating_) return;
  activationWanted_ = true;
  // While a command is running, only the wish is recorded. runCommand queues the activation once
  // the command ends.
  if (!commandRunning_) queueActivation();
}

void MainWindow::queueActivation() {
  // Many closings in one pass of the event loop give a single deferred activation.
  if (activationQueued_) return;
  activationQueued_ = true;
  // A zero timeout runs the lambda after the events now in hand, which is after the closing window
  // has gone.
  QTimer::singleShot(0, this, [this] {
    activationQueued_ = false;
    // With a work window still open the main window is not in front; its closing asks again.
    if (!activationWanted_ || activating_ || commandRunning_ || QApplication::activeModalWidget()) return;
    activate();
  });
}

// Runs the application's activation with the menus and buttons disabled and the wait page in
// front, then refreshes and emits activated().
void MainWindow::activate() {
  if (activating_) return;
  if (commandRunning_) {
    activationWanted_ = true;  // never reload the data under a running command; it asks when done
    return;
  }
  activating_ = true;
  // Cleared before the work, so a closing that arrives during the activation does not ask again.
  // windowOfProgramClosed ignores it because activating_ is true.
  activationWanted_ = false;
  {
    // The busy cursor lasts for the braced block only, ending before activated() is emitted.
    BusyCursor busy;
    menuBar()->setEnabled(false);
    speedButtons_->setEnabled(false);
    centralStack_->setCurrentWidget(pleaseWait_);
    // repaint() draws the wait page now. The activation call below is synchronous and holds up the
    // event loop that would otherwise paint it.
    pleaseWait_->repaint();
    reportFailure([this] {
      Status status = application_->activate();
      // An error box raised here triggers windowOfProgramClosed, which returns at once because
      // activating_ is still true.
      if (!status) observedPrompter_.error(status.error());
    });
    // These steps run even when the activation failed, since reportFailure has caught any
    // std::exception, so the window never stays locked.
    centralStack_->setCurrentWidget(guide_);
    menuBar()->setEnabled(true);
    speedButtons_->setEnabled(true);
    reportFailure([this] { refresh(); });
  }
  activating_ = false;
  emit activated();
}

// ---- Commands --------------------------------------------------------------------------------

template <class Work>
void MainWindow::reportFailure(Work work) {
  // A failure of the table engine ends the command with its own message; the program goes on.
  try {
    // Only std::exception is caught. The message goes through the observed prompter, so closing
    // its box asks for an activation.
    work();
  } catch (const std::exception& failure) {
    observedPrompter_.error(failure.what());
  }
}

template <class Work>
void MainWindow::runCommand(Work work) {
  // Long work hands control to the event loop; a second command clicked meanwhile must wait.
  if (activating_ || commandRunning_) return;
  // While true, both a second runCommand and activate() step aside. activate() then only records
  // activationWanted_.
  commandRunning_ = true;
  reportFailure(work);
  commandRunning_ = false;
  // Any activation asked for while the command ran is queued now that the command has ended.
  if (activationWanted_) queueActivation();
}

void MainWindow::run(Command command) {
  // The character codes given to the openers are 'C' for classes, 'T' for resources and 'S' for
  // subjects, matching the New and View commands.
  switch (command) {
    case Command::InstitutionView:
      openInstitutionView();
      break;
    case Command::SchoolView:
      openSchoolView();
      break;
    case Command::NewClass:
      openSchoolView('C');
      break;
    case Command::NewResource:
      openSchoolView('T');
      break;
    case Command::NewSubject:
      openSchoolView('S');
      break;
    case Command::Defaults:
      openDefaults();
      break;
    case Command::ClassAvailability:
      openAvailability('C');
      break;
    case Command::ResourceAvailability:
      openAvailability('T');
      break;
    case Command::ClassView:
      openIndentView('C');
      break;
    case Command::ResourceView:
      openIndentView('T');
      break;
    case Command::SubjectView:
      openIndentView('S');
      break;
    case Command::ResetInstitution:
      resetInstitution();
      break;
    case Command::AllocateAll:
      openAllocateAll();
      break;
    case Command::AllocateSelect:
      openAllocateSelect();
      break;
    case Command::Proxy:
      openProxy();
      break;
    case Command::Reports:
      openReports();
      break;
    case Command::InterSchool:
      openInterSchool();
      break;
    case Command::Backup:
      openFolderCommand(shell::BackupMode::Backup);
      break;
    case Command::RestoreBackup:
      openFolderCommand(shell::BackupMode::Restore);
      break;
    case Command::Zip:
      openFolderCommand(shell::BackupMode::Zip);
      break;
    case Command::Unzip:
      openFolderCommand(shell::BackupMode::Unzip);
      break;
    case Command::OpenSchool:
      openSchool();
      break;
    case Command::LoadSample:
      loadSample();
      break;
    case Command::LoadLive:
      loadLive();
      break;
    case Command::Exit:
      close();
      break;
    case Command::About:
      showAbout();
      break;
    case Command::TipWizard:
      showTips();
      break;
    default:
      break;  // the windows of the other commands are not in this version: their items stay disabled
  }
}

// Every window shown modally through here asks for an activation when it closes, whatever its
// result.
int MainWindow::runModal(QDialog& dialog) {
  int result = dialog.exec();
  windowOfProgramClosed();
  return result;
}

void MainWindow::openSchool() {
  runCommand([this] {
    store::Session& session = application_->session();
    // The session reference is taken first. If the resume question diverts to the allocation
    // window, no picker is shown.
    if (resumeInstead()) return;
    std::vector<SchoolPicker::School> schools;
    // Schools are listed in the order of the TSchl table's primary index, each as its code and
    // name.
    for (const store::TSchl& school :
         application_->store().table<store::TSchl>().range(store::TSchl::primary)) {
      schools.push_back({school.SCHOOLCODE, fromUtf8(school.SNAME)});
    }
    SchoolPicker picker(schools, session.schoolCode(), this);
    // Cancelling gives 0, and so does accepting with nothing chosen.
    int chosen = runModal(picker) == QDialog::Accepted ? picker.chosenSchool() : 0;
    // With 0 the current school is kept. A cancel therefore opens the current school again rather
    // than none.
    if (chosen == 0) chosen = session.schoolCode();
    // The caption names the new school before the announcement is read.
    session.setSchool(chosen);
    refresh();
    application_->openSchool(chosen);
  });
}

void MainWindow::loadSample() {
  switchDataSet(DataSet::Sample);
}
void MainWindow::loadLive() {
  switchDataSet(DataSet::Live);
}

void MainWindow::switchDataSet(DataSet dataSet) {
  runCommand([this, dataSet] {
    BusyCursor busy;
    // A failed load is reported, but the hint setting and the commands are still refreshed for
    // whatever data set is now in place.
    Status loaded = application_->loadDataSet(dataSet);
    if (!loaded) observedPrompter_.error(loaded.error());
    showHintSettingOfDataSet();
    refresh();
  });
}

void MainWindow::showAbout() {
  // Run as a command so that it cannot open while another command or an activation is in hand.
  runCommand([this] {
    AboutBox about(AboutBox::Use::Dialog, this);
    runModal(about);
  });
}

void MainWindow::showTips() {
  runCommand([this] {
    TipDialog tips(this);
    runModal(tips);
  });
}

void MainWindow::openInstitutionView() {
  showInstitutionView(true);
}

void MainWindow::showInstitutionView(bool resumeCheck) {
  // resumeCheck is false only when the window is opened for a pending request 'I', whose asker has
  // already been through the check.
  runCommand([this, resumeCheck] {
    if (resumeCheck && resumeInstead()) return;
    // Created once and kept as a child. releaseWorkWindows deletes it and clears the pointer, so
    // the next use builds a new one.
    if (!institutionView_) {
      institutionView_ = new InstitutionView(*application_, helpOpener(), this);
      // The institution view's request for the school's availability is answered by
      // showSchoolAvailability over it.
      institutionView_->setAvailabilityOpener([this] { showSchoolAvailability(); });
    }
    runModal(*institutionView_);
    refresh();
  });
}

void MainWindow::resetInstitution() {
  runCommand([this] {
    // Afterwards refresh() recomputes which commands the reset data allow.
    shell::resetInstitution(*application_);
    refresh();
  });
}

InstitutionView* MainWindow::institutionView() const {
  return institutionView_;
}

// ---- The school view -------------------------------------------------------------------------

void MainWindow::openSchoolView(char create) {
  showSchoolView(true, create);
}

void MainWindow::showSchoolView(bool resumeCheck, char create) {
  runCommand([this, resumeCheck, create] {
    store::Session& session = application_->session();
    if (resumeCheck && resumeInstead()) return;
    // With no current school, the first one is selected. If there is none, the view is not opened
    // and only the commands are refreshed.
    if (!session.school() && !session.selectFirstSchool()) {
      refresh();
      return;
    }
    if (!schoolView_) schoolView_ = new SchoolView(*application_, helpOpener(), this);
    // 'N' means the view opens with nothing to create. 'C', 'T' and 'S' create a class, a resource
    // or a subject over it.
    if (create != 'N') {
      // The view comes up first, then the creation in front of it; the new item is in its grid.
      QTimer::singleShot(0, this, [this, create] { createOverSchoolView(create); });
    }
    runModal(*schoolView_);
    refresh();
  });
}

void MainWindow::createOverSchoolView(char create) {
  // If the school view was closed or released before the timer fired, nothing is created.
  if (!schoolView_ || !schoolView_->isVisible()) return;
  store::Session& session = application_->session();
  if (create == 'S') {
    SubjectWindow window(*application_, helpOpener(), schoolView_);
    window.prepare(SubjectWindow::Mode::New, 0);
    // The subject window is opened in New mode with code 0. Anything but acceptance creates
    // nothing and leaves the view as it was.
    if (window.exec() != QDialog::Accepted) return;
  } else {
    ItemDialog dialog(*application_, create == 'C' ? setup::ItemKind::Class : setup::ItemKind::Resource,
                      helpOpener(), schoolView_);
    dialog.startNew();
    dialog.exec();
    // The item dialog can create several items in one showing. A count of 0 means the view needs
    // no reload.
    if (dialog.createdCount() == 0) return;
  }
  // The view is filled again so that the new items show, the last one chosen.
  const setup::GridKind kind = create == 'C'   ? setup::GridKind::Class
                               : create == 'T' ? setup::GridKind::Resource
                                               : setup::GridKind::Subject;
  // The session's view kind is set to the same code before the reload, so the view shows the grid
  // just added to.
  session.viewKind = create;
  schoolView_->reload(kind);
}

void MainWindow::openDefaults() {
  // The defaults open without the resume check: they change no timetable.
  runCommand([this] {
    // With no data set open the command does nothing, and no window is built.
    if (!application_->isOpen()) return;
    if (!defaults_) defaults_ = new DefaultsWindow(*application_, helpOpener(), this);
    runModal(*defaults_);
    refresh();
  });
}

// ---- The allocation windows ------------------------------------------------------------------

void MainWindow::openAllocateAll() {
  // Opens without the resume check: its own "&Resume" offers the interrupted job.
  runCommand([this] {
    // Built on first use, like the other work windows, and kept until the next release.
    if (!allocation_) allocation_ = new AllocationWindow(*application_, helpOpener(), this);
    runModal(*allocation_);
    refresh();
  });
}

SchoolView* MainWindow::schoolView() const {
  return schoolView_;
}

void MainWindow::openAllocateSelect() {
  runCommand([this] {
    if (resumeInstead()) return;
    if (!allocateSelect_) allocateSelect_ = new AllocateSelectWindow(*application_, helpOpener(), this);
    runModal(*allocateSelect_);
    refresh();
  });
}

// The proxy changes the timetable in place: a backup is offered first, outside the command, so that
// the backup window can run as a command of its own.
void MainWindow::openProxy() {
  // This check comes outside runCommand, so a closed data set ends the command before any backup
  // question is asked.
  if (!application_->isOpen()) return;
  if (observedPrompter_.ask(MessageKind::Warning, "Data backup recommended. Select Yes to backup.")) {
    // The backup runs as a full command of its own and has finished before the proxy command below
    // starts. Answering No skips the backup but still opens the proxy.
    run(Command::Backup);
  }
  runCommand([this] {
    if (resumeInstead()) return;
    if (!proxy_) proxy_ = new ProxyWindow(*application_, helpOpener(), this);
    runModal(*proxy_);
    refresh();
  });
}

// The resume question of a stopped run, asked before a work window opens: on Yes the allocation
// window is asked for (request "X") instead of the window, and the caller stops.
bool MainWindow::resumeInstead() {
  // When the application's rsumechk returns false, the caller goes on to open its own window.
  if (!application_->rsumechk()) return false;
  // refresh() below sees the 'X' and schedules openAllocateAll on a zero timer. That timer fires
  // after the caller's runCommand has returned, so the allocation command is not refused.
  application_->session().pendingWindow = 'X';
  refresh();
  return true;
}

ProxyWindow* MainWindow::proxyWindow() const {
  return proxy_;
}

AllocationWindow* MainWindow::allocationWindow() const {
  return allocation_;
}

AllocateSelectWindow* MainWindow::allocateSelectWindow() const {
  return allocateSelect_;
}

// ---- The availability window -----------------------------------------------------------------

void MainWindow::openAvailability(char viewKind) {
  runCommand([this, viewKind] {
    store::Session& session = application_->session();
    // The view kind is set even when the resume question diverts, so the session keeps the kind
    // the user asked for.
    session.viewKind = viewKind;
    if (resumeInstead()) return;
    // A window that asked for this one has made its item current already.
    if (session.pendingWindow == 'N' && !chooseItemOfView(viewKind)) {
      refresh();
      return;
    }
    runModal(makeAvailabilityWindow());
    refresh();
  });
}

AvailabilityWindow& MainWindow::makeAvailabilityWindow() {
  if (!availability_) {
    availability_ = new AvailabilityWindow(*application_, helpOpener(), this);
    // The availability window can ask for the indent window of an item, and it is shown over the
    // availability window through showIndentWindowOn.
    availability_->setIndentOpener(
        [this](char viewKind, int itemCode, int serial) { showIndentWindowOn(viewKind, itemCode, serial); });
  }
  return *availability_;
}

// Makes an item of the view kind current, asking the user only when there is more than one.
// Returns false when there is none or the choice is cancelled.
bool MainWindow::chooseItemOfView(char viewKind) {
  store::Session& session = application_->session();
  const bool classes = viewKind == 'C';
  std::vector<ListPicker::Item> items;
  if (viewKind == 'S') {
    for (const store::TSubj& row : session.subjects().rows()) items.push_back({row.SUBCODE, fromUtf8(row.SUBNAME)});
    // With no subjects there is nothing to show, and the caller opens no window.
    if (items.empty()) return false;
    const std::optional<store::TSubj> current = session.subjects().current();
    // More than one subject brings up the picker with the current subject preselected, or no
    // preselection when there is none. A single subject is taken without asking.
    if (items.size() > 1) {
      ListPicker picker(items, current ? current->SUBCODE : 0, QStringLiteral("Subject :"), this);
      // A cancel, or acceptance with no choice (code 0), leaves the current item as it was and
      // returns false.
      if (runModal(picker) != QDialog::Accepted || picker.chosen() == 0) return false;
      return indents::selectViewedItem(session, {'S', picker.chosen()});
    }
    return indents::selectViewedItem(session, {'S', items.front().code});
  }
  if (classes) {
    for (const store::TClas& row : session.classes().rows()) items.push_back({row.CLSCODE, fromUtf8(row.CLSNAME)});
  } else {
    for (const store::TTeac& row : session.resources().rows()) items.push_back({row.TCHCODE, fromUtf8(row.TCHNAME)});
  }
  if (items.empty()) return false;
  const grid::GridKind kind = classes ? grid::GridKind::Class : grid::GridKind::Resource;
  // With exactly one class or resource it becomes the owner at once. For example, one class with
  // code 7 selects owner {Class, 7} with no picker shown.
  if (items.size() == 1) return grid::selectOwner(session, {kind, items.front().code});
  // The current owner's code is preselected. For example, if the owner is the class with code 12,
  // the picker opens on class 12.
  const std::optional<grid::GridOwner> current = grid::currentOwner(session);
  ListPicker picker(items, current ? current->code : 0, classes ? QStringLiteral("Class :") : QStringLiteral("Resource :"),
                    this);
  if (runModal(picker) != QDialog::Accepted || picker.chosen() == 0) return false;
  return grid::selectOwner(session, {kind, picker.chosen()});
}

void MainWindow::showAvailabilityWindow() {
  // Opened for a pending 'A' or 'T'. The asking window already chose the item, so there is neither
  // a resume check nor a picker.
  runCommand([this] {
    runModal(makeAvailabilityWindow());
    refresh();
  });
}

void MainWindow::showSchoolAvailability() {
  // Asked for by the institution view, which waits for it: the school's own week, over that view.
  if (!application_->isOpen()) return;
  application_->session().viewKind = 'L';
  // runOverFront is used rather than runCommand. The institution view asks for this while its own
  // command is still running, and runCommand would refuse.
  runOverFront(makeAvailabilityWindow());
}

// ---- The indent window -----------------------------------------------------------------------

void MainWindow::openIndentView(char viewKind) {
  runCommand([this, viewKind] {
    store::Session& session = application_->session();
    session.viewKind = viewKind;
    if (resumeInstead()) return;
    if (session.pendingWindow == 'N' && !chooseItemOfView(viewKind)) {
      refresh();
      return;
    }
    IndentWindow& window = makeIndentWindow();
    // When prepareCurrent fails, no window is shown, but the commands are still refreshed.
    if (window.prepareCurrent()) runModal(window);
    refresh();
  });
}

IndentWindow& MainWindow::makeIndentWindow() {
  if (!indent_) indent_ = new IndentWindow(*application_, helpOpener(), this);
  return *indent_;
}

IndentWindow* MainWindow::indentWindow() const {
  return indent_;
}

void MainWindow::showIndentWindow() {
  // Asked for by a window that made the item of the view kind current.
  runCommand([this] {
    IndentWindow& window = makeIndentWindow();
    if (window.prepareCurrent()) runModal(window);
    refresh();
  });
}

bool MainWindow::showIndentWindowOn(char viewKind, int itemCode, int serial) {
  if (!application_->isOpen()) return false;
  IndentWindow& window = makeIndentWindow();
  // A serial of 0 or less means no row is to be preselected in the indent window.
  const std::optional<int> selected = serial > 0 ? std::optional<int>(serial) : std::nullopt;
  if (!window.prepare(application_->session().schoolCode(), viewKind, itemCode, selected)) return false;
  // Shown over the asking window without runCommand, because the asker's command is still in hand.
  runOverFront(window);
  return true;
}

// ---- Reports ---------------------------------------------------------------------------------

void MainWindow::openReports() {
  runCommand([this] {
    // A report sets the view kind of its own; the main window's stays what it was.
    store::Session& session = application_->session();
    // The current view kind is saved before the report window runs, since a report may change it.
    const char viewKind = session.viewKind;
    if (!reports_) reports_ = new ReportSetupWindow(*application_, helpOpener(), this);
    runModal(*reports_);
    // The saved kind is written back only if the application is still open after the reports.
    if (application_->isOpen()) application_->session().viewKind = viewKind;
    refresh();
  });
}

ReportSetupWindow* MainWindow::reportSetupWindow() const {
  return reports_;
}

// ---- Inter-school copying and the file commands ----------------------------------------------

void MainWindow::openInterSchool() {
  runCommand([this] {
    // The window is not built while no data set is open, and the resume question is asked only
    // when one is.
    if (!application_->isOpen()) return;
    if (resumeInstead()) return;
    if (!interSchool_) interSchool_ = new InterSchoolWindow(*application_, helpOpener(), this);
    runModal(*interSchool_);
    refresh();
  });
}

void MainWindow::openFolderCommand(shell::BackupMode mode) {
  runCommand([this, mode] {
    // The backup and archive windows are the only work windows that releaseWorkWindows keeps. A
    // restore they run therefore does not delete the window running it.
    FolderCommandWindow* window = nullptr;
    {
      BusyCursor busy;
      // Modes that isArchiveMode accepts share the archive window, and the other modes share the
      // backup window.
      if (shell::isArchiveMode(mode)) {
        if (!archive_) archive_ = new ArchiveWindow(*application_, helpOpener(), this);
        window = archive_;
      } else {
        if (!backup_) backup_ = new BackupWindow(*application_, helpOpener(), this);
        window = backup_;
      }
    }
    // prepare is called on every opening, so one window serves whichever of its modes the command
    // asked for.
    window->prepare(mode);
    runModal(*window);
    // A restore or unzip may have brought a data set with other hints and schools.
    showHintSettingOfDataSet();
    refresh();
  });
}

InterSchoolWindow* MainWindow::interSchoolWindow() const {
  return interSchool_;
}

FolderCommandWindow* MainWindow::backupWindow() const {
  return backup_;
}

FolderCommandWindow* MainWindow::archiveWindow() const {
  return archive_;
}

AvailabilityWindow* MainWindow::availabilityWindow() const {
  return availability_;
}

HelpWindow* MainWindow::helpWindow() const {
  return help_;
}

ShowHelp MainWindow::helpOpener() {
  // The opener captures this window. It stays valid as long as the main window, which owns every
  // window it is handed to.
  return [this](const std::string& topicCode) { showHelp(topicCode); };
}

void MainWindow::showHelp(const std::string& topicCode) {
  // Help needs open tables, and only one help window is shown at a time. A request while it is
  // visible is ignored.
  if (!application_->isOpen() || (help_ && help_->isVisible())) return;
  if (!help_) help_ = new HelpWindow(*application_, this);
  // A failure to show the topic is reported, and the window is still shown.
  reportFailure([this, &topicCode] { help_->showTopic(topicCode); });
  runOverFront(*help_);
}

// Shows a dialog modally in front of whatever modal window is active, then gives it back to the
// main window and returns the dialog's result.
int MainWindow::runOverFront(QDialog& dialog) {
  // Asked for from a work window, a window belongs to it while shown so that it comes up in front
  // of it; afterwards it goes back to the main window, which keeps it.
  QPointer<QDialog> shown(&dialog);
  QWidget* over = QApplication::activeModalWidget();
  // setParent without flags would reset the window flags. Passing the dialog's own flags keeps it
  // a dialog window.
  if (over && over != shown) shown->setParent(over, shown->windowFlags());
  const int result = runModal(*shown);
  // Given back to the main window so that it survives the closing of the window it was shown over.
  if (shown && shown->parentWidget() != this) shown->setParent(this, shown->windowFlags());
  return result;
}

void MainWindow::releaseWorkWindows() {
  // The tables are about to close under every window that shows them. Work windows are created
  // again on next use; the progress dialog stays, it reports the very work that releases them.
  for (QDialog* dialog : findChildren<QDialog*>()) {
    const bool runsTheRelease = dialog == backup_ || dialog == archive_;
    if (dialog->isVisible() && !qobject_cast<ProgressWindow*>(dialog) && !runsTheRelease) dialog->reject();
  }
  // deleteLater rather than delete: a rejected window may still be inside its own exec loop, so Qt
  // deletes it once control is back in the event loop.
  if (institutionView_) institutionView_->deleteLater();
  // A cleared pointer makes the next make... or open... call build the window again on the new
  // tables.
  institutionView_ = nullptr;
  if (availability_) availability_->deleteLater();
  availability_ = nullptr;
  if (schoolView_) schoolView_->deleteLater();
  schoolView_ = nullptr;
  if (defaults_) defaults_->deleteLater();
  defaults_ = nullptr;
  if (allocation_) allocation_->deleteLater();
  allocation_ = nullptr;
  if (allocateSelect_) allocateSelect_->deleteLater();
  allocateSelect_ = nullptr;
  if (proxy_) proxy_->deleteLater();
  proxy_ = nullptr;
  if (indent_) indent_->deleteLater();
  indent_ = nullptr;
  if (reports_) reports_->deleteLater();
  reports_ = nullptr;
  if (interSchool_) interSchool_->deleteLater();
  interSchool_ = nullptr;
}

// ---- Refresh ---------------------------------------------------------------------------------

void MainWindow::refresh() {
  CommandState state;
  if (application_->isOpen()) {
    store::Session& session = application_->session();
    // 'N' means no window asked for another. Any other code first brings the institution limits
    // into line with the session, and is then acted on.
    if (session.pendingWindow != 'N') {
      shell::syncInstitutionLimits(application_->store(), session);
      actOnPendingWindow(session);
    }
    // The allowed commands are computed after the pending request is scheduled, from the same
    // store and session.
    state = shell::refreshCommands(application_->store(), session);
  } else {
    state.institutionView = false;  // nothing can be opened while the tables are closed
  }
  // The caption and status text are rebuilt whether the data set is open or not.
  setWindowTitle(fromUtf8(shell::mainWindowCaption(*application_)));
  statusPanel_->setText(fromUtf8(shell::statusBarText(application_->dataSet())));
  // applyCommandState gets a default CommandState when the data set is closed, with the
  // institution view turned off as well.
  applyCommandState(state);
}

void MainWindow::actOnPendingWindow(store::Session& session) {
  // Every case only schedules work on a zero timer. The code may change before the timer fires, so
  // each lambda checks it again and does nothing if it no longer matches.
  switch (session.pendingWindow) {
    case 'I':
      // Opened once the command in hand has finished; the window sets the code back to "N" when
      // it is shown, so a second request queued meanwhile finds nothing to do.
      QTimer::singleShot(0, this, [this] {
        if (application_->isOpen() && application_->session().pendingWindow == 'I')
          showInstitutionView(false);
      });
      break;
    case 'A':
    case 'T':
      // The asking window made the item of the view kind current.
      QTimer::singleShot(0, this, [this] {
        if (!application_->isOpen()) return;
        const char pending = application_->session().pendingWindow;
        if (pending == 'A' || pending == 'T') showAvailabilityWindow();
      });
      break;
    case 'C':
    case 'S':
      // The school view; with "S" it returns to the item the asking window showed.
      QTimer::singleShot(0, this, [this] {
        if (!application_->isOpen()) return;
        const char pending = application_->session().pendingWindow;
        // The school view opens with the resume check off and 'N', so nothing is created over it.
        if (pending == 'C' || pending == 'S') showSchoolView(false, 'N');
      });
      break;
    case 'V':
    case 'W':
      // The indent window of the current view kind, on the item the asking window made current.
      QTimer::singleShot(0, this, [this] {
        if (!application_->isOpen()) return;
        const char pending = application_->session().pendingWindow;
        if (pending == 'V' || pending == 'W') showIndentWindow();
      });
      break;
    case 'X':
      // The resume question was answered Yes: the allocation window opens ready to resume.
      QTimer::singleShot(0, this, [this] {
        // openAllocateAll runs through runCommand. This is the path by which a Yes to the resume
        // question reaches the allocation window.
        if (application_->isOpen() && application_->session().pendingWindow == 'X') openAllocateAll();
      });
      break;
    default:
      // Any other request is dropped, and the commands refreshed as after any closed window.
      session.pendingWindow = 'N';
      break;
  }
}

// Depends only on the command, never on the data, so it tells which commands are offered at all.
bool MainWindow::isAvailable(Command command) {
  switch (command) {
    case Command::InstitutionView:
    case Command::SchoolView:
    case Command::NewClass:
    case Command::NewResource:
    case Command::NewSubject:
    case Command::Defaults:
    case Command::ClassAvailability:
    case Command::ResourceAvailability:
    case Command::ClassView:
    case Command::ResourceView:
    case Command::SubjectView:
    case Command::AllocateAll:
    case Command::AllocateSelect:
    case Command::Proxy:
    case Command::ResetInstitution:
    case Command::Reports:
    case Command::InterSchool:
    case Command::Backup:
    case Command::RestoreBackup:
    case Command::Zip:
    case Command::Unzip:
    case Command::OpenSchool:
    case Command::LoadSample:
    case Command::LoadLive:
    case Command::Exit:
    case Command::About:
    case Command::TipWizard:
      return true;
    // Commands not listed above stay disabled in applyCommandState and keep their not-available
    // tooltip.
    default:
      return false;
  }
}

// Says what the current data allow. Most commands read a flag of the state, and the rest depend
// only on the data set.
bool MainWindow::isAllowed(Command command, const CommandState& state) const {
  switch (command) {
    case Command::InstitutionView:
      return state.institutionView;
    case Command::SchoolView:
    case Command::NewClass:
    case Command::NewResource:
    case Command::NewSubject:
      return state.schoolView;
    case Command::ClassView:
    case Command::ClassAvailability:
      return state.classView;
    case Command::ResourceView:
    case Command::ResourceAvailability:
      return state.resourceView;
    case Command::SubjectView:
      return state.subjectView;
    case Command::AllocateAll:
    case Command::AllocateSelect:
    case Command::Proxy:
      return state.allocate;
    case Command::Reports:
      return state.reports;
    case Command::InterSchool:
      return state.interSchool;
    case Command::OpenSchool:
      return state.openSchool;
    case Command::ResetInstitution:
      return state.resetInstitution;
    case Command::LoadSample:
      // Load Sample is allowed only while the live set is loaded, and Load Live only while the
      // sample set is, so the set already loaded cannot be loaded again.
      return application_->dataSet() == DataSet::Live;
    case Command::LoadLive:
      return application_->dataSet() == DataSet::Sample;
    case Command::Defaults:
    case Command::Backup:
    case Command::Zip:
      // These need an open data set.
      return application_->isOpen();
    // They mend a data set that cannot be opened.
    case Command::RestoreBackup:
    case Command::Unzip:
    case Command::Exit:
    case Command::About:
    case Command::TipWizard:
      return true;
  }
  return false;
}

void MainWindow::applyCommandState(const CommandState& state) {
  // Each recorded action is set, so every menu item and speed button for a command changes
  // together.
  for (const CommandAction& item : commands_) {
    const bool allowed = isAllowed(item.command, state);
    // What the data allow is kept apart from what this version offers, so both can be seen.
    item.action->setProperty("allowed", allowed);
    // An action is enabled only when the data allow it and it is among the available commands.
    item.action->setEnabled(allowed && isAvailable(item.command));
  }
  // These three submenus are enabled from their own state flags, on top of the flags of the items
  // inside them.
  indentMenu_->menuAction()->setEnabled(state.reports);
  availabilityMenu_->menuAction()->setEnabled(state.availability);
  allocateMenu_->menuAction()->setEnabled(state.allocate);
}

// ---- Hints and closing -----------------------------------------------------------------------

void MainWindow::showHintSettingOfDataSet() {
  // With no open data set there is no stored setting, and the check box keeps its state.
  if (!application_->isOpen()) return;
  bool shown = shell::hintsShown(application_->store().institution());
  guide_->hintBox()->setChecked(shown);
  // setChecked emits toggled only when the state changes. Setting the switch directly keeps it
  // right when the box already matched.
  hintSwitch_->setHintsShown(shown);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (application_->isOpen()) {
    try {
      // The check box's state is written into the open data set, so that the next start shows it
      // again.
      shell::storeHintSetting(application_->store(), guide_->hintBox()->isChecked());
    } catch (const std::exception& failure) {
      // A failure to store the setting is reported and does not stop the closing.
      prompter_.error(failure.what());
    }
  }
  // The close is always accepted, whether or not the setting was stored.
  event->accept();
}

}  // namespace tavrel::app
