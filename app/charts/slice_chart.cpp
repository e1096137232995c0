/*
 * Draws a list of labelled, coloured values as a pie or as stacked bars on one QChart, and reads
 * back what was drawn. showPage turns the core's chart page into ChartSlice values and hands them
 * to showSlices. showSlices stores the title and slices, clears every series and axis, then draws
 * with showPie or showBars according to the kind fixed at construction. turn keeps a start angle
 * that showPie reuses on every redraw, so a turned pie stays turned when new data arrives. labels
 * and values read the drawn series and axes rather than the stored slices.
 */
#include "app/charts/slice_chart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <array>

namespace tavrel::app {

namespace {

// Beyond this many slices the names around a pie run into each other; the legend carries them.
constexpr int kMostLabelledSlices = 10;

// Gives the label, a space, then the value: label "ONE PER DAY" with value 168 gives "ONE PER DAY
// 168". Both the pie slice names and the bar category names use this text.
QString sliceText(const ChartSlice& slice) {
  return slice.label + QLatin1Char(' ') + QString::number(slice.value);
}

// Escapes each line before joining them with <br>, so the breaks split lines while any '<' or '&'
// inside a line shows as plain text. An empty list gives an empty title.
QString titleHtml(const QStringList& lines) {
  QStringList escaped;
  for (const QString& line : lines) escaped << line.toHtmlEscaped();
  return escaped.join(QStringLiteral("<br>"));
}

}  // namespace

// Some colours come from Qt's named colours and the others from explicit RGB values. The return
// after the switch gives white for a value outside the listed enumerators.
QColor chartColour(indents::Colour colour) {
  using indents::Colour;
  switch (colour) {
    case Colour::White: return QColor(Qt::white);
    case Colour::Black: return QColor(Qt::black);
    case Colour::Red: return QColor(Qt::red);
    case Colour::Navy: return QColor(0, 0, 128);
    case Colour::Maroon: return QColor(128, 0, 0);
    case Colour::Yellow: return QColor(Qt::yellow);
    case Colour::Fuchsia: return QColor(255, 0, 255);
    case Colour::Green: return QColor(0, 128, 0);
    case Colour::Blue: return QColor(Qt::blue);
    case Colour::Grey: return QColor(128, 128, 128);
    case Colour::Lime: return QColor(0, 255, 0);
    case Colour::Purple: return QColor(128, 0, 128);
  }
  return QColor(Qt::white);
}

// Goes through the core's list colour, so a colour chosen by list position matches the same colour
// given by name.
QColor listColour(std::size_t position) {
  return chartColour(indents::listColour(position));
}

SliceChart::SliceChart(Look look, QWidget* parent) : QChartView(new QChart, parent), look_(look) {
  QChart* drawn = chart();
  drawn->setAnimationOptions(QChart::NoAnimation);  // turning and redrawing are ours
  drawn->setBackgroundRoundness(0);
  drawn->setMargins(QMargins(4, 4, 4, 4));
  QFont titleFont = drawn->titleFont();
  titleFont.setBold(true);
  drawn->setTitleFont(titleFont);
  // A bar's name already sits under it on the category axis, so the legend appears only for pies,
  // and then only when the look asks for it.
  drawn->legend()->setVisible(look_.legend && look_.kind == Kind::Pie);
  drawn->legend()->setAlignment(Qt::AlignRight);
  setRenderHint(QPainter::Antialiasing);
}

void SliceChart::showSlices(const QStringList& title, const std::vector<ChartSlice>& slices) {
  title_ = title;
  slices_ = slices;
  chart()->setTitle(titleHtml(title));
  // Each call rebuilds the chart from nothing. showBars adds two new axes on every call, so the
  // old axes have to go as well. removeAxis only detaches an axis, which is why each one is
  // deleted here.
  chart()->removeAllSeries();
  for (QAbstractAxis* axis : chart()->axes()) {
    chart()->removeAxis(axis);
    delete axis;
  }
  if (look_.kind == Kind::Pie) {
    showPie(slices);
  } else {
    showBars(slices);
  }
}

void SliceChart::showPage(const indents::ChartPage& page) {
  QStringList title;
  for (const std::string& line : page.title) title << QString::fromStdString(line);
  std::vector<ChartSlice> slices;
  for (const indents::Slice& slice : page.slices) {
    slices.push_back({QString::fromStdString(slice.label), slice.value, chartColour(slice.colour)});
  }
  showSlices(title, slices);
}

// On a bar chart, the empty redraw still adds both axes, and the value axis spans 0 to 1.
void SliceChart::clear() {
  showSlices({}, {});
}

void SliceChart::showPie(const std::vector<ChartSlice>& slices) {
  auto* series = new QPieSeries(chart());
  series->setPieSize(look_.pieSize);
  series->setPieStartAngle(startAngle_);
  series->setPieEndAngle(startAngle_ + 360);
  // Slice labels show only while there are at most kMostLabelledSlices slices. With 11 slices none
  // are labelled, and the names appear only in the legend, if it is shown.
  const bool labelled = static_cast<int>(slices.size()) <= kMostLabelledSlices;
  for (const ChartSlice& made : slices) {
    QPieSlice* slice = series->append(sliceText(made), made.value);
    slice->setColor(made.colour);
    slice->setBorderColor(Qt::darkGray);  // a white slice keeps its edge on the white chart
    slice->setLabelVisible(labelled);
  }
  chart()->addSeries(series);
}

// One bar set per bar, each with its value at its own place only, stacked: so every bar keeps the
// colour of its place, which a single bar set cannot give.
void SliceChart::showBars(const std::vector<ChartSlice>& slices) {
  auto* series = new QStackedBarSeries(chart());
  QStringList categories;
  int highest = 0;
  for (std::size_t i = 0; i < slices.size(); ++i) {
    auto* set = new QBarSet(slices[i].label);
    // Each set holds its value at its own place and 0 everywhere else. With three slices, set 0 is
    // {v0,0,0} and set 1 is {0,v1,0}, so each column stacks a single nonzero value.
    for (std::size_t place = 0; place < slices.size(); ++place) *set << (place == i ? slices[i].value : 0);
    set->setColor(slices[i].colour);
    set->setBorderColor(Qt::darkGray);
    series->append(set);
    categories << sliceText(slices[i]);
    highest = std::max(highest, slices[i].value);
  }
  series->setBarWidth(0.6);
  chart()->addSeries(series);
  auto* names = new QBarCategoryAxis;
  names->append(categories);
  QFont small = names->labelsFont();
  small.setPointSizeF(small.pointSizeF() * 0.85);  // "ONE PER DAY 168" fits under its bar
  names->setLabelsFont(small);
  chart()->addAxis(names, Qt::AlignBottom);
  series->attachAxis(names);
  auto* scale = new QValueAxis;
  // Adds a tenth of the highest value as headroom before applyNiceNumbers rounds the range.
  // Highest 168 gives 168 + 16 = 184. Highest 0 gives a range of 0 to 1, so the axis never has
  // zero span.
  scale->setRange(0, std::max(1, highest + highest / 10));
  scale->setLabelFormat(QStringLiteral("%d"));
  scale->applyNiceNumbers();
  chart()->addAxis(scale, Qt::AlignLeft);
  series->attachAxis(scale);
}

void SliceChart::turn(qreal degrees) {
  // fmod keeps the angle under 360 in size and keeps its sign: 350 + 20 gives 10, and -370 gives
  // -10. The angle is stored even when no pie is shown, so a later pie starts from it.
  startAngle_ = std::fmod(startAngle_ + degrees, 360.0);
  for (QAbstractSeries* series : chart()->series()) {
    if (auto* pie = qobject_cast<QPieSeries*>(series)) {
      pie->setPieStartAngle(startAngle_);
      pie->setPieEndAngle(startAngle_ + 360);
    }
  }
}

// Read back from the drawn series, so that a test sees what a person sees.
QStringList SliceChart::labels() const {
  QStringList texts;
  for (QAbstractSeries* series : chart()->series()) {
    if (auto* pie = qobject_cast<QPieSeries*>(series)) {
      for (const QPieSlice* slice : pie->slices()) texts << slice->label();
    }
  }
  // Bar names come from the bottom category axis. A pie chart has no axes, so this adds nothing
  // for a pie.
  for (QAbstractAxis* axis : chart()->axes(Qt::Horizontal)) {
    if (auto* names = qobject_cast<QBarCategoryAxis*>(axis)) texts << names->categories();
  }
  return texts;
}

QList<int> SliceChart::values() const {
  QList<int> shown;
  for (QAbstractSeries* series : chart()->series()) {
    if (auto* pie = qobject_cast<QPieSeries*>(series)) {
      for (const QPieSlice* slice : pie->slices()) shown << qRound(slice->value());
    } else if (auto* bars = qobject_cast<QStackedBarSeries*>(series)) {
      const QList<QBarSet*> sets = bars->barSets();
      // Reads set i at place i, the one nonzero entry that showBars gave each set. This relies on
      // the sets keeping the order of the slices.
      for (int i = 0; i < sets.size(); ++i) shown << qRound(sets[i]->at(i));
    }
  }
  return shown;
}

bool SliceChart::print(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = painter.viewport();
  // Paints what the view currently shows into the whole printer viewport, scaled with its aspect
  // ratio kept.
  render(&painter, QRectF(page), viewport()->rect(), Qt::KeepAspectRatio);
  painter.end();
  return true;
}

}  // namespace tavrel::app
