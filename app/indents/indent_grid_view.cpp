/*
 * Draws an IndentGrid as glyph cells, kRows high. IndentGrid's column, row and cellAt map cell
 * indexes to positions. Mouse clicks and arrow keys become cellClicked indexes. The view never
 * moves its own selection: the owner calls show() again with the new selection.
 */
#include "app/indents/indent_grid_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/indents/indent_glyphs.h"

namespace tavrel::app {

using indents::IndentGrid;

// Strong focus lets the arrow keys reach the view. Height is fixed because it is always kRows
// cells.
IndentGridView::IndentGridView(bool passiveGrid, QWidget* parent) : QWidget(parent), passive_(passiveGrid) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void IndentGridView::show(const IndentGrid* grid, std::optional<int> selected) {
  grid_ = grid;
  selected_ = selected;
  // The column count may have changed, so the size hint is refreshed.
  updateGeometry();
  update();
}

QSize IndentGridView::sizeHint() const {
  const int columns = grid_ ? grid_->columns() : IndentGrid::kMinimumColumns;
  // The extra 2 is a one-pixel border on each side, since cells start at offset 1.
  return {columns * kCell + 2, IndentGrid::kRows * kCell + 2};
}

QSize IndentGridView::minimumSizeHint() const {
  return {IndentGrid::kMinimumColumns * kCell + 2, IndentGrid::kRows * kCell + 2};
}

QRect IndentGridView::cellRect(int cell) const {
  return {1 + IndentGrid::column(cell) * kCell, 1 + IndentGrid::row(cell) * kCell, kCell, kCell};
}

// Points in the border, below the last row or past the last indent give no cell. With kCell 27,
// the point (55, 30) gives column 54 / 27 = 2 and row 29 / 27 = 1.
std::optional<int> IndentGridView::cellAt(const QPoint& point) const {
  if (!grid_ || point.x() < 1 || point.y() < 1) return std::nullopt;
  const int column = (point.x() - 1) / kCell;
  const int row = (point.y() - 1) / kCell;
  if (row >= IndentGrid::kRows) return std::nullopt;
  const int cell = IndentGrid::cellAt(column, row);
  if (cell >= grid_->count()) return std::nullopt;
  return cell;
}

void IndentGridView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Empty outlines fill any width beyond the grid. A 300-pixel-wide view draws (300 - 2) / 27 = 11
  // columns even if the grid has fewer.
  const int columns = std::max(grid_ ? grid_->columns() : IndentGrid::kMinimumColumns, (width() - 2) / kCell);
  painter.setPen(QColor(210, 210, 210));
  for (int column = 0; column < columns; ++column) {
    for (int row = 0; row < IndentGrid::kRows; ++row) {
      const int cell = IndentGrid::cellAt(column, row);
      const QRect box = cellRect(cell);
      painter.drawRect(box.adjusted(0, 0, -1, -1));
      const int code = grid_ ? grid_->code(cell) : 0;
      // Code 0 leaves just the cell's outline.
      if (code == 0) continue;
      painter.drawPixmap(box.topLeft() + QPoint(1, 1), indentGlyph(indents::glyphTraits(code, passive_)));
    }
  }
  if (selected_) {
    // The selection uses the highlight colour only while the view has focus, and dark grey
    // otherwise.
    painter.setPen(QPen(hasFocus() ? palette().highlight().color() : Qt::darkGray, 2));
    painter.drawRect(cellRect(*selected_).adjusted(1, 1, -1, -1));
  }
}

void IndentGridView::mousePressEvent(QMouseEvent* event) {
  // Any button takes focus, but only the left button selects. The right button reaches
  // contextMenuEvent.
  setFocus();
  if (event->button() != Qt::LeftButton) return;
  if (const std::optional<int> cell = cellAt(event->position().toPoint())) emit cellClicked(*cell);
}

void IndentGridView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu is requested even off a cell, with an empty cell.
  emit menuRequested(cellAt(event->pos()), event->globalPos());
}

void IndentGridView::keyPressEvent(QKeyEvent* event) {
  if (!grid_ || grid_->empty()) return QWidget::keyPressEvent(event);
  // With no selection, moves start from cell 0. Up and Down step the index by one, and Left and
  // Right by kRows.
  const int current = selected_.value_or(0);
  int next = current;
  switch (event->key()) {
    case Qt::Key_Up:
      next = current - 1;
      break;
    case Qt::Key_Down:
      next = current + 1;
      break;
    case Qt::Key_Left:
      next = current - IndentGrid::kRows;
      break;
    case Qt::Key_Right:
      next = current + IndentGrid::kRows;
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  // Moves outside 0..count-1 are dropped, and the key is not passed on.
  if (next >= 0 && next < grid_->count()) emit cellClicked(next);
}

}  // namespace tavrel::app
