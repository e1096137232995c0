/*
 * Edits a private copy of the print settings through the printer, paper, copies, orientation and
 * font controls. Each control starts from the copy. Choosing a paper rewrites the copy's paper,
 * length and width at once. "&Apply" writes the other controls into the copy and accepts. The
 * caller reads `settings()` only after an accepted `exec()` (as `ReportPreview::editPrintSettings`
 * does), so an unaccepted close leaves its own settings untouched even though the paper may
 * already have changed in the copy.
 */
#include "app/reports/print_settings_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrel::app {

using reports::Orientation;

namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr int kMostCopies = 999;

}  // namespace

PrintSettingsDialog::PrintSettingsDialog(const reports::PrintSettings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      printers_(new QComboBox(this)),
      papers_(new QComboBox(this)),
      length_(new QLineEdit(this)),
      width_(new QLineEdit(this)),
      copies_(new QSpinBox(this)),
      orientations_(new QButtonGroup(this)),
      fonts_(new QListWidget(this)),
      apply_(new QPushButton(QStringLiteral("&Apply"), this)) {
  setObjectName(QStringLiteral("TF28"));
  setWindowTitle(QStringLiteral("Print Settings"));

  printers_->setObjectName(QStringLiteral("CBxPrinter"));
  printers_->addItems(QPrinterInfo::availablePrinterNames());
  // On this non-editable combo box, a stored printer that is no longer installed matches no item,
  // so the first printer stays current.
  if (!settings_.printer.empty()) printers_->setCurrentText(fromUtf8(settings_.printer));
  printers_->setEnabled(printers_->count() > 0);  // without a printer, printing writes a PDF file

  papers_->setObjectName(QStringLiteral("CBxPaper"));
  for (const reports::PaperSize& size : reports::paperSizes()) papers_->addItem(fromUtf8(size.name));
  // The paper is set before the signal is connected, so opening the window does not call
  // `choosePaper` and overwrite the stored length and width.
  papers_->setCurrentText(fromUtf8(settings_.paper));
  connect(papers_, &QComboBox::currentTextChanged, this, [this](const QString& name) { choosePaper(name); });
  length_->setObjectName(QStringLiteral("EditLength"));
  width_->setObjectName(QStringLiteral("EditWidth"));
  for (QLineEdit* field : {length_, width_}) field->setReadOnly(true);  // they follow the paper
  // The fields show the stored length and width as they are; they change only when `choosePaper`
  // accepts a new paper.
  length_->setText(fromUtf8(settings_.length));
  width_->setText(fromUtf8(settings_.width));

  copies_->setObjectName(QStringLiteral("SpinCopies"));
  // `QSpinBox` clamps a stored copy count outside 1 to 999 into that range when it is shown.
  copies_->setRange(1, kMostCopies);
  copies_->setValue(settings_.copies);

  auto* portrait = new QRadioButton(QStringLiteral("Portrait"), this);
  portrait->setObjectName(QStringLiteral("RBPortrait"));
  auto* landscape = new QRadioButton(QStringLiteral("Landscape"), this);
  landscape->setObjectName(QStringLiteral("RBLandscape"));
  // Each button's id is the `Orientation` value itself, so `setOrientation` finds a button by
  // value and `apply` casts `checkedId()` straight back.
  orientations_->addButton(portrait, static_cast<int>(Orientation::Portrait));
  orientations_->addButton(landscape, static_cast<int>(Orientation::Landscape));
  setOrientation(settings_.orientation);
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(portrait);
  orientation->addWidget(landscape);
  orientation->addStretch(1);

  fonts_->setObjectName(QStringLiteral("LBxFonts"));
  fonts_->addItems(QFontDatabase::families());
  // A stored font that is not an installed family matches nothing, leaves no current item, and
  // `apply` then keeps the stored font.
  const auto matches = fonts_->findItems(fromUtf8(settings_.font), Qt::MatchExactly);
  if (!matches.isEmpty()) fonts_->setCurrentItem(matches.front());

  apply_->setObjectName(QStringLiteral("BApply"));
  apply_->setDefault(true);
  connect(apply_, &QPushButton::clicked, this, [this] { apply(); });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Printer:"), printers_);
  form->addRow(QStringLiteral("Paper Size:"), papers_);
  form->addRow(QStringLiteral("Paper Length (in inches):"), length_);
  form->addRow(QStringLiteral("Paper Width (in inches):"), width_);
  form->addRow(QStringLiteral("Copies:"), copies_);
  form->addRow(QStringLiteral("Print Orientation:"), orientation);
  form->addRow(QStringLiteral("Font:"), fonts_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(apply_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form, 1);
  layout->addLayout(buttons);
  resize(460, 440);
}

void PrintSettingsDialog::setOrientation(Orientation orientation) {
  orientations_->button(static_cast<int>(orientation))->setChecked(true);
}

void PrintSettingsDialog::choosePaper(const QString& name) {
  // `choosePaper` on the settings refuses a name it does not know; the fields then keep their
  // values.
  if (!settings_.choosePaper(name.toStdString())) return;
  length_->setText(fromUtf8(settings_.length));
  width_->setText(fromUtf8(settings_.width));
}

void PrintSettingsDialog::apply() {
  // With no printer installed this stores an empty name, which `ReportPreview::applySettings`
  // skips, leaving the printer's own default.
  settings_.printer = printers_->currentText().toStdString();
  settings_.copies = copies_->value();
  settings_.orientation = static_cast<Orientation>(orientations_->checkedId());
  if (const QListWidgetItem* font = fonts_->currentItem()) settings_.font = font->text().toStdString();
  accept();
}

}  // namespace tavrel::app
