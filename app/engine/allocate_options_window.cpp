/*
 * A modal dialog of five check boxes for the allocation options. Each show made by the program
 * reloads the boxes from the session through the engine. "O&k" writes all five back, and the
 * dialog closes only when the guarded save returns true.
 */
#include "app/engine/allocate_options_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/shell/guarded.h"
#include "app/shell/named_controls.h"
#include "app/engine/engine_core.h"

namespace tavrel::app {

AllocateOptionsWindow::AllocateOptionsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application) {
  setObjectName(QStringLiteral("TF23"));
  setWindowTitle(QStringLiteral("Allocate Options"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  subjectPerDay_ = addCheck(layout, "Apply for Class per Day upper limit of Subject", "DBChBxSUL");
  resourcePerClassDay_ = addCheck(layout, "Apply for Class per Day upper limit of Resource", "DBChBxTUL");
  resourcePerDay_ = addCheck(layout, "Apply per Day upper limit of Resource", "DBChBxTULD");
  continuity_ = addCheck(layout, "Apply Resource Continuity Sequence upper limit", "DBChBxSQUL");
  clusterPermission_ = addCheck(layout, "Apply Cluster Permission for Regular indents", "ChBxClusPermit");
  auto* ok = new QPushButton(QStringLiteral("O&k"), this);
  ok->setObjectName(QStringLiteral("BOk"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  layout->addLayout(row);
  addHelpKey(*this, "F23", std::move(showHelp));
}

void AllocateOptionsWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example when a minimised window is
  // restored. Skipping them keeps ticks the person has changed but not yet saved.
  if (event->spontaneous()) return;
  guarded(application_.ports().prompter, [this] {
    // If the read fails inside guarded, the boxes keep whatever they showed before.
    const engine::AllocationOptions options = engine::allocationOptions(application_.session());
    subjectPerDay_->setChecked(options.subjectPerDay);
    resourcePerClassDay_->setChecked(options.resourcePerClassDay);
    resourcePerDay_->setChecked(options.resourcePerDay);
    continuity_->setChecked(options.continuity);
    clusterPermission_->setChecked(options.clusterPermission);
  });
}

void AllocateOptionsWindow::ok() {
  // The engine decides where each option is stored. This window only collects the five ticks.
  const bool saved = guarded(application_.ports().prompter, [this] {
    engine::saveAllocationOptions(application_.session(),
                                  {.subjectPerDay = subjectPerDay_->isChecked(),
                                   .resourcePerClassDay = resourcePerClassDay_->isChecked(),
                                   .resourcePerDay = resourcePerDay_->isChecked(),
                                   .continuity = continuity_->isChecked(),
                                   .clusterPermission = clusterPermission_->isChecked()});
  });
  // After a failed save the dialog stays open, so the person's choices are not lost.
  if (saved) accept();
}

}  // namespace tavrel::app
