/*
 * A modal dialog for editing the institution and its schools: the institution name, a grid of
 * school slots backed by SchoolGridModel, a details panel for the chosen school, a button bar and
 * a popup menu of school-wide commands. Showing the window reloads the grid. Choosing a row fills
 * the panel and enables the commands the school allows. Focus moves into and out of the panel
 * bracket an edit: enterDetails records a baseline, and leaveDetails stores the details through
 * the core. Commands, row changes and closing all call postPendingDetails first and stop on a
 * refusal, sharing the editing_, editingRow_, leaving_ and baseline_ state.
 */
#include "app/setup/institution_view.h"
#include "app/setup/typed_boxes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/engine/engine_core.h"
#include "app/setup/school_grid_model.h"
#include "app/shell/busy_cursor.h"
#include "app/statistics/statistics_windows.h"
#include "app/shell/guarded.h"
#include "app/shell/not_available.h"
#include "app/shell/pictures.h"
#include "app/shell/school_picker.h"
#include "core/setup/school_grid.h"
#include "core/store/day_words.h"
#include "core/store/week_frame.h"

namespace tavrel::app {

using setup::SchoolCommands;

namespace {

// One recess check box per period from 1 to 11, which matches the std::array<bool, 11> that
// recessTicks and setup::recessTicks exchange.
constexpr int kRecessBoxes = 11;
// The maximum length of the institution name, school name and remark edits.
constexpr int kNameWidth = 50;

// The fixed note shown read-only at the foot of the window. Its lines are joined with newlines in
// the constructor.
const char* const kNote[] = {
    "A Timetabling Week Cycle for a School may be of upto 9 days. And can have upto",
    "12 periods per day. You can however alter the number of days and the availability",
    "setup of periods. The default, if you do not make any edits, is 9 days with",
    "12 periods per day.",
};

// QString::fromStdString reads the bytes as UTF-8, so stored names keep non-ASCII characters.
QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// Joins period numbers for a message, for example {9, 10} gives "9, 10". An empty vector gives an
// empty string.
QString periodList(const std::vector<int>& periods) {
  QStringList numbers;
  for (int period : periods) numbers << QString::number(period);
  return numbers.join(QStringLiteral(", "));
}

// A picture number of 0 leaves the icon unset. Buttons built that way take their icon from the
// default action they are given later.
QToolButton* barButton(QWidget* parent, const char* name, int pictureNumber) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIconSize(QSize(32, 32));
  button->setAutoRaise(true);
  if (pictureNumber > 0) button->setIcon(picture(pictureNumber));
  return button;
}

}  // namespace

// Building order matters: the bar and the grid menu must exist before the layouts and handlers
// that use buttonBar_, topMenu_ and gridMenu_. The details panel is returned hidden.
InstitutionView::InstitutionView(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent),
      application_(application),
      showHelp_(std::move(showHelp)),
      model_(new SchoolGridModel(this)),
      progress_(this),
      rowsProgress_(this) {
  setObjectName(QStringLiteral("TF13"));
  setModal(true);
  resize(860, 650);

  buildButtonBar();

  institutionName_ = new QLineEdit(this);
  institutionName_->setObjectName(QStringLiteral("DBEdit1"));
  institutionName_->setMaxLength(kNameWidth);
  keepUpperCase(institutionName_);
  // Fires when the name edit loses focus or Return is pressed. postInstitutionName writes only
  // when the text differs from the stored name.
  connect(institutionName_, &QLineEdit::editingFinished, this,
          [this] { guarded(prompter(), [this] { postInstitutionName(); }); });
  auto* nameRow = new QHBoxLayout;
  auto* institutionLabel = new QLabel(QStringLiteral("&Institution:"), this);
  institutionLabel->setBuddy(institutionName_);
  nameRow->addWidget(institutionLabel);
  nameRow->addWidget(institutionName_, 1);

  grid_ = new QListView(this);
  grid_->setObjectName(QStringLiteral("DGSec"));
  // The selection model exists only after setModel, so the currentRowChanged connection below must
  // come after this line.
  grid_->setModel(model_);
  grid_->setIconSize(QSize(32, 32));
  grid_->setSpacing(2);
  grid_->setUniformItemSizes(true);
  // The slots are never edited in place; a school's details are edited only in the panel.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->setMinimumWidth(250);
  // Each change of the current row runs chooseRow. chooseRow may move the row back to the school
  // being edited.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) { guarded(prompter(), [this, now] { chooseRow(now.row()); }); });
  buildGridMenu();
  // A right click on another row moves the current index, and the selection signal then runs
  // chooseRow. A right click on the same row or on empty space calls chooseRow directly, so the
  // command enabling is fresh before the menu opens.
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& where) {
    guarded(prompter(), [this, where] {
      const QModelIndex index = grid_->indexAt(where);
      if (index.isValid() && index.row() != currentRow()) {
        grid_->setCurrentIndex(index);
      } else {
        chooseRow(currentRow());  // the enabling follows what the school has now
      }
    });
    // The popup sits outside the guarded block, so the menu opens even when the refresh above
    // fails.
    gridMenu_->popup(grid_->viewport()->mapToGlobal(where));
  });
  auto* gridBox = new QGroupBox(QStringLiteral("Schools"), this);
  auto* gridLayout = new QVBoxLayout(gridBox);
  gridLayout->addWidget(grid_);

  auto* middle = new QHBoxLayout;
  middle->addWidget(gridBox, 2);
  middle->addWidget(buildDetailsPanel(), 3);

  note_ = new QPlainTextEdit(this);
  note_->setObjectName(QStringLiteral("Memo1"));
  note_->setReadOnly(true);
  note_->setLineWrapMode(QPlainTextEdit::NoWrap);
  note_->setFocusPolicy(Qt::NoFocus);
  QStringList noteLines;
  for (const char* line : kNote) noteLines << QString::fromLatin1(line);
  note_->setPlainText(noteLines.join(QLatin1Char('\n')));
  // Room for exactly the four kNote lines, plus 16 pixels for the frame and margins.
  note_->setFixedHeight(note_->fontMetrics().lineSpacing() * 4 + 16);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buttonBar_);
  layout->addLayout(nameRow);
  layout->addLayout(middle, 1);
  layout->addWidget(note_);
  // Hidden except while runSchoolCommand runs a school-wide command. A click only asks progress_
  // to cancel; the running command decides when to stop.
  stop_ = new QPushButton(QStringLiteral("&Stop"), this);
  stop_->setObjectName(QStringLiteral("BStop"));
  stop_->setAutoDefault(false);
  stop_->setVisible(false);
  connect(stop_, &QPushButton::clicked, this, [this] { progress_.requestCancel(); });
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(progress_.widget(), 1);
  progressRow->addWidget(stop_);
  layout->addLayout(progressRow);

  auto* topMenuKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
  // F2 opens the same menu as a right click on the button bar, placed at the window's top-left
  // corner.
  connect(topMenuKey, &QShortcut::activated, this, [this] { topMenu_->popup(mapToGlobal(QPoint(0, 0))); });
  addHelpKey(*this, "F13", showHelp_);
  // Focus changes in the whole application arrive here; focusMoved ignores those outside this
  // window.
  connect(qApp, &QApplication::focusChanged, this, &InstitutionView::focusMoved);
}

