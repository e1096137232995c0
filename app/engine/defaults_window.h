// The "Defaults" window (`TF25`): the institution's default upper limits, which new resources and
// new per-day limit rows take, and pushing them onto the classes or resources of the current
// school. Each edit is checked as it is left; closing stores them.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "app/ports/progress_panel.h"
#include "app/shell/help_key.h"
#include "core/engine/defaults.h"
#include "core/shell/application.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tavrel::app {

class DefaultsWindow final : public QDialog {
  Q_OBJECT
 public:
  DefaultsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  QLineEdit* edit(engine::DefaultLimit limit) const;
  QCheckBox* updateBox(engine::DefaultLimit limit) const;

  void updateClasses();    // "Update &Classes"
  void updateResources();  // "Update &Resources"

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kLimits = 5;
  static std::size_t slot(engine::DefaultLimit limit) { return static_cast<std::size_t>(limit); }
  bool leaveEdit(QLineEdit* edit);
  bool leaveFocusedEdit();
  // Pushes the defaults with the edit in hand stored first, the bar shown while it runs.
  void runUpdate(const std::function<void()>& update);

  store::Session& session() { return application_.session(); }
  Prompter& prompter() { return application_.ports().prompter; }

  shell::Application& application_;
  std::array<QLineEdit*, kLimits> edits_{};
  std::array<QCheckBox*, kLimits> boxes_{};
  QPushButton* updateClasses_;
  QPushButton* updateResources_;
  ProgressPanel progress_;
  QString valueAtEntry_;
  bool checking_ = false;  // an edit is being checked
};

}  // namespace tavrel::app
