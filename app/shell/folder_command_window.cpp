/*
 * Builds the shared dialog for the backup and archive file commands: a plain data-folder box, an
 * editable list filled from the folder history, a browse button, a busy text, and Proceed, Clear
 * and Cancel. `prepare` sets the captions for a mode, swaps the two lines so the source stands on
 * top, and loads the history. Each subclass calls it at the end of its constructor, and because it
 * is public it can be called again with another mode. Proceed hands both texts and a
 * WindowProgress to the core, while `busy_` keeps Escape and the close button from ending the
 * window. The backup window adds a per-file bar, a file-name line and a Help button.
 */
#include "app/shell/folder_command_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/busy_cursor.h"
#include "app/shell/command_button.h"
#include "app/shell/guarded.h"
#include "app/shell/pictures.h"
#include "core/shell/archive.h"
#include "core/shell/backup_folders.h"
#include "core/shell/backup_restore.h"

namespace tavrel::app {

using shell::BackupMode;
using shell::FolderLine;

namespace {

// Builds the string from the view's bytes and length, so the view needs no terminating zero.
QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Both lines take a path of the length the field was made for.
constexpr int kFolderTextLength = 120;

// The default chooser: a system directory dialog opened at the file-system root. Cancelling
// returns an empty string, which `browse` ignores.
QString chooseFolderWithDialog(QWidget* parent) {
  return QFileDialog::getExistingDirectory(parent, QStringLiteral("Select Directory"), QDir::rootPath());
}

}  // namespace

// The window's own busy text, bar and file-name line as the core's Progress port. While the file
// work runs the tables are closed, so the window only repaints: nothing the person types or clicks
// is delivered until the work is done.
class FolderCommandWindow::WindowProgress final : public Progress {
 public:
  // The bar and the file-name line may be null, as in the archive window; every method checks
  // them.
  WindowProgress(QLabel* busyText, QProgressBar* bar, QLabel* fileName)
      : busyText_(busyText), bar_(bar), fileName_(fileName) {}

  // Starts a stage: the bar runs from 0 to `maximum`, the file-name line is emptied, and one pump
  // paints the change before the core goes on.
  void show(std::string_view text, int maximum) override {
    busyText_->setText(fromUtf8(text));
    busyText_->show();
    if (bar_) {
      bar_->setRange(0, maximum);
      bar_->setValue(0);
      bar_->show();
    }
    if (fileName_) {
      fileName_->clear();
      fileName_->show();
    }
    pump();
  }
  void step(int count) override {
    // Advances by `count` but never past the maximum: with maximum 10 and value 9, a step of 3
    // gives 10.
    if (bar_) bar_->setValue(std::min(bar_->maximum(), bar_->value() + count));
  }
  void text(std::string_view text) override {
    if (fileName_) fileName_->setText(fromUtf8(text));
  }
  bool pump() override {
    // Paints pending updates while the person's input stays queued; the core always gets false
    // back.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return false;
  }
  void hide() override {
    busyText_->hide();
    if (bar_) {
      // The bar is reset as it hides, so the next run starts from empty.
      bar_->setValue(0);
      bar_->hide();
    }
    if (fileName_) fileName_->hide();
  }