InstitutionView::~InstitutionView() {
  // Widgets deleted with this window move the focus; by then this window must not hear of it.
  disconnect(qApp, nullptr, this, nullptr);
}

// ---- Building the window ---------------------------------------------------------------------

void InstitutionView::buildButtonBar() {
  // The bar's custom context menu is topMenu_, connected at the end of this method.
  buttonBar_ = new QWidget(this);
  buttonBar_->setObjectName(QStringLiteral("ButtonBar"));
  buttonBar_->setContextMenuPolicy(Qt::CustomContextMenu);

  // This button has no action. Its only behaviour is the double click that eventFilter turns into
  // addSchool, so a single click does nothing.
  addSchoolButton_ = barButton(buttonBar_, "SBSec", kPictureAddSchool);
  addSchoolButton_->setToolTip(QStringLiteral("Double Click here to add School"));
  addSchoolButton_->installEventFilter(this);

  listSelect_ = new QAction(picture(kPictureListSelect), QStringLiteral("School List S&elect"), this);
  listSelect_->setObjectName(QStringLiteral("actionSchoolListSelect"));
  listSelect_->setShortcut(QKeySequence(Qt::Key_F5));
  listSelect_->setToolTip(QStringLiteral("School List Select (F5)"));
  connect(listSelect_, &QAction::triggered, this, [this] { selectFromList(); });
  // Adding the action to the dialog makes its F5 shortcut work anywhere in the window, not only
  // while a menu shows it.
  addAction(listSelect_);  // F5 works without the menu

  // The school view of the chosen school, which the main window opens once this window has closed.
  schoolView_ = new QAction(picture(kPictureSchoolView), QStringLiteral("&School View"), this);
  schoolView_->setObjectName(QStringLiteral("actionSchoolView"));
  schoolView_->setToolTip(QStringLiteral("School View"));
  connect(schoolView_, &QAction::triggered, this, [this] { openSchoolView(); });

  close_ = new QAction(picture(kPictureExit), QStringLiteral("C&lose"), this);
  close_->setObjectName(QStringLiteral("actionClose"));
  close_->setToolTip(QStringLiteral("Close"));
  connect(close_, &QAction::triggered, this, &QDialog::reject);

  // These buttons take text, icon and enabled state from their default actions. Disabling
  // schoolView_ therefore also greys its button and its topMenu_ entry.
  QToolButton* listButton = barButton(buttonBar_, "SBLstSelct", 0);
  listButton->setDefaultAction(listSelect_);
  QToolButton* viewButton = barButton(buttonBar_, "SBSVw", 0);
  viewButton->setDefaultAction(schoolView_);
  QToolButton* closeButton = barButton(buttonBar_, "SBCls", 0);
  closeButton->setDefaultAction(close_);

  auto* layout = new QHBoxLayout(buttonBar_);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QToolButton* button : {addSchoolButton_, listButton, viewButton, closeButton}) {
    layout->addWidget(button);
  }
  layout->addStretch(1);

  topMenu_ = new QMenu(this);
  topMenu_->setObjectName(QStringLiteral("PMTop"));
  topMenu_->addAction(listSelect_);
  topMenu_->addAction(schoolView_);
  topMenu_->addAction(close_);
  connect(buttonBar_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& where) { topMenu_->popup(buttonBar_->mapToGlobal(where)); });
}

