/*
 * A modal dialog that lists the current school's classes or resources from setup::selectionList
 * and loads the highlighted row's details through setup::selectionDetails. shownCode_ is the code
 * whose details are on screen. Each time the highlight moves, the notes box loses focus, or New,
 * Edit, Delete or Select runs, the notes are written back under that code. The limit boxes and the
 * part-time box are saved through saveStatus, and only for resources. Callers run prepare before
 * exec; the first non-spontaneous show resets chosen_ and fills the list on start_. Each command
 * goes through guarded(prompter(), …) and refills or trims the list.
 */
#include "app/setup/selection_window.h"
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
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/setup/item_dialog.h"
#include "app/shell/guarded.h"
#include "app/shell/not_available.h"
#include "app/statistics/statistics_windows.h"
#include "core/grid/grid_navigation.h"
#include "core/grid/grid_owner.h"
#include "core/setup/item_selection.h"

namespace tavrel::app {

using setup::ItemKind;

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

SelectionWindow::SelectionWindow(shell::Application& application, ItemKind kind, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), kind_(kind), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("TF3"));
  setModal(true);
  const bool resource = kind == ItemKind::Resource;
  setWindowTitle(resource ? QStringLiteral("Select Resource") : QStringLiteral("Select Class"));

  names_ = new QListWidget(this);
  names_->setObjectName(QStringLiteral("LBxNames"));
  // Every change of the current row goes through highlighted, which first saves the notes of the
  // item shown until then.
  connect(names_, &QListWidget::currentRowChanged, this,
          [this](int row) { guarded(prompter(), [&] { highlighted(row); }); });
  connect(names_, &QListWidget::itemDoubleClicked, this, [this] { editItem(); });

  auto* periods = new QGroupBox(resource ? QStringLiteral("Periods(View only):") : QStringLiteral("Periods (View only):"), this);
  counters_ = new QLabel(periods);
  counters_->setObjectName(QStringLiteral("STxtCounters"));
  auto* periodsLayout = new QVBoxLayout(periods);
  periodsLayout->addWidget(counters_);

  limits_ = new QGroupBox(QStringLiteral("Upper Limits for Periods per (available for edit)"), this);
  limits_->setObjectName(QStringLiteral("PnlLimits"));
  perDay_ = limitBox(limits_, "DBEDay", 2, 56);
  perWeek_ = limitBox(limits_, "DBEWeek", 3, 56);
  sequence_ = limitBox(limits_, "DBESeq", 2, 56);
  auto* limitLayout = new QGridLayout(limits_);
  int column = 0;
  for (auto [caption, box] : {std::pair{"Day", perDay_}, {"Week", perWeek_}, {"Sequence", sequence_}}) {
    limitLayout->addWidget(new QLabel(QString::fromLatin1(caption), limits_), 0, column);
    limitLayout->addWidget(box, 1, column++);
    // The filter records a box's text on FocusIn and checks the box on FocusOut.
    box->installEventFilter(this);
  }
  auto* status = new QGroupBox(QStringLiteral("Status (available for edit)"), this);
  partTime_ = new QCheckBox(QStringLiteral("Part Time"), status);
  partTime_->setObjectName(QStringLiteral("ChBxPartTime"));
  // clicked fires only on user clicks, so the setChecked in highlighted does not trigger a save.
  connect(partTime_, &QCheckBox::clicked, this, [this] { saveStatus(); });
  auto* statusLayout = new QVBoxLayout(status);
  statusLayout->addWidget(partTime_);
  // The limit and status groups show only for resources; saveStatus also returns early for
  // classes.
  limits_->setVisible(resource);
  status->setVisible(resource);

  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName(QStringLiteral("DBMNotes"));
  notes_->setTabChangesFocus(true);
  notes_->installEventFilter(this);
  members_ = new QListWidget(this);
  members_->setObjectName(QStringLiteral("LBxMembers"));
  // The members list only displays data and never takes focus.
  members_->setFocusPolicy(Qt::NoFocus);

  const auto button = [this](const char* caption, const char* name) { return commandButton(caption, name, this); };
  QPushButton* make = button("&New", "BNew");
  connect(make, &QPushButton::clicked, this, &SelectionWindow::newItem);
  edit_ = button("&Edit", "BEdit");
  connect(edit_, &QPushButton::clicked, this, &SelectionWindow::editItem);
  delete_ = button("&Delete", "BDelete");
  connect(delete_, &QPushButton::clicked, this, &SelectionWindow::deleteItem);
  availability_ = button("&Availability", "BAvail");
  connect(availability_, &QPushButton::clicked, this, &SelectionWindow::showAvailability);
  statisticsAll_ = button("&Statistics All", "BStatAll");
  connect(statisticsAll_, &QPushButton::clicked, this, [this] { showStatistics(false); });
  itemStatistics_ = button("&Item Statistics", "BItemStat");
  // Item Statistics stays disabled until highlighted finds that the shown item has an active
  // indent.
  itemStatistics_->setEnabled(false);
  connect(itemStatistics_, &QPushButton::clicked, this, [this] { showStatistics(true); });
  select_ = button("S&elect", "BSelect");
  connect(select_, &QPushButton::clicked, this, &SelectionWindow::select);
  QPushButton* cancel = button("&Cancel", "BCancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* details = new QVBoxLayout;
  details->addWidget(periods);
  details->addWidget(limits_);
  details->addWidget(status);
  details->addWidget(new QLabel(QStringLiteral("Notes(available for edit):"), this));
  details->addWidget(notes_, 1);
  details->addWidget(new QLabel(QStringLiteral("Consists of:"), this));
  details->addWidget(members_, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* shown : {make, edit_, delete_, availability_, statisticsAll_, itemStatistics_, select_, cancel})
    buttons->addWidget(shown);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(names_, 1);
  layout->addLayout(details, 1);
  layout->addLayout(buttons);
  resize(720, 500);
  // The opener starts empty, so Availability shows the not-available tooltip, and enableCommands
  // keeps it disabled until a real opener is set.
  setAvailabilityOpener({});
  addHelpKey(*this, "F3", showHelp_);
}

