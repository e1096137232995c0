// Making items in the school view: one at a time, a numbered sequence named with TAB, and the
// attribute dialogs of an existing item.
#include "app/setup/school_view.h"
#include "app/setup/school_view_internal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "app/setup/item_dialog.h"
#include "app/setup/item_grid_model.h"
#include "app/setup/number_dialog.h"
#include "app/setup/subject_window.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/guarded.h"
#include "app/shell/pictures.h"
#include "core/setup/items.h"
#include "core/setup/subjects.h"

namespace tavrel::app {

using setup::GridKind;
using namespace school_view_internal;

// ---- The creation buttons -------------------------------------------------------------------------

void SchoolView::buildCreationPages(QWidget* parent) {
  // The Single page is tab 0 and the Multi page is tab 1; createMultiple switches to tab 1.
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
  // Row i fills grids_[i], and grid(kind) reads grids_[slot(kind)], so the order of these rows has
  // to match the index slot gives each kind.
  const Made made[] = {
      {"SBNewCls", "Double click here to add Class", "SBMultiCls", "Double click here to add multiple Classes",
       kPictureClassCell},
      {"SBNewTch", "Double click here to add Resource", "SBMultiTch",
       "Double click here to add multiple Resources", kPictureResourceCell},
      {"SBNewSub", "Double click here to add Subject", "SBMultiSub", "Double click here to add multiple Subjects",
       kPictureSubjectCell},
  };
  for (std::size_t i = 0; i < std::size(made); ++i) {
    // The Grid records are allocated here, before buildGrid fills in the rest of each one.
    grids_[i] = new Grid;
    QToolButton* one = barButton(single, made[i].singleName, made[i].picture);
    one->setToolTip(QString::fromLatin1(made[i].singleHint));
    // The buttons act through eventFilter on a double click, not through their clicked signal.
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

// ---- Creating items -------------------------------------------------------------------------------

std::optional<int> SchoolView::createOne(GridKind kind) {
  // Any details being edited are posted first. If they are refused, nothing is made.
  if (!postDetails()) return std::nullopt;
  // A new item is always shown: its grid goes back to "All".
  if (session().choice(setup::viewKindOf(kind)).status != store::StatusChoice::All) {
    // The session's choice is set in both branches; only when the filter was not "All" does the
    // combo have to be reset and the grid reloaded, so that the new item gets a cell.
    session().set_gb_f(1, setup::viewKindOf(kind), 1);
    grid(kind).status->setCurrentIndex(0);
    loadGrid(kind);
  } else {
    session().set_gb_f(1, setup::viewKindOf(kind), 1);
  }
  std::optional<int> code;
  {
    BusyCursor busy;
    // Subjects are made through the subject call; classes and resources through the item call,
    // which reports its progress in rowsProgress_.
    code = kind == GridKind::Subject ? setup::createSubjectFromSchoolView(session())
                                     : setup::createItemFromSchoolView(session(), rowsProgress_, itemKind(kind));
  }
  if (!code) return std::nullopt;
  // place returns the cell at which the model shows the new code.
  const int cell = grid(kind).model->place(session(), *code, setup::kSimpleItem);
  activateWindow();  // back in front after the progress of the new timetable rows
  grid(kind).view->setFocus();
  enterGrid(kind);
  selectCell(kind, cell);
  QLineEdit* name = panel(kind).name;
  // Focusing the name box lets focusMoved start editing the new item's details, and selecting its
  // text lets typing replace it.
  name->setFocus();
  name->selectAll();
  return code;
}

void SchoolView::createSingle(GridKind kind) {
  // A creation sequence already running blocks both kinds of creation.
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
    // A cancelled dialog or a count of zero or less makes nothing.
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
    // Every grid, filter, creation page and the button bar are disabled, except the grid being
    // filled.
    enableOutsideSequence(false);
    if (!createOne(kind)) {
      endSequence();
      return;
    }
    // created counts the items made; it stays at 0 until the first item succeeds.
    sequence_->created = 1;
  });
}

void SchoolView::continueSequence() {
  if (!sequence_) return;
  guarded(prompter(), [&] {
    const GridKind kind = sequence_->kind;
    // The name is read before posting so the hint can show it as the prior item. With total 3, the
    // first item comes from createMultiple and two TABs make the other two; the third TAB posts
    // the last name and ends the sequence.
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
    // The sequence's own grid stays enabled. endSequence resets sequence_ before this runs, so
    // re-enabling turns on every grid.
    const bool filling = sequence_ && sequence_->kind == kind;
    grid(kind).view->setEnabled(enabled || filling);
    grid(kind).filters->setEnabled(enabled);
  }
  pages_->setEnabled(enabled);
  buttonBar_->setEnabled(enabled);
}

// ---- Attributes -----------------------------------------------------------------------------------

bool SchoolView::defaultEditItem(GridKind kind, int code) {
  // Subjects open in the subject window and other kinds in the item dialog; if startEdit fails, no
  // dialog is shown.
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
    // The kind and cell are taken before posting, because a successful post refreshes the grid's
    // names.
    const int cell = chosenCell_;
    if (!postDetails()) return;
    // An item whose name box is empty is refused with the kind's message instead of opening its
    // attributes.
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
    // The session's view kind is put back to what it was before the dialog opened.
    session().viewKind = viewKind;
    // A renamed or regrouped item keeps its cell; its picture follows its group flag.
    grid(kind).model->load(session());
    showFilter(kind);
    selectCode(kind, *code);
  });
}

}  // namespace tavrel::app