// Each inner vector of groups becomes a run of actions preceded by a separator. Each action is
// recorded in gridCommands_ with its pointer into SchoolCommands, which enableGridCommands later
// reads per school.
void InstitutionView::buildGridMenu() {
  gridMenu_ = new QMenu(this);
  gridMenu_->setObjectName(QStringLiteral("PMGrd"));
  gridMenu_->setToolTipsVisible(true);  // the commands not available yet say so
  // A disabled action used as the menu's title. prepareToShow and chooseRow set its text.
  gridHeader_ = gridMenu_->addAction(QString());
  gridHeader_->setObjectName(QStringLiteral("actionHeader"));
  gridHeader_->setEnabled(false);

  using indents::IndentScope;
  using indents::BulkCaller;
  using indents::AvailabilityTarget;
  // allowed is a pointer to a bool member of SchoolCommands. It names the flag that
  // setup::schoolCommands sets for the chosen school.
  struct Item {
    const char* caption;
    const char* name;
    bool SchoolCommands::*allowed;
    std::function<void()> work;  // none: the command's window is not in this version
  };
  const std::vector<std::vector<Item>> groups = {
      {{"Undo &Timetable Allocations", "actionUndoAllocations", &SchoolCommands::undoAllocations,
        [this] { indents::undoSchoolTimetable(session(), progress_); }}},
      {{"Ma&ke All Passive Indents Active", "actionMakePassiveActive", &SchoolCommands::makePassiveActive,
        [this] { indents::MakeActive1Click(session(), progress_, IndentScope::school(), BulkCaller::Person); }},
       {"Mak&e All Active Indents Passive", "actionMakeActivePassive", &SchoolCommands::makeActivePassive,
        [this] {
          indents::MakePassive1Click(session(), progress_, IndentScope::school(), indents::PassiveMode::MakePassive,
                                     BulkCaller::Person);
        }}},
      {{"Delete &Passive Allocation Indents", "actionDeletePassive", &SchoolCommands::deletePassive,
        [this] { indents::ZapP1Click(session(), progress_, IndentScope::school()); }},
       {"Delete &Active Allocation Indents", "actionDeleteActive", &SchoolCommands::deleteActive,
        [this] { indents::ZapA1Click(session(), progress_); }},
       {"Delete A&ll Allocation Indents", "actionDeleteAll", &SchoolCommands::deleteAll,
        [this] { indents::Zap1Click(session(), progress_); }}},
      {{"&Delete School", "actionDeleteSchool", &SchoolCommands::deleteSchool, {}}},
      {{"Apply School Availability to All C&lasses", "actionApplyToClasses", &SchoolCommands::applyToClasses,
        [this] { indents::ApplyAvailProc(session(), progress_, AvailabilityTarget::Classes); }},
       {"Apply School Availability to All Res&ources", "actionApplyToResources",
        &SchoolCommands::applyToResources,
        [this] { indents::ApplyAvailProc(session(), progress_, AvailabilityTarget::Resources); }},
       {"Apply School A&vailability to All Classes and Resources", "actionApplyToBoth",
        &SchoolCommands::applyToBoth, [this] { indents::ApplyAvailProc(session(), progress_, AvailabilityTarget::Both); }}},
      {{"&Class Statistics", "actionClassStatistics", &SchoolCommands::classStatistics, {}},
       {"&Resource Statistics", "actionResourceStatistics", &SchoolCommands::resourceStatistics, {}},
       {"&Subject Statistics", "actionSubjectStatistics", &SchoolCommands::subjectStatistics, {}},
       {"School Stat&istics", "actionSchoolStatistics", &SchoolCommands::schoolStatistics, {}}},
      {{"Statistics &Diagnostics/ Repair", "actionDiagnostics", &SchoolCommands::diagnostics,
        [this] { repairStatistics(); }}},
  };
  // Commands that have work are connected here to runSchoolCommand. Delete and statistics items
  // have no work and are connected in the second loop below.
  for (const auto& group : groups) {
    gridMenu_->addSeparator();
    for (const Item& item : group) {
      QAction* action = gridMenu_->addAction(QString::fromLatin1(item.caption));
      action->setObjectName(QString::fromLatin1(item.name));
      // An item counts as available when it has work, deletes the school, or opens statistics.
      // Unavailable items keep the not-available tooltip, and enableGridCommands never enables
      // them.
      const bool available =
          item.work || item.allowed == &SchoolCommands::deleteSchool || opensStatistics(item.allowed);
      if (!available) action->setToolTip(QString::fromLatin1(kNotAvailable));
      gridCommands_.push_back({action, item.allowed, available});
      if (item.work) connect(action, &QAction::triggered, this, [this, work = item.work] { runSchoolCommand(work); });
    }
  }
  gridMenu_->addSeparator();
  // Context help of single controls comes with the full help set.
  QAction* whatsThis = gridMenu_->addAction(QStringLiteral("What's this?"));
  whatsThis->setObjectName(QStringLiteral("actionWhatsThis"));
  whatsThis->setToolTip(QString::fromLatin1(kNotAvailable));
  whatsThis->setEnabled(false);

  // Delete School and the four statistics items get their handlers here, because their Item
  // entries carry no work.
  for (const GridCommand& command : gridCommands_) {
    if (command.allowed == &SchoolCommands::deleteSchool) {
      connect(command.action, &QAction::triggered, this, [this] { deleteChosenSchool(); });
    } else if (opensStatistics(command.allowed)) {
      connect(command.action, &QAction::triggered, this, [this, allowed = command.allowed] { showStatistics(allowed); });
    }
  }
}

