#include "app/setup/school_view.h"
#include "app/setup/typed_boxes.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/setup/bulk_indent_commands.h"
#include "app/setup/grid_help_dialog.h"
#include "app/setup/item_dialog.h"
#include "app/setup/item_grid_model.h"
#include "app/setup/number_dialog.h"
#include "app/setup/subject_window.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/guarded.h"
#include "app/shell/list_picker.h"
#include "app/shell/not_available.h"
#include "app/shell/pictures.h"
#include "app/shell/school_picker.h"
#include "core/grid/grid_navigation.h"
#include "core/setup/item_deletion.h"
#include "core/setup/items.h"
#include "core/setup/schools.h"
#include "core/setup/subjects.h"

namespace tavrel::app {

using setup::GridKind;

namespace {

constexpr int kCellWidth = 128;
constexpr int kCellHeight = 30;
constexpr int kNameWidth = 25;

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

int slot(GridKind kind) {
  return static_cast<int>(kind);
}

constexpr std::array<GridKind, 3> kKinds = {GridKind::Class, GridKind::Resource, GridKind::Subject};

// The words each grid puts into the captions it sets.
struct KindWords {
  const char* singular;  // "Class"
  const char* plural;    // "Classes"
  const char* all;       // "Applies to All Classes:"
  const char* itemView;  // hint / popup
  const char* itemViewPopup;
  const char* timetableHint;  // on entering the grid
  const char* timetableHintChosen;
  const char* timetablePopup;
  const char* timetablePopupChosen;
  const char* listHint;
  const char* listPopup;
  const char* createMultiple;
  const char* deleteAll;
  const char* gridHelp;
  const char* statisticsAll;
  const char* noNameForEdit;
};

const KindWords& words(GridKind kind) {
  static const KindWords classes{"Class", "Classes", "Applies to All Classes:", "Class View", "Cl&ass View",
                                 "Class Availability/Timetble", "Class Availability/Timetable",
                                 "Class Availability/&Timetable", "Class Availability/&Timetable",
                                 "Class List Select", "Class List S&elect", "Create &Multiple Classes",
                                 "Delete A&ll Classes", "Class Grid &Help", "&Statistics All Classes",
                                 "No Class name entered for edit."};
  static const KindWords resources{"Resource", "Resources", "Applies to All Resources:", "Resource View",
                                   "Resource V&iew", "Resource Availability/Timetble",
                                   "Resource Availability/Timetable", "Resource &Availability/Timetable",
                                   "Resource &Availabilty/Timetable", "Resource List Select",
                                   "Res&ource List Select", "Create &Multiple Resources", "Delete A&ll Resources",
                                   "Resource Grid &Help", "&Statistics All Resources",
                                   "No Resource name entered for edit."};
  static const KindWords subjects{"Subject", "Subjects", "Applies to All Subjects:", "Subject View",
                                  "Subject &View", "", "", "", "", "Subject List Select", "S&ubject List Select",
                                  "Create &Multiple Subjects", "Delete A&ll Subjects", "Subject Grid &Help",
                                  "&Statistics All Subjects", "No Subject name entered for edit."};
  switch (kind) {
    case GridKind::Class:
      return classes;
    case GridKind::Resource:
      return resources;
    case GridKind::Subject:
      break;
  }
  return subjects;
}

setup::ItemKind itemKind(GridKind kind) {
  return kind == GridKind::Class ? setup::ItemKind::Class : setup::ItemKind::Resource;
}

indents::IndentScope scopeOf(GridKind kind, int code) {
  switch (kind) {
    case GridKind::Class:
      return indents::IndentScope::ofClass(code);
    case GridKind::Resource:
      return indents::IndentScope::ofResource(code);
    case GridKind::Subject:
      break;
  }
  return indents::IndentScope::ofSubject(code);
}

QToolButton* barButton(QWidget* parent, const char* name, int pictureNumber) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIconSize(QSize(28, 28));
  button->setAutoRaise(true);
  if (pictureNumber > 0) button->setIcon(picture(pictureNumber));
  return button;
}

QLineEdit* counterBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::ClickFocus);
  box->setMaximumWidth(56);
  return box;
}

}  // namespace

struct SchoolView::Grid {
  ItemGridModel* model = nullptr;
  QTableView* view = nullptr;
  QGroupBox* box = nullptr;
  QWidget* filters = nullptr;
  QComboBox* status = nullptr;
  QComboBox* basis = nullptr;
  QToolButton* single = nullptr;
  QToolButton* multi = nullptr;
};

struct SchoolView::Panel {
  QGroupBox* box = nullptr;
  QLineEdit* name = nullptr;
  QLineEdit* available = nullptr;
  QLineEdit* indented = nullptr;
  QLineEdit* indentedGroup = nullptr;
  QLineEdit* allocated = nullptr;
  QLineEdit* allocatedGroup = nullptr;
  QCheckBox* group = nullptr;
  QCheckBox* partTime = nullptr;
  QLineEdit* perSequence = nullptr;
  QLineEdit* perDay = nullptr;
  QLineEdit* perWeek = nullptr;
  QToolButton* attribute = nullptr;
  std::vector<QLineEdit*> counters;
};

struct SchoolView::ItemCommand {
  QAction* action;
  bool setup::ItemCommands::*allowed;
};

// ---- Building the window -------------------------------------------------------------------------

SchoolView::SchoolView(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent),
      application_(application),
      showHelp_(std::move(showHelp)),
      progress_(this),
      rowsProgress_(this) {
  setObjectName(QStringLiteral("TF11"));
  setModal(true);
  resize(1000, 720);

  buildButtonBar();
  buildGrid(GridKind::Class, "Class Grid:", "DGCls");
  buildGrid(GridKind::Resource, "Resource Grid:", "DGTch");
  buildGrid(GridKind::Subject, "Subject Grid:", "DGSub");
  buildPanels();
  buildGridMenu();

  hintPanel_ = new QGroupBox(this);
  hintPanel_->setObjectName(QStringLiteral("PnlHint"));
  priorItem_ = new QLabel(hintPanel_);
  priorItem_->setObjectName(QStringLiteral("STxtPrior"));
  tabHint_ = new QLabel(hintPanel_);
  auto* hintLayout = new QHBoxLayout(hintPanel_);
  hintLayout->addWidget(priorItem_);
  hintLayout->addWidget(tabHint_);
  hintLayout->addWidget(new QLabel(QStringLiteral("Press F3 to discontinue."), hintPanel_));
  hintLayout->addWidget(new QLabel(QStringLiteral("Press F4 to edit attributes."), hintPanel_));
  hintLayout->addStretch(1);
  hintPanel_->setVisible(false);

  auto* gridsColumn = new QVBoxLayout;
  for (GridKind kind : kKinds) gridsColumn->addWidget(grid(kind).box);
  auto* detailsColumn = new QVBoxLayout;
  for (GridKind kind : kKinds) detailsColumn->addWidget(panel(kind).box);
  detailsColumn->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(gridsColumn, 1);
  auto* detailsHolder = new QWidget(this);
  detailsHolder->setLayout(detailsColumn);
  detailsHolder->setFixedWidth(250);
  middle->addWidget(detailsHolder);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buttonBar_);
  layout->addWidget(hintPanel_);
  layout->addLayout(middle, 1);
  layout->addWidget(progress_.widget());

  auto* topMenuKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
  connect(topMenuKey, &QShortcut::activated, this, [this] { topMenu_->popup(mapToGlobal(QPoint(0, 0))); });
  addHelpKey(*this, "F11", showHelp_);
  connect(qApp, &QApplication::focusChanged, this, &SchoolView::focusMoved);
}