// A start code of 0 falls back to the current item. Example: prepare(0, 12) starts on 12 and
// protects 12 from deletion; prepare(5) starts on 5 and protects nothing.
void SelectionWindow::prepare(int startCode, int currentItemCode) {
  start_ = startCode != 0 ? startCode : currentItemCode;
  currentItem_ = currentItemCode;
}

void SelectionWindow::setAvailabilityOpener(std::function<void()> open) {
  openAvailability_ = std::move(open);
  availability_->setToolTip(openAvailability_ ? QString() : QString::fromLatin1(kNotAvailable));
}

// ---- Filling and highlighting ----------------------------------------------------------------------

void SelectionWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows, such as the window system re-exposing the dialog, return here so the list
  // is not rebuilt and chosen_ is kept.
  if (event->spontaneous()) return;
  chosen_ = 0;
  guarded(prompter(), [this] { fill(start_); });
}

void SelectionWindow::fill(int highlight) {
  // Because shownCode_ is now zero, the highlighted call below writes no notes back to any item.
  shownCode_ = 0;
  {
    // Row signals are blocked while the list is rebuilt, so highlighted runs once after the loop
    // and not once per row.
    const QSignalBlocker quiet(names_);
    names_->clear();
    for (const setup::SelectionEntry& entry : setup::selectionList(application_.store(), session().schoolCode(), kind_)) {
      auto* row = new QListWidgetItem(fromUtf8(entry.name), names_);
      row->setData(Qt::UserRole, entry.code);
      if (entry.code == highlight) names_->setCurrentItem(row);
    }
    // If the code to highlight is not listed, the first row is taken; an empty list leaves row -1,
    // and highlighted then clears the details.
    if (!names_->currentItem() && names_->count() > 0) names_->setCurrentRow(0);
  }
  highlighted(names_->currentRow());
  enableCommands();
}

void SelectionWindow::enableCommands() {
  // Edit, Delete, Statistics All and Select need at least one row; Availability also needs an
  // opener; New and Cancel are always enabled.
  const bool any = names_->count() > 0;
  for (QPushButton* command : {edit_, delete_, statisticsAll_, select_}) command->setEnabled(any);
  availability_->setEnabled(any && openAvailability_);
}