// True for exactly the four statistics flags: class, resource, subject and school statistics.
bool InstitutionView::opensStatistics(bool setup::SchoolCommands::*command) {
  return command == &SchoolCommands::classStatistics || command == &SchoolCommands::resourceStatistics ||
         command == &SchoolCommands::subjectStatistics || command == &SchoolCommands::schoolStatistics;
}

// The statistics windows chart the chosen school, which is the current one.
void InstitutionView::showStatistics(bool setup::SchoolCommands::*command) {
  // Pending details are stored first. If they are refused, or no school is chosen, no statistics
  // window opens.
  if (!postPendingDetails() || !session().school()) return;
  const int school = session().schoolCode();
  if (command == &SchoolCommands::schoolStatistics) {
    openSchoolStatistics(application_, showHelp_, this, school);
    return;
  }
  // Class statistics pass 'C', resource statistics 'T', and the remaining case, subject
  // statistics, 'S'.
  const char kind = command == &SchoolCommands::classStatistics      ? 'C'
                    : command == &SchoolCommands::resourceStatistics ? 'T'
                                                                     : 'S';
  openItemKindStatistics(application_, showHelp_, this, school, kind);
}

QWidget* InstitutionView::buildDetailsPanel() {
  panel_ = new QGroupBox(QStringLiteral("School Details"), this);
  panel_->setObjectName(QStringLiteral("Panel1"));

  name_ = new QLineEdit(panel_);
  name_->setObjectName(QStringLiteral("Edit2"));
  name_->setMaxLength(kNameWidth);
  keepUpperCase(name_);

  remark_ = new QLineEdit(panel_);
  remark_->setObjectName(QStringLiteral("DBEdit3"));
  remark_->setMaxLength(kNameWidth);
  keepUpperCase(remark_);

  weekSetup_ = new QComboBox(panel_);
  weekSetup_->setObjectName(QStringLiteral("CBxWkStp"));
  // The item texts must equal the school's SREGN values: showDetails selects by findText, and
  // weekSetupChosen compares the text with SREGN.
  weekSetup_->addItems({QStringLiteral("STANDARD"), QStringLiteral("GULF")});
  // activated fires only on a choice by the person, not on the programmatic selection in
  // showDetails.
  connect(weekSetup_, &QComboBox::activated, this,
          [this](int index) { guarded(prompter(), [this, index] { weekSetupChosen(index); }); });

  dayCount_ = new QComboBox(panel_);
  dayCount_->setObjectName(QStringLiteral("WCyclCBx"));
  dayCount_->setEditable(true);  // a typed count is checked when the panel is left
  // Typed text is never added to the list. availabilitySetup can then use findText to tell a typed
  // count from one of the listed counts 1 to 9.
  dayCount_->setInsertPolicy(QComboBox::NoInsert);
  for (int day = 1; day <= 9; ++day) dayCount_->addItem(QString::number(day));

  days_ = new QListWidget(panel_);
  days_->setObjectName(QStringLiteral("LBxWk"));
  // A display-only list of the cycle's day names, refilled by showDays.
  days_->setSelectionMode(QAbstractItemView::NoSelection);
  days_->setFocusPolicy(Qt::NoFocus);

  recess_ = new QListWidget(panel_);
  recess_->setObjectName(QStringLiteral("CLBxRec"));
  recess_->setSelectionMode(QAbstractItemView::NoSelection);
  // Item i holds period i + 1, so box 0 is "after period 1". recessTicks and showDetails rely on
  // this order.
  for (int period = 1; period <= kRecessBoxes; ++period) {
    auto* box = new QListWidgetItem(QString::number(period), recess_);
    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    box->setCheckState(Qt::Unchecked);
  }

  availabilitySetup_ = new QPushButton(QStringLiteral("Availability Setup"), panel_);
  availabilitySetup_->setObjectName(QStringLiteral("BPWkStpElps"));
  availabilitySetup_->setAutoDefault(false);
  connect(availabilitySetup_, &QPushButton::clicked, this, [this] { availabilitySetup(); });

  // The buddy lets each label's & mnemonic move the focus into its field.
  auto label = [this](const char* text, QWidget* buddy) {
    auto* shown = new QLabel(QString::fromLatin1(text), panel_);
    shown->setBuddy(buddy);
    return shown;
  };
  auto* form = new QGridLayout;
  form->addWidget(label("School &Name:", name_), 0, 0);
  form->addWidget(name_, 0, 1, 1, 3);
  form->addWidget(label("&Remark:", remark_), 1, 0);
  form->addWidget(remark_, 1, 1, 1, 3);
  form->addWidget(label("&Week Setup:", weekSetup_), 2, 0);
  form->addWidget(weekSetup_, 2, 1);
  form->addWidget(label("No. of &days in Timetabling Week Cycle:", dayCount_), 3, 0, 1, 3);
  form->addWidget(dayCount_, 3, 3);
  form->setColumnStretch(1, 1);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("Days:"), panel_), 0, 0);
  lists->addWidget(label("Re&cess after period(s):", recess_), 0, 1);
  lists->addWidget(days_, 1, 0);
  lists->addWidget(recess_, 1, 1);

  auto* layout = new QVBoxLayout(panel_);
  layout->addLayout(form);
  layout->addLayout(lists, 1);
  layout->addWidget(availabilitySetup_, 0, Qt::AlignLeft);
  // The panel stays hidden until chooseRow finds a school in the chosen slot.
  panel_->setVisible(false);
  return panel_;
}

