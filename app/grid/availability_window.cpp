/*
 * Shows an availability grid for a class, resource or the school, built around a grid model read
 * from the session each time the window opens. Toolbar actions, their F2 menu copy, label clicks
 * and the cell's context menu all go through command, which runs the model call under guarded.
 * showModel then redraws the grid, switches between the toolbar and the found panel, and
 * re-enables each action from the model's state. placeWindow sizes and places the window from the
 * school's working days and the grid's kind. Edit, statistics and indent windows open on top; on
 * return the model is reloaded or rebuilt so the grid shows current names.
 */
#include "app/grid/availability_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/grid/timetable_grid_view.h"
#include "app/setup/item_dialog.h"
#include "app/setup/subject_window.h"
#include "app/statistics/statistics_windows.h"
#include "app/setup/week_setup_dialog.h"
#include "app/shell/guarded.h"
#include "app/shell/list_picker.h"
#include "app/shell/not_available.h"
#include "app/shell/navigator.h"
#include "app/shell/pictures.h"
#include "core/grid/grid_frame.h"
#include "core/store/day_words.h"

namespace tavrel::app {

using grid::ViewRequest;
using store::Step;

namespace {

// QString::fromStdString reads the std::string as UTF-8, which is what the name says.
QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// A caption without its access-key marks, as a hint shows it.
QString withoutAccessKey(QString caption) {
  // "E&dit Main" becomes "Edit Main", the form a tooltip shows.
  return caption.remove(QLatin1Char('&'));
}

// The notice goes on its own line below the command's own hint.
QString notAvailableHint(const QString& hint) {
  return hint + QLatin1Char('\n') + QString::fromLatin1(kNotAvailable);
}

}  // namespace

AvailabilityWindow::AvailabilityWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("TF5"));
  setModal(true);
  setSizeGripEnabled(true);

  buildToolBar();
  buildFoundPanel();
  // Only one page shows at a time: showModel picks the found panel while a highlight is on and the
  // toolbar otherwise.
  top_ = new QStackedWidget(this);
  top_->addWidget(toolBar_);
  top_->addWidget(foundPanel_);
  // A week of few days makes a narrow window: the toolbar then shows what fits and offers the rest
  // behind its extension button (and F2), instead of widening the window.
  toolBar_->setMinimumWidth(toolBar_->iconSize().width() * 4);
  top_->setMinimumWidth(toolBar_->minimumWidth());
  // Ignored width lets the window get narrower than the toolbar's hint, down to the four-icon
  // minimum set above.
  top_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // The height is that of the taller page, so switching between toolbar and found panel never
  // moves the grid.
  top_->setFixedHeight(std::max(toolBar_->sizeHint().height(), foundPanel_->sizeHint().height()));

  gridView_ = new TimetableGridView(this);
  connect(gridView_, &TimetableGridView::labelClicked, this,
          [this](const grid::LabelPosition& label) { selectLabel(label); });
  connect(gridView_, &TimetableGridView::labelMenuRequested, this,
          [this](const grid::LabelPosition& label, const QPoint& where) { showCellMenu(label, where); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(top_);
  layout->addWidget(gridView_, 1);

  // buildMenus copies the toolbar's actions into the F2 menu, so it must come after buildToolBar;
  // connectCommands then wires the same actions once for both places.
  buildMenus();
  connectCommands();
  addHelpKey(*this, "F5", showHelp_);
}

AvailabilityWindow::~AvailabilityWindow() = default;

// ---- Building the window ---------------------------------------------------------------------

QAction* AvailabilityWindow::addCommand(const char* hint, const char* caption, const char* name, int pictureNumber) {
  // The action belongs to the window; a picture number of zero or less leaves it without an icon.
  auto* action = new QAction(QString::fromLatin1(caption), this);
  action->setObjectName(QString::fromLatin1(name));
  action->setToolTip(QString::fromLatin1(hint));
  if (pictureNumber > 0) action->setIcon(picture(pictureNumber));
  toolBar_->addAction(action);
  return action;
}

void AvailabilityWindow::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);

  listSelect_ = addCommand("List Select (F5)", "List Select", "actionListSelect", kPictureListSelect);
  listSelect_->setShortcut(QKeySequence(Qt::Key_F5));
  listSelect_->setShortcutContext(Qt::WindowShortcut);
  addAction(listSelect_);  // F5 works while the toolbar cannot show the button
  toggle_ = addCommand("Toggle", "Resource Availa&bility", "actionToggle", kPictureToggle);
  toolBar_->addSeparator();
  showSelected_ = addCommand("Show Selected", "S&how Selected Periods", "actionShowSelected", kPictureShowSelected);
  showFree_ = addCommand("Show Available", "Show &Free Periods", "actionShowFree", kPictureShowFree);
  showNotAvailable_ = addCommand("Show Not Available", "Show &Not Available Periods", "actionShowNotAvailable",
                                 kPictureShowNotAvailable);
  showPartner_ = addCommand("Show Resource", "Show Resource", "actionShowPartner", kPictureShowPartner);
  showSubject_ = addCommand("Show Subject", "Show Subject", "actionShowSubject", kPictureShowSubject);
  toolBar_->addSeparator();
  makeAvailable_ = addCommand("Make Available", "&Make Free", "actionMakeAvailable", kPictureMakeAvailable);
  makeNotAvailable_ =
      addCommand("Make Not Available", "Ma&ke Not Available", "actionMakeNotAvailable", kPictureMakeNotAvailable);
  weekSetupCommand_ = addCommand("Week Setup", "Week Setup", "actionWeekSetup", kPictureWeekSetup);
  toolBar_->addSeparator();

  // The views named here come with their own parts of the program; until then the request is left
  // for the main window all the same, which has nothing to open for it, and the hint says so.
  struct View {
    ViewRequest request;
    const char* caption;
    const char* name;
    int picture;
    bool available;
  };
  const View views[] = {
      {ViewRequest::Class, "Class View", "actionClassView", kPictureClassView, true},
      {ViewRequest::Resource, "Resource View", "actionResourceView", kPictureResourceView, true},
      {ViewRequest::Subject, "Subject View", "actionSubjectView", kPictureSubjectView, true},
      {ViewRequest::School, "School View", "actionSchoolView", kPictureSchoolView, false},
      {ViewRequest::Institution, "Institution View", "actionInstitutionView", kPictureInstitutionView, true},
  };
  for (const View& view : views) {
    QAction* action = addCommand(view.caption, view.caption, view.name, view.picture);
    if (!view.available) action->setToolTip(notAvailableHint(action->toolTip()));
    // Each view action is kept with its request, so connectCommands and enableCommands can loop
    // over them alike.
    viewCommands_.push_back({view.request, action});
  }
  toolBar_->addSeparator();

  // The owner's, or the item the selected label names.
  edit_ = addCommand("E&dit Main", "E&dit Main", "actionEdit", kPictureEdit);
  connect(edit_, &QAction::triggered, this, [this] { editNamedItem(); });
  statistics_ = addCommand("S&tatistics Main", "S&tatistics Main", "actionStatistics", kPictureStatistics);
  connect(statistics_, &QAction::triggered, this, [this] { showNamedItemStatistics(); });
  toolBar_->addSeparator();

  // The navigator's actions are kept apart, because buildMenus leaves them out of the F2 menu and
  // enableCommands enables them together.
  navigator_ = addNavigatorActions(toolBar_, this, [this](Step s) { step(s); });
  toolBar_->addSeparator();
  close_ = addCommand("Close", "Close", "actionClose", kPictureExit);
}

