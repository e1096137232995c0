// "Report Setup" (`TF19`): the catalogue of reports, and the way into each of them. "&Next"
// asks the core whether the school has data for the chosen report, then leads through the
// selection list ("Select", `TF6`, tagging with filters) and, for timetables and free periods,
// the "Timetable Print Setup" (`TF20`) to the preview. Each window stays open behind the next,
// so the person can go back one step and print another selection; "&Back" and "&Cancel" of the
// selection list return here.
#pragma once

#include <QDialog>

#include "app/shell/help_key.h"
#include "core/reports/print_settings.h"
#include "core/reports/report_options.h"
#include "core/shell/application.h"

class QListWidget;
class QPushButton;

namespace tavrel::app {

class ReportSetupWindow final : public QDialog {
  Q_OBJECT
 public:
  ReportSetupWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent = nullptr);

  void next();                  // "&Next"
  bool chooseReport(int code);  // selects the catalogue row of the code
  int chosenCode() const;       // 0 when no row is chosen

  // The settings every preview of this window prints with ("Print Settings").
  reports::PrintSettings& printSettings() { return printSettings_; }
  QListWidget* catalogue() const { return catalogue_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void prepareToShow();
  void select(int code);
  // The print setup of the report; true when its "&Cancel" asked to leave the report altogether.
  bool printSetup(int code, const reports::ReportOptions& options);
  void preview(int code, const reports::ReportOptions& options);
  store::Session& session() { return application_.session(); }

  shell::Application& application_;
  ShowHelp showHelp_;
  reports::PrintSettings printSettings_;
  QListWidget* catalogue_;
  QPushButton* next_;
  QPushButton* close_;
};

}  // namespace tavrel::app