// ---- Opening ---------------------------------------------------------------------------------

void InstitutionView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // back from being minimised: nothing to read again
  // Reloading on every non-spontaneous show keeps the grid and name in step with changes made
  // while the window was closed.
  guarded(prompter(), [this] { prepareToShow(); });
}

// Each showing starts with no school being edited, a reloaded grid, a hidden panel, and commands
// disabled through a default-constructed SchoolCommands.
void InstitutionView::prepareToShow() {
  session().pendingWindow = 'N';
  editing_ = false;
  editingRow_ = -1;
  const std::string institution = store().institution().INSTITUTION;
  setWindowTitle(fromUtf8(institution) + QStringLiteral("- Institution View"));
  institutionName_->setText(fromUtf8(institution));

  schoolView_->setEnabled(false);
  enableGridCommands({});
  gridHeader_->setText(QString());

  panel_->setVisible(false);
  model_->load(store());
  {
    // Signals are blocked so that clearing the selection does not run chooseRow. The panel and the
    // command enabling then stay as set above.
    const QSignalBlocker quiet(grid_->selectionModel());
    grid_->selectionModel()->clear();
  }
  // Whether the list picker is offered depends on the loaded grid, and addSchool and
  // deleteChosenSchool recheck it.
  listSelect_->setEnabled(model_->grid().listSelectEnabled());
  institutionName_->setFocus();
}

// ---- Choosing a school -----------------------------------------------------------------------

int InstitutionView::currentRow() const {
  const QModelIndex current = grid_->currentIndex();
  // Returns -1 when nothing is current, which schoolAt treats as an empty slot.
  return current.isValid() ? current.row() : -1;
}

void InstitutionView::chooseRow(int row) {
  // While a school is being edited, any other row is refused. Blocking signals stops the forced
  // return to editingRow_ from running chooseRow again.
  if (editing_ && row != editingRow_) {
    // The details of the school being edited were not accepted: the grid stays on it.
    const QSignalBlocker quiet(grid_->selectionModel());
    grid_->setCurrentIndex(model_->index(editingRow_));
    return;
  }
  session().viewKind = 'L';
  std::optional<store::TSchl> school;
  // schoolAt gives no code for an empty slot or row -1. The lookup can also find no record, and
  // both cases take the "All Schools" branch below.
  if (auto code = model_->grid().schoolAt(row)) {
    school = store().table<store::TSchl>().find(store::TSchl::SCLCODE, {*code});
  }
  if (!school) {
    enableGridCommands({});
    panel_->setVisible(false);
    gridHeader_->setText(QStringLiteral("Applies to All Schools:"));
    schoolView_->setEnabled(false);
    return;
  }
  gridHeader_->setText(QStringLiteral("Applies to ") + fromUtf8(school->SNAME));
  enableGridCommands(setup::schoolCommands(store(), school->SCHOOLCODE));
  showDetails(*school);
  // The session's school is set before the baseline is taken, because enterDetails later checks
  // that the current slot holds session().school().
  session().setSchool(school->SCHOOLCODE);
  baseline_ = setup::detailsBaseline(*school);
  schoolView_->setEnabled(true);
  // Chosen while the focus is in the panel (a new school, a school picked from the list): the
  // person is editing this school's details from now on.
  if (!editing_ && panel_->isAncestorOf(QApplication::focusWidget())) enterDetails();
}

