/*
 * Runs a modal dialog that gets a setup::ItemForm from the core, lets the person change it, and
 * hands it back to the core to store. startNew or startEdit must run before the dialog is shown.
 * They reset storedCode_ and created_ and set editedCode_, which decides whether confirm saves an
 * edit or a new item and whether NextNew can be used. Ticking Group loads the member candidates
 * through fillMembers. The core checks each limit box when the focus leaves it, and limitsAccepted
 * checks all three again before any save. done empties and hides the member list on every close.
 */
#include "app/setup/item_dialog.h"
#include "app/setup/typed_boxes.h"
#include "app/shell/command_button.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/busy_cursor.h"
#include "app/shell/guarded.h"
#include "core/setup/schools.h"

namespace tavrel::app {

using setup::ItemKind;

namespace {

// setMaxLength holds both typed and pasted names to 25 characters.
constexpr int kNameWidth = 25;

// QString::fromStdString reads the core's std::string values as UTF-8.
QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

ItemDialog::ItemDialog(shell::Application& application, ItemKind kind, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), kind_(kind), rowsProgress_(this) {
  setObjectName(QStringLiteral("TF4"));
  setModal(true);
  const bool resource = kind == ItemKind::Resource;
  setWindowTitle(resource ? QStringLiteral("New/Edit Resource") : QStringLiteral("New/Edit Class"));

  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("EName"));
  name_->setMaxLength(kNameWidth);
  // The dialog's eventFilter records the name as it stood when the box gained focus, and
  // restoreName puts that text back.
  name_->installEventFilter(this);
  keepUpperCase(name_);
  // NextNew stays usable only for a new item with a non-empty name. textEdited fires on typing
  // only, so the setText in showForm does not reach this lambda.
  connect(name_, &QLineEdit::textEdited, this, [this] {
    nextNew_->setEnabled(!editedCode_ && !name_->text().isEmpty());
  });

  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName(QStringLiteral("MNotes"));
  // Tab leaves the notes instead of inserting a tab character, so keyboard navigation goes on to
  // the next box.
  notes_->setTabChangesFocus(true);

  group_ = new QCheckBox(QStringLiteral("Group "), this);
  group_->setObjectName(QStringLiteral("ChBxGroup"));
  connect(group_, &QCheckBox::clicked, this, [this](bool ticked) { groupTicked(ticked); });

