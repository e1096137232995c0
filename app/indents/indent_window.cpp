/*
 * Edits the indents of one viewed class, resource or subject (held in `view_`) of the session's
 * school. Indents are loaded from the store into the `passive_` and `active_` grid models, which
 * the two `IndentGridView` widgets draw. `selection_` names the chosen grid, cell and serial, and
 * `current_` holds a working copy of that indent: panel edits change the copy until `save` posts
 * it. Most actions run through `command`, which guards the work and then redraws the grids and the
 * panel. Most actions call `save` first, so pending edits are posted before the grids change. A
 * caller calls `prepare` or `prepareCurrent` before showing the window.
 */
#include "app/indents/indent_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/engine/allocate_options_window.h"
#include "app/engine/allocation_assistance_window.h"
#include "app/engine/defaults_window.h"
#include "app/engine/engine_core.h"
#include "app/indents/glyph_help_window.h"
#include "app/indents/indent_grid_view.h"
#include "app/indents/indent_table_window.h"
#include "app/reports/selection_list.h"
#include "app/setup/constraint_window.h"
#include "app/setup/item_dialog.h"
#include "app/setup/number_dialog.h"
#include "app/setup/occurrence_window.h"
#include "app/setup/selection_window.h"
#include "app/setup/subject_window.h"
#include "app/shell/guarded.h"
#include "app/shell/navigator.h"
#include "app/shell/pictures.h"
#include "app/statistics/statistics_windows.h"
#include "core/setup/constraint_editor.h"
#include "core/store/lookups.h"

namespace tavrel::app {

using indents::AllocationFilter;
using indents::Dimension;
using indents::IndentGrid;
using indents::IndentKind;
using store::Step;

namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// The box takes at most `digits` characters and is as wide as `digits` + 3 zeros. For example, a
// two-digit box is five zeros wide, which leaves space beyond the typed value.
QLineEdit* numberBox(const char* name, int digits, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setMaxLength(digits);
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digits + 3));
  return box;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
  auto* made = new QPushButton(caption, parent);
  made->setObjectName(QString::fromLatin1(name));
  // No push button in this window is auto-default, so Enter in a field never fires Save or a
  // create button.
  made->setAutoDefault(false);
  return made;
}

QPushButton* ellipsis(const char* name, QWidget* parent) {
  QPushButton* made = button(QStringLiteral("..."), name, parent);
  // The button is only as wide as its "..." text plus 14 pixels, so it can sit beside a field in
  // the edit panel's last column.
  made->setFixedWidth(made->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 14);
  return made;
}

QAction* menuCommand(QMenu* menu, const char* caption, const char* name) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

// Maps a view kind letter to its caption piece: 'T' gives Resource, 'S' gives Subject, and any
// other letter, 'C' included, gives Class.
const char* viewCaptionPiece(char kind) {
  return kind == 'T' ? "Resource" : kind == 'S' ? "Subject" : "Class";
}

// Subject falls through to Class here. Each caller handles Subject in its own branch first and
// calls this only for a class or a resource.
setup::ItemKind itemKind(Dimension dimension) {
  return dimension == Dimension::Resource ? setup::ItemKind::Resource : setup::ItemKind::Class;
}

}  // namespace

// `passive_` and `active_` are built with different edit marks; `mark` puts that mark on the cell
// whose indent is being edited.
IndentWindow::IndentWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent),
      application_(application),
      showHelp_(std::move(showHelp)),
      passive_(IndentGrid::kPassiveEditMark),
      active_(IndentGrid::kActiveEditMark) {
  setObjectName(QStringLiteral("TF2"));
  setModal(true);
  setSizeGripEnabled(true);

  // The order of the builders matters. `buildMenus` adds the toolbar's actions to the top menu,
  // and `buildGridArea` lays out `toolBar_` and `panel_`, so both need the earlier builders to
  // have run first.
  buildToolBar();
  buildEditPanel();
  buildGridArea();
  buildMenus();
  addHelpKey(*this, "F2", showHelp_);
  resize(1000, 720);
}

IndentWindow::~IndentWindow() = default;

// ---- Building the window ---------------------------------------------------------------------

void IndentWindow::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setIconSize(QSize(24, 24));
  // Each action uses its hint as both text and tooltip. A picture number of 0 or less leaves the
  // action without an icon.
  auto add = [this](const char* hint, const char* name, int pictureNumber) {
    auto* action = new QAction(QString::fromLatin1(hint), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromLatin1(hint));
    if (pictureNumber > 0) action->setIcon(picture(pictureNumber));
    toolBar_->addAction(action);
    return action;
  };
  // The navigator actions step through the items of the current view kind by calling `step`.
  navigator_ = addNavigatorActions(toolBar_, this, [this](Step s) { step(s); });
  toolBar_->addSeparator();
  listSelect_ = add("Class List Select", "actionListSelect", kPictureListSelect);
  allocateIndent_ = add("Allocate Indent", "actionAllocate", kPictureAllocateAll);
  toolBar_->addSeparator();
  classAvailability_ = add("Class Availability/Timetable", "actionClassAvailability", kPictureClassAvailability);
  resourceAvailability_ =
      add("Resource Availability/Timetable", "actionResourceAvailability", kPictureResourceAvailability);
  institutionView_ = add("Institution View", "actionInstitutionView", kPictureInstitutionView);
  schoolView_ = add("School View", "actionSchoolView", kPictureSchoolView);
  classView_ = add("Class View", "actionClassView", kPictureClassView);
  resourceView_ = add("Resource View", "actionResourceView", kPictureResourceView);
  subjectView_ = add("Subject View", "actionSubjectView", kPictureSubjectView);
  toolBar_->addSeparator();
  QAction* close = add("Close", "actionClose", kPictureExit);

  connect(listSelect_, &QAction::triggered, this, [this] { listSelect(); });
  connect(allocateIndent_, &QAction::triggered, this, [this] { allocate(); });
  // An availability request always names its own kind: 'C' for classes and 'T' for resources,
  // whatever the current view is.
  connect(classAvailability_, &QAction::triggered, this, [this] { requestWindow('A', 'C'); });
  connect(resourceAvailability_, &QAction::triggered, this, [this] { requestWindow('A', 'T'); });
  // Institution and school views are other windows, requested with the current view kind. Class,
  // resource and subject views instead switch this window in place.
  connect(institutionView_, &QAction::triggered, this, [this] { requestWindow('I', view_.kind); });
  connect(schoolView_, &QAction::triggered, this, [this] { requestWindow('S', view_.kind); });
  connect(classView_, &QAction::triggered, this, [this] { switchView('C'); });
  connect(resourceView_, &QAction::triggered, this, [this] { switchView('T'); });
  connect(subjectView_, &QAction::triggered, this, [this] { switchView('S'); });
  connect(close, &QAction::triggered, this, &QDialog::reject);
}

