/*
 * Runs the subject dialog: a list of every subject in the subject table, a name box shown only
 * while a subject is being made or renamed, and the current school's notes and period counts for
 * the chosen subject. `prepare` must come before showing, because the programmatic show event
 * reads its mode and start subject, fills the list and, in New or Edit mode, goes straight into
 * editing. `current_` is the subject every command acts on, and `editing_` decides what the
 * buttons mean; list clicks are ignored while editing. Typed notes are written back through
 * `saveNotesOfCurrent`, so the paths that move to another subject or clear the notes box call it
 * first.
 */
#include "app/setup/subject_window.h"
#include "app/setup/typed_boxes.h"
#include "app/shell/command_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/shell/guarded.h"
#include "app/statistics/statistics_windows.h"
#include "core/setup/schools.h"
#include "core/setup/subjects.h"

namespace tavrel::app {

namespace {

// Longest subject name the name box takes, in characters; the box itself cuts off longer typing.
constexpr int kNameWidth = 25;

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// Builds the widgets only; the store is not read here, so the list stays empty until the window is
// shown after `prepare`.
SubjectWindow::SubjectWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("TF8"));
  setWindowTitle(QStringLiteral("Subject"));
  setModal(true);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("LBxSub"));
  connect(list_, &QListWidget::currentRowChanged, this,
          [this](int row) { guarded(prompter(), [this, row] { chooseRow(row); }); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { startEdit(); });

  nameLabel_ = new QLabel(QStringLiteral("New/Edit: "), this);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("EName"));
  name_->setMaxLength(kNameWidth);
  nameLabel_->setBuddy(name_);
  keepUpperCase(name_);
  // Only the person's typing fires this; `showEditing` sets the starting state for the text it
  // puts in the box.
  connect(name_, &QLineEdit::textEdited, this, [this] {
    nextNew_->setEnabled(!name_->text().isEmpty());
  });

  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName(QStringLiteral("MNotes"));
  // Tab leaves the notes box instead of inserting a tab character, so the keyboard can reach the
  // buttons.
  notes_->setTabChangesFocus(true);
  auto* notesLabel = new QLabel(QStringLiteral("N&otes:"), this);
  notesLabel->setBuddy(notes_);

  periods_ = new QLabel(this);
  periods_->setObjectName(QStringLiteral("STxtPeriods"));

  const auto button = [this](const char* caption, const char* name) { return commandButton(caption, name, this); };
  new_ = button("&New", "BNew");
  connect(new_, &QPushButton::clicked, this, &SubjectWindow::startNew);
  edit_ = button("&Edit", "BEdit");
  connect(edit_, &QPushButton::clicked, this, &SubjectWindow::startEdit);
  delete_ = button("&Delete", "BDelete");
  connect(delete_, &QPushButton::clicked, this, &SubjectWindow::deleteChosen);
  statisticsAll_ = button("&Statistics All", "BStatAll");
  connect(statisticsAll_, &QPushButton::clicked, this, [this] { showStatistics(false); });
  itemStatistics_ = button("&Item Statistics", "BItemStat");
  connect(itemStatistics_, &QPushButton::clicked, this, [this] { showStatistics(true); });
  select_ = button("S&elect", "BSelect");
  // Select and Accept share one slot; `accept` tells them apart by `editing_`.
  connect(select_, &QPushButton::clicked, this, &SubjectWindow::accept);
  nextNew_ = button("&NextNew", "BNextNew");
  connect(nextNew_, &QPushButton::clicked, this, &SubjectWindow::nextNew);
  accept_ = button("&Accept", "BAccept");
  connect(accept_, &QPushButton::clicked, this, &SubjectWindow::accept);
  cancel_ = button("&Cancel", "BCancel");
  // `cancelEditing` closes the window only in browsing or when it was opened for one subject;
  // otherwise it returns to the list.
  connect(cancel_, &QPushButton::clicked, this, &SubjectWindow::cancelEditing);

  auto* buttons = new QVBoxLayout;
  // New and Edit keep their places, while `browse` and `showEditing` show or hide NextNew, Select
  // and Accept.
  for (QPushButton* shown : {new_, nextNew_, edit_, delete_, statisticsAll_, itemStatistics_, select_, accept_, cancel_})
    buttons->addWidget(shown);
  buttons->addStretch(1);

  auto* left = new QVBoxLayout;
  auto* subjectsLabel = new QLabel(QStringLiteral("Subjects:"), this);
  left->addWidget(subjectsLabel);
  left->addWidget(list_, 1);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(nameLabel_);
  nameRow->addWidget(name_, 1);
  left->addLayout(nameRow);
  left->addWidget(notesLabel);
  left->addWidget(notes_);
  left->addWidget(periods_);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
  resize(520, 460);
  addHelpKey(*this, "F8", showHelp_);
}

