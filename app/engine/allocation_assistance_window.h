// The "Allocation Assistance" window (`TF26`): after a single indent stayed incomplete, one line
// per limit the attempt found in its way, with the value it would take ("Change to") and a box
// to pick it ("Click to select"). "Allocate &Select" relaxes the picked lines, "Allocate &Auto"
// every finding; either closes the window accepted and the caller allocates the indent again
// (`assistAndAllocate` does both, for the indent window and the proxy window).
#pragma once

#include <QDialog>
#include <vector>

#include "app/shell/help_key.h"
#include "app/engine/engine_core.h"
#include "core/shell/application.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace tavrel::app {

class AllocationAssistanceWindow final : public QDialog {
  Q_OBJECT
 public:
  AllocationAssistanceWindow(shell::Application& application, int serial, const engine::Diagnosis& diagnosis,
                             ShowHelp showHelp, QWidget* parent = nullptr);

  // Why indents were left short by the last "Allocate All", one line per indent ("<class> <subject>
  // <resource>: <n> of <m> periods cannot be placed: <rules>"); none hides the list.
  void showShortIndents(const std::vector<engine::ShortIndentReason>& reasons);

  // "Allocate &Select", "Allocate &Auto".
  void allocateSelected();
  void allocateAuto();

  const engine::Assistance& assistance() const { return assistance_; }
  // The "Click to select" box of each line, in the window's order.
  const std::vector<QCheckBox*>& boxes() const { return boxes_; }

 private:
  shell::Application& application_;
  int serial_;
  engine::Diagnosis diagnosis_;
  engine::Assistance assistance_;
  std::vector<QCheckBox*> boxes_;
  QLabel* reasonsCaption_ = nullptr;
  QListWidget* reasons_ = nullptr;
};

// The assistance and, when it closes accepted, "Allocate Indent" once more; the cluster permission
// then returns to what it was. `None` as follow-up when the window was closed.
indents::AllocateIndentResult assistAndAllocate(shell::Application& application, indents::IndentAllocator& allocator,
                                                int serial, const engine::Diagnosis& diagnosis, ShowHelp showHelp,
                                                QWidget* parent);

}  // namespace tavrel::app
