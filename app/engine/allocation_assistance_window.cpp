/*
 * Builds a modal dialog from the assistance that engine::assistanceFor computes for one indent
 * serial and diagnosis. Each assistance row becomes a caption, a value and a checkbox in a grid,
 * and boxes_ keeps the boxes in row order so that allocateSelected can map box i back to
 * assistance_.rows[i]. Both allocate buttons pass their request to the engine inside guarded and
 * close the dialog accepted only when that succeeds. assistAndAllocate runs the dialog and, once
 * it is accepted, allocates the indent again with the cluster permission read before the dialog
 * opened.
 */
#include "app/engine/allocation_assistance_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/guarded.h"

namespace tavrel::app {

namespace {

// Column headings share the grid with the rows, so they are made bold to stand apart from the row
// captions.
QLabel* heading(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

}  // namespace

AllocationAssistanceWindow::AllocationAssistanceWindow(shell::Application& application, int serial,
                                                       const engine::Diagnosis& diagnosis, ShowHelp showHelp,
                                                       QWidget* parent)
    : QDialog(parent), application_(application), serial_(serial), diagnosis_(diagnosis) {
  setObjectName(QStringLiteral("TF26"));
  setWindowTitle(QStringLiteral("Allocation Assistance"));
  setModal(true);
  // When assistanceFor fails inside guarded, assistance_ stays default-constructed and the grid is
  // built from whatever that holds.
  guarded(application_.ports().prompter,
          [this] { assistance_ = engine::assistanceFor(application_.session(), serial_, diagnosis_); });

  auto* lines = new QGridLayout;
  lines->addWidget(heading("Change to", this), 0, 1);
  lines->addWidget(heading("Click to select", this), 0, 2);
  // Row 0 holds the headings, so lines start at row 1 and their object names follow the grid row:
  // the first line gets LblLine1, LblValue1 and ChBx1.
  int row = 1;
  for (const engine::AssistanceRow& line : assistance_.rows) {
    auto* caption = new QLabel(QString::fromStdString(line.caption), this);
    caption->setObjectName(QStringLiteral("LblLine%1").arg(row));
    auto* value = new QLabel(QString::fromStdString(line.value), this);
    value->setObjectName(QStringLiteral("LblValue%1").arg(row));
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("ChBx%1").arg(row));
    // A disabled box cannot be ticked, so its line can never reach the checked list in
    // allocateSelected.
    box->setEnabled(line.enabled);
    lines->addWidget(caption, row, 0);
    lines->addWidget(value, row, 1);
    lines->addWidget(box, row, 2, Qt::AlignHCenter);
    // Pushed in the same order as assistance_.rows, which allocateSelected relies on to turn a box
    // index into a line.
    boxes_.push_back(box);
    ++row;
  }
  lines->setColumnStretch(0, 1);

  auto* note = new QLabel(QString::fromStdString(assistance_.note), this);
  note->setObjectName(QStringLiteral("LblNote"));
  note->setWordWrap(true);
  // An empty note hides the label instead of leaving a blank gap.
  note->setVisible(!assistance_.note.empty());

  auto* selected = new QPushButton(QStringLiteral("Allocate &Select"), this);
  selected->setObjectName(QStringLiteral("BAllocSelect"));
  auto* automatic = new QPushButton(QStringLiteral("Allocate &Auto"), this);
  automatic->setObjectName(QStringLiteral("BAllocAuto"));
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("BClose"));
  connect(selected, &QPushButton::clicked, this, [this] { allocateSelected(); });
  connect(automatic, &QPushButton::clicked, this, [this] { allocateAuto(); });
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {selected, automatic, close}) buttons->addWidget(button);

  reasonsCaption_ = new QLabel(QStringLiteral("Why periods are short:"), this);
  reasonsCaption_->setObjectName(QStringLiteral("LblReasons"));
  reasons_ = new QListWidget(this);
  reasons_->setObjectName(QStringLiteral("LBxReasons"));
  reasons_->setWordWrap(true);
  // Called with an empty list to start with the reasons caption and list hidden until a caller
  // supplies reasons.
  showShortIndents({});

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lines);
  layout->addWidget(note);
  layout->addWidget(reasonsCaption_);
  layout->addWidget(reasons_, 1);
  layout->addStretch(1);
  layout->addLayout(buttons);
  addHelpKey(*this, "F26", std::move(showHelp));
}

void AllocationAssistanceWindow::showShortIndents(const std::vector<engine::ShortIndentReason>& reasons) {
  // Clearing first makes each call replace the list rather than add to it.
  reasons_->clear();
  for (const engine::ShortIndentReason& reason : reasons) reasons_->addItem(QString::fromStdString(reason.text()));
  reasonsCaption_->setVisible(!reasons.empty());
  reasons_->setVisible(!reasons.empty());
}

void AllocationAssistanceWindow::allocateSelected() {
  std::vector<engine::AssistanceLine> checked;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    // Valid only because boxes_ was filled one-for-one from assistance_.rows in the constructor.
    if (boxes_[i]->isChecked()) checked.push_back(assistance_.rows[i].line);
  }
  bool accepted = false;
  guarded(application_.ports().prompter, [&] {
    // An empty selection is still passed on, and the engine's answer alone decides whether the
    // dialog closes.
    accepted = engine::allocateSelected(application_.session(), serial_, diagnosis_, checked);
  });
  // If the engine declines or guarded fails, accepted stays false and the dialog stays open.
  if (accepted) accept();
}

void AllocationAssistanceWindow::allocateAuto() {
  // The dialog closes accepted only when guarded reports that allocateAuto finished.
  if (guarded(application_.ports().prompter,
              [this] { engine::allocateAuto(application_.session(), serial_, diagnosis_); })) {
    accept();
  }
}

indents::AllocateIndentResult assistAndAllocate(shell::Application& application, indents::IndentAllocator& allocator,
                                                int serial, const engine::Diagnosis& diagnosis, ShowHelp showHelp,
                                                QWidget* parent) {
  // Read before the dialog opens, since relaxing limits may change it, and handed to
  // AllocateAfterAssistance afterwards.
  const bool clusterPermissionBefore = application.session().ClusterPermission;
  AllocationAssistanceWindow window(application, serial, diagnosis, std::move(showHelp), parent);
  // A dialog that is closed or rejected returns a default-constructed result, and no second
  // allocation happens.
  if (window.exec() != QDialog::Accepted) return {};
  indents::AllocateIndentResult result;
  // If the allocation fails inside guarded, result stays default-constructed.
  guarded(application.ports().prompter, [&] {
    result = indents::AllocateAfterAssistance(application.session(), allocator, application.ports().clock, serial,
                                              clusterPermissionBefore);
  });
  return result;
}

}  // namespace tavrel::app