void AvailabilityWindow::buildFoundPanel() {
  foundPanel_ = new QWidget(this);
  foundPanel_->setObjectName(QStringLiteral("PnlFound"));
  found_ = new QLabel(foundPanel_);
  found_->setObjectName(QStringLiteral("STxtFound"));
  found_->setTextFormat(Qt::PlainText);  // the four leading blanks are part of the text
  QFont bold = found_->font();
  bold.setBold(true);
  found_->setFont(bold);
  ok_ = new QPushButton(QStringLiteral("O&k"), foundPanel_);
  ok_->setObjectName(QStringLiteral("BOk"));
  ok_->setAutoDefault(false);
  auto* layout = new QHBoxLayout(foundPanel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(found_);
  layout->addWidget(ok_);
  layout->addStretch(1);
}

void AvailabilityWindow::buildMenus() {
  topMenu_ = new QMenu(this);
  topMenu_->setObjectName(QStringLiteral("PMTop"));
  topMenu_->setToolTipsVisible(true);
  // The F2 menu holds the same QAction objects as the toolbar, so a caption or enabled state set
  // once shows in both; only the navigator's actions are skipped.
  for (QAction* action : toolBar_->actions()) {
    if (action->isSeparator()) {
      topMenu_->addSeparator();
    } else if (std::find(navigator_.begin(), navigator_.end(), action) == navigator_.end()) {
      topMenu_->addAction(action);
    }
  }
  auto* topMenuKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
  // The menu opens at the window's top-left corner, where it can be reached even when the toolbar
  // is cut short.
  connect(topMenuKey, &QShortcut::activated, this, [this] { topMenu_->popup(mapToGlobal(QPoint(0, 0))); });

  partnerList_ = new QMenu(this);
  partnerList_->setObjectName(QStringLiteral("PMPartners"));
  subjectList_ = new QMenu(this);
  subjectList_->setObjectName(QStringLiteral("PMSubjects"));
  cellMenu_ = new QMenu(this);
  cellMenu_->setObjectName(QStringLiteral("PMCell"));
  // The cell menu is cleared and filled anew by showCellMenu for each label.
  cellMenu_->setToolTipsVisible(true);
}

void AvailabilityWindow::connectCommands() {
  connect(listSelect_, &QAction::triggered, this, [this] { listSelect(); });
  connect(toggle_, &QAction::triggered, this, [this] { toggle(); });
  connect(showSelected_, &QAction::triggered, this, [this] { showSelected(); });
  connect(showFree_, &QAction::triggered, this, [this] { showFree(); });
  connect(showNotAvailable_, &QAction::triggered, this, [this] { showNotAvailable(); });
  connect(showPartner_, &QAction::triggered, this, [this] { popUpList(partnerList_, showPartner_); });
  connect(showSubject_, &QAction::triggered, this, [this] { popUpList(subjectList_, showSubject_); });
  connect(makeAvailable_, &QAction::triggered, this, [this] { makeAvailable(); });
  connect(makeNotAvailable_, &QAction::triggered, this, [this] { makeNotAvailable(); });
  connect(weekSetupCommand_, &QAction::triggered, this, [this] { weekSetup(); });
  for (const ViewCommand& view : viewCommands_) {
    connect(view.action, &QAction::triggered, this, [this, request = view.request] { requestView(request); });
  }
  connect(close_, &QAction::triggered, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, [this] { ok(); });
}

// ---- Opening ---------------------------------------------------------------------------------

void AvailabilityWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // back from being minimised: nothing to read again
  guarded(prompter(), [this] { prepareToShow(); });
}

