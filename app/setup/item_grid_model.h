// One grid of the school view (`DGCls`, `DGTch`, `DGSub`) as a table model of three rows: each
// cell shows the picture of its state and the item's name. The cells themselves follow the core's
// `ItemGrid`; this model only lends them to a view and keeps the names beside them.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include "core/setup/item_grid.h"

namespace tavrel::app {

class ItemGridModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ItemGridModel(setup::GridKind kind, QObject* parent = nullptr);

  setup::ItemGrid& grid() { return grid_; }
  const setup::ItemGrid& grid() const { return grid_; }
  setup::GridKind kind() const { return grid_.kind(); }

  // The cell of index i lies in column i div 3 and row i mod 3.
  QModelIndex indexOfCell(int cell) const;
  static int cellOf(const QModelIndex& index);

  // Every change of the cells goes through here so that the view follows.
  void load(store::Session& session);
  int place(store::Session& session, int code, int state);
  void closeGap(int cell);
  void markEditing(int cell);
  void unmark(int cell);
  void redrawResource(int cell, bool group, bool partTime);
  void refreshNames(store::Session& session);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  int pictureOf(int state) const;
  void cellsChanged();

  setup::ItemGrid grid_;
  QHash<int, QString> names_;  // by item code
  mutable QHash<int, QIcon> pictures_;  // drawn once per picture number
};

}  // namespace tavrel::app
