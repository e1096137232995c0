/*
 * Paints each indent glyph onto a new white 25 × 25 pixmap, in layers. The olive shade goes down
 * first. Then comes the sun or the cluster figure, chosen by cluster and shaped by restricted.
 * Last come the square frames for constraint, proxy and marked, drawn with antialiasing off. An
 * empty trait returns the plain white pixmap.
 */
#include "app/indents/indent_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace tavrel::app {

namespace {

const QColor kOlive(150, 150, 40);  // olive, light enough for the black glyph on it

void drawSun(QPainter& painter, bool hollow) {
  // The centre of the 25-pixel square.
  const QPointF centre(12.5, 12.5);
  painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
  // Eight rays, pi/4 apart, each running from radius 6.5 to 9.5 and so clear of the 4.2 disc. Ray
  // 2, for example, has angle pi/2 and runs from (12.5, 19) to (12.5, 22).
  for (int ray = 0; ray < 8; ++ray) {
    const double angle = ray * std::numbers::pi / 4;
    const QPointF direction(std::cos(angle), std::sin(angle));
    painter.drawLine(centre + direction * 6.5, centre + direction * 9.5);
  }
  // A hollow disc is drawn as its outline only. This is how a restricted (one per day) indent
  // shows.
  painter.setBrush(hollow ? Qt::NoBrush : QBrush(Qt::black));
  painter.setPen(QPen(Qt::black, 1.6));
  painter.drawEllipse(centre, 4.2, 4.2);
}

void drawCluster(QPainter& painter, bool noRecess) {
  painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::black);
  if (noRecess) {
    // A fork standing on a base line: the cluster's periods may not be split by a recess.
    QPainterPath fork;
    fork.moveTo(7, 6);
    fork.lineTo(7, 13);
    fork.lineTo(18, 13);
    fork.lineTo(18, 6);
    fork.moveTo(12.5, 13);
    fork.lineTo(12.5, 19);
    // The open fork is stroked without a brush so it is not filled. The brush is then restored for
    // the two solid dots.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(fork);
    painter.drawLine(QPointF(6, 20), QPointF(19, 20));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(7, 5.5), 1.8, 1.8);
    painter.drawEllipse(QPointF(18, 5.5), 1.8, 1.8);
    return;
  }
  // Two arms meet at (12.5, 19), with a dot on each upper end.
  painter.drawLine(QPointF(6.5, 7), QPointF(12.5, 19));
  painter.drawLine(QPointF(18.5, 7), QPointF(12.5, 19));
  painter.drawEllipse(QPointF(6.5, 6), 2.0, 2.0);
  painter.drawEllipse(QPointF(18.5, 6), 2.0, 2.0);
}

}  // namespace

QPixmap indentGlyph(const indents::GlyphTraits& traits) {
  QPixmap pixmap(kGlyphSize, kGlyphSize);
  pixmap.fill(Qt::white);
  if (traits.empty) return pixmap;
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The shade covers the same 19-pixel square, inset by 3, that the constraint frame outlines.
  if (traits.group) painter.fillRect(QRectF(3, 3, 19, 19), kOlive);
  if (traits.cluster) {
    drawCluster(painter, traits.restricted);
  } else {
    drawSun(painter, traits.restricted);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // The frames sit at insets 3, 1 and 0: constraint, then proxy, then the dotted marked frame
  // outermost.
  if (traits.constraint) {
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(QRect(3, 3, 19, 19));
  }
  if (traits.proxy) {
    painter.setPen(QPen(Qt::gray, 2));
    painter.drawRect(QRect(1, 1, 23, 23));
  }
  if (traits.marked) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(QRect(0, 0, 24, 24));
  }
  return pixmap;
}

}  // namespace tavrel::app
