// The allocation window's two pie charts, "Allocated::" and "Failed:": one slice per category
// whose tally is above 0, labelled with the category and its periods, coloured by the category's
// place in the tally list (the statistics windows' list of twelve). A chart without a slice is not
// shown.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "app/engine/engine_core.h"

class QChartView;

namespace tavrel::app {

class SliceChart;

class CategoryCharts final : public QWidget {
  Q_OBJECT
 public:
  explicit CategoryCharts(QWidget* parent = nullptr);

  void showTallies(const std::vector<engine::CategoryTally>& tallies);
  void clear();

  QChartView* allocatedChart() const;
  QChartView* failedChart() const;
  // The slices' labels of a chart, in order (for tests and reviews).
  static QStringList sliceLabels(QChartView* chart);

  // The colour of the category at `position` in the tally list (a repeating list of twelve).
  static QColor sliceColour(std::size_t position);

 private:
  SliceChart* allocated_;
  SliceChart* failed_;
};

}  // namespace tavrel::app
