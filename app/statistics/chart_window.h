// What every chart window has in common: one tab per chart page, each with its chart and, when
// the page gives one, an advice panel under it; "Animate", which turns every pie 5 degrees a
// second while it is ticked; the print command for the visible chart (print dialog, then the
// chart drawn on one page); the close command; F1 on the window's help topic. The pages are
// computed again each time the window is shown and cleared when it closes.
#pragma once

#include <QDialog>
#include <vector>

#include "app/shell/help_key.h"
#include "core/indents/chart_data.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTimer;

namespace tavrel::app {

class SliceChart;

// The date and time of chart titles, in the system's short formats.
std::string chartDateStamp();

class ChartWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTurnDegrees = 5;
  static constexpr int kTurnIntervalMs = 1000;

  // Page numbers count from 1, as the windows that open another on a given page name them.
  void setFirstPage(int page) { firstPage_ = page; }

  QTabWidget* pages() const { return pages_; }
  int pageCount() const;
  SliceChart* chart(int page) const;  // from 1; null outside the pages
  SliceChart* visibleChart() const;
  QLabel* advice(int page) const;  // the page's advice panel (hidden when it has none)
  QCheckBox* animate() const { return animate_; }
  QTimer* animationTimer() const { return timer_; }

  // The print command: the print dialog, then the visible chart.
  void printChart();
  // The visible chart on one page of `printer`; false when the printer could not be started.
  bool printVisibleChart(QPrinter& printer);
  // One tick of the animation: every pie turns by kTurnDegrees.
  void turnPies();

 protected:
  // `printCaption` and `closeCaption` are the captions of the print and close buttons.
  ChartWindow(const QString& code, const QString& printCaption, const QString& closeCaption, ShowHelp showHelp,
              QWidget* parent);

  // Computes the pages anew (called each time the window is shown); an empty list leaves the
  // window without pages.
  virtual std::vector<indents::ChartPage> computePages() = 0;
  // The help topic of F1, which may depend on the visible page.
  virtual std::string helpTopic() const = 0;

  // A further command button, placed before the print button.
  QPushButton* addCommand(const QString& caption, const QString& name);
  int visiblePage() const;  // from 1

  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void showPages(const std::vector<indents::ChartPage>& pages);
  void clearPages();

  ShowHelp showHelp_;
  int firstPage_ = 1;
  QTabWidget* pages_;
  QCheckBox* animate_;
  QTimer* timer_;
  QHBoxLayout* commands_;
  QPushButton* print_;
  QPushButton* close_;
};

}  // namespace tavrel::app