void InstitutionView::showDetails(const store::TSchl& school) {
  {
    const QSignalBlocker quiet(weekSetup_);
    // findText returns -1 for an SREGN value not in the list, which leaves the combo with no
    // selection.
    weekSetup_->setCurrentIndex(weekSetup_->findText(fromUtf8(school.SREGN)));
  }
  name_->setText(fromUtf8(school.SNAME));
  remark_->setText(fromUtf8(school.SREMARK));
  dayCount_->setCurrentText(QString::number(store::daysInCycle(school.SWRKDAYS)));
  showDays(school);
  // setup::recessTicks turns the stored recess text into one flag per box; flag i ticks the box
  // for period i + 1.
  const std::array<bool, 11> ticks = setup::recessTicks(school.SRECESS);
  for (int box = 0; box < kRecessBoxes; ++box) {
    recess_->item(box)->setCheckState(ticks[static_cast<std::size_t>(box)] ? Qt::Checked : Qt::Unchecked);
  }
  panel_->setVisible(true);
}

void InstitutionView::showDays(const store::TSchl& school) {
  days_->clear();
  for (const std::string& day : store::Fill_DayList(school.SWRKDAYS, school.SREGN)) days_->addItem(fromUtf8(day));
}

void InstitutionView::enableGridCommands(const SchoolCommands& allowed) {
  for (const GridCommand& command : gridCommands_) {
    // The flag is read through the pointer-to-member, for example
    // allowed.*(&SchoolCommands::deleteSchool).
    const bool yes = allowed.*(command.allowed);
    // What the school allows is kept apart from what this version offers, so both can be seen.
    command.action->setProperty("allowed", yes);
    command.action->setEnabled(yes && command.available);
  }
}

// ---- The details panel -----------------------------------------------------------------------

void InstitutionView::focusMoved(QWidget* old, QWidget* now) {
  // Only moves inside this window count: a message box taking the focus and giving it back is
  // not the person leaving the panel.
  if (leaving_ || !now || now->window() != this) return;
  // wasInPanel needs the old widget to be in this window too. Focus coming back from another
  // window never counts as leaving the panel.
  const bool wasInPanel = old && old->window() == this && panel_->isAncestorOf(old);
  const bool inPanel = panel_->isAncestorOf(now);
  guarded(prompter(), [&] {
    // Moving into the panel starts an edit. Leaving it while editing stores the details, and a
    // refusal moves the focus back into the panel.
    if (inPanel && !editing_) enterDetails();
    if (!inPanel && wasInPanel && editing_) {
      leaveDetails();
      return;
    }
    // The values each check compares with are those a box had when the person entered it.
    if (!inPanel || !editing_) return;
    if (now == name_) baseline_.name = name_->text().toStdString();
    if (now == weekSetup_) baseline_.weekSetup = weekSetup_->currentText().toStdString();
    // An editable combo's line edit is a child of dayCount_, so focus on the typed text also
    // counts as entering the day count.
    if (dayCount_->isAncestorOf(now) || now == dayCount_) {
      baseline_.dayCountText = dayCount_->currentText().toStdString();
    }
  });
}

void InstitutionView::enterDetails() {
  const int row = currentRow();
  auto school = session().school();
  // An edit starts only when the current slot holds the session's school. This guards against a
  // stale session school after the grid changed.
  if (row < 0 || !school || model_->grid().schoolAt(row) != school->SCHOOLCODE) return;
  baseline_ = setup::detailsBaseline(*school);
  // The model marks the slot as being edited, and chooseRow keeps the grid on editingRow_ until
  // the edit ends.
  model_->markEditing(row);
  editingRow_ = row;
  editing_ = true;
}

bool InstitutionView::leaveDetails() {
  setup::SchoolDetails details;
  details.name = name_->text().toStdString();
  details.remark = remark_->text().toStdString();
  details.dayCountText = dayCount_->currentText().toStdString();
  details.recess = recessTicks();

  setup::DetailsActions actions;
  actions.availabilitySetup = [this] { availabilitySetup(); };
  actions.applyAvailabilityToAll = [this] {
    prompter().info(
        "Applying the School availability to its Classes and Resources is not available yet in this "
        "version.");
  };
  // leaving_ makes focusMoved ignore focus changes caused by message boxes or refocusing while the
  // core checks the details. The catch clears the flag before rethrowing, so a failure does not
  // switch focus tracking off for good.
  leaving_ = true;
  setup::DetailsFollowUp outcome;
  try {
    outcome = setup::leaveDetails(session(), details, baseline_, actions);
  } catch (...) {
    leaving_ = false;
    throw;
  }
  leaving_ = false;

  // On a refusal the edit stays open. A non-empty restoredDayCount puts that count back and
  // focuses the day box; otherwise the remembered name goes back and the name box gets focus.
  if (outcome.refused) {
    if (!outcome.restoredDayCount.empty()) {
      dayCount_->setCurrentText(fromUtf8(outcome.restoredDayCount));
      dayCount_->setFocus();
    } else {
      name_->setText(fromUtf8(outcome.restoredName));
      name_->setFocus();
    }
    return false;
  }
  // After a successful store the slot is unmarked and the grid names are refreshed, so a renamed
  // school shows its new name.
  model_->unmark(editingRow_);
  editing_ = false;
  editingRow_ = -1;
  model_->refreshNames(store());
  // The message uses the ticks that were sent, so it names the periods the stored text could not
  // hold.
  reportRecessNotKept(details.recess);
  if (auto school = session().school()) {
    // The panel is redrawn from the stored record, which shows what the core actually kept.
    showDetails(*school);
    gridHeader_->setText(QStringLiteral("Applies to ") + fromUtf8(school->SNAME));
  }
  return true;
}