void AvailabilityWindow::prepareToShow() {
  // The old model is destroyed before the new one reads the session, and opening_ is used once: it
  // is cleared so a later show starts without it.
  model_.reset();
  model_.emplace(session(), opening_);
  opening_ = {};
  showModel();  // first: the grid's size follows the week it shows
  placeWindow();
  gridView_->setFocus();
}

void AvailabilityWindow::placeWindow() {
  const std::optional<store::TSchl> school = session().school();
  // Without a school a fixed working-days value stands in for SWRKDAYS.
  const int swrkdays = school ? school->SWRKDAYS : 912;
  // The kind comes from the owner when there is one, else from the session's view letter, and
  // falls back to Class.
  const grid::GridKind kind = model_->hasOwner()
                                  ? model_->owner().kind
                                  : grid::gridKindOfView(session().viewKind).value_or(grid::GridKind::Class);
  const grid::WindowGeometry frame = grid::gridWindowGeometry(swrkdays, kind);
  // The notice check gets the width of the previous placing, read before placedWidth_ is
  // overwritten.
  const bool noticeDue = grid::toolbarNoticeDue(swrkdays, kind, placedWidth_);
  placedWidth_ = frame.width;

  // The sizes are those of a 1024 × 768 screen; the window never gets smaller than its grid needs
  // to show every name, and never larger than the screen.
  const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  layout()->activate();
  // The screen wins over the grid: a frame of 900 × 700 with a minimum hint of 1000 × 650 on a
  // 1024 × 740 area becomes 1000 × 700.
  const QSize size = QSize(frame.width, frame.height).expandedTo(minimumSizeHint()).boundedTo(screenArea.size());
  resize(size);
  // The max keeps clamp's upper bound from falling below its lower one: on an area from 0 to 1023
  // a 1024-wide window gives max(0, -1) = 0, so left is 0.
  const int left = std::clamp(screenArea.left() + frame.left, screenArea.left(),
                              std::max(screenArea.left(), screenArea.right() - size.width()));
  const int top = std::clamp(screenArea.top() + frame.top, screenArea.top(),
                             std::max(screenArea.top(), screenArea.bottom() - size.height()));
  move(left, top);

  if (noticeDue) {
    // Told once the window is up, so that the person sees what the notice is about.
    QTimer::singleShot(0, this, [this] {
      // The window may have closed before the timer fires; the notice is then dropped.
      if (isVisible()) prompter().info(grid::kToolbarTruncated);
    });
  }
}