SchoolView::~SchoolView() {
  disconnect(qApp, nullptr, this, nullptr);
  for (Grid* shown : grids_) delete shown;
  for (Panel* shown : panels_) delete shown;
  for (ItemCommand* command : itemCommands_) delete command;
}

SchoolView::Grid& SchoolView::grid(GridKind kind) {
  return *grids_[static_cast<std::size_t>(slot(kind))];
}
const SchoolView::Grid& SchoolView::grid(GridKind kind) const {
  return *grids_[static_cast<std::size_t>(slot(kind))];
}
SchoolView::Panel& SchoolView::panel(GridKind kind) {
  return *panels_[static_cast<std::size_t>(slot(kind))];
}
QTableView* SchoolView::gridView(GridKind kind) const {
  return grid(kind).view;
}
ItemGridModel* SchoolView::gridModel(GridKind kind) const {
  return grid(kind).model;
}
QGroupBox* SchoolView::detailsPanel(GridKind kind) const {
  return panels_[static_cast<std::size_t>(slot(kind))]->box;
}
QLineEdit* SchoolView::nameBox(GridKind kind) const {
  return panels_[static_cast<std::size_t>(slot(kind))]->name;
}

void SchoolView::buildButtonBar() {
  buttonBar_ = new QWidget(this);
  buttonBar_->setObjectName(QStringLiteral("ButtonBar"));
  buttonBar_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto action = [this](const QString& caption, const char* name, int pictureNumber) {
    auto* made = new QAction(pictureNumber > 0 ? picture(pictureNumber) : QIcon(), caption, this);
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  // The indent window that shows an item's indents comes with its own part of the program.
  itemView_ = action(QStringLiteral("Cl&ass View"), "actionItemView", kPictureClassView);
  itemView_->setEnabled(false);
  itemView_->setToolTip(QStringLiteral("Class View\n") + QString::fromLatin1(kNotAvailable));
  itemTimetable_ = action(QStringLiteral("Class Availability/&Timetable"), "actionItemTimetable",
                          kPictureClassAvailability);
  connect(itemTimetable_, &QAction::triggered, this, [this] { requestItemTimetable(); });
  institutionView_ = action(QStringLiteral("&Institution View"), "actionInstitutionView", kPictureInstitutionView);
  institutionView_->setToolTip(QStringLiteral("Institution View"));
  connect(institutionView_, &QAction::triggered, this, [this] { requestInstitutionView(); });
  itemListSelect_ = action(QStringLiteral("Class List S&elect"), "actionItemListSelect", kPictureListSelect);
  itemListSelect_->setShortcut(QKeySequence(Qt::Key_F5));
  connect(itemListSelect_, &QAction::triggered, this, [this] { selectItemFromList(); });
  addAction(itemListSelect_);
  schoolListSelect_ = action(QStringLiteral("&School List Select"), "actionSchoolListSelect", kPictureSchoolView);
  schoolListSelect_->setToolTip(QStringLiteral("School List Select"));
  connect(schoolListSelect_, &QAction::triggered, this, [this] { selectSchoolFromList(); });
  close_ = action(QStringLiteral("C&lose"), "actionClose", kPictureExit);
  close_->setToolTip(QStringLiteral("Close"));
  connect(close_, &QAction::triggered, this, &QDialog::reject);

  auto* layout = new QHBoxLayout(buttonBar_);
  layout->setContentsMargins(0, 0, 0, 0);
  for (auto [name, shown] : {std::pair{"SBItemVw", itemView_}, {"SBItemTT", itemTimetable_},
                             {"SBInstVw", institutionView_}, {"SBLstSelct", itemListSelect_},
                             {"SBSchLstSelct", schoolListSelect_}}) {
    QToolButton* button = barButton(buttonBar_, name, 0);
    button->setDefaultAction(shown);
    layout->addWidget(button);
  }
  const char* const navigatorNames[] = {"SBFirst", "SBPrior", "SBNext", "SBLast"};
  const char* const navigatorText[] = {"|<", "<", ">", ">|"};
  const char* const navigatorHints[] = {"First School", "Prior School", "Next School", "Last School"};
  const store::Step steps[] = {store::Step::First, store::Step::Prior, store::Step::Next, store::Step::Last};
  for (std::size_t i = 0; i < navigator_.size(); ++i) {
    QToolButton* button = barButton(buttonBar_, navigatorNames[i], 0);
    button->setText(QString::fromLatin1(navigatorText[i]));
    button->setToolTip(QString::fromLatin1(navigatorHints[i]));
    const int step = static_cast<int>(steps[i]);
    connect(button, &QToolButton::clicked, this, [this, step] { stepSchool(step); });
    navigator_[i] = button;
    layout->addWidget(button);
  }
  QToolButton* closeButton = barButton(buttonBar_, "SBCls", 0);
  closeButton->setDefaultAction(close_);
  layout->addWidget(closeButton);
  layout->addSpacing(12);
  buildCreationPages(buttonBar_);
  layout->addWidget(pages_);
  layout->addStretch(1);

  topMenu_ = new QMenu(this);
  topMenu_->setObjectName(QStringLiteral("PMTop"));
  topMenu_->setToolTipsVisible(true);
  for (QAction* shown : {itemView_, itemTimetable_, institutionView_, itemListSelect_, schoolListSelect_, close_})
    topMenu_->addAction(shown);
  connect(buttonBar_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& where) { topMenu_->popup(buttonBar_->mapToGlobal(where)); });
}

