// The grid help (`TF22`): what the pictures of one grid of the school view stand for.
#pragma once

#include <QDialog>

#include "core/setup/item_grid.h"

namespace tavrel::app {

class GridHelpDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit GridHelpDialog(setup::GridKind kind, QWidget* parent = nullptr);
};

}  // namespace tavrel::app
