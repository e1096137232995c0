// "Print Settings" (`TF28`): the printer, the paper and its size in inches, the copies, the
// orientation and the font a report is printed with. The window edits a copy of the settings and
// "&Apply" hands them back; closing it any other way changes nothing.
#pragma once

#include <QDialog>

#include "core/reports/print_settings.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tavrel::app {

class PrintSettingsDialog final : public QDialog {
  Q_OBJECT
 public:
  PrintSettingsDialog(const reports::PrintSettings& settings, QWidget* parent = nullptr);

  const reports::PrintSettings& settings() const { return settings_; }

  QComboBox* printers() const { return printers_; }
  QComboBox* papers() const { return papers_; }
  QLineEdit* lengthField() const { return length_; }
  QLineEdit* widthField() const { return width_; }
  QSpinBox* copies() const { return copies_; }
  QListWidget* fonts() const { return fonts_; }
  QPushButton* applyButton() const { return apply_; }
  void setOrientation(reports::Orientation orientation);

 private:
  void choosePaper(const QString& name);
  void apply();

  reports::PrintSettings settings_;
  QComboBox* printers_;
  QComboBox* papers_;
  QLineEdit* length_;
  QLineEdit* width_;
  QSpinBox* copies_;
  QButtonGroup* orientations_;
  QListWidget* fonts_;
  QPushButton* apply_;
};

}  // namespace tavrel::app
