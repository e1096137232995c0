#include "app/engine/category_charts.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QPieSeries>
#include <QPieSlice>
#include <array>

namespace tavrel::app {

namespace {

QChartView* makeChart(const QString& title, const QString& name, QWidget* parent) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);  // the run redraws it while it works
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  auto* series = new QPieSeries(chart);
  series->setPieSize(0.6);
  chart->addSeries(series);
  auto* view = new QChartView(chart, parent);
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(300, 220);
  view->setVisible(false);
  return view;
}

QPieSeries* seriesOf(QChartView* view) {
  const QList<QAbstractSeries*> series = view->chart()->series();
  return series.isEmpty() ? nullptr : static_cast<QPieSeries*>(series.front());
}

// Fills one chart with the tallies above 0 and shows it only when it has a slice.
template <class Value>
void fill(QChartView* view, const std::vector<engine::CategoryTally>& tallies, Value value) {
  QPieSeries* series = seriesOf(view);
  series->clear();
  for (std::size_t i = 0; i < tallies.size(); ++i) {
    const int periods = value(tallies[i]);
    if (periods <= 0) continue;
    auto* slice = series->append(QString::fromStdString(tallies[i].category) + QLatin1Char(' ') +
                                     QString::number(periods),
                                 periods);
    slice->setColor(CategoryCharts::sliceColour(i));
    slice->setBorderColor(Qt::darkGray);  // a white slice keeps its edge on the white chart
    slice->setLabelVisible(true);
  }
  view->setVisible(series->count() > 0);
}

}  // namespace

CategoryCharts::CategoryCharts(QWidget* parent)
    : QWidget(parent),
      allocated_(makeChart(QStringLiteral("Allocated::"), QStringLiteral("ChartAllocated"), this)),
      failed_(makeChart(QStringLiteral("Failed:"), QStringLiteral("ChartFailed"), this)) {
  setObjectName(QStringLiteral("PnlCharts"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(allocated_, 1);
  layout->addWidget(failed_, 1);
}

void CategoryCharts::showTallies(const std::vector<engine::CategoryTally>& tallies) {
  fill(allocated_, tallies, [](const engine::CategoryTally& t) { return t.allocated; });
  fill(failed_, tallies, [](const engine::CategoryTally& t) { return t.failed; });
}

void CategoryCharts::clear() {
  showTallies({});
}

QStringList CategoryCharts::sliceLabels(QChartView* chart) {
  QStringList labels;
  if (QPieSeries* series = seriesOf(chart)) {
    for (const QPieSlice* slice : series->slices()) labels << slice->label();
  }
  return labels;
}

QColor CategoryCharts::sliceColour(std::size_t position) {
  // White, black, red, navy, teal, yellow, fuchsia, green, blue, grey, lime, purple.
  static const std::array<QColor, 12> colours = {
      QColor(Qt::white),        QColor(Qt::black),       QColor(Qt::red),          QColor(0, 0, 128),
      QColor(0, 128, 128),      QColor(Qt::yellow),      QColor(255, 0, 255),      QColor(0, 128, 0),
      QColor(Qt::blue),         QColor(128, 128, 128),   QColor(0, 255, 0),        QColor(128, 0, 128)};
  return colours[position % colours.size()];
}

}  // namespace tavrel::app