// Stores the state that `showEvent` acts on; nothing visible changes until the window is next
// shown by the program.
void SubjectWindow::prepare(Mode mode, int currentSubject, int subjectOfCurrentIndent) {
  mode_ = mode;
  current_ = currentSubject;
  indentSubject_ = subjectOfCurrentIndent;
}

// ---- Opening -----------------------------------------------------------------------------------

void SubjectWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show made by the program starts afresh; a spontaneous one, sent by the window system,
  // keeps whatever the person was doing.
  if (event->spontaneous()) return;
  guarded(prompter(), [this] {
    editing_ = Editing::None;
    // `fillList` chooses the start subject, or the first row when that code is not in the list.
    const int start = current_;
    current_ = 0;
    fillList(start);
    browse();
    // In Edit mode the start subject is edited; with an empty list `startEdit` returns and the
    // window stays in browsing.
    if (mode_ == Mode::New) startNew();
    if (mode_ == Mode::Edit) startEdit();
  });
}

// Rebuilds the list in the table's primary order, each item carrying its subject code under
// Qt::UserRole. The blocker keeps clearing and refilling from firing `chooseRow` once per row.
void SubjectWindow::fillList(int select) {
  const QSignalBlocker quiet(list_);
  list_->clear();
  int row = 0;
  for (const store::TSubj& subject : store().table<store::TSubj>().range(store::TSubj::primary)) {
    auto* item = new QListWidgetItem(fromUtf8(subject.SUBNAME), list_);
    item->setData(Qt::UserRole, subject.SUBCODE);
    // A code that is not found leaves row 0.
    if (subject.SUBCODE == select) row = list_->count() - 1;
  }
  // With no subjects, `showLink` with `current_` 0 clears the notes and shows both counts as 0.
  if (list_->count() == 0) {
    current_ = 0;
    showLink();
    return;
  }
  // The blocker is still in scope, so this fires no currentRowChanged; the explicit `chooseRow`
  // below does the choosing.
  list_->setCurrentRow(row);
  current_ = 0;  // nothing to save for a list just filled
  chooseRow(row);
}

void SubjectWindow::chooseRow(int row) {
  // Ignored while editing, so the hidden list cannot move `current_` under the name box; also
  // ignored for the -1 row Qt reports when the list empties.
  if (editing_ != Editing::None || row < 0 || row >= list_->count()) return;
  // The box still holds the notes of the subject being left, so they are saved before `current_`
  // moves on.
  saveNotesOfCurrent();
  current_ = list_->item(row)->data(Qt::UserRole).toInt();
  showLink();
}

void SubjectWindow::saveNotesOfCurrent() {
  // Notes are kept per school and subject, so nothing is written without both.
  if (current_ == 0 || session().schoolCode() == 0) return;
  const std::string typed = notes_->toPlainText().toStdString();
  // Writes only on a real change, so stepping through the list does not rewrite unchanged notes.
  if (typed == setup::subjectNotes(store(), session().schoolCode(), current_)) return;
  // A refusal is shown as an error and does not stop the caller.
  if (Status saved = setup::saveSubjectNotes(store(), session().schoolCode(), current_, typed); !saved)
    prompter().error(saved.error());
}

// With no subject, or one the school has no link to, both counts show 0: "Indented 0   Allocated
// 0".
void SubjectWindow::showLink() {
  int indented = 0;
  int allocated = 0;
  std::string notes;
  if (current_ != 0) {
    notes = setup::subjectNotes(store(), session().schoolCode(), current_);
    if (auto link = store().table<store::TSctl>().find(store::TSctl::primary, {session().schoolCode(), current_})) {
      indented = link->SCTREQLEC;
      allocated = link->SCTTOTALL;
    }
  }
  notes_->setPlainText(fromUtf8(notes));
  periods_->setText(QStringLiteral("Periods(View Only):   Indented %1   Allocated %2").arg(indented).arg(allocated));
}

