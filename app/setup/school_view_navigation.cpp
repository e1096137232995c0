// The school view's button bar: the other views, the list pickers and the school navigator.
#include "app/setup/school_view.h"
#include "app/setup/school_view_internal.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "app/setup/item_grid_model.h"
#include "app/shell/guarded.h"
#include "app/shell/list_picker.h"
#include "app/engine/engine_core.h"
#include "app/shell/navigator.h"
#include "app/shell/pictures.h"
#include "app/shell/school_picker.h"
#include "core/grid/grid_navigation.h"
#include "core/setup/schools.h"

namespace tavrel::app {

using setup::GridKind;
using namespace school_view_internal;

// ---- The button bar --------------------------------------------------------------------------------

void SchoolView::buildButtonBar() {
  // The bar asks for a custom context menu, so a right click emits customContextMenuRequested
  // instead of showing Qt's default menu; the connection at the end of this method pops up
  // topMenu_ in its place.
  buttonBar_ = new QWidget(this);
  buttonBar_->setObjectName(QStringLiteral("ButtonBar"));
  buttonBar_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Every action is parented to the view, so it lives as long as the view; a picture number of 0
  // or less gives an empty icon.
  auto action = [this](const QString& caption, const char* name, int pictureNumber) {
    auto* made = new QAction(pictureNumber > 0 ? picture(pictureNumber) : QIcon(), caption, this);
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  // The indent window that shows an item's indents comes with its own part of the program.
  itemView_ = action(QStringLiteral("Cl&ass View"), "actionItemView", kPictureClassView);
  // Class View starts disabled, so its bar button and its topMenu_ entry both stay greyed until
  // something enables the action.
  itemView_->setEnabled(false);
  itemView_->setToolTip(QStringLiteral("Class View"));
  connect(itemView_, &QAction::triggered, this, [this] { requestItemView(); });
  itemTimetable_ = action(QStringLiteral("Class Availability/&Timetable"), "actionItemTimetable",
                          kPictureClassAvailability);
  connect(itemTimetable_, &QAction::triggered, this, [this] { requestItemTimetable(); });
  institutionView_ = action(QStringLiteral("&Institution View"), "actionInstitutionView", kPictureInstitutionView);
  institutionView_->setToolTip(QStringLiteral("Institution View"));
  connect(institutionView_, &QAction::triggered, this, [this] { requestInstitutionView(); });
  itemListSelect_ = action(QStringLiteral("Class List S&elect"), "actionItemListSelect", kPictureListSelect);
  // The action is also added to the view itself, so F5 fires anywhere in the view's window and not
  // only when the bar button has focus.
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
  // setDefaultAction makes each tool button show its action's icon, text, tooltip and enabled
  // state and trigger it, so the bar needs no click handlers of its own; the string names the
  // button object.
  for (auto [name, shown] : {std::pair{"SBItemVw", itemView_}, {"SBItemTT", itemTimetable_},
                             {"SBInstVw", institutionView_}, {"SBLstSelct", itemListSelect_},
                             {"SBSchLstSelct", schoolListSelect_}}) {
    QToolButton* button = barButton(buttonBar_, name, 0);
    button->setDefaultAction(shown);
    layout->addWidget(button);
  }
  // The navigator passes a store::Step, which is carried as an int into stepSchool and cast back
  // there.
  navigator_ = makeNavigatorButtons(buttonBar_, "School",
                                    [this](store::Step step) { stepSchool(static_cast<int>(step)); });
  for (QToolButton* button : navigator_) {
    button->setIconSize(QSize(28, 28));  // as the bar's other buttons
    button->setAutoRaise(true);
    layout->addWidget(button);
  }
  QToolButton* closeButton = barButton(buttonBar_, "SBCls", 0);
  closeButton->setDefaultAction(close_);
  layout->addWidget(closeButton);
  layout->addSpacing(12);
  buildCreationPages(buttonBar_);
  layout->addWidget(pages_);
  layout->addStretch(1);

  // topMenu_ holds the same action objects as the bar buttons, so enabling, disabling or
  // triggering an action behaves the same from either place.
  topMenu_ = new QMenu(this);
  topMenu_->setObjectName(QStringLiteral("PMTop"));
  topMenu_->setToolTipsVisible(true);
  for (QAction* shown : {itemView_, itemTimetable_, institutionView_, itemListSelect_, schoolListSelect_, close_})
    topMenu_->addAction(shown);
  // The point arrives in buttonBar_ coordinates and is mapped to screen coordinates before popup.
  connect(buttonBar_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& where) { topMenu_->popup(buttonBar_->mapToGlobal(where)); });
}

// ---- Lists and navigation ---------------------------------------------------------------------------

void SchoolView::selectItemFromList() {
  // F5 does nothing unless the action is enabled and session().pendingWindow is 'N'; any other
  // pending code blocks the list.
  if (!itemListSelect_->isEnabled() || session().pendingWindow != 'N') return;
  guarded(prompter(), [this] {
    // postDetails runs before any list is built; if it returns false, no picker is shown.
    if (!postDetails()) return;
    const GridKind kind = focused_;
    std::vector<ListPicker::Item> items;
    const int school = session().schoolCode();
    // Classes and resources are ranged over their primary key with the school code as prefix, so
    // only the current school's rows are listed; subjects range over the whole table and keep only
    // those that subjectPasses accepts.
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
    // A cancelled picker, or one with code 0 chosen, leaves the selection as it was.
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
    // Every school in the table is offered, with the session's current school preselected.
    SchoolPicker picker(schools, session().schoolCode(), this);
    if (picker.exec() != QDialog::Accepted || picker.chosenSchool() == 0) return;
    session().setSchool(picker.chosenSchool());
    // schoolCode_ is the school the view shows, so choosing the same school again causes no
    // refill.
    if (session().schoolCode() != schoolCode_) fill();
  });
}

// Steps through the school codes in primary-key order. Example: codes {3, 7, 9} with current
// school 7 give position 1; Prior moves to 3, Next to 9, and Next again stays on 9 because the
// ends clamp.
void SchoolView::stepSchool(int step) {
  guarded(prompter(), [&] {
    if (!postDetails()) return;
    std::vector<int> codes;
    for (const store::TSchl& school : store().table<store::TSchl>().range(store::TSchl::primary))
      codes.push_back(school.SCHOOLCODE);
    // An empty table returns here, so the Last case can never compute size() - 1 on an empty
    // vector.
    if (codes.empty()) return;
    auto at = std::find(codes.begin(), codes.end(), session().schoolCode());
    // A current school missing from the table counts as position 0, so Prior and Next then start
    // from the first school.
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
    // A missing choice or a chosen subject only beeps; only classes and resources have a timetable
    // here, and the beep comes before postDetails runs.
    if (!code || *chosenKind_ == GridKind::Subject) {
      prompter().beep();
      return;
    }
    if (!postDetails()) return;
    const bool classes = *chosenKind_ == GridKind::Class;
    // The setup kind is mapped onto the grid kind; if the owner cannot be selected, the error uses
    // the text of the panel's name label.
    if (!grid::selectOwner(session(), {classes ? grid::GridKind::Class : grid::GridKind::Resource, *code})) {
      prompter().error(panel(*chosenKind_).name->text().toStdString() + " not found.");
      return;
    }
    // 'C' marks classes and 'T' resources. pendingWindow is set only after done() has hidden the
    // view; once it is no longer 'N', F5 list selection is refused.
    session().viewKind = classes ? 'C' : 'T';
    done(QDialog::Accepted);
    if (!isVisible()) session().pendingWindow = 'T';
  });
}

// The indent window of the chosen item: it is made the current item of its kind, and the main
// window opens the view on the pending code "W".
void SchoolView::requestItemView() {
  guarded(prompter(), [this] {
    const std::optional<int> code = chosenCode();
    if (!code) {
      prompter().beep();
      return;
    }
    if (!postDetails()) return;
    // Unlike the timetable, every kind, subjects included, may open the indent view.
    const char kind = viewKindOf(*chosenKind_);
    if (!indents::selectViewedItem(session(), {kind, *code})) {
      prompter().error(panel(*chosenKind_).name->text().toStdString() + " not found.");
      return;
    }
    session().viewKind = kind;
    done(QDialog::Accepted);
    if (!isVisible()) session().pendingWindow = 'W';
  });
}

void SchoolView::requestInstitutionView() {
  // Unlike the other requests, this one calls neither postDetails nor guarded before closing the
  // view.
  done(QDialog::Accepted);
  if (!isVisible()) session().pendingWindow = 'I';
}

}  // namespace tavrel::app