  memberBox_ = new QGroupBox(QStringLiteral("Consists of:"), this);
  memberBox_->setObjectName(QStringLiteral("GBxMembers"));
  members_ = new QListWidget(memberBox_);
  members_->setObjectName(QStringLiteral("CLBxMembers"));
  selectAll_ = new QCheckBox(QStringLiteral("Select All"), memberBox_);
  selectAll_->setObjectName(QStringLiteral("ChBxSelectAll"));
  // clicked fires only on user action, so the setChecked calls in showForm and done do not wipe
  // the list's ticks through this lambda.
  connect(selectAll_, &QCheckBox::clicked, this, [this](bool ticked) {
    for (int row = 0; row < members_->count(); ++row) {
      members_->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
  });
  auto* memberLayout = new QVBoxLayout(memberBox_);
  memberLayout->addWidget(members_, 1);
  memberLayout->addWidget(selectAll_);
  memberBox_->setVisible(false);

  limits_ = new QGroupBox(QStringLiteral("Upper Limits for Periods per"), this);
  limits_->setObjectName(QStringLiteral("GBxLimits"));
  perDay_ = limitBox(limits_, "EDay", 2, 60);
  perWeek_ = limitBox(limits_, "EWeek", 3, 60);
  sequence_ = limitBox(limits_, "ESequence", 2, 60);
  partTime_ = new QCheckBox(QStringLiteral("Part Time"), limits_);
  partTime_->setObjectName(QStringLiteral("ChBxPartTime"));
  auto* limitLayout = new QGridLayout(limits_);
  int column = 0;
  // Each caption sits above its box, one column per box. After the loop, column is 3, so Part Time
  // lands beside Sequence in the second row.
  for (auto [caption, box] : {std::pair{"&Day", perDay_}, {"&Week", perWeek_}, {"Se&quence", sequence_}}) {
    auto* label = new QLabel(QString::fromLatin1(caption), limits_);
    label->setBuddy(box);
    limitLayout->addWidget(label, 0, column);
    limitLayout->addWidget(box, 1, column++);
    // The dialog's eventFilter has each limit box checked by the core when the focus leaves it.
    box->installEventFilter(this);
  }
  limitLayout->addWidget(partTime_, 1, column);
  // Only a resource has upper limits. For a class this group stays hidden, and form() leaves the
  // limit fields at their defaults.
  limits_->setVisible(resource);

  const auto button = [this](const char* caption, const char* name) { return commandButton(caption, name, this); };
  QPushButton* ok = button("O&k", "BOk");
  connect(ok, &QPushButton::clicked, this, &ItemDialog::confirm);
  nextNew_ = button("&NextNew", "BNextNew");
  connect(nextNew_, &QPushButton::clicked, this, &ItemDialog::nextNew);
  QPushButton* cancel = button("&Cancel", "BCancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* form = new QGridLayout;
  auto* nameLabel = new QLabel(resource ? QStringLiteral("&Resource:") : QStringLiteral("C&lass:"), this);
  nameLabel->setBuddy(name_);
  form->addWidget(nameLabel, 0, 0);
  form->addWidget(name_, 0, 1);
  form->addWidget(group_, 0, 2);
  auto* notesLabel = new QLabel(QStringLiteral("N&otes:"), this);
  notesLabel->setBuddy(notes_);
  form->addWidget(notesLabel, 1, 0, Qt::AlignTop);
  form->addWidget(notes_, 1, 1, 1, 2);
  form->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* shown : {ok, nextNew_, cancel}) buttons->addWidget(shown);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(limits_);
  layout->addWidget(memberBox_, 1);
  layout->addLayout(buttons);
  resize(480, 420);
  addHelpKey(*this, "F4", std::move(showHelp));
}

// ---- Filling -----------------------------------------------------------------------------------

void ItemDialog::startNew() {
  // Clearing editedCode_ makes confirm store a new item and lets nextNew work. The counters
  // restart, so they report only what this opening stores.
  editedCode_.reset();
  storedCode_ = 0;
  created_ = 0;
  guarded(prompter(), [this] {
    showForm(setup::newItemForm(application_.store(), session().schoolCode(), kind_));
  });
  nextNew_->setEnabled(true);
  name_->setFocus();
  // Selecting all of the name proposed by newItemForm makes the first keystroke replace it.
  name_->selectAll();
}

bool ItemDialog::startEdit(int code) {
  storedCode_ = 0;
  created_ = 0;
  std::optional<setup::ItemForm> shown;
  // shown stays empty unless itemForm yields a form. In that case the method returns false before
  // editedCode_ or any widget changes, although the counters are already reset.
  guarded(prompter(), [&] { shown = setup::itemForm(application_.store(), session().schoolCode(), kind_, code); });
  if (!shown) return false;
  // editedCode_ is set before fillMembers, so groupCandidates receives this item's code rather
  // than 0.
  editedCode_ = code;
  showForm(*shown);
  if (shown->group) fillMembers(shown->members);
  // Editing disables NextNew, and nextNew() also returns at once while editedCode_ is set.
  nextNew_->setEnabled(false);
  name_->setFocus();
  return true;
}

void ItemDialog::showForm(const setup::ItemForm& shown) {
  name_->setText(fromUtf8(shown.name));
  // nameAtEntry_ is read back after setText, so it holds the text as the box shows it. restoreName
  // falls back to it when a save is refused with a blank name.
  nameAtEntry_ = name_->text();
  notes_->setPlainText(fromUtf8(shown.notes));
  group_->setChecked(shown.group);
  // showForm only empties and hides the member list. startEdit refills it for a group, and for a
  // new item it stays empty until Group is ticked.
  members_->clear();
  selectAll_->setChecked(false);
  memberBox_->setVisible(false);
  perDay_->setText(fromUtf8(shown.perDay));
  perWeek_->setText(fromUtf8(shown.perWeek));
  sequence_->setText(fromUtf8(shown.sequence));
  partTime_->setChecked(shown.partTime);
}

void ItemDialog::fillMembers(const std::set<int>& ticked) {
  members_->clear();
  std::vector<setup::GroupCandidate> candidates;
  // value_or(0) passes 0 for a new item, which has no code yet.
  guarded(prompter(), [&] { candidates = setup::groupCandidates(session(), kind_, editedCode_.value_or(0)); });
  for (const setup::GroupCandidate& candidate : candidates) {
    auto* row = new QListWidgetItem(fromUtf8(candidate.name), members_);
    // Each row carries its code in UserRole, so form() reads the ticked members back by code
    // rather than by the shown name.
    row->setData(Qt::UserRole, candidate.code);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    // For example, ticked = {4, 9} with candidates 4, 7 and 9 gives rows 4 and 9 checked and row 7
    // unchecked.
    row->setCheckState(ticked.count(candidate.code) ? Qt::Checked : Qt::Unchecked);
  }
  if (candidates.empty()) {
    group_->setChecked(false);  // the core said there is nothing to group
    memberBox_->setVisible(false);
    return;
  }
  memberBox_->setVisible(true);
}

setup::ItemForm ItemDialog::form() const {
  setup::ItemForm typed;
  typed.name = name_->text().toStdString();
  typed.notes = notes_->toPlainText().toStdString();
  typed.group = group_->isChecked();
  // Members are read only while Group is ticked. Unticking therefore drops them from the form
  // without clearing the list.
  if (typed.group) {
    for (int row = 0; row < members_->count(); ++row) {
      if (members_->item(row)->checkState() == Qt::Checked)
        typed.members.insert(members_->item(row)->data(Qt::UserRole).toInt());
    }
  }
  // For a class, the limit strings and partTime keep ItemForm's defaults.
  if (kind_ == ItemKind::Resource) {
    typed.perDay = perDay_->text().toStdString();
    typed.perWeek = perWeek_->text().toStdString();
    typed.sequence = sequence_->text().toStdString();
    typed.partTime = partTime_->isChecked();
  }
  return typed;
}

// ---- Group and members -------------------------------------------------------------------------

void ItemDialog::groupTicked(bool ticked) {
  // Setting the box here means that calling groupTicked from code leaves the same state as a
  // click.
  group_->setChecked(ticked);
  if (!ticked) {
    memberBox_->setVisible(false);
    return;
  }
  // Ticked again in a new item: the list stays and only its ticks go.
  if (!editedCode_ && members_->count() > 0) {
    for (int row = 0; row < members_->count(); ++row) members_->item(row)->setCheckState(Qt::Unchecked);
    memberBox_->setVisible(true);
    return;
  }
  // An edited item starts with its stored members ticked, and a new item starts with none. If
  // itemForm yields nothing, the list starts unticked.
  std::set<int> current;
  if (editedCode_) {
    if (auto stored = setup::itemForm(application_.store(), session().schoolCode(), kind_, *editedCode_))
      current = stored->members;
  }
  fillMembers(current);
}

// ---- Limits ------------------------------------------------------------------------------------

bool ItemDialog::checkLimitBox(QLineEdit* box) {
  // Any box other than perDay_ or perWeek_ maps to Sequence, so only the three limit boxes may be
  // passed in.
  const setup::ResourceLimit limit = box == perDay_    ? setup::ResourceLimit::PerDay
                                     : box == perWeek_ ? setup::ResourceLimit::PerWeek
                                                       : setup::ResourceLimit::Sequence;
  // accepted keeps its starting true unless checkResourceLimit returns a value inside guarded.
  bool accepted = true;
  guarded(prompter(), [&] { accepted = setup::checkResourceLimit(session(), limit, box->text().toStdString()); });
  return accepted;
}

bool ItemDialog::limitsAccepted() {
  // A class has no limits to check.
  if (kind_ != ItemKind::Resource) return true;
  // The boxes are checked in the order Day, Week, Sequence, and the loop stops at the first
  // refusal, leaving the focus in that box.
  for (QLineEdit* box : {perDay_, perWeek_, sequence_}) {
    if (!checkLimitBox(box)) {
      box->setFocus();
      return false;
    }
  }
  return true;
}

bool ItemDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  // On focus entry each box records its text: the name for restoreName, or the value put back
  // after a refusal. The last value is shared by the three limit boxes.
  if (box && event->type() == QEvent::FocusIn) {
    if (box == name_) {
      nameAtEntry_ = name_->text();
    } else {
      limitAtEntry_ = box->text();
    }
  }
  // Only the limit boxes are checked on leaving. The name is left to the core when the item is
  // saved.
  if (box && box != name_ && event->type() == QEvent::FocusOut) {
    // Another window taking the focus (a message box) is not the person leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Putting the focus back into a refused box moves it out of another one: that is no leaving.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible() && !checking_) {
      checking_ = true;
      if (!checkLimitBox(box)) {
        // A refused value reverts to what the box held on entry. For example, Week entered holding
        // 20, changed to 99 and refused, comes back as 20.
        box->setText(limitAtEntry_);
        box->setFocus();
      }
      checking_ = false;
    }
  }
  // The event is never consumed, so the boxes still handle their own focus.
  return QDialog::eventFilter(watched, event);
}