// ---- Showing the model -----------------------------------------------------------------------

template <class Work>
void AvailabilityWindow::command(Work work) {
  // Without a model neither the work nor the redraw runs; once guarded returns, showModel always
  // redraws from whatever state the model reached.
  if (!model_) return;
  guarded(prompter(), work);
  showModel();
}

void AvailabilityWindow::showModel() {
  if (!model_) return;
  setWindowTitle(fromUtf8(model_->caption()));
  QStringList dayNames;
  // Without a school the grid gets no day names.
  if (const std::optional<store::TSchl> school = session().school()) {
    for (const std::string& day : store::Fill_DayList(school->SWRKDAYS, school->SREGN)) dayNames << fromUtf8(day);
  }
  // The grid view is given null when the model has no owner.
  gridView_->show(model_->hasOwner() ? &model_->grid() : nullptr, dayNames, model_->selected(),
                  model_->highlight());
  if (model_->highlight()) {
    found_->setText(fromUtf8(model_->foundText()));
    top_->setCurrentWidget(foundPanel_);
  } else {
    top_->setCurrentWidget(toolBar_);
  }
  enableCommands();
}

void AvailabilityWindow::enableCommands() {
  const bool owned = model_ && model_->hasOwner();
  // With no owner the kind is taken as School, so itemGrid is false and every item-grid command is
  // off.
  const grid::GridKind kind = owned ? model_->owner().kind : grid::GridKind::School;
  const bool itemGrid = owned && kind != grid::GridKind::School;
  const bool selected = owned && model_->selected().has_value();

  // List Select also needs a list to pick from: at least one class for a class grid, at least one
  // resource otherwise.
  const bool listed =
      itemGrid && !(kind == grid::GridKind::Class ? session().classes().empty() : session().resources().empty());
  listSelect_->setEnabled(listed);
  toggle_->setText(fromUtf8(grid::toggleCaption(kind)));
  toggle_->setEnabled(itemGrid && grid::toggleEnabled(session(), kind));
  showSelected_->setEnabled(selected);
  showFree_->setEnabled(owned);
  showNotAvailable_->setEnabled(owned);
  const QString partnerCaption = fromUtf8(grid::showPartnerCaption(kind));
  showPartner_->setText(partnerCaption);
  showPartner_->setToolTip(partnerCaption);
  showPartner_->setEnabled(owned && !grid::partnersInGrid(model_->grid()).empty());
  showSubject_->setEnabled(owned && !grid::subjectsInGrid(model_->grid()).empty());
  makeAvailable_->setEnabled(selected);
  makeNotAvailable_->setEnabled(selected);
  weekSetupCommand_->setEnabled(owned && model_->weekSetupEnabled());
  for (const ViewCommand& view : viewCommands_) {
    view.action->setEnabled(owned && grid::viewRequestEnabled(session(), view.request));
  }
  // Without a model the item is empty, and the edit and statistics captions are those of no item.
  const grid::NamedItem item = model_ ? model_->selectedItem() : grid::NamedItem{};
  const QString editCaption = fromUtf8(grid::editCaption(item));
  const QString statisticsCaption = fromUtf8(grid::statisticsCaption(item));
  // Both act on the selected subject or partner, or else on the owner: a class or a resource (the
  // school's own grid has no item to edit or chart).
  const bool actsOnAnItem = item.kind != grid::NamedKind::None || itemGrid;
  edit_->setText(editCaption);
  edit_->setToolTip(withoutAccessKey(editCaption));
  edit_->setEnabled(actsOnAnItem);
  statistics_->setText(statisticsCaption);
  statistics_->setToolTip(withoutAccessKey(statisticsCaption));
  statistics_->setEnabled(actsOnAnItem);
  // The navigator only moves between items, so the school's grid turns it off.
  for (QAction* move : navigator_) move->setEnabled(itemGrid && grid::navigatorEnabled(kind));
}