void SchoolView::buildCreationPages(QWidget* parent) {
  pages_ = new QTabWidget(parent);
  pages_->setObjectName(QStringLiteral("PCCreate"));
  auto* single = new QWidget(pages_);
  auto* multi = new QWidget(pages_);
  auto* singleLayout = new QHBoxLayout(single);
  auto* multiLayout = new QHBoxLayout(multi);
  singleLayout->setContentsMargins(2, 2, 2, 2);
  multiLayout->setContentsMargins(2, 2, 2, 2);
  struct Made {
    const char* singleName;
    const char* singleHint;
    const char* multiName;
    const char* multiHint;
    int picture;
  };
  const Made made[] = {
      {"SBNewCls", "Double click here to add Class", "SBMultiCls", "Double click here to add multiple Classes",
       kPictureClassCell},
      {"SBNewTch", "Double click here to add Resource", "SBMultiTch",
       "Double click here to add multiple Resources", kPictureResourceCell},
      {"SBNewSub", "Double click here to add Subject", "SBMultiSub", "Double click here to add multiple Subjects",
       kPictureSubjectCell},
  };
  for (std::size_t i = 0; i < std::size(made); ++i) {
    grids_[i] = new Grid;
    QToolButton* one = barButton(single, made[i].singleName, made[i].picture);
    one->setToolTip(QString::fromLatin1(made[i].singleHint));
    one->installEventFilter(this);
    singleLayout->addWidget(one);
    QToolButton* many = barButton(multi, made[i].multiName, made[i].picture);
    many->setToolTip(QString::fromLatin1(made[i].multiHint));
    many->setText(QStringLiteral("+"));
    many->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    many->installEventFilter(this);
    multiLayout->addWidget(many);
    grids_[i]->single = one;
    grids_[i]->multi = many;
  }
  pages_->addTab(single, QStringLiteral("Single"));
  pages_->addTab(multi, QStringLiteral("Multi"));
  pages_->setMaximumHeight(72);
}

void SchoolView::buildGrid(GridKind kind, const char* title, const char* name) {
  Grid& shown = grid(kind);
  shown.model = new ItemGridModel(kind, this);
  shown.box = new QGroupBox(QString::fromLatin1(title), this);
  shown.view = new QTableView(shown.box);
  shown.view->setObjectName(QString::fromLatin1(name));
  shown.view->setModel(shown.model);
  shown.view->horizontalHeader()->setVisible(false);
  shown.view->verticalHeader()->setVisible(false);
  shown.view->horizontalHeader()->setDefaultSectionSize(kCellWidth);
  shown.view->verticalHeader()->setDefaultSectionSize(kCellHeight);
  shown.view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  shown.view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  shown.view->setIconSize(QSize(22, 22));
  shown.view->setTextElideMode(Qt::ElideRight);
  shown.view->setSelectionMode(QAbstractItemView::SingleSelection);
  shown.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  shown.view->setShowGrid(false);
  shown.view->setWordWrap(false);
  shown.view->setFixedHeight(kCellHeight * setup::ItemGrid::kRows + 22);
  shown.view->setContextMenuPolicy(Qt::CustomContextMenu);
  shown.view->installEventFilter(this);
  connect(shown.view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, kind](const QModelIndex& now) {
            guarded(prompter(), [&] { chooseCell(kind, ItemGridModel::cellOf(now)); });
          });
  connect(shown.view, &QWidget::customContextMenuRequested, this, [this, kind](const QPoint& where) {
    guarded(prompter(), [&] {
      enterGrid(kind);
      const QModelIndex index = grid(kind).view->indexAt(where);
      if (index.isValid() && index != grid(kind).view->currentIndex()) {
        grid(kind).view->setCurrentIndex(index);
      } else {
        chooseCell(kind, ItemGridModel::cellOf(grid(kind).view->currentIndex()));
      }
    });
    gridMenu_->popup(grid(kind).view->viewport()->mapToGlobal(where));
  });

  shown.filters = new QWidget(shown.box);
  shown.status = new QComboBox(shown.filters);
  const QString prefix = kind == GridKind::Class ? QStringLiteral("Cls")
                         : kind == GridKind::Resource ? QStringLiteral("Tch")
                                                      : QStringLiteral("Sub");
  shown.status->setObjectName(QStringLiteral("CBx") + prefix + QStringLiteral("Status"));
  shown.status->addItems({QStringLiteral("All"), QStringLiteral("Allocated"), QStringLiteral("Incomplete"),
                          QStringLiteral("No Active Indent"), QStringLiteral("Passive Present")});
  connect(shown.status, &QComboBox::activated, this, [this, kind](int index) { setStatus(kind, index + 1); });
  shown.basis = new QComboBox(shown.filters);
  shown.basis->setObjectName(QStringLiteral("CBx") + prefix + QStringLiteral("Basis"));
  shown.basis->addItem(QStringLiteral("Indented"));
  if (kind == GridKind::Class) shown.basis->addItem(QStringLiteral("Available"));
  if (kind == GridKind::Resource) shown.basis->addItem(QStringLiteral("Maximum"));
  connect(shown.basis, &QComboBox::activated, this, [this, kind](int index) { setBasis(kind, index + 1); });
  const char* filterCaption = kind == GridKind::Class      ? "Class Filter:"
                              : kind == GridKind::Resource ? "Resource Filter:"
                                                           : "Subject Filter";
  auto* filterLayout = new QHBoxLayout(shown.filters);
  filterLayout->setContentsMargins(0, 0, 0, 0);
  filterLayout->addWidget(new QLabel(QString::fromLatin1(filterCaption), shown.filters));
  filterLayout->addWidget(shown.status);
  filterLayout->addWidget(new QLabel(QStringLiteral("w.r.t."), shown.filters));
  filterLayout->addWidget(shown.basis);
  filterLayout->addStretch(1);

  auto* layout = new QVBoxLayout(shown.box);
  layout->addWidget(shown.filters);
  layout->addWidget(shown.view);
}

