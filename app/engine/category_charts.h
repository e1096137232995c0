// The allocation window's two pie charts, "Allocated::" and "Failed:": one slice per category
// whose tally is above 0, labelled with the category and its periods, coloured by the category's
// place in the tally list. A chart without a slice is not shown.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "app/engine/engine_core.h"

class QChartView;
class QPieSeries;

namespace tavrel::app {

class CategoryCharts final : public QWidget {
  Q_OBJECT
 public:
  explicit CategoryCharts(QWidget* parent = nullptr);

  void showTallies(const std::vector<engine::CategoryTally>& tallies);
  void clear();

  QChartView* allocatedChart() const { return allocated_; }
  QChartView* failedChart() const { return failed_; }
  // The slices' labels of a chart, in order (for tests and reviews).
  static QStringList sliceLabels(QChartView* chart);

  // The colour of the category at `position` in the tally list (a repeating list of twelve).
  static QColor sliceColour(std::size_t position);

 private:
  QChartView* allocated_;
  QChartView* failed_;
};

}  // namespace tavrel::app
