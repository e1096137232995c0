// One grid of the indent window drawn as glyphs: nine rows, as many columns as the grid has, the
// selected cell outlined. A click selects a cell and the context menu is passed on; the arrow keys
// move the selection within the indents shown.
#pragma once

#include <QWidget>
#include <optional>

#include "core/indents/indent_grid.h"

namespace tavrel::app {

class IndentGridView final : public QWidget {
  Q_OBJECT
 public:
  IndentGridView(bool passiveGrid, QWidget* parent = nullptr);

  // The grid to draw (kept by the window; redrawn on every call).
  void show(const indents::IndentGrid* grid, std::optional<int> selected);
  std::optional<int> selected() const { return selected_; }
  bool passiveGrid() const { return passive_; }
  // The cell under a point of the widget, if it holds an indent.
  std::optional<int> cellAt(const QPoint& point) const;
  QRect cellRect(int cell) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void cellClicked(int cell);
  void menuRequested(std::optional<int> cell, const QPoint& globalPosition);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static constexpr int kCell = 27;  // a glyph and its margin

  bool passive_;
  const indents::IndentGrid* grid_ = nullptr;
  std::optional<int> selected_;
};

}  // namespace tavrel::app
