// "Active Indents Grid Help" (`TF21`): every glyph of the indent grids with what it stands for —
// regular and cluster, one per day and no recess, and the marks of a constraint (a square boundary)
// and of a group class or resource (a shade).
#pragma once

#include <QDialog>

namespace tavrel::app {

class GlyphHelpWindow final : public QDialog {
  Q_OBJECT
 public:
  explicit GlyphHelpWindow(QWidget* parent = nullptr);
};

}  // namespace tavrel::app