void SchoolView::buildPanels() {
  for (GridKind kind : kKinds) {
    auto* shown = new Panel;
    panels_[static_cast<std::size_t>(slot(kind))] = shown;
    const KindWords& w = words(kind);
    shown->box = new QGroupBox(this);
    shown->box->setObjectName(kind == GridKind::Class      ? QStringLiteral("PnlCls")
                              : kind == GridKind::Resource ? QStringLiteral("PnlTch")
                                                           : QStringLiteral("PnlSub"));
    QWidget* box = shown->box;
    shown->name = new QLineEdit(box);
    shown->name->setObjectName(kind == GridKind::Class      ? QStringLiteral("DBECls")
                               : kind == GridKind::Resource ? QStringLiteral("DBETch")
                                                            : QStringLiteral("DBESub"));
    shown->name->setMaxLength(kNameWidth);
    shown->name->installEventFilter(this);
    keepUpperCase(shown->name);
    shown->attribute = barButton(box, kind == GridKind::Class      ? "SBClsAttr"
                                      : kind == GridKind::Resource ? "SBTchAttr"
                                                                   : "SBSubAttr",
                                 0);
    shown->attribute->setText(QStringLiteral("..."));
    shown->attribute->setToolTip(QStringLiteral("Edit attributes (F4)"));
    connect(shown->attribute, &QToolButton::clicked, this, [this] { editAttributes(); });

    auto* form = new QGridLayout(box);
    form->addWidget(new QLabel(QString::fromLatin1(w.singular), box), 0, 0);
    form->addWidget(shown->name, 0, 1, 1, 2);
    form->addWidget(shown->attribute, 0, 3);
    if (kind == GridKind::Subject) {
      shown->indented = counterBox(box, "DBESubInd");
      shown->allocated = counterBox(box, "DBESubAll");
      form->addWidget(new QLabel(QStringLiteral("Indented"), box), 1, 0);
      form->addWidget(shown->indented, 1, 1);
      form->addWidget(new QLabel(QStringLiteral("Allocated"), box), 2, 0);
      form->addWidget(shown->allocated, 2, 1);
      shown->counters = {shown->indented, shown->allocated};
    } else {
      const bool resource = kind == GridKind::Resource;
      shown->available = counterBox(box, resource ? "DBETchAvl" : "DBEClsAvl");
      shown->indented = counterBox(box, resource ? "DBETchSolo" : "DBEClsSolo");
      shown->indentedGroup = counterBox(box, resource ? "DBETchGroup" : "DBEClsGroup");
      shown->allocated = counterBox(box, resource ? "DBETchAllSolo" : "DBEClsAllSolo");
      shown->allocatedGroup = counterBox(box, resource ? "DBETchAllGroup" : "DBEClsAllGroup");
      shown->counters = {shown->available, shown->indented, shown->indentedGroup, shown->allocated,
                         shown->allocatedGroup};
      shown->group = new QCheckBox(QStringLiteral("Group"), box);
      shown->group->setObjectName(resource ? QStringLiteral("ChBxTchGroup") : QStringLiteral("ChBxClsGroup"));
      // The group flag changes only through the attribute button; a click says so.
      shown->group->setAttribute(Qt::WA_TransparentForMouseEvents);
      shown->group->setFocusPolicy(Qt::NoFocus);
      form->addWidget(new QLabel(QStringLiteral("Available"), box), 1, 0);
      form->addWidget(shown->available, 1, 1);
      form->addWidget(shown->group, 1, 2);
      form->addWidget(new QLabel(QStringLiteral("Solo"), box), 2, 1);
      form->addWidget(new QLabel(QStringLiteral("Group"), box), 2, 2);
      form->addWidget(new QLabel(QStringLiteral("Indented:"), box), 3, 0);
      form->addWidget(shown->indented, 3, 1);
      form->addWidget(shown->indentedGroup, 3, 2);
      form->addWidget(new QLabel(QStringLiteral("Allocated:"), box), 4, 0);
      form->addWidget(shown->allocated, 4, 1);
      form->addWidget(shown->allocatedGroup, 4, 2);
      if (resource) {
        shown->partTime = new QCheckBox(QStringLiteral("Part Time"), box);
        shown->partTime->setObjectName(QStringLiteral("ChBxPartTime"));
        connect(shown->partTime, &QCheckBox::toggled, this, [this](bool ticked) {
          if (!chosenKind_ || *chosenKind_ != GridKind::Resource || chosenCell_ < 0) return;
          const bool group = panel(GridKind::Resource).group->isChecked();
          grid(GridKind::Resource).model->redrawResource(chosenCell_, group, ticked);
        });
        form->addWidget(shown->partTime, 5, 0, 1, 2);
        form->addWidget(new QLabel(QStringLiteral("Period Upper Limits per "), box), 6, 0, 1, 4);
        shown->perSequence = limitBox(box, "DBESeq", 2, 56);
        shown->perDay = limitBox(box, "DBEDay", 2, 56);
        shown->perWeek = limitBox(box, "DBEWeek", 3, 56);
        int row = 7;
        for (auto [caption, limit] : {std::pair{"Sequence", shown->perSequence}, {"Day", shown->perDay},
                                      {"Week", shown->perWeek}}) {
          form->addWidget(new QLabel(QString::fromLatin1(caption), box), row, 0);
          form->addWidget(limit, row++, 1);
          limit->installEventFilter(this);
        }
      }
    }
    for (QLineEdit* counter : shown->counters) counter->installEventFilter(this);
    form->setColumnStretch(2, 1);
    shown->box->setVisible(false);
  }
}

void SchoolView::buildGridMenu() {
  gridMenu_ = new QMenu(this);
  gridMenu_->setObjectName(QStringLiteral("PMGrid"));
  gridMenu_->setToolTipsVisible(true);
  auto add = [this](const char* caption, const char* name) {
    QAction* made = gridMenu_->addAction(QString::fromLatin1(caption));
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  createMultiple_ = add("Create &Multiple", "actionCreateMultiple");
  connect(createMultiple_, &QAction::triggered, this, [this] { createMultiple(focused_); });
  gridMenu_->addSeparator();
  header_ = add("", "actionHeader");
  header_->setEnabled(false);
  gridMenu_->addSeparator();

  using setup::ItemCommands;
  auto itemCommand = [&](const char* caption, const char* name, bool ItemCommands::*allowed,
                         std::function<void(int)> work) {
    QAction* made = add(caption, name);
    itemCommands_.push_back(new ItemCommand{made, allowed});
    connect(made, &QAction::triggered, this, [this, work] { runItemCommand(work); });
  };
  using indents::BulkCaller;
  itemCommand("&Undo Timetable Allocations", "actionUndoAllocations", &ItemCommands::deleteActive, [this](int code) {
    indents::undoItemAllocations(session(), scopeOf(focused_, code), BulkCaller::Person);
  });
  gridMenu_->addSeparator();
  itemCommand("Make Passive Indents &Active", "actionMakePassiveActive", &ItemCommands::deletePassive,
              [this](int code) {
                indents::MakeActive1Click(session(), progress_, scopeOf(focused_, code), BulkCaller::Person);
              });
  itemCommand("Make Active Indents &Passive", "actionMakeActivePassive", &ItemCommands::deleteActive,
              [this](int code) {
                indents::MakePassive1Click(session(), progress_, scopeOf(focused_, code),
                                           indents::PassiveMode::MakePassive, BulkCaller::Person);
              });
  gridMenu_->addSeparator();
  itemCommand("Delete Passi&ve Indents", "actionDeletePassive", &ItemCommands::deletePassive, [this](int code) {
    indents::ZapP1Click(session(), progress_, scopeOf(focused_, code));
  });
  itemCommand("Delete A&ctive Indents", "actionDeleteActive", &ItemCommands::deleteActive, [this](int code) {
    indents::MakePassive1Click(session(), progress_, scopeOf(focused_, code), indents::PassiveMode::Delete,
                               BulkCaller::Person);
  });
  itemCommand("Delete &Both Passive and Active Indents", "actionDeleteBoth", &ItemCommands::deleteBoth,
              [this](int code) { indents::deleteBothPassiveAndActive(session(), progress_, scopeOf(focused_, code)); });
  gridMenu_->addSeparator();
  itemCommand("Apply &School Availability", "actionApplyAvailability", &ItemCommands::applySchoolAvailability,
              [this](int code) {
                indents::applySchoolAvailabilityToItem(
                    session(), progress_,
                    focused_ == GridKind::Class ? store::OwnerKind::Class : store::OwnerKind::Resource, code);
              });
  gridMenu_->addSeparator();
  deleteItem_ = add("&Delete Item", "actionDeleteItem");
  connect(deleteItem_, &QAction::triggered, this, [this] { deleteChosenItem(); });
  deleteAll_ = add("Delete A&ll", "actionDeleteAll");
  connect(deleteAll_, &QAction::triggered, this, [this] { deleteAllItems(); });
  gridMenu_->addSeparator();
  gridHelp_ = add("Class Grid &Help", "actionGridHelp");
  connect(gridHelp_, &QAction::triggered, this, [this] { showGridHelp(); });
  gridMenu_->addSeparator();
  // The statistics windows come with their own part of the program.
  itemStatistics_ = add("Item S&tatistics", "actionItemStatistics");
  statisticsAll_ = add("&Statistics All", "actionStatisticsAll");
  QAction* whatsThis = add("What's this?", "actionWhatsThis");
  for (QAction* later : {itemStatistics_, statisticsAll_, whatsThis}) {
    later->setToolTip(QString::fromLatin1(kNotAvailable));
    later->setEnabled(false);
  }
}

// ---- Opening and filling ---------------------------------------------------------------------------

void SchoolView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  guarded(prompter(), [this] {
    const char pending = session().pendingWindow;
    const char viewKind = session().viewKind;
    // Asked for by a window that showed an item ("S"): that item's cell is chosen again.
    std::optional<std::pair<GridKind, int>> returnTo;
    if (pending == 'S') {
      if (viewKind == 'C') {
        if (auto row = session().classes().current()) returnTo = std::pair{GridKind::Class, row->CLSCODE};
      } else if (viewKind == 'T') {
        if (auto row = session().resources().current()) returnTo = std::pair{GridKind::Resource, row->TCHCODE};
      } else if (viewKind == 'S') {
        if (auto row = session().subjects().current()) returnTo = std::pair{GridKind::Subject, row->SUBCODE};
      }
    }
    session().pendingWindow = 'N';
    fill();
    if (returnTo) {
      enterGrid(returnTo->first);
      selectCode(returnTo->first, returnTo->second);
      grid(returnTo->first).view->setFocus();
    } else {
      session().viewKind = 'N';
      grid(GridKind::Class).view->setFocus();
      enterGrid(GridKind::Class);
    }
  });
}

