// The "Allocate Options" window (`TF23`): the allocation switches without a run. "O&k" posts the
// four limits to the institution record and keeps the cluster permission for the session.
#pragma once

#include <QDialog>

#include "app/shell/help_key.h"
#include "core/shell/application.h"

class QCheckBox;

namespace tavrel::app {

class AllocateOptionsWindow final : public QDialog {
  Q_OBJECT
 public:
  AllocateOptionsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  void ok();  // "O&k"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  shell::Application& application_;
  QCheckBox* subjectPerDay_;
  QCheckBox* resourcePerClassDay_;
  QCheckBox* resourcePerDay_;
  QCheckBox* continuity_;
  QCheckBox* clusterPermission_;
};

}  // namespace tavrel::app
