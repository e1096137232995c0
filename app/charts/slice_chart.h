// One chart of the program: a pie, or bars, of labelled values with their colours under title
// lines. The allocation window's category pies, the statistics windows and the proxy "Results"
// all draw through it, so a slice looks, turns and prints the same everywhere.
#pragma once

#include <QChartView>
#include <QColor>
#include <QStringList>
#include <vector>

#include "core/indents/chart_data.h"

class QPrinter;

namespace tavrel::app {

struct ChartSlice {
  QString label;
  int value = 0;
  QColor colour;
};

// The colours of the core's chart data, and of a place in the repeating list of twelve.
QColor chartColour(indents::Colour colour);
QColor listColour(std::size_t position);

class SliceChart final : public QChartView {
  Q_OBJECT
 public:
  enum class Kind { Pie, Bar };
  struct Look {
    Kind kind = Kind::Pie;
    bool legend = true;    // the legend beside a pie, one entry per slice
    qreal pieSize = 0.62;  // of the plot area; the labels around it need the rest
  };

  explicit SliceChart(Look look, QWidget* parent = nullptr);

  Kind kind() const { return look_.kind; }

  // Title lines first to last, then the slices (or bars) in order. Each is labelled with its
  // label and its value.
  void showSlices(const QStringList& title, const std::vector<ChartSlice>& slices);
  // A page of the core's chart data, drawn as its kind says.
  void showPage(const indents::ChartPage& page);
  void clear();

  // Turns a pie by `degrees` (bars do not turn); the angle its first slice starts at.
  void turn(qreal degrees);
  qreal startAngle() const { return startAngle_; }

  QStringList titleLines() const { return title_; }
  // The drawn slices' (bars') texts, "<label> <value>", and values, in order.
  QStringList labels() const;
  QList<int> values() const;
  int count() const { return static_cast<int>(values().size()); }

  // Draws the chart on one page of the printer, as large as the page allows; false when the
  // printer could not be started.
  bool print(QPrinter& printer);

 private:
  void showPie(const std::vector<ChartSlice>& slices);
  void showBars(const std::vector<ChartSlice>& slices);

  Look look_;
  QStringList title_;
  std::vector<ChartSlice> slices_;
  qreal startAngle_ = 0;
};

}  // namespace tavrel::app