// ---- Commands --------------------------------------------------------------------------------

void AvailabilityWindow::selectLabel(const grid::LabelPosition& label) {
  // command runs the lambda before it returns, so capturing label by reference holds.
  command([&] { model_->select(label); });
}

void AvailabilityWindow::listSelect() {
  // The action's state is checked again here, so a direct call does nothing when the action is
  // off.
  if (!listSelect_->isEnabled()) return;
  command([this] {
    const bool classes = model_->owner().kind == grid::GridKind::Class;
    std::vector<ListPicker::Item> items;
    if (classes) {
      for (const store::TClas& row : session().classes().rows()) items.push_back({row.CLSCODE, fromUtf8(row.CLSNAME)});
    } else {
      for (const store::TTeac& row : session().resources().rows())
        items.push_back({row.TCHCODE, fromUtf8(row.TCHNAME)});
    }
    ListPicker picker(items, model_->owner().code,
                      classes ? QStringLiteral("Class :") : QStringLiteral("Resource :"), this);
    // Cancelling, or a choice of 0, changes nothing; showModel still runs after the lambda.
    if (picker.exec() != QDialog::Accepted || picker.chosen() == 0) return;
    model_->listSelect(picker.chosen());
  });
}

void AvailabilityWindow::toggle() {
  if (!toggle_->isEnabled()) return;
  command([this] { model_->toggle(); });
}

void AvailabilityWindow::showSelected() {
  command([this] { model_->showSelected(); });
}

void AvailabilityWindow::showFree() {
  command([this] { model_->showFree(); });
}

void AvailabilityWindow::showNotAvailable() {
  command([this] { model_->showNotAvailable(); });
}

void AvailabilityWindow::showPartner(int partnerCode) {
  command([this, partnerCode] { model_->showPartner(partnerCode); });
}

void AvailabilityWindow::showSubject(int subjectCode) {
  command([this, subjectCode] { model_->showSubject(subjectCode); });
}

void AvailabilityWindow::ok() {
  command([this] { model_->ok(); });
}

