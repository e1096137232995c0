/*
 * Shows a three-panel constraint dialog over a setup::ConstraintEditor that holds every rule and
 * all state. Each button sends one editor command and then calls showState, directly or through
 * run, which first reports a refused Status to the prompter. showState copies the editor's state
 * into every control and, once the editor says it is closed, ends the dialog, accepting when the
 * editor has an outcome and rejecting otherwise. Value controls reach the editor's chooser only
 * through chooseFromControls on Ok(3) and Close(2), and showValueChooser rebuilds them from the
 * chooser. showing_ masks the row changes raised while the condition list is refilled.
 */
#include "app/setup/constraint_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel::app {

using setup::ChooserKind;
using setup::ConstraintPanel;

namespace {

// Uses the view's size, so the text need not end in a null character.
QString text(std::string_view shown) {
  return QString::fromUtf8(shown.data(), static_cast<int>(shown.size()));
}

// Autodefault is off so focusing a button does not make it the one Enter presses.
QPushButton* button(QWidget* parent, const char* caption, const char* name) {
  auto* made = new QPushButton(QString::fromLatin1(caption), parent);
  made->setObjectName(QString::fromLatin1(name));
  made->setAutoDefault(false);
  return made;
}

}  // namespace

ConstraintWindow::ConstraintWindow(const QString& caption, const std::string& storedText, int clusterSize,
                                   setup::ConstraintWeek week, Prompter& prompter, ShowHelp showHelp,
                                   QWidget* parent)
    : QDialog(parent), prompter_(prompter), editor_(storedText, clusterSize, std::move(week)) {
  setObjectName(QStringLiteral("TF7"));
  setWindowTitle(caption);
  setModal(true);
  // The panels must exist before the layout adds them and before showState, which touches every
  // control.
  buildConditionsPanel();
  buildBuildPanel();
  buildValuePanel();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(conditions_);
  layout->addWidget(build_);
  layout->addWidget(value_);
  layout->addStretch(1);
  resize(620, 560);
  addHelpKey(*this, "F7", std::move(showHelp));
  // Sets which panels are visible and enabled and fills them; if the editor already reports
  // closed, this calls accept or reject at once.
  showState();
}

void ConstraintWindow::buildConditionsPanel() {
  conditions_ = new QGroupBox(QStringLiteral("A&rrange such that:"), this);
  conditions_->setObjectName(QStringLiteral("PnlArrange"));
  lines_ = new QListWidget(conditions_);
  lines_->setObjectName(QStringLiteral("LBxCond"));
  lines_->setMaximumHeight(64);
  // currentRowChanged also fires while showState clears and refills the list; showing_ keeps those
  // from reselecting a line, and row -1 from a cleared list is ignored.
  connect(lines_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_ && row >= 0) editor_.selectLine(row);
  });
  edit_ = button(conditions_, "&Edit", "BEdit");
  connect(edit_, &QPushButton::clicked, this, [this] {
    editor_.edit();
    showState();
  });
  append_ = button(conditions_, "&Append", "BAppend");
  connect(append_, &QPushButton::clicked, this, [this] {
    editor_.append();
    showState();
  });
  delete_ = button(conditions_, "&Delete", "BDelete");
  connect(delete_, &QPushButton::clicked, this, [this] {
    editor_.remove();
    showState();
  });
  QPushButton* ok = button(conditions_, "O&k(1)", "BOk1");
  // Goes through run so a refusal from accept is shown; showState then ends the dialog if the
  // editor now reports closed.
  connect(ok, &QPushButton::clicked, this, [this] { run(editor_.accept()); });
  QPushButton* cancel = button(conditions_, "&Cancel(1)", "BCancel1");
  connect(cancel, &QPushButton::clicked, this, [this] {
    editor_.cancel();
    showState();
  });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* shown : {edit_, append_, delete_}) buttons->addWidget(shown);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(conditions_);
  layout->addWidget(lines_);
  layout->addLayout(buttons);
}