// ---- Storing -----------------------------------------------------------------------------------

void ItemDialog::restoreName() {
  // A blank name goes back to its value on entry. A non-blank refused name stays in the box for
  // correction.
  if (name_->text().trimmed().isEmpty()) name_->setText(nameAtEntry_);
  name_->setFocus();
}

void ItemDialog::confirm() {
  // The limits are checked again here because a box may never have lost focus before Ok was
  // pressed.
  if (!limitsAccepted()) return;
  const setup::ItemForm typed = form();
  guarded(prompter(), [&] {
    if (editedCode_) {
      std::optional<int> code = setup::saveEditedItem(session(), kind_, *editedCode_, typed);
      // For an edit, no code back means the core refused the form, and the dialog stays open.
      if (!code) return restoreName();
      storedCode_ = *code;
      accept();
      return;
    }
    bool cancelled = false;
    std::optional<int> code;
    {
      // busy lives only for the save's block, so the busy cursor ends before the dialog accepts or
      // rejects.
      BusyCursor busy;
      code = setup::saveNewItem(session(), rowsProgress_, kind_, typed, cancelled);
    }
    // When saveNewItem reports cancelled, the dialog closes as rejected without counting an item.
    if (cancelled) return reject();
    if (!code) return restoreName();
    storedCode_ = *code;
    // created_ counts the items stored during this opening: after two NextNew saves and an Ok it
    // is 3.
    ++created_;
    accept();
  });
}

void ItemDialog::nextNew() {
  // These repeat the button's conditions, so a direct call during an edit or with a blank name
  // does nothing.
  if (editedCode_ || name_->text().isEmpty() || !limitsAccepted()) return;
  const setup::ItemForm typed = form();
  guarded(prompter(), [&] {
    bool cancelled = false;
    std::optional<int> code;
    {
      BusyCursor busy;
      code = setup::saveNewItem(session(), rowsProgress_, kind_, typed, cancelled);
    }
    if (cancelled) return reject();
    if (!code) return restoreName();
    // storedCode_ always follows the latest item saved.
    storedCode_ = *code;
    ++created_;
    // The dialog stays open for the next one, with a fresh form.
    showForm(setup::newItemForm(application_.store(), session().schoolCode(), kind_));
    name_->setFocus();
    name_->selectAll();
  });
}

void ItemDialog::done(int result) {
  // This runs on every close, whether by Ok, Cancel or a cancelled save. The next startNew or
  // startEdit therefore begins from an empty, hidden list.
  members_->clear();
  memberBox_->setVisible(false);
  selectAll_->setChecked(false);
  QDialog::done(result);
}

}  // namespace tavrel::app
