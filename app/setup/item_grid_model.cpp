/*
 * Adapts a setup::ItemGrid to a Qt table of ItemGrid::kRows rows, numbering the cells column by
 * column. Calls that load or move cells wrap the grid in a model reset. Calls that only change a
 * cell's state emit dataChanged over the whole table. Names are read from the store by item code
 * in refreshNames, and each picture is made on first use and cached by its number.
 */
#include "app/setup/item_grid_model.h"

#include "app/shell/pictures.h"

namespace tavrel::app {

using setup::GridKind;

ItemGridModel::ItemGridModel(GridKind kind, QObject* parent) : QAbstractTableModel(parent), grid_(kind) {}

QModelIndex ItemGridModel::indexOfCell(int cell) const {
  // With three rows, cell 7 lies at row 7 % 3 = 1, column 7 / 3 = 2.
  return index(cell % setup::ItemGrid::kRows, cell / setup::ItemGrid::kRows);
}

int ItemGridModel::cellOf(const QModelIndex& index) {
  // The inverse of indexOfCell: column 2, row 1 gives 2 * 3 + 1 = 7. An invalid index gives -1,
  // which data() answers with an empty value.
  return index.isValid() ? index.column() * setup::ItemGrid::kRows + index.row() : -1;
}

void ItemGridModel::load(store::Session& session) {
  beginResetModel();
  grid_.load(session);
  endResetModel();
  // The names are refreshed after the reset ends, so their dataChanged reaches a view that already
  // knows the new column count.
  refreshNames(session);
}

int ItemGridModel::place(store::Session& session, int code, int state) {
  beginResetModel();
  // place may shift cells and change the column count, so the whole model is reset rather than
  // just signalled with dataChanged.
  const int cell = grid_.place(code, state);
  endResetModel();
  refreshNames(session);
  return cell;
}

void ItemGridModel::closeGap(int cell) {
  beginResetModel();
  grid_.closeGap(cell);
  // The names are not reloaded here. The codes that remain keep their entries in names_.
  endResetModel();
}

void ItemGridModel::markEditing(int cell) {
  grid_.markEditing(cell);
  cellsChanged();
}

void ItemGridModel::unmark(int cell) {
  grid_.unmark(cell);
  cellsChanged();
}

void ItemGridModel::redrawResource(int cell, bool group, bool partTime) {
  grid_.redrawResource(cell, group, partTime);
  cellsChanged();
}

void ItemGridModel::refreshNames(store::Session& session) {
  names_.clear();
  store::Store& store = session.store();
  const int school = session.schoolCode();
  switch (grid_.kind()) {
    case GridKind::Class:
      // Classes and resources are read for the session's school, while subjects are read from the
      // whole table.
      for (const store::TClas& row : store.table<store::TClas>().range(store::TClas::CLASCODE, {school}))
        names_.insert(row.CLSCODE, QString::fromStdString(row.CLSNAME));
      break;
    case GridKind::Resource:
      for (const store::TTeac& row : store.table<store::TTeac>().range(store::TTeac::TEACCODE, {school}))
        names_.insert(row.TCHCODE, QString::fromStdString(row.TCHNAME));
      break;
    case GridKind::Subject:
      for (const store::TSubj& row : store.table<store::TSubj>().range(store::TSubj::SUBJCODE))
        names_.insert(row.SUBCODE, QString::fromStdString(row.SUBNAME));
      break;
  }
  cellsChanged();
}

void ItemGridModel::cellsChanged() {
  // This skips the signal when the grid has no columns, where index(0, 0) would not be valid.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ItemGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : setup::ItemGrid::kRows;
}

int ItemGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.columns();
}

int ItemGridModel::pictureOf(int state) const {
  // States from kEditingMark upward carry the editing mark. Subtracting it gives the base state,
  // so kEditingMark + kGroupItem gives kGroupItem.
  const bool editing = state >= setup::kEditingMark;
  const int base = editing ? state - setup::kEditingMark : state;
  int number = kPictureEmptySlot;
  switch (grid_.kind()) {
    case GridKind::Class:
      if (base == setup::kSimpleItem) number = kPictureClassCell;
      if (base == setup::kGroupItem) number = kPictureGroupClassCell;
      break;
    case GridKind::Resource:
      if (base == setup::kSimpleItem) number = kPictureResourceCell;
      if (base == setup::kGroupItem) number = kPictureGroupResourceCell;
      if (base == setup::kPartTimeResource) number = kPicturePartTimeResourceCell;
      break;
    case GridKind::Subject:
      if (base == setup::kSimpleItem) number = kPictureSubjectCell;
      break;
  }
  // The offset between the class pictures for editing and plain is applied to every kind. An empty
  // slot stays unmarked.
  if (editing && number != kPictureEmptySlot) number += kPictureClassCellEditing - kPictureClassCell;
  return number;
}

QVariant ItemGridModel::data(const QModelIndex& index, int role) const {
  const int cell = cellOf(index);
  if (cell < 0) return {};
  const setup::GridCell shown = grid_.cell(cell);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      // An empty cell shows no text. A code missing from names_ shows an empty string.
      return shown.empty() ? QVariant() : QVariant(names_.value(shown.code));
    case Qt::DecorationRole: {
      const int number = pictureOf(shown.state);
      // pictures_ is mutable, so this const method can cache each picture after it is first
      // requested.
      if (!pictures_.contains(number)) pictures_.insert(number, picture(number));
      return pictures_.value(number);
    }
    case Qt::UserRole:
      // UserRole and UserRole + 1 give the views the raw code and state of the cell.
      return shown.code;
    case Qt::UserRole + 1:
      return shown.state;
    default:
      return {};
  }
}

}  // namespace tavrel::app