// ---- Modes -------------------------------------------------------------------------------------

void SubjectWindow::browse() {
  editing_ = Editing::None;
  // An empty list is hidden rather than shown as a blank box.
  list_->setVisible(list_->count() > 0);
  nameLabel_->setVisible(false);
  name_->setVisible(false);
  new_->setVisible(true);
  select_->setVisible(true);
  nextNew_->setVisible(false);
  accept_->setVisible(false);
  enableBrowseButtons();
  // New stays enabled with no subjects, because it is the only way to make the first one.
  new_->setEnabled(true);
}

void SubjectWindow::enableBrowseButtons() {
  const bool any = list_->count() > 0;
  edit_->setEnabled(any);
  delete_->setEnabled(any);
  select_->setEnabled(any);
  // Statistics are of the current school's subject links.
  const bool school = session().schoolCode() != 0;
  statisticsAll_->setEnabled(any && school);
  itemStatistics_->setEnabled(any && school);
}

void SubjectWindow::showStatistics(bool ofChosenSubject) {
  // Notes are saved first because `showLink` at the end reloads the box from the store.
  guarded(prompter(), [&] {
    saveNotesOfCurrent();
    const int school = session().schoolCode();
    if (ofChosenSubject) {
      if (current_ == 0) return;
      openActiveGridStatistics(application_, showHelp_, this, school, 'S', current_);
    } else {
      openItemKindStatistics(application_, showHelp_, this, school, 'S');
    }
    showLink();  // the window recounts the link's periods
  });
}

// Swaps the list for the name box. `nameAtEntry_` keeps the starting name, so a refused accept can
// put it back if the person blanked the box.
void SubjectWindow::showEditing(Editing editing, const QString& name, const QString& notes) {
  editing_ = editing;
  list_->setVisible(false);
  nameLabel_->setVisible(true);
  name_->setVisible(true);
  name_->setText(name);
  nameAtEntry_ = name;
  notes_->setPlainText(notes);
  edit_->setEnabled(false);
  delete_->setEnabled(false);
  statisticsAll_->setEnabled(false);
  itemStatistics_->setEnabled(false);
  // In Edit, New keeps its place but is disabled; in New, NextNew is shown instead.
  new_->setVisible(editing == Editing::Edit);
  new_->setEnabled(false);
  nextNew_->setVisible(editing == Editing::New);
  nextNew_->setEnabled(!name.isEmpty());
  select_->setVisible(false);
  accept_->setVisible(true);
  // Focus and selection let the person type straight over the proposed name.
  name_->setFocus();
  name_->selectAll();
}

void SubjectWindow::startNew() {
  if (editing_ != Editing::None) return;
  guarded(prompter(), [this] {
    // Saved first because `showEditing` empties the notes box for the new subject.
    saveNotesOfCurrent();
    showEditing(Editing::New, fromUtf8(setup::defaultSubjectName(store(), false)), QString());
  });
}

void SubjectWindow::startEdit() {
  if (editing_ != Editing::None || list_->count() == 0) return;
  // This setCurrentRow is not blocked, so `chooseRow` runs through the signal and sets `current_`
  // before the notes are read below.
  if (list_->currentRow() < 0) list_->setCurrentRow(0);
  guarded(prompter(), [this] {
    saveNotesOfCurrent();
    showEditing(Editing::Edit, list_->currentItem()->text(),
                fromUtf8(setup::subjectNotes(store(), session().schoolCode(), current_)));
  });
}

// ---- Accepting ---------------------------------------------------------------------------------