void ConstraintWindow::buildBuildPanel() {
  build_ = new QGroupBox(QStringLiteral("Build Constraint:"), this);
  build_->setObjectName(QStringLiteral("PnlBuild"));
  andWhere_ = new QLabel(QStringLiteral("And  and where"), build_);
  andWhere_->setObjectName(QStringLiteral("STxtAnd"));
  dimension_ = new QComboBox(build_);
  dimension_->setObjectName(QStringLiteral("CBxDim"));
  // Combo items follow dimensionChoices order and the handler maps an index back through
  // kDimensions, so both lists must keep the same order.
  for (std::string_view word : setup::ConstraintEditor::dimensionChoices()) dimension_->addItem(text(word));
  // activated fires only on a user's pick, never on setCurrentIndex in showState, so refreshing
  // the combo sends nothing back to the editor.
  connect(dimension_, &QComboBox::activated, this, [this](int index) {
    editor_.chooseDimension(setup::kDimensions[static_cast<std::size_t>(index)]);
    showState();
  });
  comparison_ = new QComboBox(build_);
  comparison_->setObjectName(QStringLiteral("CBxComp"));
  for (std::string_view phrase : setup::ConstraintEditor::comparisonChoices()) comparison_->addItem(text(phrase));
  connect(comparison_, &QComboBox::activated, this, [this](int index) {
    editor_.chooseComparison(setup::kComparisons[static_cast<std::size_t>(index)]);
    showState();
  });
  comparedTo_ = new QLineEdit(build_);
  comparedTo_->setObjectName(QStringLiteral("EComp"));
  // Read-only: the compared-to text changes only through the chooser opened by the ... button.
  comparedTo_->setReadOnly(true);
  QPushButton* choose = button(build_, "...", "BComp");
  choose->setToolTip(QStringLiteral("Choose what the condition compares with"));
  connect(choose, &QPushButton::clicked, this, [this] { run(editor_.openValueChooser()); });
  QPushButton* ok = button(build_, "&Ok(2)", "BOk2");
  connect(ok, &QPushButton::clicked, this, [this] { run(editor_.acceptCondition()); });
  QPushButton* cancel = button(build_, "Ca&ncel(2)", "BCancel2");
  connect(cancel, &QPushButton::clicked, this, [this] {
    editor_.cancelCondition();
    showState();
  });
  QPushButton* close = button(build_, "C&lose(1)", "BClose1");
  connect(close, &QPushButton::clicked, this, [this] { run(editor_.closeFromBuild()); });

  auto* form = new QGridLayout;
  // The label spans all three columns above the form.
  form->addWidget(andWhere_, 0, 0, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("Day/Period: "), build_), 1, 0);
  form->addWidget(dimension_, 1, 1);
  form->addWidget(new QLabel(QStringLiteral("Comparision:"), build_), 2, 0);
  form->addWidget(comparison_, 2, 1);
  form->addWidget(new QLabel(QStringLiteral("Compared to:"), build_), 3, 0);
  form->addWidget(comparedTo_, 3, 1);
  form->addWidget(choose, 3, 2);
  form->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* shown : {ok, cancel, close}) buttons->addWidget(shown);
  auto* layout = new QVBoxLayout(build_);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

// Creates the controls for all three chooser kinds at once; showValueChooser later shows only
// those of the current kind.
void ConstraintWindow::buildValuePanel() {
  value_ = new QGroupBox(QStringLiteral("Compared to:"), this);
  value_->setObjectName(QStringLiteral("PnlValue"));
  singleCaption_ = new QLabel(value_);
  single_ = new QComboBox(value_);
  single_->setObjectName(QStringLiteral("CBxItem"));
  hint_ = new QLabel(value_);
  hint_->setObjectName(QStringLiteral("STxtHint"));
  lowCaption_ = new QLabel(text(setup::kLowCaption), value_);
  low_ = new QComboBox(value_);
  low_->setObjectName(QStringLiteral("CBxLow"));
  highCaption_ = new QLabel(text(setup::kHighCaption), value_);
  high_ = new QComboBox(value_);
  high_->setObjectName(QStringLiteral("CBxHigh"));
  listCaption_ = new QLabel(value_);
  list_ = new QListWidget(value_);
  list_->setObjectName(QStringLiteral("CLBxItems"));
  selectAll_ = button(value_, "&Select All", "BSelAll");
  connect(selectAll_, &QPushButton::clicked, this, [this] {
    // Select All acts on the chooser, then only the value panel is redrawn.
    if (auto* chooser = editor_.valueChooser()) chooser->selectAll();
    showValueChooser();
  });
  QPushButton* ok = button(value_, "Ok(&3)", "BOk3");
  connect(ok, &QPushButton::clicked, this, [this] {
    // Copies the controls into the chooser before acceptValue, since until then picks and ticks
    // live only in the widgets.
    chooseFromControls();
    run(editor_.acceptValue());
  });
  QPushButton* cancel = button(value_, "Cancel(&3)", "BCancel3");
  connect(cancel, &QPushButton::clicked, this, [this] {
    // Cancel(3) skips chooseFromControls, so changes made in the controls are dropped.
    editor_.cancelValue();
    showState();
  });
  QPushButton* close = button(value_, "Clo&se(2)", "BClose2");
  connect(close, &QPushButton::clicked, this, [this] {
    // Close(2) also copies the controls first, so what is shown is what the editor closes with.
    chooseFromControls();
    run(editor_.closeFromValue());
  });
  auto* form = new QGridLayout;
  form->addWidget(singleCaption_, 0, 0);
  form->addWidget(single_, 0, 1);
  form->addWidget(hint_, 0, 2);
  form->addWidget(lowCaption_, 1, 0);
  form->addWidget(low_, 1, 1);
  form->addWidget(highCaption_, 2, 0);
  form->addWidget(high_, 2, 1);
  form->addWidget(listCaption_, 3, 0, Qt::AlignTop);
  form->addWidget(list_, 3, 1);
  auto* listButtons = new QVBoxLayout;
  listButtons->addWidget(hint_);
  form->addWidget(selectAll_, 3, 2, Qt::AlignTop);
  form->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* shown : {ok, cancel, close}) buttons->addWidget(shown);
  auto* layout = new QVBoxLayout(value_);
  layout->addLayout(form);
  layout->addLayout(buttons);
  delete listButtons;
}