bool InstitutionView::postPendingDetails() {
  // True when nothing is being edited or the details were stored. Callers stop on false, because
  // the person is back in the panel.
  return !editing_ || leaveDetails();
}

void InstitutionView::reportRecessNotKept(const std::array<bool, 11>& ticks) {
  // recessText packs the ticks into the record's recess text and lists the periods that did not
  // fit. With nothing dropped, no message appears.
  const setup::RecessText kept = setup::recessText(ticks);
  if (kept.dropped.empty()) return;
  prompter().info("No room to keep the recess after period(s) " + periodList(kept.dropped).toStdString() +
                  ": the school record holds " + std::to_string(kept.text.size()) +
                  " characters of recess positions and they are full.");
}

std::array<bool, 11> InstitutionView::recessTicks() const {
  std::array<bool, 11> ticks{};
  for (int box = 0; box < kRecessBoxes; ++box) {
    // Box i maps to ticks[i], the reverse of the mapping in showDetails.
    ticks[static_cast<std::size_t>(box)] = recess_->item(box)->checkState() == Qt::Checked;
  }
  return ticks;
}

void InstitutionView::weekSetupChosen(int index) {
  auto school = session().school();
  const std::string chosen = weekSetup_->itemText(index).toStdString();
  // Re-choosing the school's current setup, or choosing with no school, changes nothing.
  if (!school || school->SREGN == chosen) return;
  setup::changeWeekSetup(session(), chosen);
  // The school is read again after the change, so the day list shows the record as the change left
  // it.
  if (auto changed = session().school()) showDays(*changed);
}

void InstitutionView::postInstitutionName() {
  const std::string typed = institutionName_->text().toStdString();
  // An unchanged name is not written again, so editingFinished firing on every focus loss costs
  // nothing.
  if (typed == store().institution().INSTITUTION) return;
  setup::setInstitutionName(store(), typed);
  // The title is built from the stored value read back from the store, not from the typed text.
  setWindowTitle(fromUtf8(store().institution().INSTITUTION) + QStringLiteral("- Institution View"));
}

// ---- Commands --------------------------------------------------------------------------------

void InstitutionView::addSchool() {
  guarded(prompter(), [this] {
    // A pending edit of another school must be stored before a new one is made. If it is refused,
    // no school is created.
    if (!postPendingDetails()) return;
    std::optional<int> code = setup::createSchool(session());
    if (!code) return;  // the core said why
    // The new school goes into the first empty slot, or row 0 when the grid reports none.
    const int row = model_->grid().firstEmpty().value_or(0);
    model_->place(store(), row, *code);
    listSelect_->setEnabled(model_->grid().listSelectEnabled());
    // setCurrentIndex emits no row change when the row is already current, so chooseRow is then
    // called directly.
    const bool sameRow = currentRow() == row;
    grid_->setCurrentIndex(model_->index(row));
    if (sameRow) chooseRow(row);
    // The person types over the default name straight away: that is entering the details.
    name_->setFocus();
    name_->selectAll();
    // chooseRow enters the details only if the focus was already in the panel; this call covers
    // the case where the focus moved there afterwards.
    if (!editing_) enterDetails();
  });
}

void InstitutionView::availabilitySetup() {
  // Nothing happens without an opener from setAvailabilityOpener or a chosen school.
  if (!openAvailability_ || !session().school()) return;
  guarded(prompter(), [this] {
    bool prepared = false;
    {
      BusyCursor busy;
      prepared = setup::prepareAvailabilitySetup(session(), rowsProgress_, dayCount_->currentText().toStdString());
    }
    if (!prepared) {
      // A day count that is not one of the list's was refused: the one remembered comes back.
      if (dayCount_->findText(dayCount_->currentText()) < 0) {
        dayCount_->setCurrentText(fromUtf8(baseline_.dayCountText));
        dayCount_->setFocus();
      }
      return;
    }
    // The day list is redrawn both before and after the availability window, because preparing and
    // finishing may both change the stored days.
    if (auto school = session().school()) showDays(*school);
    session().viewKind = 'L';
    openAvailability_();
    // Asked for from this very view, the institution view is open already.
    if (session().pendingWindow == 'I') session().pendingWindow = 'N';
    setup::availabilitySetupFinished(session());
    // Recorded in the baseline for the checks the core makes when the details are left.
    baseline_.availabilitySetupDone = true;
    if (auto school = session().school()) showDays(*school);
  });
}