void IndentWindow::buildEditPanel() {
  panel_ = new QGroupBox(this);
  panel_->setObjectName(QStringLiteral("PnlEdit"));
  auto* form = new QGridLayout(panel_);
  form->setVerticalSpacing(4);
  int row = 0;
  // Each item row puts its label in column 0, a combo in columns 1–3 and a "..." button in column
  // 4, then moves to the next row. Each combo item carries the item code as data. Choosing an item
  // passes that code to `chooseItem`. The event filter on the combo lets focus entry first ask
  // `panelFieldEntered`.
  auto addItemRow = [&](const char* caption, const char* comboName, const char* buttonName, QComboBox*& combo,
                        QPushButton*& pick, Dimension dimension) {
    combo = new QComboBox(panel_);
    combo->setObjectName(QString::fromLatin1(comboName));
    combo->setContextMenuPolicy(Qt::CustomContextMenu);
    combo->setMinimumContentsLength(14);
    pick = ellipsis(buttonName, panel_);
    form->addWidget(new QLabel(QString::fromLatin1(caption), panel_), row, 0);
    form->addWidget(combo, row, 1, 1, 3);
    form->addWidget(pick, row, 4);
    ++row;
    connect(combo, &QComboBox::activated, this, [this, combo, dimension](int index) {
      chooseItem(dimension, combo->itemData(index).toInt());
    });
    connect(combo, &QWidget::customContextMenuRequested, this, [this, combo, dimension](const QPoint& at) {
      // The item menu is shared by the three combos. Recording the dimension here tells its New,
      // Edit and Statistics commands which field they act on.
      itemMenuDimension_ = dimension;
      // The dimension is turned into a view letter only to reuse `viewCaptionPiece`. Action 0 is
      // the New command because `buildMenus` adds it first, so the command is relabelled "&New
      // Class", "&New Resource" or "&New Subject".
      itemMenu_->actions().at(0)->setText(QStringLiteral("&New ") + QString::fromLatin1(viewCaptionPiece(
                                                                          dimension == Dimension::Class      ? 'C'
                                                                          : dimension == Dimension::Resource ? 'T'
                                                                                                             : 'S')));
      itemMenu_->popup(combo->mapToGlobal(at));
    });
    connect(pick, &QPushButton::clicked, this, [this, dimension] { pickItem(dimension); });
    combo->installEventFilter(this);
  };
  addItemRow("Class", "DBLCBxClass", "BClass", class_, pickClass_, Dimension::Class);
  addItemRow("Resource", "DBLCBxResource", "BResource", resource_, pickResource_, Dimension::Resource);
  addItemRow("Subject", "DBLCBxSubject", "BSubject", subject_, pickSubject_, Dimension::Subject);

  constraint_ = new QLineEdit(panel_);
  constraint_->setObjectName(QStringLiteral("DBEConstraint"));
  // The constraint text cannot be typed. It changes only through the window opened by
  // `chooseConstraint`.
  constraint_->setReadOnly(true);
  constraint_->installEventFilter(this);
  pickConstraint_ = ellipsis("BConstraint", panel_);
  form->addWidget(new QLabel(QStringLiteral("Constraint"), panel_), row, 0);
  form->addWidget(constraint_, row, 1, 1, 3);
  form->addWidget(pickConstraint_, row, 4);
  ++row;
  constraintLines_ = new QListWidget(panel_);
  constraintLines_->setObjectName(QStringLiteral("LBxConstraint"));
  // The list is fixed at two text lines plus 10 pixels. `showPanel` hides it and its caption when
  // the indent's constraint has no lines to show.
  constraintLines_->setFixedHeight(constraintLines_->fontMetrics().height() * 2 + 10);
  constraintCaption_ = new QLabel(QStringLiteral("Constraint :"), panel_);
  form->addWidget(constraintCaption_, row, 0);
  form->addWidget(constraintLines_, row, 1, 1, 4);
  ++row;
  connect(pickConstraint_, &QPushButton::clicked, this, [this] { chooseConstraint(); });

  countLabel_ = new QLabel(QStringLiteral("Count/ Wk"), panel_);
  count_ = numberBox("DBECount", 2, panel_);
  clusterLabel_ = new QLabel(QStringLiteral("Cluster of"), panel_);
  cluster_ = numberBox("DBECluster", 1, panel_);
  // A regular indent shows its count, a cluster its size and clusters a week, in the same place.
  form->addWidget(countLabel_, row, 0);
  form->addWidget(count_, row, 1);
  form->addWidget(clusterLabel_, row, 0);
  form->addWidget(cluster_, row, 1);
  ++row;
  // The occurrence row is shown only for a cluster; `showPanel` hides it together with the cluster
  // size.
  occurenceLabel_ = new QLabel(QStringLiteral("Occurence"), panel_);
  occurence_ = numberBox("DBEOccurence", 1, panel_);
  timesPerWeek_ = new QLabel(QStringLiteral("times per week"), panel_);
  form->addWidget(occurenceLabel_, row, 0);
  form->addWidget(occurence_, row, 1);
  form->addWidget(timesPerWeek_, row, 2, 1, 2);
  ++row;
  recess_ = new QCheckBox(QStringLiteral("One per Day"), panel_);
  recess_->setObjectName(QStringLiteral("DBChBxRecess"));
  recess_->installEventFilter(this);
  form->addWidget(recess_, row, 0, 1, 3);
  ++row;
  connect(recess_, &QCheckBox::clicked, this, [this](bool ticked) { setOnePerDay(ticked); });
  // Filtered line edits start editing when a person moves into them, and they are checked by
  // `leaveField` when focus leaves them.
  for (QLineEdit* box : {count_, cluster_, occurence_}) box->installEventFilter(this);

  auto* state = new QGroupBox(QStringLiteral("State"), panel_);
  state->setObjectName(QStringLiteral("RGState"));
  passiveState_ = new QRadioButton(QStringLiteral("Passive"), state);
  passiveState_->setObjectName(QStringLiteral("RBPassive"));
  activeState_ = new QRadioButton(QStringLiteral("Active"), state);
  activeState_->setObjectName(QStringLiteral("RBActive"));
  auto* stateLayout = new QHBoxLayout(state);
  stateLayout->addWidget(passiveState_);
  stateLayout->addWidget(activeState_);
  form->addWidget(state, row, 0, 1, 5);
  ++row;
  // A click acts only when it would change the indent's state. `activate` and `deactivate` redraw
  // the panel through `command`, so a refused change puts the radio buttons back.
  connect(activeState_, &QRadioButton::clicked, this, [this] {
    if (current_ && !indents::isActive(*current_)) activate();
  });
  connect(passiveState_, &QRadioButton::clicked, this, [this] {
    if (current_ && indents::isActive(*current_)) deactivate();
  });

  allocation_ = new QGroupBox(panel_);
  allocation_->setObjectName(QStringLiteral("PnlAllocation"));
  auto* allocationLayout = new QHBoxLayout(allocation_);
  allocationLayout->setContentsMargins(6, 4, 6, 4);
  allocated_ = numberBox("DBEAllocated", 3, allocation_);
  // Allocated and priority are display-only. They are shown only for an active indent, from its
  // stored record.
  allocated_->setReadOnly(true);
  priority_ = numberBox("DBEPriority", 1, allocation_);
  priority_->setReadOnly(true);
  allocationLayout->addWidget(new QLabel(QStringLiteral("Allocated"), allocation_));
  allocationLayout->addWidget(allocated_);
  allocationLayout->addWidget(new QLabel(QStringLiteral("Allocate Priority"), allocation_));
  allocationLayout->addWidget(priority_);
  allocationLayout->addStretch(1);
  form->addWidget(allocation_, row, 0, 1, 5);
  ++row;

  limits_ = new QGroupBox(panel_);
  limits_->setObjectName(QStringLiteral("PnlLimits"));
  auto* limitsLayout = new QGridLayout(limits_);
  limitsLayout->addWidget(new QLabel(QStringLiteral("For Class per Day upper limits of:"), limits_), 0, 0, 1, 4);
  subjectLimit_ = numberBox("DBESubjectLimit", 2, limits_);
  resourceLimit_ = numberBox("DBEResourceLimit", 2, limits_);
  QPushButton* subjectOccurrence = ellipsis("BSubjectLimit", limits_);
  QPushButton* resourceOccurrence = ellipsis("BResourceLimit", limits_);
  limitsLayout->addWidget(new QLabel(QStringLiteral("Subject"), limits_), 1, 0);
  limitsLayout->addWidget(subjectLimit_, 1, 1);
  limitsLayout->addWidget(subjectOccurrence, 1, 2);
  limitsLayout->addWidget(new QLabel(QStringLiteral("Resource"), limits_), 2, 0);
  limitsLayout->addWidget(resourceLimit_, 2, 1);
  limitsLayout->addWidget(resourceOccurrence, 2, 2);
  limitsLayout->addWidget(new QLabel(QStringLiteral("Period upper limits for Resource per:"), limits_), 3, 0, 1, 4);
  resourceDay_ = numberBox("DBEResourceDay", 2, limits_);
  resourceWeek_ = numberBox("DBEResourceWeek", 3, limits_);
  resourceSequence_ = numberBox("DBESequence", 2, limits_);
  limitsLayout->addWidget(new QLabel(QStringLiteral("Day"), limits_), 4, 0);
  limitsLayout->addWidget(resourceDay_, 4, 1);
  limitsLayout->addWidget(new QLabel(QStringLiteral("Week"), limits_), 4, 2);
  limitsLayout->addWidget(resourceWeek_, 4, 3);
  limitsLayout->addWidget(new QLabel(QStringLiteral("Sequence "), limits_), 4, 4);
  limitsLayout->addWidget(resourceSequence_, 4, 5);
  limitsLayout->setVerticalSpacing(2);
  form->addWidget(limits_, row, 0, 1, 5);
  ++row;
  // The limit fields are filtered too. `panelFieldEntered` lets them be entered on an active
  // indent without making it passive, and `leaveField` stores their values straight away.
  for (QLineEdit* box : {subjectLimit_, resourceLimit_, resourceDay_, resourceWeek_, resourceSequence_})
    box->installEventFilter(this);
  connect(subjectOccurrence, &QPushButton::clicked, this, [this] { occurrence(true); });
  connect(resourceOccurrence, &QPushButton::clicked, this, [this] { occurrence(false); });

  saveButton_ = button(QStringLiteral("&Save"), "BSave", panel_);
  form->addWidget(saveButton_, row, 0, 1, 2);
  form->setRowStretch(row + 1, 1);
  // Save goes through `command`, so a failure is reported by the prompter and the grids and panel
  // are redrawn either way.
  connect(saveButton_, &QPushButton::clicked, this, [this] { command([this] { save(); }); });
}

