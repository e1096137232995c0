// The "Subject" window (`TF8`): every subject of the institution by name, the current school's
// notes on the chosen one and its counters there. As a manager it creates, renames and deletes
// subjects; as a picker "S&elect" closes it with the chosen subject. Opened in mode "A" or "E" it
// goes straight to creating a subject or to editing the current one, and closes after it.
#pragma once

#include <QDialog>

#include "app/shell/help_key.h"
#include "core/shell/application.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavrel::app {

class SubjectWindow final : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { Browse, New, Edit };

  SubjectWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  // Before showing: the mode, the subject to start on (0: the first) and the subject of the indent
  // being edited, which cannot be deleted (0: none).
  void prepare(Mode mode, int currentSubject, int subjectOfCurrentIndent = 0);

  int chosenSubject() const { return current_; }  // after "S&elect"

  // The commands, as the buttons run them.
  void startNew();
  void startEdit();
  void accept() override;  // "&Accept" in new or edit mode, "S&elect" in browse mode
  void nextNew();
  void cancelEditing();  // "&Cancel"
  void deleteChosen();
  void chooseRow(int row);

  QListWidget* list() const { return list_; }
  QLineEdit* nameBox() const { return name_; }
  QPlainTextEdit* notesBox() const { return notes_; }
  QLabel* periods() const { return periods_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  enum class Editing { None, New, Edit };

  void fillList(int select);
  void browse();
  void showEditing(Editing editing, const QString& name, const QString& notes);
  void saveNotesOfCurrent();
  void showLink();
  void enableBrowseButtons();
  void showStatistics(bool ofChosenSubject);  // "&Item Statistics" or "&Statistics All"

  store::Session& session() { return application_.session(); }
  store::Store& store() { return application_.store(); }
  Prompter& prompter() { return application_.ports().prompter; }

  shell::Application& application_;
  ShowHelp showHelp_;
  Mode mode_ = Mode::Browse;
  Editing editing_ = Editing::None;
  int current_ = 0;
  int indentSubject_ = 0;
  QString nameAtEntry_;

  QListWidget* list_;
  QLabel* nameLabel_;
  QLineEdit* name_;
  QPlainTextEdit* notes_;
  QLabel* periods_;
  QPushButton* new_;
  QPushButton* edit_;
  QPushButton* delete_;
  QPushButton* statisticsAll_;
  QPushButton* itemStatistics_;
  QPushButton* select_;
  QPushButton* nextNew_;
  QPushButton* accept_;
  QPushButton* cancel_;
};

}  // namespace tavrel::app