// Does nothing without an open chooser; a combo with nothing chosen passes index -1.
void ConstraintWindow::chooseFromControls() {
  setup::ConstraintValueChooser* chooser = editor_.valueChooser();
  if (!chooser) return;
  switch (chooser->kind()) {
    case ChooserKind::Single:
      chooser->chooseItem(single_->currentIndex());
      break;
    case ChooserKind::Range:
      chooser->chooseLow(low_->currentIndex());
      chooser->chooseHigh(high_->currentIndex());
      break;
    case ChooserKind::List:
      // List row r is chooser item r, since showValueChooser fills them in the same order.
      for (int row = 0; row < list_->count(); ++row)
        chooser->tick(row, list_->item(row)->checkState() == Qt::Checked);
      break;
  }
}

// A failed Status goes to the prompter as an error, yet showState still runs so the controls match
// whatever state the editor kept.
void ConstraintWindow::run(Status outcome) {
  if (!outcome) prompter_.error(outcome.error());
  showState();
}

void ConstraintWindow::showState() {
  // A closed editor ends the dialog and no controls are refreshed.
  if (editor_.closed()) {
    if (editor_.outcome()) {
      accept();
    } else {
      reject();
    }
    return;
  }
  // Set before lines_ is cleared and refilled, which raises currentRowChanged.
  showing_ = true;
  const ConstraintPanel panel = editor_.panel();
  // Conditions can stay visible while disabled; Build is shown for both the Build and Value panels
  // but enabled only for Build, so the value panel sits under a greyed build panel.
  conditions_->setVisible(editor_.conditionsVisible());
  conditions_->setEnabled(panel == ConstraintPanel::Conditions);
  build_->setVisible(panel != ConstraintPanel::Conditions);
  build_->setEnabled(panel == ConstraintPanel::Build);
  value_->setVisible(panel == ConstraintPanel::Value);

  lines_->clear();
  for (const std::string& line : editor_.conditionLines()) lines_->addItem(QString::fromStdString(line));
  // The current row is restored only when the editor has a selected line.
  if (auto selected = editor_.selectedLine()) lines_->setCurrentRow(*selected);
  edit_->setEnabled(editor_.canEdit());
  append_->setEnabled(editor_.canAppend());
  delete_->setEnabled(editor_.canDelete());

  andWhere_->setVisible(editor_.buildsSecondCondition());
  dimension_->setEnabled(!editor_.dimensionFixed());
  // Index -1 blanks the combo when nothing is chosen yet; otherwise the enum's value is used as
  // its combo index.
  dimension_->setCurrentIndex(editor_.dimension() ? static_cast<int>(*editor_.dimension()) : -1);
  comparison_->setCurrentIndex(editor_.comparison() ? static_cast<int>(*editor_.comparison()) : -1);
  comparedTo_->setText(QString::fromStdString(editor_.comparedTo()));
  // Returns early unless the value panel is current.
  showValueChooser();
  showing_ = false;
}

// Shows the controls for the chooser's kind, sets the hint and captions, and refills all three
// combos and the list from the same items, so hidden controls also hold the chooser's current
// values.
void ConstraintWindow::showValueChooser() {
  setup::ConstraintValueChooser* chooser = editor_.valueChooser();
  if (!chooser || editor_.panel() != ConstraintPanel::Value) return;
  const ChooserKind kind = chooser->kind();
  QStringList items;
  for (const std::string& item : chooser->items()) items << QString::fromStdString(item);
  for (QWidget* single : std::initializer_list<QWidget*>{singleCaption_, single_})
    single->setVisible(kind == ChooserKind::Single);
  for (QWidget* range : std::initializer_list<QWidget*>{lowCaption_, low_, highCaption_, high_})
    range->setVisible(kind == ChooserKind::Range);
  for (QWidget* list : std::initializer_list<QWidget*>{listCaption_, list_, selectAll_})
    list->setVisible(kind == ChooserKind::List);
  hint_->setText(text(chooser->hint()));
  // The hint is hidden only for ranges.
  hint_->setVisible(kind != ChooserKind::Range);
  singleCaption_->setText(text(chooser->caption()));
  listCaption_->setText(text(chooser->caption()));
  // Clearing and refilling resets each combo; the chosen index, or -1 for none, is set after the
  // items.
  auto fill = [&](QComboBox* box, std::optional<int> chosen) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(chosen.value_or(-1));
  };
  fill(single_, chooser->chosenItem());
  fill(low_, chooser->low());
  fill(high_, chooser->high());
  list_->clear();
  // E.g. with three items and only item 1 ticked, rows 0 and 2 show unchecked.
  for (int row = 0; row < items.size(); ++row) {
    auto* entry = new QListWidgetItem(items[row], list_);
    // These flags replace the defaults, so entries can be checked but not selected.
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    entry->setCheckState(chooser->isTicked(row) ? Qt::Checked : Qt::Unchecked);
  }
}

}  // namespace tavrel::app
