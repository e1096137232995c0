/*
 * Implements one list dialog for both single choice and tagging, filled either from the session's
 * store or from items handed to it. `build` lays out the controls once and adds the filter panel
 * only when the options allow it. `fill` repopulates the list, and `refill` reruns the store query
 * whenever a filter button is clicked, carrying the ticks over. The `filling_` flag stops the
 * "Select All" box from being recomputed for every row while the list is rebuilt or ticked in
 * bulk. The dialog ends with Accepted, Rejected, `Back` or `LastWorkFound`, unless a confirm
 * handler takes over "O&k".
 */
#include "app/reports/selection_list.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shell/guarded.h"
#include "core/reports/report_selection.h"
#include "core/store/priority_categories.h"

namespace tavrel::app {

using store::BasisChoice;
using store::StatusChoice;

namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

bool contains(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

struct StatusButton {
  StatusChoice status;
  const char* caption;
  const char* name;
};

// The order here is the order of the radio buttons. Each button's id in the group is its
// StatusChoice value, which `listChoice`, `setFilter` and `enableBasis` cast back.
constexpr StatusButton kStatusButtons[] = {
    {StatusChoice::All, "All", "RBAll"},
    {StatusChoice::Allocated, "Allocated", "RBAllocated"},
    {StatusChoice::Incomplete, "Incomplete", "RBIncomplete"},
    {StatusChoice::NoActiveIndent, "No Active Indent", "RBNoActiveIndent"},
    {StatusChoice::PassivePresent, "Passive Present", "RBPassivePresent"},
};

}  // namespace

// Only this constructor sets `session_`; the given-items constructor leaves it null, and `refill`
// and `goBack` check for that.
SelectionList::SelectionList(store::Session& session, Options options, QWidget* parent)
    : QDialog(parent), session_(&session), options_(std::move(options)) {
  // Only the school's own items have counters to filter by.
  if (view() == 0) options_.filters = false;
  build();
  guarded(session.prompter(), [this] { fill(readItems(), options_.chosen); });
}

SelectionList::SelectionList(std::vector<Item> items, Options options, QWidget* parent)
    : QDialog(parent), options_(std::move(options)), given_(std::move(items)) {
  // Forcing Given makes `view()` return 0 and `readItems` return `given_`, and switches filters
  // and "&Last Work" off whatever the caller asked for.
  options_.kind = Kind::Given;
  options_.filters = false;
  options_.lastWork = false;
  build();
  fill(given_, options_.chosen);
}

SelectionList::~SelectionList() = default;

// School, Category and Given have no view letter and yield 0, which turns the filter panel and the
// default label off.
char SelectionList::view() const {
  switch (options_.kind) {
    case Kind::Class:
      return 'C';
    case Kind::Resource:
      return 'T';
    case Kind::Subject:
      return 'S';
    default:
      return 0;
  }
}

// ---- Building the window ---------------------------------------------------------------------

void SelectionList::build() {
  setObjectName(QStringLiteral("TF6"));
  setWindowTitle(QStringLiteral("Select"));
  // The window is made wider when the filter panel sits beside the list.
  setMinimumSize(options_.filters ? 520 : 360, 340);

  QString label = options_.label;
  // A caller's label always wins; a Given list with no label keeps an empty caption.
  if (label.isEmpty()) {
    if (options_.kind == Kind::School)
      label = fromUtf8(reports::itemLabel('L'));
    else if (options_.kind == Kind::Category)
      label = QStringLiteral("Category :");
    else if (view())
      label = fromUtf8(reports::itemLabel(view()));
  }
  label_ = new QLabel(label, this);
  label_->setObjectName(QStringLiteral("STxtItem"));

  list_ = new QListWidget(this);
  list_->setObjectName(tagging() ? QStringLiteral("CLBx") : QStringLiteral("LBx"));
  label_->setBuddy(list_);
  selectAll_ = new QCheckBox(QStringLiteral("Select All"), this);
  selectAll_->setObjectName(QStringLiteral("ChBxSelectAll"));
  selectAll_->setVisible(tagging());
  connect(selectAll_, &QCheckBox::clicked, this, [this](bool checked) { tagAll(checked); });
  // `itemChanged` fires for every tick, so the "Select All" box follows ticks made by hand.
  connect(list_, &QListWidget::itemChanged, this, [this] { syncSelectAll(); });
  // Double-click confirms only in single-choice mode.
  if (!tagging()) connect(list_, &QListWidget::itemDoubleClicked, this, [this] { confirm(); });

  back_ = new QPushButton(options_.lastWork ? QStringLiteral("&Last Work") : QStringLiteral("&Back"), this);
  back_->setObjectName(QStringLiteral("BBack"));
  // "&Back" is shown when either option asks for it, with the "&Last Work" caption taking
  // precedence.
  back_->setVisible(options_.back || options_.lastWork);
  ok_ = new QPushButton(options_.preview ? QStringLiteral("&Preview") : QStringLiteral("O&k"), this);
  ok_->setObjectName(QStringLiteral("BOk"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel_->setObjectName(QStringLiteral("BCancel"));
  connect(back_, &QPushButton::clicked, this, [this] { goBack(); });
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(label_);
  listColumn->addWidget(list_, 1);
  listColumn->addWidget(selectAll_);
  auto* body = new QHBoxLayout;
  body->addLayout(listColumn, 1);
  if (options_.filters) {
    buildFilterPanel();
    body->addWidget(filterPanel_, 0, Qt::AlignTop);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(back_);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
}

void SelectionList::buildFilterPanel() {
  filterPanel_ = new QGroupBox(fromUtf8(reports::filterPanelCaption(view())), this);
  filterPanel_->setObjectName(QStringLiteral("RGFilter"));
  statuses_ = new QButtonGroup(this);
  auto* panel = new QVBoxLayout(filterPanel_);
  for (const StatusButton& status : kStatusButtons) {
    auto* button = new QRadioButton(QString::fromLatin1(status.caption), filterPanel_);
    button->setObjectName(QString::fromLatin1(status.name));
    statuses_->addButton(button, static_cast<int>(status.status));
    panel->addWidget(button);
  }
  basisPanel_ = new QGroupBox(QStringLiteral("w.r.t"), filterPanel_);
  basisPanel_->setObjectName(QStringLiteral("RGBasis"));
  bases_ = new QButtonGroup(this);
  auto* basis = new QVBoxLayout(basisPanel_);
  auto* indented = new QRadioButton(QStringLiteral("Indented"), basisPanel_);
  indented->setObjectName(QStringLiteral("RBIndented"));
  auto* available = new QRadioButton(QStringLiteral("Available"), basisPanel_);
  available->setObjectName(QStringLiteral("RBAvailable"));
  bases_->addButton(indented, static_cast<int>(BasisChoice::Indented));
  bases_->addButton(available, static_cast<int>(BasisChoice::Available));
  basis->addWidget(indented);
  basis->addWidget(available);
  panel->addWidget(basisPanel_);
  panel->addStretch(1);

  // The opening filter is checked before `enableBasis` reads the checked status.
  statuses_->button(static_cast<int>(options_.choice.status))->setChecked(true);
  bases_->button(static_cast<int>(options_.choice.basis))->setChecked(true);
  enableBasis();
  // `idClicked` is emitted for clicks, not for `setChecked`, so a programmatic change does not
  // refill by itself.
  connect(statuses_, &QButtonGroup::idClicked, this, [this] { refill(); });
  connect(bases_, &QButtonGroup::idClicked, this, [this] { refill(); });
}

// ---- The list --------------------------------------------------------------------------------

std::vector<SelectionList::Item> SelectionList::readItems() const {
  std::vector<Item> items;
  store::Store& store = session_->store();
  switch (options_.kind) {
    case Kind::School:
      for (const store::TSchl& row : store.table<store::TSchl>().range(store::TSchl::primary))
        items.push_back({row.SCHOOLCODE, fromUtf8(row.SNAME)});
      break;
    case Kind::Category: {
      // The categories in priority order, as the letters group into them.
      std::string previous;
      // Letters A to Z are walked in order, empty categories are skipped, and a run of letters in
      // the same category yields one entry. For example, if A and B give "X" and C gives "Y", the
      // result is {1, "X"}, {2, "Y"}.
      for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string category = store::Figure_category(letter);
        if (category.empty() || category == previous) continue;
        previous = category;
        items.push_back({static_cast<int>(items.size()) + 1, fromUtf8(category)});
      }
      break;
    }
    case Kind::Class:
    case Kind::Resource:
    case Kind::Subject:
      for (const reports::SelectableItem& item :
           reports::selectableItems(store, session_->schoolCode(), view(), listChoice()))
        items.push_back({item.code, fromUtf8(item.name)});
      break;
    case Kind::Given:
      return given_;
  }
  return items;
}

void SelectionList::fill(const std::vector<Item>& items, const std::vector<int>& chosen) {
  // `filling_` keeps the per-row `itemChanged` signals from recomputing "Select All" until the
  // single sync at the end.
  filling_ = true;
  list_->clear();
  for (const Item& item : items) {
    auto* row = new QListWidgetItem(item.name, list_);
    row->setData(Qt::UserRole, item.code);
    if (tagging()) {
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      row->setCheckState(contains(chosen, item.code) ? Qt::Checked : Qt::Unchecked);
    } else if (contains(chosen, item.code) && !list_->currentItem()) {
      list_->setCurrentItem(row);
    }
  }
  // With nothing chosen the first row becomes current. In tagging mode this only moves the
  // highlight and leaves the ticks alone.
  if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
  filling_ = false;
  syncSelectAll();
}

void SelectionList::refill() {
  enableBasis();
  // A list of given items has no session to query, so only the basis panel is updated.
  if (!session_) return;
  // Items still listed keep their ticks; the selection stays on the same item when it can.
  const std::vector<int> chosen = chosenCodes();
  guarded(session_->prompter(), [&] { fill(readItems(), chosen); });
}

void SelectionList::enableBasis() {
  if (!basisPanel_) return;
  // The basis only tells allocated from incomplete, and subjects are measured one way only.
  const auto status = static_cast<StatusChoice>(statuses_->checkedId());
  // The basis panel is enabled only for Allocated or Incomplete and never for subjects; every
  // other status disables it.
  basisPanel_->setEnabled(view() != 'S' &&
                          (status == StatusChoice::Allocated || status == StatusChoice::Incomplete));
}

void SelectionList::syncSelectAll() {
  if (filling_ || !tagging()) return;
  bool all = list_->count() > 0;
  // `all` starts false for an empty list and stays true only if every row is checked, with the
  // loop stopping at the first unchecked row.
  for (int row = 0; row < list_->count() && all; ++row) all = list_->item(row)->checkState() == Qt::Checked;
  selectAll_->setChecked(all);
}

void SelectionList::tagAll(bool tagged) {
  if (!tagging()) return;
  filling_ = true;
  for (int row = 0; row < list_->count(); ++row)
    list_->item(row)->setCheckState(tagged ? Qt::Checked : Qt::Unchecked);
  filling_ = false;
  syncSelectAll();
}

void SelectionList::setFilter(StatusChoice status, BasisChoice basis) {
  // This does nothing when the list has no filter panel.
  if (!filterPanel_) return;
  statuses_->button(static_cast<int>(status))->setChecked(true);
  bases_->button(static_cast<int>(basis))->setChecked(true);
  // `refill` is called directly because `setChecked` does not emit `idClicked`.
  refill();
}

// ---- What was chosen -------------------------------------------------------------------------

std::vector<int> SelectionList::chosenCodes() const {
  std::vector<int> codes;
  if (tagging()) {
    for (int row = 0; row < list_->count(); ++row) {
      // Ticked codes are collected in list order, not in the order they were ticked.
      if (list_->item(row)->checkState() == Qt::Checked)
        codes.push_back(list_->item(row)->data(Qt::UserRole).toInt());
    }
  } else if (const QListWidgetItem* item = list_->currentItem()) {
    codes.push_back(item->data(Qt::UserRole).toInt());
  }
  return codes;
}

std::vector<std::string> SelectionList::chosenNames() const {
  std::vector<std::string> names;
  const std::vector<int> codes = chosenCodes();
  // Names follow list order and are matched to the chosen codes by code.
  for (int row = 0; row < list_->count(); ++row) {
    if (contains(codes, list_->item(row)->data(Qt::UserRole).toInt()))
      names.push_back(list_->item(row)->text().toStdString());
  }
  return names;
}

int SelectionList::chosen() const {
  const std::vector<int> codes = chosenCodes();
  // Ticks on codes 7 and 3 in that list order give 7; nothing ticked gives 0.
  return codes.empty() ? 0 : codes.front();
}

store::ListChoice SelectionList::listChoice() const {
  store::ListChoice choice;
  // Without a panel the choice keeps its default status and basis, but its captions are still
  // filled in.
  if (filterPanel_) {
    choice.status = static_cast<StatusChoice>(statuses_->checkedId());
    choice.basis = static_cast<BasisChoice>(bases_->checkedId());
  }
  choice.statusCaption = store::statusCaption(choice.status);
  choice.basisCaption = store::basisCaption(choice.basis);
  return choice;
}

// ---- Buttons ---------------------------------------------------------------------------------

void SelectionList::confirm() {
  // The handler replaces `accept()`, so the dialog stays open unless the handler closes it.
  if (confirm_) {
    confirm_();
    return;
  }
  accept();
}

void SelectionList::goBack() {
  if (!options_.lastWork || !session_) {
    // Without "&Last Work" or without a session, "&Back" ends the dialog with `Back`.
    done(Back);
    return;
  }
  guarded(session_->prompter(), [this] {
    // A failure has said so and leaves the window open on the list as it was.
    lastWork_ = reports::lastWork(*session_);
    // The dialog closes only when an indent was found; otherwise it stays open.
    if (lastWork_) done(LastWorkFound);
  });
}

}  // namespace tavrel::app