 private:
  QLabel* busyText_;
  QProgressBar* bar_;
  QLabel* fileName_;
};

FolderCommandWindow::FolderCommandWindow(shell::Application& application, BackupMode firstMode,
                                         ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), showHelp_(std::move(showHelp)), mode_(firstMode) {
  // The object name tells the archive modes from the backup modes. The help key's topic is fixed
  // here from `firstMode`, while the Help button reads the mode when it is pressed.
  setObjectName(shell::isArchiveMode(firstMode) ? QStringLiteral("TF33") : QStringLiteral("TF31"));
  setModal(true);

  notes_ = new QVBoxLayout;
  upperLabel_ = new QLabel(this);
  lowerLabel_ = new QLabel(this);
  dataFolder_ = new QLineEdit(this);
  dataFolder_->setObjectName(QStringLiteral("EditDataFolder"));
  dataFolder_->setMaxLength(kFolderTextLength);
  folderList_ = new QComboBox(this);
  folderList_->setObjectName(QStringLiteral("CBxFolders"));
  // The history list is editable so any path can be typed, and NoInsert keeps typed paths out of
  // the list itself.
  folderList_->setEditable(true);
  folderList_->lineEdit()->setMaxLength(kFolderTextLength);
  folderList_->setInsertPolicy(QComboBox::NoInsert);
  browse_ = new QToolButton(this);
  browse_->setObjectName(QStringLiteral("SBBrowse"));
  browse_->setIcon(picture(kPictureBrowseFolder));
  browse_->setIconSize(QSize(20, 20));
  browse_->setToolTip(QStringLiteral("Browse"));
  connect(browse_, &QToolButton::clicked, this, &FolderCommandWindow::browse);

  lines_ = new QGridLayout;
  // The path column is at least 420 pixels wide and takes all the extra width.
  lines_->setColumnMinimumWidth(1, 420);
  lines_->setColumnStretch(1, 1);

  busyText_ = new QLabel(this);
  busyText_->setObjectName(QStringLiteral("STxtBusy"));
  QFont bold = busyText_->font();
  bold.setBold(true);
  busyText_->setFont(bold);
  busyText_->hide();

  // Proceed and Clear start without captions; `prepare` gives them the mode's texts.
  proceed_ = commandButton("", "BProceed", this);
  connect(proceed_, &QPushButton::clicked, this, &FolderCommandWindow::proceed);
  clear_ = commandButton("", "BClear", this);
  connect(clear_, &QPushButton::clicked, this, &FolderCommandWindow::clearList);
  cancel_ = commandButton("&Cancel", "BCancel", this);
  connect(cancel_, &QPushButton::clicked, this, &FolderCommandWindow::reject);

  auto* buttons = new QHBoxLayout;
  // Named so that `addHelpButton` can find this row after construction.
  buttons->setObjectName(QStringLiteral("Buttons"));
  buttons->addWidget(proceed_);
  buttons->addWidget(clear_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(notes_);
  layout->addLayout(lines_);
  layout->addWidget(busyText_);
  layout->addLayout(buttons);
  // Until `addFileProgress` replaces it, progress reaches only the busy text.
  progress_ = std::make_unique<WindowProgress>(busyText_, nullptr, nullptr);
  chooser_ = chooseFolderWithDialog;
  addHelpKey(*this, std::string(shell::helpTopic(firstMode)), showHelp_);
}

FolderCommandWindow::~FolderCommandWindow() = default;

void FolderCommandWindow::addFileProgress() {
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("PB1"));
  bar_->hide();
  fileName_ = new QLabel(this);
  fileName_->setObjectName(QStringLiteral("STxtFile"));
  fileName_->hide();
  // Assumes the window's layout is the vertical one from the constructor; the bar and file-name
  // line go directly under the busy text.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  const int busyAt = layout->indexOf(busyText_);
  layout->insertWidget(busyAt + 1, bar_);
  layout->insertWidget(busyAt + 2, fileName_);
  // Remade so that the core's steps and file names reach the new widgets.
  progress_ = std::make_unique<WindowProgress>(busyText_, bar_, fileName_);
}

void FolderCommandWindow::addHelpButton() {
  help_ = commandButton("&Help", "BHelp", this);
  connect(help_, &QPushButton::clicked, this, [this] {
    // The topic follows the current mode, so after `prepare` with another mode, Help opens that
    // mode's topic.
    if (showHelp_) showHelp_(std::string(shell::helpTopic(mode_)));
  });
  auto* buttons = findChild<QHBoxLayout*>(QStringLiteral("Buttons"));
  // Added after the stretch, so Help sits at the right, next to Cancel.
  buttons->addWidget(help_);
}

QWidget* FolderCommandWindow::lineWidget(FolderLine line) const {
  return line == FolderLine::DataFolder ? static_cast<QWidget*>(dataFolder_) : folderList_;
}

void FolderCommandWindow::placeLines() {
  // The source's line stands on top; the browse button always serves the lower line.
  const FolderLine upper = shell::upperLine(mode_);
  // The lower line is whichever of the two is not on top.
  const FolderLine lower = upper == FolderLine::DataFolder ? FolderLine::FolderList : FolderLine::DataFolder;
  // All five widgets are taken out first so that a later `prepare` with another mode can put them
  // into swapped rows.
  for (QWidget* widget : {static_cast<QWidget*>(upperLabel_), static_cast<QWidget*>(lowerLabel_),
                          static_cast<QWidget*>(dataFolder_), static_cast<QWidget*>(folderList_),
                          static_cast<QWidget*>(browse_)}) {
    lines_->removeWidget(widget);
  }
  lines_->addWidget(upperLabel_, 0, 0);
  lines_->addWidget(lineWidget(upper), 0, 1);
  lines_->addWidget(lowerLabel_, 1, 0);
  lines_->addWidget(lineWidget(lower), 1, 1);
  lines_->addWidget(browse_, 1, 2);
  // Tab follows the rows as placed: upper line, lower line, then browse.
  setTabOrder(lineWidget(upper), lineWidget(lower));
  setTabOrder(lineWidget(lower), browse_);
}

void FolderCommandWindow::prepare(BackupMode mode) {
  mode_ = mode;
  const shell::BackupModeTexts& texts = shell::textsOf(mode);
  setWindowTitle(fromUtf8(texts.caption));
  upperLabel_->setText(fromUtf8(texts.sourceLabel));
  lowerLabel_->setText(fromUtf8(texts.destinationLabel));
  proceed_->setText(fromUtf8(texts.proceedButton));
  clear_->setText(fromUtf8(texts.clearButton));
  placeLines();
  // A window reused after a run starts with the progress hidden and the buttons enabled again.
  progress_->hide();
  setButtonsEnabled(true);
  guarded(application_.ports().prompter, [this, mode] {
    const shell::FolderChoices choices = shell::initialFolderChoices(application_, mode);
    folderList_->clear();
    for (const std::string& folder : choices.folderList) folderList_->addItem(QString::fromStdString(folder));
    // The last history entry is selected, then the core's text for the line is put over it, so the
    // line shows that text even when it is not in the history.
    if (folderList_->count() > 0) folderList_->setCurrentIndex(folderList_->count() - 1);
    folderList_->setEditText(QString::fromStdString(choices.texts.folderList));
    dataFolder_->setText(QString::fromStdString(choices.texts.dataFolder));
  });
}

void FolderCommandWindow::setButtonsEnabled(bool enabled) {
  // While the data set cannot be opened there is no stored history to clear.
  clear_->setEnabled(enabled && application_.isOpen());
  proceed_->setEnabled(enabled);
  cancel_->setEnabled(enabled);
  // Only the backup window has a Help button.
  if (help_) help_->setEnabled(enabled);
}

void FolderCommandWindow::browse() {
  // Nothing changes when there is no chooser, when the person cancels, or when the chosen folder
  // does not exist.
  const QString chosen = chooser_ ? chooser_(this) : QString();
  if (chosen.isEmpty() || !QDir(chosen).exists()) return;
  const QString folder = QDir::toNativeSeparators(chosen);
  // The folder goes to the lower line, beside the button: the list when the data folder is on top,
  // otherwise the data-folder line.
  if (shell::upperLine(mode_) == FolderLine::DataFolder) {
    folderList_->setEditText(folder);
  } else {
    dataFolder_->setText(folder);
  }
}

void FolderCommandWindow::proceed() {
  // Both texts are read before anything is disabled; the list's current text is whatever is typed
  // or chosen.
  const shell::FolderTexts texts{dataFolder_->text().toStdString(), folderList_->currentText().toStdString()};
  shell::ProceedResult result;
  // Set before the core call so `reject` ignores Escape and the close button while it runs, since
  // the progress pump still delivers events.
  busy_ = true;
  setButtonsEnabled(false);
  guarded(application_.ports().prompter, [&] {
    // The wait cursor lasts only as long as the core call.
    BusyCursor cursor;
    // Archive modes go to zip or unzip; all other modes go to backup or restore.
    result = shell::isArchiveMode(mode_) ? shell::zipOrUnzip(application_, mode_, texts, *progress_)
                                         : shell::backupOrRestore(application_, mode_, texts, *progress_);
  });
  progress_->hide();
  busy_ = false;
  setButtonsEnabled(true);
  // Done closes the window as accepted. Any other outcome keeps it open and focuses the line the
  // core names, if it names one.
  if (result.outcome == shell::ProceedOutcome::Done) {
    accept();
    return;
  }
  if (result.focus) lineWidget(*result.focus)->setFocus();
}

void FolderCommandWindow::clearList() {
  bool cleared = false;
  guarded(application_.ports().prompter,
          [&] { cleared = shell::clearFolderHistory(application_, mode_); });
  // The shown list is emptied only after the core reports the stored history cleared.
  if (!cleared) return;
  folderList_->clear();
  folderList_->clearEditText();
}

void FolderCommandWindow::reject() {
  // Escape or the title bar's close button must not end the window while the tables are closed.
  if (busy_) return;
  QDialog::reject();
}

BackupWindow::BackupWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : FolderCommandWindow(application, BackupMode::Backup, std::move(showHelp), parent) {
  // Each note becomes a word-wrapped label above the folder lines.
  for (std::string_view note : shell::backupWindowNotes()) {
    auto* line = new QLabel(fromUtf8(note), this);
    line->setWordWrap(true);
    notesLayout()->addWidget(line);
  }
  addFileProgress();
  addHelpButton();
  prepare(BackupMode::Backup);
}

// The archive window gets neither the file bar nor a Help button, so only the busy text reports
// progress.
ArchiveWindow::ArchiveWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : FolderCommandWindow(application, BackupMode::Zip, std::move(showHelp), parent) {
  notesLayout()->addWidget(new QLabel(fromUtf8(shell::archiveWindowNote()), this));
  prepare(BackupMode::Zip);
}

}  // namespace tavrel::app
