// What the backup window (`TF31`) and the archive window (`TF33`) share: the two folder lines of a
// file command, the browse button, the folder history, the busy text, and Proceed, which hands the
// whole command to the core (checks, closing the tables, the file work, reopening, the report).
// The caption is the mode: the main window calls `prepare` with the command before it shows the
// window, and the two lines change places so that the source always stands under "Source".
#pragma once

#include <QDialog>
#include <functional>

#include "app/shell/help_key.h"
#include "core/shell/application.h"
#include "core/shell/backup_mode.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavrel::app {

class FolderCommandWindow : public QDialog {
  Q_OBJECT
 public:
  // The folder the browse button chose; empty when the person cancelled.
  using FolderChooser = std::function<QString(QWidget* parent)>;

  ~FolderCommandWindow() override;

  // Caption, labels, buttons and lines of the mode; the folder list from the history.
  void prepare(shell::BackupMode mode);
  shell::BackupMode mode() const { return mode_; }

  QLineEdit* dataFolderLine() const { return dataFolder_; }
  QComboBox* folderList() const { return folderList_; }
  void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }
  // True while the tables are closed for the file work.
  bool isBusy() const { return busy_; }

  void browse();
  void proceed();
  void clearList();

 protected:
  FolderCommandWindow(shell::Application& application, shell::BackupMode firstMode, ShowHelp showHelp,
                      QWidget* parent);
  // The backup window has the per-file bar and file-name line; the archive window only its busy text.
  QVBoxLayout* notesLayout() const { return notes_; }
  void addFileProgress();
  void addHelpButton();

  void reject() override;

 private:
  class WindowProgress;

  void placeLines();
  void setButtonsEnabled(bool enabled);
  QWidget* lineWidget(shell::FolderLine line) const;

  shell::Application& application_;
  ShowHelp showHelp_;
  shell::BackupMode mode_;
  QVBoxLayout* notes_;
  QGridLayout* lines_;
  QLabel* upperLabel_;
  QLabel* lowerLabel_;
  QLineEdit* dataFolder_;
  QComboBox* folderList_;
  QToolButton* browse_;
  QLabel* busyText_;
  QProgressBar* bar_ = nullptr;
  QLabel* fileName_ = nullptr;
  QPushButton* proceed_;
  QPushButton* clear_;
  QPushButton* cancel_;
  QPushButton* help_ = nullptr;
  std::unique_ptr<WindowProgress> progress_;
  FolderChooser chooser_;
  bool busy_ = false;
};

// "Backup Data" / "Restore Backup Data".
class BackupWindow final : public FolderCommandWindow {
  Q_OBJECT
 public:
  BackupWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);
};

// "Zip Data" / "Unzip Data".
class ArchiveWindow final : public FolderCommandWindow {
  Q_OBJECT
 public:
  ArchiveWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);
};

}  // namespace tavrel::app