void SelectionWindow::highlighted(int row) {
  // What was typed into the notes of the item shown so far is kept first.
  if (shownCode_ != 0) setup::saveItemNotes(session(), kind_, shownCode_, notes_->toPlainText().toStdString());
  shownCode_ = 0;
  members_->clear();
  itemStatistics_->setEnabled(false);
  // Row -1, which an empty list gives, clears the counters and notes and leaves shownCode_ at 0.
  if (row < 0 || row >= names_->count()) {
    counters_->clear();
    notes_->clear();
    return;
  }
  const int code = names_->item(row)->data(Qt::UserRole).toInt();
  const std::optional<setup::SelectionDetails> details = setup::selectionDetails(session(), kind_, code);
  // Without details, shownCode_ stays 0, so the notes box is not saved for this row later.
  if (!details) return;
  shownCode_ = code;
  itemStatistics_->setEnabled(details->hasActiveIndent);
  counters_->setText(QStringLiteral("Available: %1    Indented: (Solo) %2  (Multi) %3    Allocated: (Solo) %4  (Multi) %5")
                         .arg(details->available)
                         .arg(details->indented)
                         .arg(details->indentedMulti)
                         .arg(details->allocated)
                         .arg(details->allocatedMulti));
  for (const std::string& member : details->consistsOf) members_->addItem(fromUtf8(member));
  notes_->setPlainText(fromUtf8(details->notes));
  // Signals from partTime_ are blocked while its state is set from the stored details.
  const QSignalBlocker quiet(partTime_);
  perDay_->setText(QString::number(details->perDay));
  perWeek_->setText(QString::number(details->perWeek));
  sequence_->setText(QString::number(details->sequence));
  partTime_->setChecked(details->partTime);
}

void SelectionWindow::showStatistics(bool ofHighlightedItem) {
  guarded(prompter(), [&] {
    const char viewKind = kind_ == ItemKind::Class ? 'C' : 'T';
    const int school = session().schoolCode();
    const int code = highlightedCode();
    if (ofHighlightedItem) {
      if (code == 0) return;
      openActiveGridStatistics(application_, showHelp_, this, school, viewKind, code);
    } else {
      openItemKindStatistics(application_, showHelp_, this, school, viewKind);
    }
    // Reloads the highlighted row after the statistics window returns.
    highlighted(names_->currentRow());  // the counters the window may have recounted
  });
}

int SelectionWindow::highlightedCode() {
  // An empty list gives 0, which each command treats as nothing to do.
  if (names_->count() == 0) return 0;
  // With no current row, row 0 is made current; because signals are not blocked, highlighted runs
  // for it.
  if (!names_->currentItem()) names_->setCurrentRow(0);
  return names_->currentItem()->data(Qt::UserRole).toInt();
}

// ---- In-place edits --------------------------------------------------------------------------------

bool SelectionWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // valueAtEntry_ keeps a limit box's text as it was on entry, for the leave check to compare
    // against.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) valueAtEntry_ = box->text();
  }
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus lost to another window or to a popup, or while the dialog is hidden, does not count as
    // leaving the box.
    const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible();
    if (left && watched == notes_ && shownCode_ != 0) {
      guarded(prompter(), [this] {
        setup::saveItemNotes(session(), kind_, shownCode_, notes_->toPlainText().toStdString());
      });
    } else if (left) {
      // The status is saved only when leaveLimit accepts the box.
      if (auto* box = qobject_cast<QLineEdit*>(watched); box && leaveLimit(box)) saveStatus();
    }
  }
  // The event always goes on to the base filter, so it is never swallowed here.
  return QDialog::eventFilter(watched, event);
}

bool SelectionWindow::leaveLimit(QLineEdit* box) {
  // Putting the focus back into a refused box moves it out of another one: that is no leaving.
  if (checking_) return false;
  checking_ = true;
  // The guard object resets checking_ on every way out of this method, exceptions included.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{checking_};
  // leaveResourceLimitBox gets both the day and the week boxes and the value on entry; a true
  // result is what lets the caller save.
  return leaveResourceLimitBox(session(), prompter(), box, perDay_, perWeek_, valueAtEntry_);
}