void AvailabilityWindow::makeAvailable() {
  command([this] { model_->makeAvailable(); });
}

void AvailabilityWindow::makeNotAvailable() {
  command([this] { model_->makeNotAvailable(); });
}

void AvailabilityWindow::weekSetup() {
  if (!model_ || !model_->weekSetupEnabled()) return;
  command([this] {
    // The found panel's O&k step is taken first; the dialog is made once and kept as a child for
    // later openings.
    model_->ok();
    if (!weekSetup_) weekSetup_ = new WeekSetupDialog(application_, showHelp_, this);
    // Nothing is applied when the week setup returns no pattern.
    if (const std::optional<setup::WeekSetupResult> pattern = weekSetup_->run()) model_->applyWeekSetup(*pattern);
  });
}

void AvailabilityWindow::requestView(ViewRequest request) {
  bool leaving = false;
  // The model decides whether the request leaves this window; accept comes after command, so the
  // grid is redrawn first.
  command([&] { leaving = model_->requestView(request); });
  if (leaving) accept();
}

void AvailabilityWindow::step(Step step) {
  command([this, step] { model_->step(step); });
}

// ---- Drop lists and the cell's menu ----------------------------------------------------------

void AvailabilityWindow::fillList(QMenu* list, const std::vector<grid::ListedItem>& items, bool subjects) {
  // The old choices are removed first, so each popup lists only what the grid holds now.
  list->clear();
  for (const grid::ListedItem& item : items) {
    QAction* choice = list->addAction(fromUtf8(item.name));
    choice->setData(item.code);
    // Each choice captures its own code by value, and subjects tells which model call it makes.
    connect(choice, &QAction::triggered, this, [this, code = item.code, subjects] {
      if (subjects) {
        showSubject(code);
      } else {
        showPartner(code);
      }
    });
  }
}

void AvailabilityWindow::popUpList(QMenu* list, QAction* commandAction) {
  if (!model_ || !model_->hasOwner()) return;
  const bool subjects = list == subjectList_;
  fillList(list, subjects ? grid::subjectsInGrid(model_->grid()) : grid::partnersInGrid(model_->grid()), subjects);
  // No popup opens for an empty list.
  if (list->isEmpty()) return;
  QWidget* button = toolBar_->widgetForAction(commandAction);
  // Below the toolbar button when it is showing; otherwise, as when the button sits behind the
  // extension or the found panel shows, just below the top area at the window's left edge.
  const QPoint where = button && button->isVisible() ? button->mapToGlobal(QPoint(0, button->height()))
                                                     : mapToGlobal(QPoint(0, top_->height()));
  list->popup(where);
}

void AvailabilityWindow::showItemStatistics(const grid::LabelPosition& label) {
  if (!model_ || !model_->hasOwner()) return;
  showStatisticsOf(grid::namedItem(model_->grid(), label));
}

// The item the toolbar's "E&dit" and "S&tatistics" act on: the selected label's subject or partner,
// or else the owner of the grid.
grid::NamedItem AvailabilityWindow::itemAtHand() const {
  // A selected label's subject or partner comes first; otherwise the owner stands for itself,
  // except the school, which yields no item.
  if (!model_ || !model_->hasOwner()) return {};
  grid::NamedItem item = model_->selectedItem();
  if (item.kind != grid::NamedKind::None) return item;
  const grid::GridOwner owner = model_->owner();
  if (owner.kind == grid::GridKind::School) return {};
  item.kind = owner.kind == grid::GridKind::Class ? grid::NamedKind::Class : grid::NamedKind::Resource;
  item.code = owner.code;
  return item;
}

void AvailabilityWindow::showNamedItemStatistics() { showStatisticsOf(itemAtHand()); }