void InstitutionView::selectFromList() {
  // The check matters for direct calls of this public method, since only the action's own
  // triggering is blocked when it is disabled.
  if (!listSelect_->isEnabled()) return;
  guarded(prompter(), [this] {
    if (!postPendingDetails()) return;
    std::vector<SchoolPicker::School> schools;
    for (const store::TSchl& school : store().table<store::TSchl>().range(store::TSchl::primary)) {
      schools.push_back({school.SCHOOLCODE, fromUtf8(school.SNAME)});
    }
    SchoolPicker picker(schools, session().schoolCode(), this);
    // The picker starts on the session's school. A cancelled dialog or a chosen code of 0 leaves
    // everything as it was.
    if (picker.exec() != QDialog::Accepted || picker.chosenSchool() == 0) return;
    const int code = picker.chosenSchool();
    session().setSchool(code);
    const std::optional<int> row = model_->grid().rowOf(code);
    if (!row) return;
    // When the school's row is already current, no selection signal fires, so chooseRow runs
    // directly to redraw the panel.
    if (*row == currentRow()) {
      chooseRow(*row);
    } else {
      grid_->setCurrentIndex(model_->index(*row));
    }
  });
}

void InstitutionView::openSchoolView() {
  if (!schoolView_->isEnabled()) return;
  // done may refuse to close on a refused details edit. The school view is requested only when the
  // window really closed.
  done(QDialog::Accepted);
  if (!isVisible()) session().pendingWindow = 'C';
}

void InstitutionView::deleteChosenSchool() {
  guarded(prompter(), [this] {
    const int row = currentRow();
    // Code 0 stands for no row or an empty slot, and setup::deleteSchool decides what to do with
    // it.
    const int code = row >= 0 ? model_->grid().schoolAt(row).value_or(0) : 0;
    bool deleted = false;
    {
      BusyCursor busy;
      // The guard's destructor hides the progress bar even when the delete throws.
      struct HideBar {
        ProgressPanel& bar;
        ~HideBar() { bar.hide(); }
      } hideBar{progress_};
      deleted = setup::deleteSchool(session(), progress_, code);
    }
    if (!deleted) return;
    // The deleted school's edit is dropped without leaveDetails, because its record is gone.
    editing_ = false;
    editingRow_ = -1;
    // The grid closes the gap at the deleted row. chooseRow(row) then shows whichever school now
    // occupies that row, or the empty-slot state.
    model_->closeGap(store(), row);
    listSelect_->setEnabled(model_->grid().listSelectEnabled());
    chooseRow(row);
  });
}

void InstitutionView::runSchoolCommand(const std::function<void()>& work) {
  // The capture by reference is safe because guarded runs the lambda before runSchoolCommand
  // returns.
  guarded(prompter(), [&] {
    if (!postPendingDetails() || !session().school()) return;
    // The row is taken before the command, so the same slot is chosen again afterwards and its
    // enabling reflects the school's new state.
    const int row = currentRow();
    {
      BusyCursor busy;
      stop_->setVisible(true);
      // The destructor hides the bar and the Stop button on every way out of work(), including a
      // throw.
      struct HideBar {
        ProgressPanel& bar;
        QPushButton* stop;
        ~HideBar() {
          bar.hide();
          stop->setVisible(false);
        }
      } hideBar{progress_, stop_};
      work();
    }
    chooseRow(row);  // the commands follow what the school has now
  });
}

void InstitutionView::repairStatistics() {
  // Indents whose count is corrected are allocated afresh, one at a time, by the engine.
  indents::EngineAllocator allocator(progress_, application_.ports().clock);
  std::optional<indents::RepairReport> report = indents::statisticsRepair(session(), progress_, allocator);
  // No report, or no stray cells, means nothing to tell. Otherwise each cell is listed on its own
  // line.
  if (!report || report->strayCells.empty()) return;
  std::string cells;
  for (const std::string& cell : report->strayCells) cells += "\n" + cell;
  prompter().info("These allocated periods belong to no indent of their class or resource and were left as they "
                  "are:" + cells);
}

// ---- Closing ---------------------------------------------------------------------------------

void InstitutionView::done(int result) {
  // Close, Escape and School View all end here through QDialog::done. Pending details, the
  // institution name and any missing availability rows are stored before the window may close.
  bool refused = false;
  guarded(prompter(), [&] {
    if (!postPendingDetails()) {
      refused = true;
      return;
    }
    postInstitutionName();
    BusyCursor busy;
    setup::makeMissingAvailabilityRows(session(), rowsProgress_);
  });
  // On a refusal the dialog stays open; the window is not closed.
  if (refused) return;  // the details say why; the person is back in the panel
  QDialog::done(result);
}

bool InstitutionView::eventFilter(QObject* watched, QEvent* event) {
  // The double click on the add-school button is consumed here, so the button never sees it as two
  // clicks.
  if (watched == addSchoolButton_ && event->type() == QEvent::MouseButtonDblClick) {
    addSchool();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tavrel::app