void SchoolView::fill() {
  BusyCursor busy;
  editing_ = false;
  editingCell_ = -1;
  chosenKind_.reset();
  chosenCell_ = -1;
  std::optional<store::TSchl> school = session().school();
  schoolCode_ = school ? school->SCHOOLCODE : 0;
  setWindowTitle(fromUtf8(school ? school->SNAME : std::string()) + QStringLiteral(" - School View"));
  const bool severalSchools = store().table<store::TSchl>().count(store::TSchl::primary) >= 2;
  schoolListSelect_->setEnabled(severalSchools);
  for (QToolButton* button : navigator_) button->setEnabled(severalSchools);
  for (GridKind kind : kKinds) {
    const store::ListChoice& choice = session().choice(setup::viewKindOf(kind));
    grid(kind).status->setCurrentIndex(static_cast<int>(choice.status) - 1);
    grid(kind).basis->setCurrentIndex(std::min(static_cast<int>(choice.basis), grid(kind).basis->count()) - 1);
    loadGrid(kind);
  }
}

void SchoolView::reload(GridKind kind) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    loadGrid(kind);
    grid(kind).view->setFocus();
    enterGrid(kind);
    const int items = grid(kind).model->grid().items();
    if (items > 0) selectCell(kind, items - 1);
  });
}

void SchoolView::loadGrid(GridKind kind) {
  BusyCursor busy;
  hintPanel_->setVisible(sequence_.has_value());
  hidePanels();
  enableItemCommands({}, false);
  header_->setText(QString());
  chosenKind_.reset();
  chosenCell_ = -1;
  const char viewKind = session().viewKind;
  session().viewKind = setup::viewKindOf(kind);
  grid(kind).model->load(session());
  session().viewKind = viewKind;
  showFilter(kind);
  enableGridCommands();
}

void SchoolView::showFilter(GridKind kind) {
  grid(kind).filters->setVisible(grid(kind).model->grid().filterShown());
}

void SchoolView::setStatus(GridKind kind, int status) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    session().set_gb_f(1, setup::viewKindOf(kind), status);
    grid(kind).status->setCurrentIndex(status - 1);
    loadGrid(kind);
  });
}

void SchoolView::setBasis(GridKind kind, int basis) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    session().set_gb_f(2, setup::viewKindOf(kind), basis);
    loadGrid(kind);
  });
}

// ---- Entering a grid and choosing a cell --------------------------------------------------------

void SchoolView::enterGrid(GridKind kind) {
  for (GridKind other : kKinds) {
    if (other != kind) panel(other).box->setVisible(false);
  }
  const KindWords& w = words(kind);
  if (focused_ != kind || !chosenKind_ || *chosenKind_ != kind) {
    itemView_->setText(QString::fromLatin1(w.itemViewPopup));
    itemView_->setToolTip(QString::fromLatin1(w.itemView) + QLatin1Char('\n') + QString::fromLatin1(kNotAvailable));
    if (kind != GridKind::Subject) {
      itemTimetable_->setText(QString::fromLatin1(w.timetablePopup));
      itemTimetable_->setToolTip(QString::fromLatin1(w.timetableHint));
    }
    itemListSelect_->setText(QString::fromLatin1(w.listPopup));
    itemListSelect_->setToolTip(QString::fromLatin1(w.listHint) + QStringLiteral(" (F5)"));
  }
  focused_ = kind;
  createMultiple_->setText(QString::fromLatin1(w.createMultiple));
  deleteAll_->setText(QString::fromLatin1(w.deleteAll));
  gridHelp_->setText(QString::fromLatin1(w.gridHelp));
  statisticsAll_->setText(QString::fromLatin1(w.statisticsAll));
  enableGridCommands();
}

void SchoolView::enableGridCommands() {
  const bool any = !grid(focused_).model->grid().cell(0).empty();
  const bool free = !sequence_;
  itemListSelect_->setEnabled(any && free);
  deleteAll_->setEnabled(any && free);
  gridHelp_->setEnabled(any);
  createMultiple_->setEnabled(free);
}

void SchoolView::enableItemCommands(const setup::ItemCommands& allowed, bool itemChosen) {
  for (ItemCommand* command : itemCommands_) command->action->setEnabled(allowed.*(command->allowed));
  deleteItem_->setEnabled(itemChosen && !sequence_);
  deleteItem_->setText(itemChosen ? QStringLiteral("&Delete") : QStringLiteral("&Delete Item"));
  itemStatistics_->setText(itemChosen ? QStringLiteral("S&tatistics") : QStringLiteral("Item S&tatistics"));
  itemTimetable_->setEnabled(itemChosen && chosenKind_ && *chosenKind_ != GridKind::Subject);
}