void IndentWindow::buildGridArea() {
  viewed_ = new QLabel(this);
  viewed_->setObjectName(QStringLiteral("STxtViewed"));
  QFont bold = viewed_->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  viewed_->setFont(bold);

  newTabs_ = new QTabWidget(this);
  newTabs_->setObjectName(QStringLiteral("PCNew"));
  // Each tab holds a Regular and a Cluster create button. The "multiple" and "cluster" properties
  // are what `eventFilter` reads on a double-click. The "cluster" property being set at all is
  // what marks a button as a create button.
  auto addTab = [this](const char* title, const char* regularName, const char* clusterName, bool multiple) {
    auto* page = new QWidget(newTabs_);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    for (IndentKind kind : {IndentKind::Regular, IndentKind::Cluster}) {
      QPushButton* made = button(kind == IndentKind::Regular ? QStringLiteral("Regular") : QStringLiteral("Cluster"),
                                 kind == IndentKind::Regular ? regularName : clusterName, page);
      made->setToolTip(QStringLiteral("Double-click to create"));
      made->setProperty("multiple", multiple);
      made->setProperty("cluster", kind == IndentKind::Cluster);
      made->installEventFilter(this);
      layout->addWidget(made);
    }
    newTabs_->addTab(page, QString::fromLatin1(title));
  };
  addTab("Single", "BRegular", "BCluster", false);
  addTab("Multi", "BRegularMulti", "BClusterMulti", true);

  duplicatePanel_ = new QGroupBox(QStringLiteral("Passive Grid Duplicate:"), this);
  duplicatePanel_->setObjectName(QStringLiteral("PnlDuplicate"));
  auto* duplicateLayout = new QGridLayout(duplicatePanel_);
  duplicateLayout->setContentsMargins(6, 2, 6, 2);
  duplicateLayout->setVerticalSpacing(2);
  const char* itemNames[] = {"ChBxDuplicate1", "ChBxDuplicate2"};
  // The two item boxes stand for the two dimensions other than the view's own. `setFilterCaptions`
  // gives them their captions, and `duplicateOptions` reads them in the same order.
  for (std::size_t which = 0; which < duplicateItems_.size(); ++which) {
    duplicateItems_[which] = new QCheckBox(duplicatePanel_);
    duplicateItems_[which]->setObjectName(QString::fromLatin1(itemNames[which]));
    duplicateLayout->addWidget(duplicateItems_[which], 0, static_cast<int>(which));
  }
  duplicateCount_ = new QCheckBox(QStringLiteral("Count"), duplicatePanel_);
  duplicateCount_->setObjectName(QStringLiteral("ChBxDuplicateCount"));
  duplicateConstraint_ = new QCheckBox(QStringLiteral("Constraint"), duplicatePanel_);
  duplicateConstraint_->setObjectName(QStringLiteral("ChBxDuplicateConstraint"));
  duplicateRecess_ = new QCheckBox(QStringLiteral("Recess Permissible"), duplicatePanel_);
  duplicateRecess_->setObjectName(QStringLiteral("ChBxDuplicateRecess"));
  duplicateLayout->addWidget(duplicateCount_, 0, 2);
  duplicateLayout->addWidget(duplicateConstraint_, 1, 0);
  duplicateLayout->addWidget(duplicateRecess_, 1, 1, 1, 2);

  auto* stateButtons = new QHBoxLayout;
  activeButton_ = button(QStringLiteral("Active"), "BActive", this);
  passiveButton_ = button(QStringLiteral("Passive"), "BPassive", this);
  activeAllButton_ = button(QStringLiteral("Active All"), "BActiveAll", this);
  passiveAllButton_ = button(QStringLiteral("Passive All"), "BPassiveAll", this);
  for (QPushButton* made : {activeButton_, passiveButton_, activeAllButton_, passiveAllButton_})
    stateButtons->addWidget(made);
  stateButtons->addStretch(1);
  connect(activeButton_, &QPushButton::clicked, this, [this] { activate(); });
  connect(passiveButton_, &QPushButton::clicked, this, [this] { deactivate(); });
  connect(activeAllButton_, &QPushButton::clicked, this, [this] { activateAll(); });
  connect(passiveAllButton_, &QPushButton::clicked, this, [this] { passiveAll(); });

  passiveView_ = new IndentGridView(true, this);
  passiveView_->setObjectName(QStringLiteral("DGPassive"));
  activeView_ = new IndentGridView(false, this);
  activeView_->setObjectName(QStringLiteral("DGActive"));
  for (IndentGridView* grid : {passiveView_, activeView_}) {
    const bool active = grid == activeView_;
    // Both grids feed the same handlers, told apart only by `active`. A menu request first selects
    // the cell it was made on, if any, so the grid's menu commands act on that indent.
    connect(grid, &IndentGridView::cellClicked, this, [this, active](int cell) { selectCell(active, cell); });
    connect(grid, &IndentGridView::menuRequested, this, [this, active](std::optional<int> cell, const QPoint& at) {
      if (cell) selectCell(active, *cell);
      (active ? activeMenu_ : passiveMenu_)->popup(at);
    });
  }

  // One line under the active grid, so that the window fits a 1024 × 768 screen.
  filterPanel_ = new QWidget(this);
  filterPanel_->setObjectName(QStringLiteral("PnlFilter"));
  auto* filterLayout = new QHBoxLayout(filterPanel_);
  filterLayout->setContentsMargins(0, 0, 0, 0);
  filterLayout->addWidget(new QLabel(QStringLiteral("Active Grid Filters:"), filterPanel_));
  filterAll_ = new QRadioButton(QStringLiteral("All"), filterPanel_);
  filterAll_->setObjectName(QStringLiteral("RBAll"));
  filterAllocated_ = new QRadioButton(QStringLiteral("Allocated"), filterPanel_);
  filterAllocated_->setObjectName(QStringLiteral("RBAllocated"));
  filterIncomplete_ = new QRadioButton(QStringLiteral("Incomplete"), filterPanel_);
  filterIncomplete_->setObjectName(QStringLiteral("RBIncomplete"));
  filterLayout->addWidget(filterAll_);
  filterLayout->addWidget(filterAllocated_);
  filterLayout->addWidget(filterIncomplete_);
  connect(filterAll_, &QRadioButton::clicked, this, [this] { setFilterStatus(AllocationFilter::All); });
  connect(filterAllocated_, &QRadioButton::clicked, this, [this] { setFilterStatus(AllocationFilter::Allocated); });
  connect(filterIncomplete_, &QRadioButton::clicked, this, [this] { setFilterStatus(AllocationFilter::Incomplete); });
  // The two restriction buttons follow the same order as the two other dimensions. Their captions
  // are filled in later by `setFilterCaptions`, and a click passes the button's index to
  // `chooseRestriction`.
  const char* restrictionNames[] = {"BFilter1", "BFilter2"};
  for (std::size_t which = 0; which < restrictionButtons_.size(); ++which) {
    restrictionButtons_[which] = button(QString(), restrictionNames[which], filterPanel_);
    filterLayout->addWidget(restrictionButtons_[which]);
    connect(restrictionButtons_[which], &QPushButton::clicked, this,
            [this, which] { chooseRestriction(static_cast<int>(which)); });
  }
  // Reset is shown only while a restriction is set; `showGrids` makes that choice.
  reset_ = button(QStringLiteral("Reset"), "BReset", filterPanel_);
  filterLayout->addWidget(reset_);
  filterLayout->addStretch(1);
  connect(reset_, &QPushButton::clicked, this, [this] { resetRestrictions(); });

  auto* right = new QVBoxLayout;
  right->setSpacing(3);
  right->addWidget(viewed_);
  auto* top = new QHBoxLayout;
  top->addWidget(newTabs_);
  top->addWidget(duplicatePanel_, 1);
  right->addLayout(top);
  // The "Passive Grid" label and a 12-pixel gap are put in front of the state buttons, so that row
  // serves as the passive grid's heading.
  stateButtons->insertWidget(0, new QLabel(QStringLiteral("Passive Grid"), this));
  stateButtons->insertSpacing(1, 12);
  right->addLayout(stateButtons);
  right->addWidget(passiveView_);
  right->addWidget(new QLabel(QStringLiteral("Active Grid"), this));
  right->addWidget(activeView_);
  right->addWidget(filterPanel_);
  // The filter line's minimum height is that of the Reset button, so the line does not shrink when
  // `showGrids` hides Reset.
  filterPanel_->setMinimumHeight(reset_->sizeHint().height());
  right->addStretch(1);

  auto* body = new QHBoxLayout;
  body->addWidget(panel_);
  body->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->setSpacing(2);
  layout->addWidget(toolBar_);
  layout->addLayout(body, 1);
}

