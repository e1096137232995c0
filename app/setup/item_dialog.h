// The "New/Edit Class" and "New/Edit Resource" dialog (`TF4`): creates items one after another
// ("&NextNew") or one ("O&k"), or edits an existing item's name, notes, group flag and members and,
// for a resource, its upper limits and part-time status. Every rule is the core's; the dialog
// shows the form and hands it over.
#pragma once

#include <QDialog>
#include <optional>

#include "app/ports/progress_dialog.h"
#include "app/shell/help_key.h"
#include "core/setup/items.h"
#include "core/shell/application.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavrel::app {

class ItemDialog final : public QDialog {
  Q_OBJECT
 public:
  ItemDialog(shell::Application& application, setup::ItemKind kind, ShowHelp showHelp, QWidget* parent = nullptr);

  // Fill the dialog before showing it: a new item (empty name box, default name proposed), or the
  // item of that code.
  void startNew();
  bool startEdit(int code);

  // The last item stored (created or edited), 0 when none.
  int storedCode() const { return storedCode_; }
  int createdCount() const { return created_; }

  // The commands, as the buttons run them.
  void confirm();   // "O&k"
  void nextNew();   // "&NextNew"
  void groupTicked(bool ticked);

  QLineEdit* nameBox() const { return name_; }
  QListWidget* members() const { return members_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  setup::ItemForm form() const;
  void showForm(const setup::ItemForm& form);
  void fillMembers(const std::set<int>& ticked);
  bool limitsAccepted();
  bool checkLimitBox(QLineEdit* box);
  void restoreName();

  store::Session& session() { return application_.session(); }
  Prompter& prompter() { return application_.ports().prompter; }

  shell::Application& application_;
  setup::ItemKind kind_;
  ProgressDialog rowsProgress_;

  std::optional<int> editedCode_;  // none for a new item
  int storedCode_ = 0;
  int created_ = 0;
  QString nameAtEntry_;
  QString limitAtEntry_;
  bool checking_ = false;  // a limit box is being checked

  QLineEdit* name_;
  QPlainTextEdit* notes_;
  QCheckBox* group_;
  QGroupBox* memberBox_;
  QListWidget* members_;
  QCheckBox* selectAll_;
  QGroupBox* limits_;
  QLineEdit* perDay_;
  QLineEdit* perWeek_;
  QLineEdit* sequence_;
  QCheckBox* partTime_;
  QPushButton* nextNew_;
};

}  // namespace tavrel::app