void SelectionWindow::saveStatus() {
  if (kind_ != ItemKind::Resource || shownCode_ == 0) return;
  guarded(prompter(), [this] {
    // All three limits go to saveResourceStatus as text, along with the checkbox state.
    setup::saveResourceStatus(session(), shownCode_, perDay_->text().toStdString(), perWeek_->text().toStdString(),
                              sequence_->text().toStdString(), partTime_->isChecked());
  });
}

// ---- Commands --------------------------------------------------------------------------------------

bool SelectionWindow::runItemDialog(std::optional<int> code) {
  ItemDialog dialog(application_, kind_, showHelp_, this);
  if (code) {
    // If startEdit refuses the code, the dialog never runs and the list is not refilled.
    if (!dialog.startEdit(*code)) return false;
  } else {
    dialog.startNew();
  }
  // A cancelled dialog still counts as confirmed when it created items.
  const bool confirmed = dialog.exec() == QDialog::Accepted || dialog.createdCount() > 0;
  const int stored = dialog.storedCode();
  // The list is refilled on the stored code, or else on the edited code. A new item that was never
  // stored passes 0, so the first row is highlighted.
  guarded(prompter(), [&] { fill(stored != 0 ? stored : code.value_or(0)); });
  return confirmed;
}

void SelectionWindow::newItem() {
  // Re-highlighting the same row saves the notes typed so far before the dialog opens.
  guarded(prompter(), [this] { highlighted(names_->currentRow()); });  // the notes typed so far are kept
  runItemDialog(std::nullopt);
}

void SelectionWindow::editItem() {
  const int code = highlightedCode();
  if (code == 0) return;
  guarded(prompter(), [this] { highlighted(names_->currentRow()); });
  runItemDialog(code);
}

void SelectionWindow::deleteItem() {
  const int code = highlightedCode();
  if (code == 0) return;
  guarded(prompter(), [&] {
    const int row = names_->currentRow();
    // The notes are saved before the delete, so a refused delete loses nothing.
    setup::saveItemNotes(session(), kind_, code, notes_->toPlainText().toStdString());
    // currentItem_ is passed along so that the item of the indent being edited can be refused;
    // when the delete returns false, nothing on screen changes.
    if (!setup::deleteSelectedItem(session(), kind_, code, currentItem_)) return;
    // shownCode_ is zeroed first, so highlighted does not write notes under the deleted code.
    shownCode_ = 0;
    {
      const QSignalBlocker quiet(names_);
      delete names_->takeItem(row);
    }
    // The row above takes the highlight. Example: deleting row 3 highlights row 2; deleting row 0
    // highlights the new row 0.
    const int next = row > 0 ? row - 1 : 0;
    if (names_->count() > 0) {
      const QSignalBlocker quiet(names_);
      names_->setCurrentRow(next);
    }
    highlighted(names_->count() > 0 ? next : -1);
    enableCommands();
  });
}

void SelectionWindow::showAvailability() {
  const int code = highlightedCode();
  if (code == 0 || !openAvailability_) return;
  guarded(prompter(), [&] {
    const grid::GridKind kind = kind_ == ItemKind::Class ? grid::GridKind::Class : grid::GridKind::Resource;
    // The result of selectOwner is not checked before the opener runs.
    grid::selectOwner(session(), {kind, code});
    session().viewKind = kind_ == ItemKind::Class ? 'C' : 'T';
    openAvailability_();
    // The availability window may have moved to another item: it is highlighted on return.
    const std::optional<grid::GridOwner> now = grid::currentOwner(session());
    // The list is refilled on the owner that is current when the availability window returns, or
    // on the original code if there is none.
    fill(now ? now->code : code);
  });
}

void SelectionWindow::select() {
  const int code = highlightedCode();
  if (code == 0) return;
  guarded(prompter(), [&] {
    setup::saveItemNotes(session(), kind_, code, notes_->toPlainText().toStdString());
    const grid::GridKind kind = kind_ == ItemKind::Class ? grid::GridKind::Class : grid::GridKind::Resource;
    grid::selectOwner(session(), {kind, code});
    // chosen_ is set before accept, so chosenCode reads it once exec returns.
    chosen_ = code;
    accept();
  });
}

}  // namespace tavrel::app