// The top menu reuses the toolbar's own actions, so the enabling and relabelling in
// `enableCommands` covers both places. F2 opens the top menu at the window's top-left corner.
void IndentWindow::buildMenus() {
  topMenu_ = new QMenu(this);
  topMenu_->setObjectName(QStringLiteral("PMTop"));
  for (QAction* action : {listSelect_, allocateIndent_, classAvailability_, resourceAvailability_, institutionView_,
                          schoolView_, classView_, resourceView_, subjectView_}) {
    topMenu_->addAction(action);
  }
  toolBar_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(toolBar_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { topMenu_->popup(toolBar_->mapToGlobal(at)); });
  auto* topMenuKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
  connect(topMenuKey, &QShortcut::activated, this, [this] { topMenu_->popup(mapToGlobal(QPoint(0, 0))); });

  passiveMenu_ = new QMenu(this);
  passiveMenu_->setObjectName(QStringLiteral("PMPassive"));
  // The menu actions kept as members are the ones `enableCommands` enables and disables. The
  // others stay enabled always.
  passiveTable_ = menuCommand(passiveMenu_, "&View as Table", "actionPassiveTable");
  QMenu* multiple = passiveMenu_->addMenu(QStringLiteral("Create &Multiple Indents"));
  multiple->setObjectName(QStringLiteral("PMMultiple"));
  QAction* multipleRegular = menuCommand(multiple, "Regular", "actionMultipleRegular");
  QAction* multipleCluster = menuCommand(multiple, "Cluster", "actionMultipleCluster");
  passiveDelete_ = menuCommand(passiveMenu_, "&Delete", "actionPassiveDelete");
  passiveDeleteAll_ = menuCommand(passiveMenu_, "D&elete All", "actionPassiveDeleteAll");
  passiveActivate_ = menuCommand(passiveMenu_, "&Activate", "actionActivate");
  passiveActivateAll_ = menuCommand(passiveMenu_, "Activate  A&ll", "actionActivateAll");
  QAction* defaultsCommand = menuCommand(passiveMenu_, "De&faults", "actionDefaults");
  QAction* passiveWhat = menuCommand(passiveMenu_, "What's this?", "actionPassiveWhatsThis");
  connect(passiveTable_, &QAction::triggered, this, [this] { viewAsTable(false); });
  connect(multipleRegular, &QAction::triggered, this, [this] { askAndCreateIndents(IndentKind::Regular); });
  connect(multipleCluster, &QAction::triggered, this, [this] { askAndCreateIndents(IndentKind::Cluster); });
  connect(passiveDelete_, &QAction::triggered, this, [this] { deleteIndent(); });
  connect(passiveDeleteAll_, &QAction::triggered, this, [this] { deleteAll(false); });
  connect(passiveActivate_, &QAction::triggered, this, [this] { activate(); });
  connect(passiveActivateAll_, &QAction::triggered, this, [this] { activateAll(); });
  connect(defaultsCommand, &QAction::triggered, this, [this] { defaults(); });
  // The passive menu and the item menu open help topic "F2". The active menu opens "F21".
  connect(passiveWhat, &QAction::triggered, this, [this] { showHelp_("F2"); });

  activeMenu_ = new QMenu(this);
  activeMenu_->setObjectName(QStringLiteral("PMActive"));
  activeTable_ = menuCommand(activeMenu_, "&View as Table", "actionActiveTable");
  activeDelete_ = menuCommand(activeMenu_, "&Delete", "actionActiveDelete");
  activeDeleteAll_ = menuCommand(activeMenu_, "D&elete All", "actionActiveDeleteAll");
  activePassive_ = menuCommand(activeMenu_, "&Passive", "actionPassive");
  activePassiveAll_ = menuCommand(activeMenu_, "Passi&ve All", "actionPassiveAll");
  activeAllocate_ = menuCommand(activeMenu_, "A&llocate", "actionActiveAllocate");
  activeUndo_ = menuCommand(activeMenu_, "&Undo Allocation", "actionUndoAllocation");
  activeUndoAll_ = menuCommand(activeMenu_, "Undo Allocation &All", "actionUndoAllocationAll");
  QAction* options = menuCommand(activeMenu_, "Allocate &Options", "actionAllocateOptions");
  QAction* help = menuCommand(activeMenu_, "Indent &Help", "actionIndentHelp");
  QAction* statistics = menuCommand(activeMenu_, "&Statistics", "actionStatistics");
  activeMenu_->setToolTipsVisible(true);
  QAction* activeWhat = menuCommand(activeMenu_, "What's this?", "actionActiveWhatsThis");
  connect(activeTable_, &QAction::triggered, this, [this] { viewAsTable(true); });
  connect(activeDelete_, &QAction::triggered, this, [this] { deleteIndent(); });
  connect(activeDeleteAll_, &QAction::triggered, this, [this] { deleteAll(true); });
  connect(activePassive_, &QAction::triggered, this, [this] { deactivate(); });
  connect(activePassiveAll_, &QAction::triggered, this, [this] { passiveAll(); });
  connect(activeAllocate_, &QAction::triggered, this, [this] { allocate(); });
  connect(activeUndo_, &QAction::triggered, this, [this] { undoAllocation(); });
  connect(activeUndoAll_, &QAction::triggered, this, [this] { undoAllocationAll(); });
  connect(options, &QAction::triggered, this, [this] { allocateOptions(); });
  connect(help, &QAction::triggered, this, [this] { indentHelp(); });
  connect(statistics, &QAction::triggered, this, [this] { openStatistics(1); });
  connect(activeWhat, &QAction::triggered, this, [this] { showHelp_("F21"); });

  itemMenu_ = new QMenu(this);
  itemMenu_->setObjectName(QStringLiteral("PMItem"));
  itemMenu_->setToolTipsVisible(true);
  QAction* newCommand = menuCommand(itemMenu_, "&New Class", "actionNewItem");
  QAction* editCommand = menuCommand(itemMenu_, "&Edit", "actionEditItem");
  QAction* itemStatistics = menuCommand(itemMenu_, "&Statistics ", "actionItemStatistics");
  QAction* itemWhat = menuCommand(itemMenu_, "What's this?", "actionItemWhatsThis");
  connect(newCommand, &QAction::triggered, this, [this] { newItem(itemMenuDimension_); });
  connect(editCommand, &QAction::triggered, this, [this] { editItem(itemMenuDimension_); });
  connect(itemStatistics, &QAction::triggered, this, [this] { openItemStatistics(itemMenuDimension_); });
  connect(itemWhat, &QAction::triggered, this, [this] { showHelp_("F2"); });
}

// ---- Opening ---------------------------------------------------------------------------------

bool IndentWindow::prepare(int school, char viewKind, int itemCode, std::optional<int> serial) {
  // The school is switched only when it differs. If `setSchool` or `selectViewedItem` fails, the
  // call returns false and leaves `view_` and the pending serial as they were.
  if (session().schoolCode() != school && !session().setSchool(school)) return false;
  if (!indents::selectViewedItem(session(), {viewKind, itemCode})) return false;
  session().viewKind = viewKind;
  view_ = {viewKind, itemCode};
  // The serial is only remembered here; the grids are loaded and the indent is selected when the
  // window is shown.
  pendingSerial_ = serial;
  return true;
}

bool IndentWindow::prepareCurrent(std::optional<int> serial) {
  // Any view kind other than 'T' or 'S' falls back to 'C'. The item is then whatever the session
  // currently views for that kind, and false means the session has none.
  const char kind = session().viewKind == 'T' || session().viewKind == 'S' ? session().viewKind : 'C';
  const std::optional<indents::IndentView> item = indents::viewedItem(session(), kind);
  if (!item) return false;
  view_ = *item;
  pendingSerial_ = serial;
  return true;
}

void IndentWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show started by the program reloads the grids; a spontaneous show from the window
  // system does not. Setting `pendingWindow` to 'N' clears any request left behind, since
  // `requestWindow` sets it again before leaving.
  if (event->spontaneous()) return;
  session().pendingWindow = 'N';
  guarded(prompter(), [this] {
    fillLookups();
    loadGrids(pendingSerial_);
    // The pending serial is used once; a later show starts with nothing selected. Focus goes to
    // the passive grid only when the passive grid holds the selection; otherwise it goes to the
    // active grid.
    pendingSerial_.reset();
    (selection_ && !selection_->activeGrid ? passiveView_ : activeView_)->setFocus();
  });
}

template <class Work>
void IndentWindow::command(Work work) {
  // The redraw after `guarded` runs even when the work returned early or failed, so the widgets
  // always show the state that was stored.
  guarded(prompter(), work);
  showGrids();
  showPanel();
}

void IndentWindow::fillLookups() {
  // `showing_` makes `chooseItem` and the panel's event filtering ignore the combos while they are
  // refilled.
  showing_ = true;
  class_->clear();
  resource_->clear();
  subject_->clear();
  // Each combo starts with an empty entry whose code is 0. An indent with no class, resource or
  // subject shows this entry, and `showPanel` also falls back to it when a code is not in the
  // list.
  class_->addItem(QString(), 0);
  resource_->addItem(QString(), 0);
  subject_->addItem(QString(), 0);
  for (const store::TClas& row : session().classes().rows()) class_->addItem(fromUtf8(row.CLSNAME), row.CLSCODE);
  for (const store::TTeac& row : session().resources().rows()) resource_->addItem(fromUtf8(row.TCHNAME), row.TCHCODE);
  for (const store::TSubj& row : session().subjects().rows()) subject_->addItem(fromUtf8(row.SUBNAME), row.SUBCODE);
  showing_ = false;
}

void IndentWindow::loadGrids(std::optional<int> select) {
  // `LoadAlloc`: a new view starts with every filter off and nothing marked for editing.
  filter_ = {};
  editing_ = false;
  // The filter is reset before the active grid loads. Both grids are loaded before `selectSerial`,
  // because `selectSerial` looks the serial up in the grids.
  indents::loadPassiveGrid(store(), session().schoolCode(), view_, passive_);
  indents::loadActiveGrid(store(), session().schoolCode(), view_, filter_, active_);
  setFilterCaptions();
  selection_.reset();
  current_.reset();
  selectSerial(select);
  setWindowTitle(fromUtf8(indents::indentWindowCaption(store(), session().schoolCode(), view_)));
  viewed_->setText(fromUtf8(indents::viewedName(store(), session().schoolCode(), view_)));
  showGrids();
  showPanel();
}

void IndentWindow::reloadActive() {
  // The selection is kept by serial, not by cell, because the cells move when the filter changes.
  // If the indent has left the active grid, it is found in the passive grid; otherwise nothing is
  // selected.
  const std::optional<int> serial = selectedSerial();
  indents::loadActiveGrid(store(), session().schoolCode(), view_, filter_, active_);
  selectSerial(serial);
  showGrids();
  showPanel();
}

void IndentWindow::selectSerial(std::optional<int> serial) {
  // Editing marks are cleared without saving, so callers call `save` before changing the
  // selection. The active grid is searched first. For example, serial 57 at cell 3 of the active
  // grid gives `Selection{true, 3, 57}`. When the store no longer has that indent, the selection
  // is dropped too, so after this call `selection_` is set only together with `current_`.
  selection_.reset();
  current_.reset();
  editing_ = false;
  passive_.unmarkAll();
  active_.unmarkAll();
  if (!serial) return;
  if (std::optional<int> cell = active_.cellOf(*serial)) {
    selection_ = Selection{true, *cell, *serial};
  } else if (std::optional<int> passiveCell = passive_.cellOf(*serial)) {
    selection_ = Selection{false, *passiveCell, *serial};
  } else {
    return;
  }
  current_ = indents::findIndent(session(), *serial);
  if (!current_) selection_.reset();
}

std::optional<int> IndentWindow::selectedSerial() const {
  if (!selection_) return std::nullopt;
  return selection_->serial;
}

std::optional<store::TAlloc> IndentWindow::storedCurrent() {
  // Reads the stored record, not the working copy, so edits that were not saved are not included.
  // New indents are copied from this record, and view switches and availability requests follow
  // it.
  if (!selection_) return std::nullopt;
  return indents::findIndent(session(), selection_->serial);
}

void IndentWindow::setFilterCaptions() {
  // The index `which` follows the order of `otherDimensions`, which is also used by
  // `duplicateOptions` and `chooseRestriction`. A restriction button shows the name of the chosen
  // item, or the dimension's caption when it has none.
  const std::array<Dimension, 2> dimensions = indents::otherDimensions(view_.kind);
  for (std::size_t which = 0; which < dimensions.size(); ++which) {
    const QString caption = fromUtf8(indents::dimensionCaption(dimensions[which]));
    restrictionButtons_[which]->setText(filter_.restriction[which] ? fromUtf8(filter_.restriction[which]->name)
                                                                   : caption);
    duplicateItems_[which]->setText(caption);
  }
}