void AvailabilityWindow::showStatisticsOf(const grid::NamedItem& item) {
  // Subject, Class and Resource map to the view letters S, C and T; any other kind gives 0 and
  // nothing opens.
  const char viewKind = item.kind == grid::NamedKind::Subject    ? 'S'
                        : item.kind == grid::NamedKind::Class    ? 'C'
                        : item.kind == grid::NamedKind::Resource ? 'T'
                                                                 : 0;
  if (viewKind == 0) return;
  command([&] { openActiveGridStatistics(application_, showHelp_, this, session().schoolCode(), viewKind, item.code); });
}

// "E&dit Main" / "&Edit <name>": the Subject window on a named subject, the New/Edit dialog on a
// class or resource; the grid then shows the names as they are now.
void AvailabilityWindow::editNamedItem() {
  const grid::NamedItem item = itemAtHand();
  if (item.kind == grid::NamedKind::None) return;
  command([&] {
    if (item.kind == grid::NamedKind::Subject) {
      SubjectWindow window(application_, showHelp_, this);
      window.prepare(SubjectWindow::Mode::Edit, item.code, item.code);
      window.exec();
    } else {
      ItemDialog dialog(application_,
                        item.kind == grid::NamedKind::Class ? setup::ItemKind::Class : setup::ItemKind::Resource,
                        showHelp_, this);
      if (dialog.startEdit(item.code)) dialog.exec();
    }
    // The model is reloaded whether or not the dialog changed anything, so renamed items show at
    // once.
    model_->reload();
  });
}

void AvailabilityWindow::showCellMenu(const grid::LabelPosition& label, const QPoint& where) {
  if (!model_ || !model_->hasOwner()) return;
  const grid::ContextMenu captions = grid::contextMenu(model_->grid(), label);
  cellMenu_->clear();
  QAction* edit = cellMenu_->addAction(fromUtf8(captions.edit));
  edit->setObjectName(QStringLiteral("actionCellEdit"));
  // Editing also needs openIndent_ to be set; the other two entries depend only on the caption's
  // enabled flag.
  edit->setEnabled(captions.enabled && openIndent_);
  connect(edit, &QAction::triggered, this, [this, label] { editCellIndent(label); });
  QAction* periods = cellMenu_->addAction(fromUtf8(captions.showPeriods));
  periods->setObjectName(QStringLiteral("actionCellShowPeriods"));
  periods->setEnabled(captions.enabled);
  connect(periods, &QAction::triggered, this, [this] { showSelected(); });
  QAction* statistics = cellMenu_->addAction(fromUtf8(captions.statistics));
  statistics->setObjectName(QStringLiteral("actionCellStatistics"));
  statistics->setEnabled(captions.enabled);
  connect(statistics, &QAction::triggered, this, [this, label] { showItemStatistics(label); });
  cellMenu_->popup(where);
}

void AvailabilityWindow::editCellIndent(const grid::LabelPosition& label) {
  if (!model_ || !model_->hasOwner() || !openIndent_) return;
  const grid::NamedItem item = grid::namedItem(model_->grid(), label);
  // 'N' marks a label that names nothing the indent window can open.
  const char viewKind = item.kind == grid::NamedKind::Subject    ? 'S'
                        : item.kind == grid::NamedKind::Class    ? 'C'
                        : item.kind == grid::NamedKind::Resource ? 'T'
                                                                 : 'N';
  if (viewKind == 'N') return;
  // The indent window is opened at the serial held in the label's day and period cell.
  const int serial = model_->grid().at(label.day, label.period).serial;
  // The indent window moves the session to its own item; this grid comes back to its owner after.
  const grid::GridOwner owner = model_->owner();
  const char viewKindBefore = session().viewKind;
  // The indent window runs outside command; afterwards the session's view letter and owner are put
  // back and the model is rebuilt with an empty opening, so the grid shows what the indent window
  // changed.
  openIndent_(viewKind, item.code, serial);
  command([&] {
    session().viewKind = viewKindBefore;
    grid::selectOwner(session(), owner);
    model_.reset();
    model_.emplace(session(), grid::GridOpening{});
  });
}

}  // namespace tavrel::app
