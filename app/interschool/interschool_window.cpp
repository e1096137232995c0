/*
 * Builds a modal dialog of three side-by-side panels: choose the kind and source school, tick the
 * destination schools, then tick the items and the availability options and run the copy. Panels 2
 * and 3 stay hidden until the OK of the panel before them succeeds, and the Back buttons clear and
 * hide the later panels again. The state carried between the steps is `kind_` and `sourceSchool_`,
 * set only once the core accepts the source, plus the ticks in the two check lists. Each step runs
 * inside `guarded` with the application's prompter, and `done` resets the panels and moves the
 * session back to the first school.
 */
#include "app/interschool/interschool_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/shell/busy_cursor.h"
#include "app/shell/command_button.h"
#include "app/shell/guarded.h"

namespace tavrel::app {

using interschool::ItemKind;
using interschool::NamedCode;

namespace {

// Each check-list row keeps its school or item code under this role. `fillCheckList` writes it and
// `tickedCodes` reads it back, so both must use the same role.
constexpr int kCodeRole = Qt::UserRole;

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// The list's rows become tickable only through the flags that `fillCheckList` gives them.
QListWidget* checkList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setMinimumHeight(220);
  return list;
}

}  // namespace

InterSchoolWindow::InterSchoolWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), progress_(this) {
  setObjectName(QStringLiteral("TF16"));
  setWindowTitle(QStringLiteral("InterSchool "));
  setModal(true);

  // Panel 1: what to copy and from which school.
  auto* first = new QGroupBox(this);
  first->setObjectName(QStringLiteral("Panel1"));
  auto* copyBox = new QGroupBox(QStringLiteral("Copy:"), first);
  copyBox->setObjectName(QStringLiteral("RGCopy"));
  copyClass_ = new QRadioButton(QStringLiteral("Class"), copyBox);
  copyClass_->setObjectName(QStringLiteral("RBClass"));
  copyResource_ = new QRadioButton(QStringLiteral("Resource"), copyBox);
  copyResource_->setObjectName(QStringLiteral("RBResource"));
  auto* copyLayout = new QVBoxLayout(copyBox);
  copyLayout->addWidget(copyClass_);
  copyLayout->addWidget(copyResource_);
  fromSchool_ = new QComboBox(first);
  fromSchool_->setObjectName(QStringLiteral("CBxFromSchool"));
  fromSchool_->setMinimumWidth(200);
  QPushButton* ok1 = commandButton("Ok(&1)", "BOk1", first);
  connect(ok1, &QPushButton::clicked, this, &InterSchoolWindow::okSource);
  auto* firstLayout = new QVBoxLayout(first);
  firstLayout->addWidget(copyBox);
  firstLayout->addWidget(new QLabel(QStringLiteral("From School:"), first));
  firstLayout->addWidget(fromSchool_);
  firstLayout->addStretch(1);
  firstLayout->addWidget(ok1);

  // Panel 2: the schools the copies go to.
  auto* second = new QGroupBox(this);
  second->setObjectName(QStringLiteral("Panel2"));
  toSchools_ = checkList("CLBxToSchools", second);
  QPushButton* ok2 = commandButton("Ok(&2)", "BOk2", second);
  connect(ok2, &QPushButton::clicked, this, &InterSchoolWindow::okDestinations);
  QPushButton* back2 = commandButton("&Back", "BBack2", second);
  connect(back2, &QPushButton::clicked, this, &InterSchoolWindow::backToSource);
  auto* secondButtons = new QHBoxLayout;
  secondButtons->addWidget(ok2);
  secondButtons->addWidget(back2);
  auto* secondLayout = new QVBoxLayout(second);
  secondLayout->addWidget(new QLabel(QStringLiteral("To School(s):"), second));
  secondLayout->addWidget(toSchools_, 1);
  secondLayout->addLayout(secondButtons);

  // Panel 3: the items and how their availability is made.
  auto* third = new QGroupBox(this);
  third->setObjectName(QStringLiteral("Panel3"));
  itemBox_ = new QGroupBox(QStringLiteral("Class"), third);
  itemBox_->setObjectName(QStringLiteral("GBItems"));
  items_ = checkList("CLBxItems", itemBox_);
  auto* itemLayout = new QVBoxLayout(itemBox_);
  itemLayout->addWidget(items_);
  selectAll_ = new QCheckBox(QStringLiteral("Select All "), third);
  selectAll_->setObjectName(QStringLiteral("ChBxSelectAll"));
  // `clicked` fires only on the person's click, never on the `setChecked(false)` of
  // `resetItemOptions`. Resetting the box therefore leaves the rows' ticks as they are.
  connect(selectAll_, &QCheckBox::clicked, this, [this](bool ticked) {
    for (int row = 0; row < items_->count(); ++row) items_->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  });
  copyAvailability_ = new QCheckBox(QStringLiteral("Copy Availability"), third);
  copyAvailability_->setObjectName(QStringLiteral("ChBxCopyAvail"));
  auto* suchThat = new QGroupBox(QStringLiteral("Such that:"), third);
  suchThat->setObjectName(QStringLiteral("RGSuchThat"));
  allocatedAvailable_ = new QRadioButton(QStringLiteral("Make Allocated Periods Available"), suchThat);
  allocatedAvailable_->setObjectName(QStringLiteral("RBAvailable"));
  allocatedNotAvailable_ = new QRadioButton(QStringLiteral("Make Allocated Periods Not Available"), suchThat);
  allocatedNotAvailable_->setObjectName(QStringLiteral("RBNotAvailable"));
  auto* suchThatLayout = new QVBoxLayout(suchThat);
  suchThatLayout->addWidget(allocatedAvailable_);
  suchThatLayout->addWidget(allocatedNotAvailable_);
  QPushButton* ok3 = commandButton("Ok(&3)", "BOk3", third);
  connect(ok3, &QPushButton::clicked, this, &InterSchoolWindow::okItems);
  QPushButton* back3 = commandButton("Bac&k", "BBack3", third);
  connect(back3, &QPushButton::clicked, this, &InterSchoolWindow::backToDestinations);
  auto* thirdButtons = new QHBoxLayout;
  thirdButtons->addWidget(ok3);
  thirdButtons->addWidget(back3);
  auto* thirdLayout = new QVBoxLayout(third);
  thirdLayout->addWidget(itemBox_, 1);
  thirdLayout->addWidget(selectAll_);
  thirdLayout->addWidget(copyAvailability_);
  thirdLayout->addWidget(suchThat);
  thirdLayout->addLayout(thirdButtons);

  // This order fixes the public `panel(number)`: `panel(1)` is the source panel and `panel(3)` the
  // items panel.
  panels_ = {first, second, third};
  auto* panelRow = new QHBoxLayout;
  for (QWidget* panel : panels_) panelRow->addWidget(panel, 1);

  QPushButton* cancel = commandButton("&Cancel", "BCancel", this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(progress_.widget(), 1);
  bottom->addStretch(0);
  bottom->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panelRow, 1);
  layout->addLayout(bottom);
  setMinimumSize(840, 560);
  // This must come after every widget and `panels_` exist, since it clears the lists, unticks the
  // radios and hides `panels_[1]` and `panels_[2]`.
  resetToFirstPanel();
  addHelpKey(*this, "F16", std::move(showHelp));
}

void InterSchoolWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example restoring a minimised window.
  // Only a show made by the program resets the panels, so the choices already made survive a
  // restore.
  if (event->spontaneous()) return;
  guarded(application_.ports().prompter, [this] {
    resetToFirstPanel();
    fromSchool_->clear();
    // The schools are listed in the table's primary order, each with its `SCHOOLCODE` as item
    // data, which `okSource` reads back through `currentData`.
    for (const store::TSchl& school :
         application_.store().table<store::TSchl>().range(store::TSchl::primary)) {
      fromSchool_->addItem(fromUtf8(school.SNAME), school.SCHOOLCODE);
    }
    // With index -1 no school is chosen, so `okSource` passes an empty school until the person
    // picks one.
    fromSchool_->setCurrentIndex(-1);
  });
}

void InterSchoolWindow::resetItemOptions() {
  copyAvailability_->setChecked(true);
  allocatedAvailable_->setChecked(true);
  selectAll_->setChecked(false);
}

void InterSchoolWindow::resetToFirstPanel() {
  toSchools_->clear();
  items_->clear();
  resetItemOptions();
  // "Copy:" starts unchosen: the person says what is copied.
  for (QRadioButton* button : {copyClass_, copyResource_}) {
    // An auto-exclusive radio button that is checked cannot be unchecked by `setChecked(false)`.
    // Exclusivity is lifted for the untick and then restored, so only one kind can still be
    // picked.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
  // Panel 1 is never hidden; only the later panels are.
  panels_[1]->hide();
  panels_[2]->hide();
  progress_.hide();
}

std::optional<ItemKind> InterSchoolWindow::chosenKind() const {
  // The result is empty in the state `resetToFirstPanel` leaves, and `chooseSource` receives that
  // empty kind.
  if (copyClass_->isChecked()) return ItemKind::Class;
  if (copyResource_->isChecked()) return ItemKind::Resource;
  return std::nullopt;
}

void InterSchoolWindow::fillCheckList(QListWidget* list, const std::vector<NamedCode>& entries) {
  list->clear();
  for (const NamedCode& entry : entries) {
    auto* item = new QListWidgetItem(fromUtf8(entry.name), list);
    item->setData(kCodeRole, entry.code);
    // Each row starts unticked, so nothing is copied to a school or of an item unless the person
    // ticks it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
}

std::vector<int> InterSchoolWindow::tickedCodes(QListWidget* list) const {
  std::vector<int> codes;
  for (int row = 0; row < list->count(); ++row) {
    // Codes come back in row order, that is, in the order the core's list gave them.
    if (list->item(row)->checkState() == Qt::Checked) codes.push_back(list->item(row)->data(kCodeRole).toInt());
  }
  return codes;
}

void InterSchoolWindow::okSource() {
  guarded(application_.ports().prompter, [this] {
    const std::optional<ItemKind> kind = chosenKind();
    std::optional<int> school;
    if (fromSchool_->currentIndex() >= 0) school = fromSchool_->currentData().toInt();
    // When the core refuses, nothing below runs: `kind_` and `sourceSchool_` keep their old values
    // and panel 2 stays as it was. `kind` and `school` are dereferenced only after this check
    // accepted them.
    if (!interschool::chooseSource(application_.session(), kind, school)) return;
    kind_ = *kind;
    sourceSchool_ = *school;
    // Refilling the list drops every tick made on an earlier pass.
    fillCheckList(toSchools_, interschool::destinationChoices(application_.store(), sourceSchool_));
    panels_[1]->show();
  });
}

void InterSchoolWindow::okDestinations() {
  guarded(application_.ports().prompter, [this] {
    // The core checks only the number of ticked schools here. `okItems` reads the codes again,
    // taking the ticks as they stand at its click.
    if (!interschool::checkDestinations(application_.session(), tickedCodes(toSchools_).size())) return;
    // From here the session's current school is the source school; `done` later moves it to the
    // first school.
    application_.session().setSchool(sourceSchool_);
    fillCheckList(items_, interschool::copyableItems(application_.store(), sourceSchool_, kind_));
    itemBox_->setTitle(kind_ == ItemKind::Class ? QStringLiteral("Class") : QStringLiteral("Resource"));
    // A second pass into panel 3 starts again from the default options and without a visible
    // progress panel.
    resetItemOptions();
    progress_.hide();
    panels_[2]->show();
  });
}

// The request is read from the widgets at the moment of the click, outside `guarded`, so nothing
// here goes through the prompter.
void InterSchoolWindow::okItems() {
  interschool::CopyRequest request;
  request.kind = kind_;
  request.sourceSchool = sourceSchool_;
  request.destinations = tickedCodes(toSchools_);
  request.items = tickedCodes(items_);
  request.copyAvailability = copyAvailability_->isChecked();
  request.allocatedAvailable = allocatedAvailable_->isChecked();
  // `outcome` is filled only by what `copyItems` returns. While it stays empty the dialog stays
  // open on panel 3, so the person can change the choice and try again.
  std::optional<interschool::CopyOutcome> outcome;
  guarded(application_.ports().prompter, [&] {
    // The busy cursor lasts only for the copy and is restored before the progress is hidden.
    BusyCursor busy;
    outcome = interschool::copyItems(application_.session(), progress_, request);
  });
  progress_.hide();
  if (outcome) accept();
}

// Going back to the source also clears panel 3 through `backToDestinations`. `kind_` and
// `sourceSchool_` keep their values until the next accepted `okSource`.
void InterSchoolWindow::backToSource() {
  toSchools_->clear();
  panels_[1]->hide();
  backToDestinations();
}

void InterSchoolWindow::backToDestinations() {
  items_->clear();
  resetItemOptions();
  panels_[2]->hide();
}

// This runs on `accept` after a copy and on `reject` from Cancel or Escape alike. Clearing the
// school list here lets the next program-made show fill it afresh.
void InterSchoolWindow::done(int result) {
  resetToFirstPanel();
  fromSchool_->clear();
  // Every other window reads the copies afresh; like a reopening of the tables, it starts again
  // on the first school.
  guarded(application_.ports().prompter, [this] {
    // This brings the session back from the source school that `okDestinations` set, but only
    // while the application is still open.
    if (application_.isOpen()) application_.session().selectFirstSchool();
  });
  // The base `done` comes last, so the window is already reset when `exec` returns.
  QDialog::done(result);
}

}  // namespace tavrel::app