// ---- Showing ---------------------------------------------------------------------------------

void IndentWindow::showGrids() {
  const bool activeSelected = selection_ && selection_->activeGrid;
  // Only the grid that holds the selection highlights a cell; the other grid is drawn with none.
  passiveView_->show(&passive_, selection_ && !activeSelected ? std::optional<int>(selection_->cell) : std::nullopt);
  activeView_->show(&active_, activeSelected ? std::optional<int>(selection_->cell) : std::nullopt);
  // The filter line stays visible while a narrowed filter has emptied the active grid, so the
  // filter can still be widened again.
  filterPanel_->setVisible(!active_.empty() || filter_.narrowed());
  filterAll_->setChecked(filter_.status == AllocationFilter::All);
  filterAllocated_->setChecked(filter_.status == AllocationFilter::Allocated);
  filterIncomplete_->setChecked(filter_.status == AllocationFilter::Incomplete);
  reset_->setVisible(filter_.restricted());
  setFilterCaptions();
  enableCommands();
}

void IndentWindow::showPanel() {
  // `showing_` is set while the panel is refilled, so the combo signals and the event filter do
  // not treat these changes as edits. `showLimits` runs after the flag is cleared.
  showing_ = true;
  const bool shown = current_.has_value();
  panel_->setEnabled(shown);
  auto choose = [](QComboBox* combo, int code) {
    const int index = combo->findData(code);
    combo->setCurrentIndex(index < 0 ? 0 : index);
  };
  // With nothing selected, a blank record drives the panel, so the combos fall back to their empty
  // entry and the panel is disabled.
  const store::TAlloc indent = current_.value_or(store::TAlloc{});
  choose(class_, indent.ACLASS);
  choose(resource_, indent.ATEACHER);
  choose(subject_, indent.ASUBJECT);
  // The view's own dimension is the viewed item: it is not chosen here.
  class_->setEnabled(view_.kind != 'C');
  pickClass_->setEnabled(view_.kind != 'C');
  resource_->setEnabled(view_.kind != 'T');
  pickResource_->setEnabled(view_.kind != 'T');
  subject_->setEnabled(view_.kind != 'S');
  pickSubject_->setEnabled(view_.kind != 'S');
  constraint_->setText(shown ? fromUtf8(indent.AQUERY) : QString());
  const std::vector<std::string> lines = shown ? indents::constraintDisplay(indent) : std::vector<std::string>{};
  constraintLines_->clear();
  for (const std::string& line : lines) constraintLines_->addItem(fromUtf8(line));
  constraintLines_->setVisible(!lines.empty());
  constraintCaption_->setVisible(!lines.empty());

  const bool cluster = shown && indents::isCluster(indent);
  countLabel_->setVisible(!cluster);
  count_->setVisible(!cluster);
  clusterLabel_->setVisible(cluster);
  cluster_->setVisible(cluster);
  occurenceLabel_->setVisible(cluster);
  occurence_->setVisible(cluster);
  timesPerWeek_->setVisible(cluster);
  // The count is filled in even for a cluster, although it is hidden then. The cluster fields are
  // filled in only for a cluster.
  count_->setText(shown ? QString::number(indent.ANOOFLEC) : QString());
  cluster_->setText(cluster ? QString::number(indent.AINCLUSOF) : QString());
  occurence_->setText(cluster ? QString::number(indent.ACLUSWEEK) : QString());
  // Regular: ticked means one per day ("N"); cluster: ticked means a recess may fall inside ("Y").
  recess_->setText(cluster ? QStringLiteral("Recess Permissible") : QStringLiteral("One per Day"));
  recess_->setChecked(cluster ? indent.ARECESS == "Y" : indent.ARECESS == "N");

  const bool active = shown && indents::isActive(indent);
  passiveState_->setChecked(shown && !active);
  activeState_->setChecked(active);
  allocation_->setVisible(active);
  limits_->setVisible(active);
  allocated_->setText(active ? QString::number(indent.ANOLECALL) : QString());
  priority_->setText(active ? fromUtf8(indent.APRIORITY) : QString());
  // Save is enabled only for a passive indent: an active indent is edited only after it has been
  // made passive.
  saveButton_->setEnabled(shown && !active);
  showing_ = false;
  if (active) showLimits();

  const indents::DuplicateAvailability offered = indents::duplicateAvailability(current_);
  const std::array<Dimension, 2> dimensions = indents::otherDimensions(view_.kind);
  for (std::size_t which = 0; which < dimensions.size(); ++which) {
    const Dimension dimension = dimensions[which];
    const bool available = dimension == Dimension::Class      ? offered.cls
                           : dimension == Dimension::Resource ? offered.resource
                                                              : offered.subject;
    duplicateItems_[which]->setEnabled(available);
    // A dimension that cannot be duplicated is also unticked, so no tick stays hidden in a
    // disabled box. `duplicateOptions` also ignores disabled boxes.
    if (!available) duplicateItems_[which]->setChecked(false);
  }
  duplicateCount_->setEnabled(offered.count);
  duplicateConstraint_->setEnabled(offered.constraint);
  duplicateRecess_->setEnabled(offered.recessPermissible);
  duplicateRecess_->setText(fromUtf8(indents::recessOptionCaption(current_)));
  if (!offered.count) duplicateCount_->setChecked(false);
  if (!offered.constraint) duplicateConstraint_->setChecked(false);
  if (!offered.recessPermissible) duplicateRecess_->setChecked(false);
}

void IndentWindow::showLimits() {
  if (!selection_) return;
  // The limits are read fresh for the selected serial; `showPanel` calls this only for an active
  // indent.
  const indents::ActiveIndentLimits limits = indents::limitsOfActiveIndent(session(), selection_->serial);
  subjectLimit_->setText(QString::number(limits.subjectPerDay));
  resourceLimit_->setText(QString::number(limits.resourcePerDay));
  resourceDay_->setText(QString::number(limits.resourceDay));
  resourceWeek_->setText(QString::number(limits.resourceWeek));
  resourceSequence_->setText(QString::number(limits.resourceSequence));
}

void IndentWindow::enableCommands() {
  // Both flags need `current_` as well as a selection, so the menu commands never act on a serial
  // whose record is gone.
  const bool passiveSelected = selection_ && !selection_->activeGrid && current_;
  const bool activeSelected = selection_ && selection_->activeGrid && current_;
  passiveTable_->setEnabled(!passive_.empty());
  passiveDelete_->setEnabled(passiveSelected);
  passiveDeleteAll_->setEnabled(!passive_.empty());
  passiveActivate_->setEnabled(passiveSelected);
  passiveActivateAll_->setEnabled(!passive_.empty());
  activeTable_->setEnabled(!active_.empty());
  activeDelete_->setEnabled(activeSelected);
  activeDeleteAll_->setEnabled(!active_.empty());
  activePassive_->setEnabled(activeSelected);
  activePassiveAll_->setEnabled(!active_.empty());
  // Allocation is offered only while the indent is short of its count. For example, 3 allocated of
  // a count of 5 enables Allocate, and 5 of 5 disables it. `allocate` relies on this, because it
  // checks only whether the toolbar action is enabled.
  const bool short_ = activeSelected && current_->ANOLECALL < current_->ANOOFLEC;
  activeAllocate_->setEnabled(short_);
  allocateIndent_->setEnabled(short_);
  activeUndo_->setEnabled(activeSelected && current_->ANOLECALL != 0);
  activeUndoAll_->setEnabled(!active_.empty());
  activeButton_->setEnabled(passiveSelected);
  passiveButton_->setEnabled(activeSelected);
  activeAllButton_->setEnabled(!passive_.empty());
  passiveAllButton_->setEnabled(!active_.empty());

  listSelect_->setText(QStringLiteral("%1 List Select").arg(QString::fromLatin1(viewCaptionPiece(view_.kind))));
  listSelect_->setToolTip(listSelect_->text());
  // An availability window needs a class or a resource to open on. That is the viewed item when
  // the view is of that kind, or else the class or resource of a selected active indent.
  classAvailability_->setEnabled(view_.kind == 'C' || activeSelected);
  resourceAvailability_->setEnabled(view_.kind == 'T' || activeSelected);
  // The button for the current view kind is hidden. The others are enabled only when the session
  // has items of that kind.
  classView_->setVisible(view_.kind != 'C');
  resourceView_->setVisible(view_.kind != 'T');
  subjectView_->setVisible(view_.kind != 'S');
  classView_->setEnabled(indents::viewHasItems(session(), 'C'));
  resourceView_->setEnabled(indents::viewHasItems(session(), 'T'));
  subjectView_->setEnabled(indents::viewHasItems(session(), 'S'));
}

// ---- Selecting and editing -------------------------------------------------------------------

void IndentWindow::selectCell(bool activeGrid, int cell) {
  // Pending edits are saved before moving to the new cell. A click on an empty cell (serial 0)
  // keeps the previous selection.
  command([&] {
    save();
    const IndentGrid& grid = activeGrid ? active_ : passive_;
    const int serial = grid.serial(cell);
    if (serial == 0) return;
    selectSerial(serial);
    (activeGrid ? activeView_ : passiveView_)->setFocus();
  });
}

void IndentWindow::enterEditing() {
  // Editing starts once per selection and needs one. It marks the selected cell in its grid so the
  // grids show which indent has unsaved edits.
  if (editing_ || !selection_) return;
  editing_ = true;
  (selection_->activeGrid ? active_ : passive_).mark(selection_->cell);
  showGrids();
}