void SchoolView::hidePanels() {
  for (GridKind kind : kKinds) panel(kind).box->setVisible(false);
}

void SchoolView::chooseCell(GridKind kind, int cell) {
  if (posting_) return;
  if (editing_ && (editingKind_ != kind || editingCell_ != cell) && !postDetails()) {
    // The details being edited were refused: the grid stays on their item.
    selectCell(editingKind_, editingCell_);
    return;
  }
  if (focused_ != kind) enterGrid(kind);
  session().viewKind = setup::viewKindOf(kind);
  const KindWords& w = words(kind);
  std::optional<int> code = cell >= 0 ? grid(kind).model->grid().codeAt(cell) : std::nullopt;
  std::optional<setup::ItemDetails> details;
  if (code) details = setup::itemDetails(session(), kind, *code);
  if (!details) {
    hidePanels();
    chosenKind_.reset();
    chosenCell_ = -1;
    enableItemCommands({}, false);
    header_->setText(QString::fromLatin1(w.all));
    return;
  }
  if (deletingAll_) return;
  chosenKind_ = kind;
  chosenCell_ = cell;
  showDetails(kind, *details);
  if (kind != GridKind::Subject) {
    itemTimetable_->setText(QString::fromLatin1(w.timetablePopupChosen));
    itemTimetable_->setToolTip(QString::fromLatin1(w.timetableHintChosen));
  }
  header_->setText(QStringLiteral("Applies to ") + fromUtf8(details->name) + QLatin1Char(':'));
  enableItemCommands(setup::itemCommands(session(), kind, *code), true);
}

void SchoolView::showDetails(GridKind kind, const setup::ItemDetails& details) {
  for (GridKind other : kKinds) panel(other).box->setVisible(other == kind);
  Panel& shown = panel(kind);
  const QSignalBlocker quietPartTime(shown.partTime);
  shown.name->setText(fromUtf8(details.name));
  shown.indented->setText(QString::number(details.indented));
  shown.allocated->setText(QString::number(details.allocated));
  if (kind == GridKind::Subject) return;
  shown.available->setText(QString::number(details.available));
  shown.indentedGroup->setText(QString::number(details.indentedThroughGroups));
  shown.allocatedGroup->setText(QString::number(details.allocatedThroughGroups));
  shown.group->setChecked(details.group);
  if (kind != GridKind::Resource) return;
  shown.partTime->setChecked(details.partTime);
  shown.perSequence->setText(QString::number(details.perSequence));
  shown.perDay->setText(QString::number(details.perDay));
  shown.perWeek->setText(QString::number(details.perWeek));
}

void SchoolView::selectCell(GridKind kind, int cell) {
  QTableView* view = grid(kind).view;
  const QModelIndex index = grid(kind).model->indexOfCell(cell);
  if (view->currentIndex() == index) {
    chooseCell(kind, cell);
  } else {
    view->setCurrentIndex(index);
  }
  view->scrollTo(index);
}

void SchoolView::selectCode(GridKind kind, int code) {
  if (auto cell = grid(kind).model->grid().indexOf(code)) selectCell(kind, *cell);
}

std::optional<int> SchoolView::chosenCode() const {
  if (!chosenKind_ || chosenCell_ < 0) return std::nullopt;
  return grid(*chosenKind_).model->grid().codeAt(chosenCell_);
}

// ---- Editing details ------------------------------------------------------------------------------

void SchoolView::focusMoved(QWidget* old, QWidget* now) {
  if (posting_ || !now || now->window() != this) return;
  std::optional<GridKind> inPanel;
  for (GridKind kind : kKinds) {
    if (panel(kind).box->isAncestorOf(now)) inPanel = kind;
  }
  for (GridKind kind : kKinds) {
    if (now == grid(kind).view) enterGrid(kind);
  }
  guarded(prompter(), [&] {
    if (editing_ && (!inPanel || *inPanel != editingKind_)) {
      postDetails();
      return;
    }
    if (inPanel && !editing_) enterDetails(*inPanel);
    (void)old;
  });
}

void SchoolView::enterDetails(GridKind kind) {
  if (!chosenKind_ || *chosenKind_ != kind || chosenCell_ < 0) return;
  editing_ = true;
  editingKind_ = kind;
  editingCell_ = chosenCell_;
  grid(kind).model->markEditing(chosenCell_);
  itemListSelect_->setEnabled(false);
}

bool SchoolView::postDetails() {
  if (!editing_) return true;
  posting_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{posting_};
  const GridKind kind = editingKind_;
  Panel& shown = panel(kind);
  const std::optional<int> code = grid(kind).model->grid().codeAt(editingCell_);
  bool posted = true;
  if (code) {
    const std::string name = shown.name->text().toStdString();
    switch (kind) {
      case GridKind::Class:
        posted = setup::renameItem(session(), setup::ItemKind::Class, *code, name);
        break;
      case GridKind::Resource: {
        setup::ResourcePanel typed;
        typed.name = name;
        typed.partTime = shown.partTime->isChecked();
        typed.perSequence = shown.perSequence->text().toStdString();
        typed.perDay = shown.perDay->text().toStdString();
        typed.perWeek = shown.perWeek->text().toStdString();
        posted = setup::postResourceDetails(session(), *code, typed);
        break;
      }
      case GridKind::Subject:
        posted = setup::postSubjectDetails(session(), *code, name);
        break;
    }
  }
  if (!posted) {
    // An empty name comes back as it was; a duplicate stays for correcting.
    if (shown.name->text().trimmed().isEmpty() && code) {
      if (auto details = setup::itemDetails(session(), kind, *code)) shown.name->setText(fromUtf8(details->name));
    }
    shown.name->setFocus();
    return false;
  }
  grid(kind).model->unmark(editingCell_);
  editing_ = false;
  editingCell_ = -1;
  grid(kind).model->refreshNames(session());
  enableGridCommands();
  if (code && chosenKind_ == kind) {
    if (auto details = setup::itemDetails(session(), kind, *code))
      header_->setText(QStringLiteral("Applies to ") + fromUtf8(details->name) + QLatin1Char(':'));
  }
  return true;
}

bool SchoolView::leaveLimitBox(QLineEdit* box) {
  Panel& shown = panel(GridKind::Resource);
  const setup::ResourceLimit limit = box == shown.perDay    ? setup::ResourceLimit::PerDay
                                     : box == shown.perWeek ? setup::ResourceLimit::PerWeek
                                                            : setup::ResourceLimit::Sequence;
  bool accepted = true;
  guarded(prompter(), [&] {
    accepted = setup::checkResourceLimit(session(), limit, box->text().toStdString(), setup::DayBound::SchoolPeriods);
  });
  if (!accepted) {
    box->setText(valueAtEntry_);
    box->setFocus();
  }
  return accepted;
}