void SubjectWindow::accept() {
  guarded(prompter(), [this] {
    const std::string name = name_->text().toStdString();
    const std::string notes = notes_->toPlainText().toStdString();
    if (editing_ == Editing::None) {
      // "S&elect": the notes go with the chosen subject, whose link the school now has.
      if (list_->count() == 0) return;
      if (list_->currentRow() < 0) list_->setCurrentRow(0);
      setup::ensureSubjectLink(store(), session().schoolCode(), current_);
      saveNotesOfCurrent();
      QDialog::accept();
      return;
    }
    if (editing_ == Editing::New) {
      std::optional<int> code = setup::createSubject(session(), name, notes);
      if (!code) {
        // A refusal while the table already holds `setup::kMostSubjects` subjects closes the whole
        // window as cancelled. Any other refusal keeps the person in the name box.
        if (store().table<store::TSubj>().count(store::TSubj::primary) >= setup::kMostSubjects) return reject();
        // A name left blank is put back to the one shown on entry, such as the proposed default.
        if (name_->text().trimmed().isEmpty()) name_->setText(nameAtEntry_);
        name_->setFocus();
        return;
      }
      current_ = *code;
    } else if (!setup::editSubject(session(), current_, name, notes)) {
      if (name_->text().trimmed().isEmpty()) name_->setText(nameAtEntry_);
      name_->setFocus();
      return;
    }
    // Opened in New or Edit mode, the window closes after one subject, with `current_` as the
    // chosen subject.
    if (mode_ != Mode::Browse) {
      QDialog::accept();
      return;
    }
    // `editing_` is reset before refilling because `chooseRow` ignores rows while editing; the
    // list then opens on the subject just made or renamed.
    editing_ = Editing::None;
    fillList(current_);
    browse();
  });
}

void SubjectWindow::nextNew() {
  // Needs text in the name box, the same rule that enables the button.
  if (editing_ != Editing::New || name_->text().isEmpty()) return;
  guarded(prompter(), [this] {
    std::optional<int> code =
        setup::createSubject(session(), name_->text().toStdString(), notes_->toPlainText().toStdString());
    if (!code) {
      if (store().table<store::TSubj>().count(store::TSubj::primary) >= setup::kMostSubjects) return reject();
      name_->setFocus();
      return;
    }
    current_ = *code;
    {
      // Leaving New for the refill lets `chooseRow` take the new subject before `showEditing`
      // starts the next one with a fresh default name.
      editing_ = Editing::None;
      fillList(current_);
    }
    showEditing(Editing::New, fromUtf8(setup::defaultSubjectName(store(), false)), QString());
  });
}

void SubjectWindow::cancelEditing() {
  if (editing_ == Editing::None || mode_ != Mode::Browse) {
    // Browse mode, or a window opened to make or edit one subject: closing without saving.
    editing_ = Editing::None;
    reject();
    return;
  }
  // Returning to the list saves nothing; `showLink` reloads the stored notes over what was typed.
  editing_ = Editing::None;
  guarded(prompter(), [this] {
    showLink();
    browse();
  });
}

// ---- Deleting ----------------------------------------------------------------------------------

void SubjectWindow::deleteChosen() {
  // `indentSubject_` is passed along to `setup::deleteSubject`, which decides whether the chosen
  // subject may go.
  if (editing_ != Editing::None || list_->count() == 0) return;
  if (list_->currentRow() < 0) list_->setCurrentRow(0);
  guarded(prompter(), [this] {
    const int row = list_->currentRow();
    // A refused delete leaves the list and the choice as they were.
    if (!setup::deleteSubject(session(), current_, indentSubject_)) return;
    // Cleared so that the following `chooseRow` does not save the box's notes to the deleted
    // subject.
    current_ = 0;
    {
      // Removing the item with signals blocked keeps Qt from choosing another row before the one
      // picked below.
      const QSignalBlocker quiet(list_);
      delete list_->takeItem(row);
    }
    if (list_->count() == 0) {
      showLink();
      browse();
      return;
    }
    // The row above the deleted one is chosen, or the new first row: deleting row 3 chooses row 2,
    // and deleting row 0 chooses row 0.
    const int next = row > 0 ? row - 1 : 0;
    list_->setCurrentRow(next);
    // Covers the case where the row number did not change and no signal fired. If the signal did
    // fire, this second call finds the notes unchanged and only reloads them.
    chooseRow(next);
    enableBrowseButtons();
  });
}

// QDialog::accept and reject both end here, so `editing_` is reset however the window closes.
void SubjectWindow::done(int result) {
  // The notes of the chosen subject are saved on "S&elect" only; Cancel leaves them.
  editing_ = Editing::None;
  QDialog::done(result);
}

}  // namespace tavrel::app