bool IndentWindow::panelFieldEntered(QWidget* field) {
  // Returns whether focus may enter the field. On a passive indent, any field but the limit fields
  // starts editing; the limit fields store their values directly and are not part of `save`.
  if (!current_) return false;
  const bool limitField = field == subjectLimit_ || field == resourceLimit_ || field == resourceDay_ ||
                          field == resourceWeek_ || field == resourceSequence_;
  if (!indents::isActive(*current_)) {
    if (!limitField) enterEditing();
    return true;
  }
  if (limitField) return true;
  // An active indent is counted in its class, resource and subject: it is edited only as a passive one.
  if (!prompter().ask(MessageKind::Information,
                      "Cannot change this attribute while indent is active and/or allocated. Select Yes to make the "
                      "indent passive and undo allocation, if any.")) {
    activeView_->setFocus();
    return false;
  }
  // If the person agrees, the indent is made passive first; the field may then be entered only if
  // it really became passive. If the person refuses, focus goes back to the active grid.
  deactivate();
  return current_ && !indents::isActive(*current_);
}

bool IndentWindow::save() {
  // Saving does nothing unless editing has started. Marks are cleared before posting, so a failed
  // post also leaves editing off while the working copy keeps the typed values.
  if (!editing_ || !current_) return false;
  editing_ = false;
  passive_.unmarkAll();
  active_.unmarkAll();
  const bool saved = indents::RecPost(session(), *current_);
  if (saved) {
    // After a successful post, the working copy is read back from the store, and the passive grid
    // is reloaded so its cell reflects the posted values. The indent is then selected again by
    // serial.
    current_ = storedCurrent();
    indents::loadPassiveGrid(store(), session().schoolCode(), view_, passive_);
    if (selection_) selectSerial(selection_->serial);
  }
  return saved;
}

void IndentWindow::chooseItem(Dimension dimension, int code) {
  // Combo activations during `showPanel` or `fillLookups` are ignored.
  if (showing_ || !current_) return;
  if (indents::isActive(*current_)) {
    // Refused on entering the list; the list shows the indent's own value again.
    showPanel();
    return;
  }
  enterEditing();
  // `editing_` stays false only when there is no selection. Otherwise the choice goes into the
  // working copy and is posted by a later `save`.
  if (!editing_) return;
  (dimension == Dimension::Class ? current_->ACLASS : dimension == Dimension::Resource ? current_->ATEACHER
                                                                                       : current_->ASUBJECT) = code;
}

void IndentWindow::setOnePerDay(bool ticked) {
  // Ignored while the panel is being drawn and for an active indent. `ARECESS` becomes a
  // one-character string.
  if (showing_ || !current_ || indents::isActive(*current_)) return;
  enterEditing();
  // Ticked: one per day for a regular indent ("N"), recess permissible for a cluster ("Y").
  const bool restricted = indents::isCluster(*current_) ? !ticked : ticked;
  current_->ARECESS.assign(1, restricted ? 'N' : 'Y');
}

bool IndentWindow::leaveField(QLineEdit* field) {
  // Returns true when the typed value is kept. `checking_` stops a nested call, since `setText`
  // and the checks may cause further focus events. `Reset` clears the flag on every way out of
  // this call.
  if (!current_ || checking_) return true;
  checking_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{checking_};
  const std::string typed = field->text().trimmed().toStdString();
  if (field == subjectLimit_ || field == resourceLimit_) {
    const store::LimitKind kind = field == subjectLimit_ ? store::LimitKind::Subject : store::LimitKind::Resource;
    // The class-per-day limits are checked against the value that the field had on entry. The call
    // returns the value to keep, and the field shows that value.
    const int kept = indents::checkClassDayLimit(session(), kind, current_->ASERIALNO, typed, valueAtEntry_.toInt());
    field->setText(QString::number(kept));
    // True only when the kept number reads the same as the trimmed typed text. For example, if the
    // value kept is 3 and "03" was typed, this returns false.
    return QString::number(kept) == field->text() && field->text() == QString::fromStdString(typed);
  }
  indents::IndentField which;
  if (field == count_) {
    which = indents::IndentField::Count;
  } else if (field == cluster_) {
    which = indents::IndentField::ClusterSize;
  } else if (field == occurence_) {
    which = indents::IndentField::ClustersPerWeek;
  } else if (field == resourceDay_) {
    which = indents::IndentField::ResourcePerDay;
  } else if (field == resourceWeek_) {
    which = indents::IndentField::ResourcePerWeek;
  } else {
    // The other line edits that can reach this call are `count_`, `cluster_`, `occurence_`,
    // `resourceDay_`, `resourceWeek_` and `resourceSequence_`. The read-only ones are not checked,
    // and the two class-per-day limits returned above, so only `resourceSequence_` remains for the
    // last branch.
    which = indents::IndentField::ResourceSequence;
  }
  const bool indentField = which == indents::IndentField::Count || which == indents::IndentField::ClusterSize ||
                           which == indents::IndentField::ClustersPerWeek;
  // Only the count and cluster fields mark editing, and only on a passive indent. The resource
  // limits never go through `save`.
  if (indentField && !indents::isActive(*current_)) enterEditing();
  const std::optional<int> value = indents::checkIndentField(session(), which, typed);
  if (!value) {
    // A rejected value is replaced by the text from when the field was entered. While editing,
    // `eventFilter` then puts focus back in the field.
    field->setText(valueAtEntry_);
    return false;
  }
  field->setText(QString::number(*value));
  switch (which) {
    case indents::IndentField::Count:
      current_->ANOOFLEC = *value;
      break;
    case indents::IndentField::ClusterSize:
      current_->AINCLUSOF = *value;
      // The weekly count of a cluster is always its size times its clusters a week. For example, a
      // cluster of 2 with 3 a week has a count of 6.
      current_->ANOOFLEC = current_->AINCLUSOF * current_->ACLUSWEEK;
      break;
    case indents::IndentField::ClustersPerWeek:
      current_->ACLUSWEEK = *value;
      current_->ANOOFLEC = current_->AINCLUSOF * current_->ACLUSWEEK;
      break;
    default:
      // The resource limits are stored at once for the indent's resource, outside the working
      // copy.
      indents::storeResourceLimit(session(), current_->ATEACHER, which, *value);
      break;
  }
  return true;
}

