// The school view's details panels: what they show of the chosen item, and how what is typed into
// them is posted.
#include "app/setup/school_view.h"
#include "app/setup/school_view_internal.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

#include "app/setup/item_grid_model.h"
#include "app/setup/typed_boxes.h"
#include "app/shell/guarded.h"
#include "core/setup/items.h"
#include "core/setup/subjects.h"

namespace tavrel::app {

using setup::GridKind;
using namespace school_view_internal;

// ---- The details panels ----------------------------------------------------------------------------

void SchoolView::buildPanels() {
  for (GridKind kind : kKinds) {
    auto* shown = new Panel;
    // Each panel goes into the slot its kind maps to, the same indexing grid(kind) uses.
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
    // The name box's events go through eventFilter for F4, for TAB and F3 during a sequence, and
    // for recording the value it had on entry.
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
    // Subject panels hold two counters; class and resource panels hold five, plus the group box.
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
        // Ticking part time redraws the chosen resource's cell straight away, before anything is
        // posted. The guard skips this when no resource cell is chosen.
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
          // The limit boxes are filtered so that leaving one checks its value through
          // leaveLimitBox.
          limit->installEventFilter(this);
        }
      }
    }
    // Every counter is filtered so that a click on a read-only counter can be refused.
    for (QLineEdit* counter : shown->counters) counter->installEventFilter(this);
    form->setColumnStretch(2, 1);
    // Panels start hidden; showDetails reveals only the panel of the chosen kind.
    shown->box->setVisible(false);
  }
}

void SchoolView::hidePanels() {
  for (GridKind kind : kKinds) panel(kind).box->setVisible(false);
}
void SchoolView::showDetails(GridKind kind, const setup::ItemDetails& details) {
  for (GridKind other : kKinds) panel(other).box->setVisible(other == kind);
  Panel& shown = panel(kind);
  // The blocker keeps setChecked below from firing the part-time redraw while the panel is being
  // filled.
  const QSignalBlocker quietPartTime(shown.partTime);
  shown.name->setText(fromUtf8(details.name));
  shown.indented->setText(QString::number(details.indented));
  shown.allocated->setText(QString::number(details.allocated));
  // Subjects have no available, group or limit fields, and classes stop at the next return, so
  // fields their panels never built are not touched.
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

// ---- Editing details ------------------------------------------------------------------------------

void SchoolView::focusMoved(QWidget* old, QWidget* now) {
  // Focus moves made during posting, such as postDetails returning the focus to the name box, are
  // ignored, as are moves into other windows.
  if (posting_ || !now || now->window() != this) return;
  std::optional<GridKind> inPanel;
  for (GridKind kind : kKinds) {
    if (panel(kind).box->isAncestorOf(now)) inPanel = kind;
  }
  for (GridKind kind : kKinds) {
    if (now == grid(kind).view) enterGrid(kind);
  }
  guarded(prompter(), [&] {
    // Focus leaving the panel being edited, or moving to another kind's panel, posts the details.
    // A refusal has postDetails send the focus back to the name box.
    if (editing_ && (!inPanel || *inPanel != editingKind_)) {
      postDetails();
      return;
    }
    if (inPanel && !editing_) enterDetails(*inPanel);
    (void)old;
  });
}

void SchoolView::enterDetails(GridKind kind) {
  // Editing begins only in the panel of the chosen item, and only when a cell is chosen.
  if (!chosenKind_ || *chosenKind_ != kind || chosenCell_ < 0) return;
  editing_ = true;
  editingKind_ = kind;
  editingCell_ = chosenCell_;
  // The cell is marked as being edited, and list selection is disabled until the post succeeds.
  grid(kind).model->markEditing(chosenCell_);
  itemListSelect_->setEnabled(false);
}

bool SchoolView::postDetails() {
  if (!editing_) return true;
  posting_ = true;
  struct Done {
    bool& flag;
    // The guard clears posting_ on every return, including when a core call throws.
    ~Done() { flag = false; }
  } done{posting_};
  const GridKind kind = editingKind_;
  Panel& shown = panel(kind);
  // If the cell no longer has a code, nothing is posted and editing simply ends.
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
        // The limits are handed to the core as the typed text.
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
    // posting_ is still set here, so focusMoved ignores this focus change.
    shown.name->setFocus();
    return false;
  }
  grid(kind).model->unmark(editingCell_);
  editing_ = false;
  editingCell_ = -1;
  // Names are refreshed from the session so the grid shows what was actually stored.
  grid(kind).model->refreshNames(session());
  enableGridCommands();
  // The header is rewritten only if the posted item's kind is still the chosen one.
  if (code && chosenKind_ == kind) {
    if (auto details = setup::itemDetails(session(), kind, *code))
      header_->setText(QStringLiteral("Applies to ") + fromUtf8(details->name) + QLatin1Char(':'));
  }
  return true;
}

bool SchoolView::leaveLimitBox(QLineEdit* box) {
  const Panel& shown = panel(GridKind::Resource);
  // The value recorded at focus-in goes to the check together with the day and week boxes.
  return leaveResourceLimitBox(session(), prompter(), box, shown.perDay, shown.perWeek, valueAtEntry_);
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
      // A grid view gaining the focus makes that grid the focused one.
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
  // Every line edit records its text on entry, for the limit check when the focus leaves.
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
      // After ending the sequence with F3, the focus returns to the grid that last had it.
      grid(focused_).view->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tavrel::app
