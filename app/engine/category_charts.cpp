/*
 * Builds the allocation window's pair of pie charts side by side and refills them from a list of
 * per-category tallies. showTallies gives fill one chart at a time with a getter for either the
 * allocated or the failed count. fill keeps the categories above zero, colours each by its index
 * in the whole tally list, and hides a chart left with no slice. clear is showTallies with an
 * empty list, so both charts end hidden.
 */
#include "app/engine/category_charts.h"

#include <QHBoxLayout>

#include "app/charts/slice_chart.h"

namespace tavrel::app {

namespace {

// Each chart starts hidden and appears only once fill gives it a slice.
SliceChart* makeChart(const QString& name, QWidget* parent) {
  // The run redraws the charts while it works: no legend, the slices name themselves.
  auto* view = new SliceChart({.kind = SliceChart::Kind::Pie, .legend = false, .pieSize = 0.6}, parent);
  view->setObjectName(name);
  view->setMinimumSize(300, 220);
  view->setVisible(false);
  return view;
}

// Fills one chart with the tallies above 0 and shows it only when it has a slice.
template <class Value>
void fill(SliceChart* view, const QString& title, const std::vector<engine::CategoryTally>& tallies,
          Value value) {
  std::vector<ChartSlice> slices;
  // The colour comes from i, the index in the whole list, not from the place among kept slices:
  // with tallies A(0 periods) and B(3 periods), B's slice gets listColour(1), so a category keeps
  // one colour in both charts and between redraws.
  for (std::size_t i = 0; i < tallies.size(); ++i) {
    const int periods = value(tallies[i]);
    if (periods > 0) slices.push_back({QString::fromStdString(tallies[i].category), periods, listColour(i)});
  }
  view->showSlices({title}, slices);
  // A chart whose tallies are all zero, or that got an empty list, is hidden instead of drawn
  // empty.
  view->setVisible(!slices.empty());
}

}  // namespace

CategoryCharts::CategoryCharts(QWidget* parent)
    : QWidget(parent),
      allocated_(makeChart(QStringLiteral("ChartAllocated"), this)),
      failed_(makeChart(QStringLiteral("ChartFailed"), this)) {
  setObjectName(QStringLiteral("PnlCharts"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(allocated_, 1);
  layout->addWidget(failed_, 1);
}

void CategoryCharts::showTallies(const std::vector<engine::CategoryTally>& tallies) {
  fill(allocated_, QStringLiteral("Allocated::"), tallies, [](const engine::CategoryTally& t) { return t.allocated; });
  fill(failed_, QStringLiteral("Failed:"), tallies, [](const engine::CategoryTally& t) { return t.failed; });
}

void CategoryCharts::clear() {
  showTallies({});
}

QChartView* CategoryCharts::allocatedChart() const {
  return allocated_;
}

QChartView* CategoryCharts::failedChart() const {
  return failed_;
}

QStringList CategoryCharts::sliceLabels(QChartView* chart) {
  // qobject_cast yields null for a chart that is not a SliceChart, and that case returns an empty
  // list.
  auto* drawn = qobject_cast<SliceChart*>(chart);
  return drawn ? drawn->labels() : QStringList{};
}

QColor CategoryCharts::sliceColour(std::size_t position) {
  return listColour(position);
}

}  // namespace tavrel::app