bool IndentWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    // Only the create buttons carry a "cluster" property. A double-click on one creates a single
    // indent, or asks how many to create on the Multi tab, and the event is consumed.
    if (auto* made = qobject_cast<QPushButton*>(watched); made && made->property("cluster").isValid()) {
      const IndentKind kind = made->property("cluster").toBool() ? IndentKind::Cluster : IndentKind::Regular;
      if (made->property("multiple").toBool()) {
        askAndCreateIndents(kind);
      } else {
        command([&] { newIndent(kind); });
      }
      return true;
    }
  }
  auto* field = qobject_cast<QWidget*>(watched);
  if (field && panel_->isAncestorOf(field) && !showing_) {
    // Only a person moving into a field starts editing; the window coming to the front does not.
    // The event is a focus event only when its type says so: the cast waits for that.
    const auto byPerson = [event] {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason;
    };
    if (event->type() == QEvent::FocusIn && byPerson()) {
      if (auto* box = qobject_cast<QLineEdit*>(field)) {
        // The text on entry is kept so `leaveField` can compare with it or restore it.
        valueAtEntry_ = box->text();
        if (box == count_ && box->text() == QStringLiteral("0")) box->setText(fromUtf8(indents::countFieldText(0)));
      }
      bool proceed = true;
      guarded(prompter(), [&] { proceed = panelFieldEntered(field); });
      // Returning true swallows the focus-in when entry was refused, so no editing starts on that
      // field.
      if (!proceed) return true;
    } else if (event->type() == QEvent::FocusOut) {
      if (auto* box = qobject_cast<QLineEdit*>(field); box && !box->isReadOnly()) {
        bool kept = true;
        guarded(prompter(), [&] { kept = leaveField(box); });
        // Focus is forced back only while editing, so a rejected value on a passive indent must be
        // corrected before focus can leave the field.
        if (!kept && editing_) box->setFocus();
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void IndentWindow::focusFailure(indents::FailureKind failure) {
  // Moves focus to the field named by a validation failure. For a cluster the count is hidden, so
  // a count failure goes to the cluster size instead.
  switch (failure) {
    case indents::FailureKind::Class:
      class_->setFocus();
      break;
    case indents::FailureKind::Resource:
      resource_->setFocus();
      break;
    case indents::FailureKind::Subject:
      subject_->setFocus();
      break;
    case indents::FailureKind::Count:
      (current_ && indents::isCluster(*current_) ? cluster_ : count_)->setFocus();
      break;
    case indents::FailureKind::Constraint:
      pickConstraint_->setFocus();
      break;
    case indents::FailureKind::None:
      break;
  }
}

indents::DuplicateOptions IndentWindow::duplicateOptions() const {
  // Only boxes that are both enabled and ticked count. Each of the two item boxes sets the option
  // of the dimension it stands for.
  indents::DuplicateOptions options;
  const std::array<Dimension, 2> dimensions = indents::otherDimensions(view_.kind);
  for (std::size_t which = 0; which < dimensions.size(); ++which) {
    const bool ticked = duplicateItems_[which]->isEnabled() && duplicateItems_[which]->isChecked();
    (dimensions[which] == Dimension::Class      ? options.cls
     : dimensions[which] == Dimension::Resource ? options.resource
                                                : options.subject) = ticked;
  }
  options.count = duplicateCount_->isEnabled() && duplicateCount_->isChecked();
  options.constraint = duplicateConstraint_->isEnabled() && duplicateConstraint_->isChecked();
  options.recessPermissible = duplicateRecess_->isEnabled() && duplicateRecess_->isChecked();
  return options;
}

// ---- New indents -----------------------------------------------------------------------------

int IndentWindow::newIndent(IndentKind kind) {
  // Saves first, then creates a new indent in the passive grid from the stored selected indent,
  // copying whatever the duplicate options ask for. A returned serial of 0 means nothing was
  // created. The new cell's code is read from the stored record, and the new indent becomes the
  // selection.
  save();
  const int serial = indents::AppndTAlloc(session(), view_, kind, duplicateOptions(), storedCurrent());
  if (serial == 0) return 0;
  passive_.append(indents::passiveCode(*indents::findIndent(session(), serial)), serial);
  selectSerial(serial);
  showGrids();
  showPanel();
  return serial;
}

void IndentWindow::newIndents(IndentKind kind, int n) {
  // The options and the source indent are read once before the loop, so every new indent copies
  // the same source. The loop stops at the first failure, and the first indent made is selected.
  // For example, if serials 101, 102 and 103 are made, 101 is selected.
  command([&] {
    save();
    const indents::DuplicateOptions options = duplicateOptions();
    const std::optional<store::TAlloc> from = storedCurrent();
    int first = 0;
    for (int made = 0; made < n; ++made) {
      const int serial = indents::AppndTAlloc(session(), view_, kind, options, from);
      if (serial == 0) break;
      passive_.append(kind == IndentKind::Cluster ? IndentGrid::kPassiveCluster : IndentGrid::kPassiveRegular,
                      serial);
      if (first == 0) first = serial;
    }
    if (first != 0) selectSerial(first);
  });
}

void IndentWindow::askAndCreateIndents(IndentKind kind) {
  NumberDialog number(kind == IndentKind::Regular ? QStringLiteral("Enter the number of Regular Indents to create")
                                                  : QStringLiteral("Enter the number of Cluster Indents to create"),
                      prompter(), this);
  // Nothing happens if the dialog is cancelled or the number is below 1.
  if (number.exec() != QDialog::Accepted || number.number() < 1) return;
  newIndents(kind, number.number());
}

// ---- State changes ---------------------------------------------------------------------------

void IndentWindow::activate() {
  command([this] {
    save();
    // Only a passive selection can be activated.
    if (!selection_ || selection_->activeGrid) return;
    const int serial = selection_->serial;
    const indents::ActivationResult result = indents::MakeActv(session(), serial, indents::Interaction::Interactive);
    if (!result.activated) {
      indents::loadPassiveGrid(store(), session().schoolCode(), view_, passive_);  // a break-up adds copies
      selectSerial(serial);
      // The panel is redrawn before `focusFailure`, so the field chosen for a count failure (count
      // or cluster size) is already the visible one. When validation asks for examination,
      // statistics page 2 opens.
      showPanel();
      focusFailure(result.validation.failure);
      if (result.validation.examine) openStatistics(2);
      return;
    }
    // The new active indent must be seen: a narrowed active grid shows everything again.
    if (filter_.narrowed()) filter_ = {};
    indents::loadPassiveGrid(store(), session().schoolCode(), view_, passive_);
    // Both grids are reloaded, and the indent is selected again by serial, now in the active grid.
    indents::loadActiveGrid(store(), session().schoolCode(), view_, filter_, active_);
    selectSerial(serial);
  });
}

void IndentWindow::activateAll() {
  command([this] {
    save();
    indents::ActivateAll(session(), passive_.serials());
    // `loadGrids` also clears the filters, so every newly activated indent shows. The previous
    // selection is kept by serial in whichever grid now holds it.
    loadGrids(selectedSerial());
  });
}

void IndentWindow::deactivate() {
  command([this] {
    // Only an active selection can be made passive. There is no save here, since the panel's
    // editing paths start editing only on passive indents.
    if (!selection_ || !selection_->activeGrid) return;
    const int serial = selection_->serial;
    if (!indents::MakePsv(session(), serial, indents::Interaction::Interactive)) return;
    indents::loadPassiveGrid(store(), session().schoolCode(), view_, passive_);
    indents::loadActiveGrid(store(), session().schoolCode(), view_, filter_, active_);
    selectSerial(serial);
  });
}

void IndentWindow::passiveAll() {
  command([this] {
    save();
    // The grids are reloaded only when `PassiveAll` reports success.
    if (!indents::PassiveAll(session(), active_.serials())) return;
    loadGrids(selectedSerial());
  });
}

void IndentWindow::deleteIndent() {
  command([this] {
    if (!selection_) return;
    // Pending edits of the deleted indent are dropped, not saved. Its cell is removed from its
    // grid directly, without a reload, and nothing stays selected.
    editing_ = false;
    indents::deleteIndent(session(), selection_->serial);
    (selection_->activeGrid ? active_ : passive_).remove(selection_->cell);
    selectSerial(std::nullopt);
  });
}

void IndentWindow::deleteAll(bool activeGrid) {
  command([this, activeGrid] {
    save();
    const bool done = activeGrid ? indents::DeleteAllActive(session(), active_.serials())
                                 : indents::DeleteAllPassive(session(), passive_.serials());
    // After a deletion, both grids are reloaded with nothing selected.
    if (done) loadGrids(std::nullopt);
  });
}

// ---- Allocation ------------------------------------------------------------------------------

void IndentWindow::allocate() {
  // The toolbar action is enabled only for an active selection that is short of its count, so
  // `selection_` is set when the work below runs.
  if (!allocateIndent_->isEnabled()) return;
  int serial = 0;
  indents::AllocateIndentResult result;
  command([&] {
    serial = selection_->serial;
    session().AllocMode = 'S';
    indents::EngineAllocator allocator(application_.ports().progress, application_.ports().clock);
    result = indents::AllocateIndent(session(), allocator, application_.ports().clock, serial);
    if (result.followUp == indents::AllocateFollowUp::OpenAssistance) {
      // When allocation asks for it, the assistance window continues with the same allocator and
      // serial before the grid is reloaded.
      assistAndAllocate(application_, allocator, serial, result.diagnosis, showHelp_, this);
    }
    // The active grid is reloaded so the new allocated count shows, and the indent is then
    // selected again by serial.
    reloadActive();
    selectSerial(serial);
  });
}

void IndentWindow::undoAllocation() {
  command([this] {
    if (!selection_ || !selection_->activeGrid) return;
    const int serial = selection_->serial;
    // Only an active selection can have its allocation undone; the grid is then reloaded and the
    // same serial selected again.
    indents::UndoAllocation(session(), serial, indents::Interaction::Interactive);
    indents::loadActiveGrid(store(), session().schoolCode(), view_, filter_, active_);
    selectSerial(serial);
  });
}

void IndentWindow::undoAllocationAll() {
  command([this] {
    // The selection is kept by serial across the reload.
    const std::optional<int> serial = selectedSerial();
    indents::UndoAllocationAll(session(), active_.serials());
    indents::loadActiveGrid(store(), session().schoolCode(), view_, filter_, active_);
    selectSerial(serial);
  });
}

// ---- Windows opened from here ----------------------------------------------------------------

void IndentWindow::chooseConstraint() {
  // The button is treated like entering a field, so on an active indent the person is first
  // offered to make it passive. The constraint window gets the cluster size for a cluster and 0
  // for a regular indent. An accepted outcome is applied to the working copy and saved at once.
  if (!current_ || !panelFieldEntered(pickConstraint_)) return;
  command([this] {
    const std::optional<store::TSchl> school = session().school();
    if (!school) return;
    ConstraintWindow window(
        fromUtf8(setup::constraintCaption(school->SNAME, setup::ConstraintUse::Allocation)), current_->AQUERY,
        indents::isCluster(*current_) ? current_->AINCLUSOF : 0, setup::constraintWeek(*school), prompter(),
        showHelp_, this);
    if (window.exec() != QDialog::Accepted || !window.outcome()) return;
    enterEditing();
    indents::applyConstraint(*current_, *window.outcome());
    save();
  });
}

void IndentWindow::occurrence(bool subjectLimits) {
  command([&] {
    // The occurrence window edits either the subject limits or the resource limits. `command` then
    // redraws the panel, so its limit fields show the new values.
    OccurrenceWindow window(application_, subjectLimits ? store::LimitKind::Subject : store::LimitKind::Resource,
                            showHelp_, this);
    window.exec();
  });
}

void IndentWindow::defaults() {
  command([this] {
    DefaultsWindow window(application_, showHelp_, this);
    window.exec();
  });
}

void IndentWindow::allocateOptions() {
  command([this] {
    AllocateOptionsWindow window(application_, showHelp_, this);
    window.exec();
  });
}

void IndentWindow::indentHelp() {
  // Opened without `command`, since showing the glyph help changes nothing in this window.
  GlyphHelpWindow help(this);
  help.exec();
}

void IndentWindow::viewAsTable(bool activeGrid) {
  command([&] {
    // Saving first makes the table, which reads the store, show the latest edits. The chosen
    // serial is selected in whichever grid holds it.
    save();
    IndentTableWindow table(application_, view_, activeGrid, this);
    if (table.exec() != QDialog::Accepted || table.chosenSerial() == 0) return;
    selectSerial(table.chosenSerial());
  });
}

// "Active Grid Statistics" of the viewed item, on `page`.
void IndentWindow::openStatistics(int page) {
  // Only page 2 (from a failed activation) and page 1 (from the menu) are requested here.
  openActiveGridStatistics(application_, showHelp_, this, session().schoolCode(), view_.kind, view_.code, page);
}

// The item menu's "&Statistics ": those of the item in the field the menu was opened on.
void IndentWindow::openItemStatistics(Dimension dimension) {
  command([&] {
    // A code of 0 means the field names no item, and then no statistics open.
    const int code = fieldItemCode(dimension);
    if (code == 0) return;
    const char kind = dimension == Dimension::Class ? 'C' : dimension == Dimension::Resource ? 'T' : 'S';
    openActiveGridStatistics(application_, showHelp_, this, session().schoolCode(), kind, code);
  });
}

// The item a field of the edit panel names: the indent's, or the viewed item in its own field.
int IndentWindow::fieldItemCode(Dimension dimension) const {
  // Uses the indent's own code, or the viewed item when the field is the view's own dimension. For
  // example, in a class view of class 12, an indent whose class is 0 gives 12, and one whose class
  // is 7 gives 7. The subject of an indent with none gives 0.
  const store::TAlloc indent = current_.value_or(store::TAlloc{});
  return dimension == Dimension::Class      ? (indent.ACLASS ? indent.ACLASS : view_.kind == 'C' ? view_.code : 0)
         : dimension == Dimension::Resource ? (indent.ATEACHER ? indent.ATEACHER : view_.kind == 'T' ? view_.code : 0)
                                            : (indent.ASUBJECT ? indent.ASUBJECT : view_.kind == 'S' ? view_.code : 0);
}

void IndentWindow::pickItem(Dimension dimension) {
  // Asks `panelFieldEntered` with the combo of that dimension, so an active indent must first be
  // made passive.
  if (!current_ || !panelFieldEntered(dimension == Dimension::Class      ? static_cast<QWidget*>(class_)
                                      : dimension == Dimension::Resource ? static_cast<QWidget*>(resource_)
                                                                         : static_cast<QWidget*>(subject_)))
    return;
  command([&] {
    int chosen = 0;
    if (dimension == Dimension::Subject) {
      SubjectWindow window(application_, showHelp_, this);
      window.prepare(SubjectWindow::Mode::Browse, current_->ASUBJECT, current_->ASUBJECT);
      if (window.exec() == QDialog::Accepted) chosen = window.chosenSubject();
    } else {
      const int code = dimension == Dimension::Class ? current_->ACLASS : current_->ATEACHER;
      SelectionWindow window(application_, itemKind(dimension), showHelp_, this);
      window.prepare(code, code);
      if (window.exec() == QDialog::Accepted) chosen = window.chosenCode();
    }
    // The lookups are refilled even when nothing is chosen, since the selection window may have
    // added or renamed items. A choice of 0 leaves the indent unchanged; any other choice is set
    // on the working copy and saved at once.
    fillLookups();
    if (chosen == 0) return;
    enterEditing();
    (dimension == Dimension::Class ? current_->ACLASS : dimension == Dimension::Resource ? current_->ATEACHER
                                                                                         : current_->ASUBJECT) = chosen;
    save();
  });
}

void IndentWindow::newItem(Dimension dimension) {
  command([&] {
    if (dimension == Dimension::Subject) {
      SubjectWindow window(application_, showHelp_, this);
      window.prepare(SubjectWindow::Mode::New, 0);
      window.exec();
    } else {
      ItemDialog dialog(application_, itemKind(dimension), showHelp_, this);
      dialog.startNew();
      dialog.exec();
    }
    // The new item joins the lists; the indent in hand keeps its values.
    fillLookups();
  });
}

void IndentWindow::editItem(Dimension dimension) {
  command([&] {
    // Edits the item named by the field. Afterwards the lookups, the title and the viewed name are
    // refreshed, since the edited item may be the viewed one.
    const int code = fieldItemCode(dimension);
    if (code == 0) return;
    if (dimension == Dimension::Subject) {
      SubjectWindow window(application_, showHelp_, this);
      window.prepare(SubjectWindow::Mode::Edit, code, code);
      window.exec();
    } else {
      ItemDialog dialog(application_, itemKind(dimension), showHelp_, this);
      // Nothing opens when `startEdit` cannot load the item.
      if (!dialog.startEdit(code)) return;
      dialog.exec();
    }
    fillLookups();
    setWindowTitle(fromUtf8(indents::indentWindowCaption(store(), session().schoolCode(), view_)));
    viewed_->setText(fromUtf8(indents::viewedName(store(), session().schoolCode(), view_)));
  });
}

// ---- Filters ---------------------------------------------------------------------------------

void IndentWindow::setFilterStatus(AllocationFilter status) {
  command([&] {
    // Saves, then reloads only the active grid with the new status; the restrictions stay as they
    // are.
    save();
    filter_.status = status;
    reloadActive();
  });
}

void IndentWindow::chooseRestriction(int which) {
  command([&] {
    save();
    // Choices are built from the store for the view, the current filter and this restriction slot.
    // An empty list is reported and leaves the filter unchanged.
    const std::vector<indents::NamedCode> choices =
        indents::restrictionChoices(store(), session().schoolCode(), view_, filter_, which);
    if (choices.empty()) {
      prompter().info("No items in the list.");
      return;
    }
    std::vector<SelectionList::Item> items;
    for (const indents::NamedCode& choice : choices) items.push_back({choice.code, fromUtf8(choice.name)});
    SelectionList::Options options;
    options.kind = SelectionList::Kind::Given;
    options.label = fromUtf8(indents::dimensionCaption(indents::otherDimensions(view_.kind)[which])) +
                    QStringLiteral(" :");
    SelectionList list(std::move(items), options, this);
    if (list.exec() != QDialog::Accepted || list.chosen() == 0) return;
    // The chosen code is matched back to its choice to recover the name that the restriction
    // button will show.
    for (const indents::NamedCode& choice : choices) {
      if (choice.code == list.chosen()) setRestriction(which, choice);
    }
  });
}

void IndentWindow::setRestriction(int which, const indents::NamedCode& choice) {
  // No `command` here: this is called from inside the work of `chooseRestriction`, whose redraw
  // follows.
  filter_.restriction[which] = indents::ActiveGridFilter::Restriction{choice.code, choice.name};
  reloadActive();
}

void IndentWindow::resetRestrictions() {
  command([this] {
    // Clears both restrictions; the allocation status filter is kept.
    filter_.restriction = {};
    reloadActive();
  });
}

// ---- Views and other windows -----------------------------------------------------------------

void IndentWindow::step(Step where) {
  command([&] {
    save();
    // An empty result means there is no item to step to, and the view stays as it was.
    if (const std::optional<indents::IndentView> item = indents::stepViewedItem(session(), view_.kind, where)) {
      view_ = *item;
      loadGrids(std::nullopt);
    }
  });
}

void IndentWindow::listSelect() {
  command([this] {
    save();
    SelectionList::Options options;
    options.kind = view_.kind == 'T'   ? SelectionList::Kind::Resource
                   : view_.kind == 'S' ? SelectionList::Kind::Subject
                                       : SelectionList::Kind::Class;
    // The list opens with the viewed item already chosen. The view changes only if the session
    // accepts the chosen item.
    options.chosen = {view_.code};
    SelectionList list(session(), options, this);
    if (list.exec() != QDialog::Accepted || list.chosen() == 0) return;
    const indents::IndentView chosen{view_.kind, list.chosen()};
    if (!indents::selectViewedItem(session(), chosen)) return;
    view_ = chosen;
    loadGrids(std::nullopt);
  });
}

void IndentWindow::switchView(char viewKind) {
  command([&] {
    save();
    // The indent in hand leads the way: its class, resource or subject becomes the viewed item.
    const std::optional<store::TAlloc> indent = storedCurrent();
    const int fromIndent = !indent                 ? 0
                           : viewKind == 'C' ? indent->ACLASS
                           : viewKind == 'T' ? indent->ATEACHER
                                             : indent->ASUBJECT;
    // Fallback order: the item of the selected indent; otherwise the session's current item of
    // that kind; otherwise the first item, if the kind has any. When the kind has no items, the
    // view does not change.
    if (fromIndent == 0 || !indents::selectViewedItem(session(), {viewKind, fromIndent})) {
      if (!indents::viewedItem(session(), viewKind)) {
        if (!indents::viewHasItems(session(), viewKind)) return;
        indents::stepViewedItem(session(), viewKind, Step::First);
      }
    }
    const std::optional<indents::IndentView> item = indents::viewedItem(session(), viewKind);
    if (!item) return;
    session().viewKind = viewKind;
    view_ = *item;
    // The grids load with the indent's serial, so it stays selected if it is part of the new view.
    loadGrids(indent ? std::optional<int>(indent->ASERIALNO) : std::nullopt);
  });
}

void IndentWindow::requestWindow(char pending, char viewKind) {
  // The window closes only after the work ran to the end. A request the session cannot serve
  // returns early and keeps the window open.
  bool leaving = false;
  command([&] {
    save();
    // The availability window opens on the viewed item, or on the selected indent's class or resource.
    if (pending == 'A') {
      const std::optional<store::TAlloc> indent = storedCurrent();
      // For another kind, the selected indent's class or resource becomes the session's viewed
      // item. Without a selected indent nothing is requested. A class availability is requested as
      // 'A' and a resource one as 'T'.
      if (viewKind != view_.kind) {
        if (!indent || !indents::selectViewedItem(session(), {viewKind, viewKind == 'C' ? indent->ACLASS
                                                                                         : indent->ATEACHER}))
          return;
      }
      session().viewKind = viewKind;
      session().pendingWindow = viewKind == 'C' ? 'A' : 'T';
    } else {
      session().pendingWindow = pending;
    }
    leaving = true;
  });
  // `accept` runs outside `command`, so the redraw happens before the window closes.
  if (leaving) accept();
}

void IndentWindow::done(int result) {
  // Every way of closing passes here, so pending edits are posted first. A failure is reported by
  // the prompter, and the window closes anyway.
  guarded(prompter(), [this] { save(); });
  QDialog::done(result);
}

}  // namespace tavrel::app