bool SchoolView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The creation buttons act on a double click.
  if (type == QEvent::MouseButtonDblClick) {
    for (GridKind kind : kKinds) {
      if (watched == grid(kind).single) {
        createSingle(kind);
        return true;
      }
      if (watched == grid(kind).multi) {
        createMultiple(kind);
        return true;
      }
    }
  }
  if (type == QEvent::FocusIn) {
    for (GridKind kind : kKinds) {
      if (watched == grid(kind).view) enterGrid(kind);
    }
  }
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QDialog::eventFilter(watched, event);
  // Counters are shown, never typed: the repair recomputes them.
  if (type == QEvent::MouseButtonPress && box->isReadOnly()) {
    setup::refuseCounterEdit(prompter());
    return true;
  }
  if (type == QEvent::FocusIn) valueAtEntry_ = box->text();
  const Panel& resource = panel(GridKind::Resource);
  const bool limit = box == resource.perDay || box == resource.perWeek || box == resource.perSequence;
  if (limit && type == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Putting the focus back into a refused box moves it out of another one: that is no leaving.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !posting_ && !checking_) {
      checking_ = true;
      leaveLimitBox(box);
      checking_ = false;
    }
  }
  const bool nameBox = std::any_of(kKinds.begin(), kKinds.end(), [&](GridKind kind) { return box == panel(kind).name; });
  if (type == QEvent::KeyPress && nameBox) {
    auto* key = static_cast<QKeyEvent*>(event);
    // F4 in a name box is the attribute button; TAB and F3 steer a creation sequence.
    if (key->key() == Qt::Key_F4) {
      editAttributes();
      return true;
    }
    if (sequence_ && box == panel(sequence_->kind).name && key->key() == Qt::Key_Tab) {
      continueSequence();
      return true;
    }
    if (sequence_ && box == panel(sequence_->kind).name && key->key() == Qt::Key_F3) {
      endSequence();
      grid(focused_).view->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Creating items -------------------------------------------------------------------------------

std::optional<int> SchoolView::createOne(GridKind kind) {
  if (!postDetails()) return std::nullopt;
  // A new item is always shown: its grid goes back to "All".
  if (session().choice(setup::viewKindOf(kind)).status != store::StatusChoice::All) {
    session().set_gb_f(1, setup::viewKindOf(kind), 1);
    grid(kind).status->setCurrentIndex(0);
    loadGrid(kind);
  } else {
    session().set_gb_f(1, setup::viewKindOf(kind), 1);
  }
  std::optional<int> code;
  {
    BusyCursor busy;
    code = kind == GridKind::Subject ? setup::createSubjectFromSchoolView(session())
                                     : setup::createItemFromSchoolView(session(), rowsProgress_, itemKind(kind));
  }
  if (!code) return std::nullopt;
  const int cell = grid(kind).model->place(session(), *code, setup::kSimpleItem);
  activateWindow();  // back in front after the progress of the new timetable rows
  grid(kind).view->setFocus();
  enterGrid(kind);
  selectCell(kind, cell);
  QLineEdit* name = panel(kind).name;
  name->setFocus();
  name->selectAll();
  return code;
}

void SchoolView::createSingle(GridKind kind) {
  if (sequence_) return;
  guarded(prompter(), [&] { createOne(kind); });
}

void SchoolView::createMultiple(GridKind kind) {
  if (sequence_) return;
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    pages_->setCurrentIndex(1);
    const QString caption = QStringLiteral("Enter the number of ") + QString::fromLatin1(words(kind).plural) +
                            QStringLiteral(" to create");
    int count = 0;
    if (askNumber_) {
      count = askNumber_(caption);
    } else {
      NumberDialog dialog(caption, prompter(), this);
      if (dialog.exec() == QDialog::Accepted) count = dialog.number();
    }
    if (count <= 0) return;
    bool started = false;
    {
      BusyCursor busy;
      started = kind == GridKind::Subject
                    ? setup::checkMultipleSubjects(session(), count)
                    : setup::startMultipleCreation(session(), rowsProgress_, itemKind(kind), count);
    }
    if (!started) return;
    // The prior item: the last one the grid shows before the first new one.
    const setup::ItemGrid& cells = grid(kind).model->grid();
    QString prior;
    if (cells.items() > 0) {
      const QModelIndex last = grid(kind).model->indexOfCell(cells.items() - 1);
      prior = grid(kind).model->data(last, Qt::DisplayRole).toString();
    }
    sequence_ = Sequence{kind, count, 0};
    priorItem_->setText(QStringLiteral("Prior ") + QString::fromLatin1(words(kind).singular) + QStringLiteral(": ") + prior);
    tabHint_->setText(QStringLiteral("Press TAB to create next ") + QString::fromLatin1(words(kind).singular) +
                      QLatin1Char('.'));
    hintPanel_->setVisible(true);
    enableOutsideSequence(false);
    if (!createOne(kind)) {
      endSequence();
      return;
    }
    sequence_->created = 1;
  });
}

void SchoolView::continueSequence() {
  if (!sequence_) return;
  guarded(prompter(), [&] {
    const GridKind kind = sequence_->kind;
    const QString typed = panel(kind).name->text();
    if (!postDetails()) return;
    if (sequence_->created >= sequence_->total) {
      endSequence();
      grid(kind).view->setFocus();
      return;
    }
    priorItem_->setText(QStringLiteral("Prior ") + QString::fromLatin1(words(kind).singular) + QStringLiteral(": ") +
                        typed);
    if (!createOne(kind)) {
      endSequence();
      return;
    }
    ++sequence_->created;
  });
}

void SchoolView::endSequence() {
  sequence_.reset();
  hintPanel_->setVisible(false);
  enableOutsideSequence(true);
  enableGridCommands();
}

void SchoolView::enableOutsideSequence(bool enabled) {
  for (GridKind kind : kKinds) {
    const bool filling = sequence_ && sequence_->kind == kind;
    grid(kind).view->setEnabled(enabled || filling);
    grid(kind).filters->setEnabled(enabled);
  }
  pages_->setEnabled(enabled);
  buttonBar_->setEnabled(enabled);
}

// ---- Attributes -----------------------------------------------------------------------------------

bool SchoolView::defaultEditItem(GridKind kind, int code) {
  if (kind == GridKind::Subject) {
    SubjectWindow window(application_, showHelp_, this);
    window.prepare(SubjectWindow::Mode::Edit, code);
    return window.exec() == QDialog::Accepted;
  }
  ItemDialog dialog(application_, itemKind(kind), showHelp_, this);
  if (!dialog.startEdit(code)) return false;
  return dialog.exec() == QDialog::Accepted;
}

