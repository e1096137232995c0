// "Timetable Print Setup" (`TF20`): the days and periods a timetable or free-period report prints,
// the period timings and day titles, the remark line, the period headings and the report type.
// The rules are the core's `PrintSetup`; "&Preview" stores the choices and, when the core lets
// the report go ahead, hands its options on. The window stays open behind the preview, so the
// person can change a tick and look again.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "app/shell/help_key.h"
#include "core/reports/print_setup.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tavrel::app {

class TimetablePrintSetup final : public QDialog {
  Q_OBJECT
 public:
  // "&Back" closes the window with this result; "&Cancel" rejects it.
  static constexpr int kBack = 2;
  using Preview = std::function<void(const reports::ReportOptions&)>;

  TimetablePrintSetup(store::Session& session, int code, std::string isoDate, Preview showPreview,
                      ShowHelp showHelp, QWidget* parent = nullptr);
  ~TimetablePrintSetup() override;

  void preview();  // "&Preview"

  const reports::PrintSetup& setup() const { return *setup_; }
  QListWidget* days() const { return days_; }
  QListWidget* periods() const { return periods_; }
  QCheckBox* allDays() const { return allDays_; }
  QCheckBox* allPeriods() const { return allPeriods_; }
  QTableWidget* timings() const { return timings_; }
  QTableWidget* dayTitles() const { return dayTitles_; }
  QLineEdit* remark() const { return remark_; }
  QCheckBox* headings() const { return headings_; }
  QGroupBox* reportType() const { return reportType_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTagLists();
  void buildGrids();
  void fillGrids();
  void showTicks();
  QWidget* column(const QString& caption, QWidget* body, QWidget* below = nullptr);
  template <class Work>
  void command(Work work);

  store::Session& session_;
  std::unique_ptr<reports::PrintSetup> setup_;
  std::string isoDate_;
  Preview preview_;
  bool filling_ = false;

  QListWidget* days_ = nullptr;
  QListWidget* periods_ = nullptr;
  QCheckBox* allDays_ = nullptr;
  QCheckBox* allPeriods_ = nullptr;
  QTableWidget* timings_ = nullptr;
  QTableWidget* dayTitles_ = nullptr;
  QLineEdit* remark_ = nullptr;
  QCheckBox* headings_ = nullptr;
  QGroupBox* reportType_ = nullptr;
  QButtonGroup* styles_ = nullptr;
};

}  // namespace tavrel::app