void SchoolView::editAttributes() {
  guarded(prompter(), [this] {
    if (!chosenKind_) return;
    const GridKind kind = *chosenKind_;
    const int cell = chosenCell_;
    if (!postDetails()) return;
    if (panel(kind).name->text().trimmed().isEmpty()) {
      prompter().error(words(kind).noNameForEdit);
      return;
    }
    const std::optional<int> code = grid(kind).model->grid().codeAt(cell);
    if (!code) return;
    const char viewKind = session().viewKind;
    if (editItem_) {
      editItem_(kind, *code);
    } else {
      defaultEditItem(kind, *code);
    }
    session().viewKind = viewKind;
    // A renamed or regrouped item keeps its cell; its picture follows its group flag.
    grid(kind).model->load(session());
    showFilter(kind);
    selectCode(kind, *code);
  });
}

// ---- Item commands --------------------------------------------------------------------------------

void SchoolView::runItemCommand(const std::function<void(int code)>& work) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    const std::optional<int> code = chosenCode();
    if (!code) return;
    const GridKind kind = *chosenKind_;
    const int cell = chosenCell_;
    {
      BusyCursor busy;
      struct HideBar {
        ProgressPanel& bar;
        ~HideBar() { bar.hide(); }
      } hideBar{progress_};
      work(*code);
    }
    chooseCell(kind, cell);  // the counters and the commands follow what the item has now
  });
}

void SchoolView::deleteChosenItem() {
  guarded(prompter(), [this] {
    if (!postDetails() || !chosenKind_) return;
    const GridKind kind = *chosenKind_;
    const int cell = chosenCell_;
    for (QToolButton* button : navigator_) button->setEnabled(false);
    bool deleted = false;
    {
      BusyCursor busy;
      deleted = setup::deleteGridItem(session(), grid(kind).model->grid(), cell);
    }
    const bool severalSchools = store().table<store::TSchl>().count(store::TSchl::primary) >= 2;
    for (QToolButton* button : navigator_) button->setEnabled(severalSchools);
    if (!deleted) return;
    grid(kind).model->load(session());  // the columns follow the items left
    chosenKind_.reset();
    selectCell(kind, cell);
    chooseCell(kind, cell);
    enableGridCommands();
  });
}

void SchoolView::deleteAllItems() {
  guarded(prompter(), [this] {
    if (!postDetails()) return;
    const GridKind kind = focused_;
    deletingAll_ = true;
    {
      BusyCursor busy;
      struct Done {
        bool& flag;
        ~Done() { flag = false; }
      } done{deletingAll_};
      setup::deleteAllGridItems(session(), grid(kind).model->grid());
    }
    loadGrid(kind);
    selectCell(kind, 0);
  });
}

void SchoolView::showGridHelp() {
  const char viewKind = session().viewKind;
  session().viewKind = setup::viewKindOf(focused_);
  GridHelpDialog help(focused_, this);
  help.exec();
  session().viewKind = viewKind;
}

// ---- Lists and navigation ---------------------------------------------------------------------------

void SchoolView::selectItemFromList() {
  if (!itemListSelect_->isEnabled() || session().pendingWindow != 'N') return;
  guarded(prompter(), [this] {
    if (!postDetails()) return;
    const GridKind kind = focused_;
    std::vector<ListPicker::Item> items;
    const int school = session().schoolCode();
    switch (kind) {
      case GridKind::Class:
        for (const store::TClas& row : store().table<store::TClas>().range(store::TClas::primary, {school}))
          items.push_back({row.CLSCODE, fromUtf8(row.CLSNAME)});
        break;
      case GridKind::Resource:
        for (const store::TTeac& row : store().table<store::TTeac>().range(store::TTeac::primary, {school}))
          items.push_back({row.TCHCODE, fromUtf8(row.TCHNAME)});
        break;
      case GridKind::Subject:
        for (const store::TSubj& row : store().table<store::TSubj>().range(store::TSubj::primary)) {
          if (session().subjectPasses(row)) items.push_back({row.SUBCODE, fromUtf8(row.SUBNAME)});
        }
        break;
    }
    const QString label = QString::fromLatin1(words(kind).singular) + QStringLiteral(" :");
    ListPicker picker(items, chosenCode().value_or(0), label, this);
    if (picker.exec() != QDialog::Accepted || picker.chosen() == 0) return;
    // An item the filter hides has no cell: nothing is selected.
    selectCode(kind, picker.chosen());
  });
}

void SchoolView::selectSchoolFromList() {
  if (!schoolListSelect_->isEnabled()) return;
  guarded(prompter(), [this] {
    if (!postDetails()) return;
    std::vector<SchoolPicker::School> schools;
    for (const store::TSchl& school : store().table<store::TSchl>().range(store::TSchl::primary))
      schools.push_back({school.SCHOOLCODE, fromUtf8(school.SNAME)});
    SchoolPicker picker(schools, session().schoolCode(), this);
    if (picker.exec() != QDialog::Accepted || picker.chosenSchool() == 0) return;
    session().setSchool(picker.chosenSchool());
    if (session().schoolCode() != schoolCode_) fill();
  });
}

void SchoolView::stepSchool(int step) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    std::vector<int> codes;
    for (const store::TSchl& school : store().table<store::TSchl>().range(store::TSchl::primary))
      codes.push_back(school.SCHOOLCODE);
    if (codes.empty()) return;
    auto at = std::find(codes.begin(), codes.end(), session().schoolCode());
    std::size_t position = at == codes.end() ? 0 : static_cast<std::size_t>(at - codes.begin());
    switch (static_cast<store::Step>(step)) {
      case store::Step::First:
        position = 0;
        break;
      case store::Step::Prior:
        if (position > 0) --position;
        break;
      case store::Step::Next:
        if (position + 1 < codes.size()) ++position;
        break;
      case store::Step::Last:
        position = codes.size() - 1;
        break;
    }
    session().setSchool(codes[position]);
    if (session().schoolCode() != schoolCode_) fill();
  });
}

void SchoolView::requestItemTimetable() {
  guarded(prompter(), [this] {
    const std::optional<int> code = chosenCode();
    if (!code || *chosenKind_ == GridKind::Subject) {
      prompter().beep();
      return;
    }
    if (!postDetails()) return;
    const bool classes = *chosenKind_ == GridKind::Class;
    if (!grid::selectOwner(session(), {classes ? grid::GridKind::Class : grid::GridKind::Resource, *code})) {
      prompter().error(panel(*chosenKind_).name->text().toStdString() + " not found.");
      return;
    }
    session().viewKind = classes ? 'C' : 'T';
    done(QDialog::Accepted);
    if (!isVisible()) session().pendingWindow = 'T';
  });
}

void SchoolView::requestInstitutionView() {
  done(QDialog::Accepted);
  if (!isVisible()) session().pendingWindow = 'I';
}

// ---- Closing --------------------------------------------------------------------------------------

void SchoolView::done(int result) {
  bool refused = false;
  guarded(prompter(), [&] {
    if (sequence_) endSequence();
    refused = !postDetails();
  });
  if (refused) return;
  QDialog::done(result);
}

}  // namespace tavrel::app
