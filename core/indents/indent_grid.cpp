/*
 * Decodes a cell's code into glyph traits and keeps a grid's cells in a vector packed from cell 0,
 * so a cell's column and row follow from its position alone. A mark is held per cell and added to
 * the stored code only when code() reads it, so setCode keeps the mark and unmarkAll brings back
 * the plain codes. Writers ignore a cell index outside the vector, and readers give 0 or false for
 * it.
 */
#include "core/indents/indent_grid.h"

#include <algorithm>

namespace tavrel::indents {

GlyphTraits glyphTraits(int code, bool passiveGrid) {
  GlyphTraits traits;
  if (code <= 0) return traits;
  traits.empty = false;
  if (passiveGrid) {
    traits.marked = code > IndentGrid::kPassiveEditMark;
    // The remainder drops the edit mark: 15 % 10 and 5 % 10 are both 5, so both are clusters.
    traits.cluster = code % IndentGrid::kPassiveEditMark == IndentGrid::kPassiveCluster;
    return traits;
  }
  // Active codes above 50 are proxies. Once the proxy offset and any edit mark are taken off, type
  // - 1 holds four flag bits. Example: 57 is a proxy with type 7 and flags 6, so it is a group and
  // restricted, with no constraint and no cluster.
  constexpr int kProxy = 50;
  traits.proxy = code > kProxy;
  int type = traits.proxy ? code - kProxy : code;
  // Only codes above 16 count as marked, so 16 itself reads as unmarked with all four flags set.
  traits.marked = type > IndentGrid::kActiveEditMark;
  if (traits.marked) type -= IndentGrid::kActiveEditMark;
  const int flags = type - 1;
  traits.constraint = (flags & 1) != 0;
  traits.group = (flags & 2) != 0;
  traits.restricted = (flags & 4) != 0;
  traits.cluster = (flags & 8) != 0;
  return traits;
}

int IndentGrid::append(int code, int serial) {
  cells_.push_back({code, serial, false});
  return count() - 1;
}

void IndentGrid::remove(int cell) {
  if (holds(cell)) cells_.erase(cells_.begin() + cell);
}

int IndentGrid::columns() const {
  // The column after the last one in use stays empty: a new column appears as soon as the last
  // column receives an indent, and goes again when its indents move back.
  if (cells_.empty()) return kMinimumColumns;
  // Example: with 12 indents the last cell is 11, in column 1, giving 3 columns, so the minimum of
  // 5 applies. With 45 indents the last cell is 44, in column 4, giving 6 columns.
  return std::max(kMinimumColumns, column(count() - 1) + 2);
}

int IndentGrid::code(int cell) const {
  if (!holds(cell)) return 0;
  // The edit mark is added at read time only; the stored code stays plain.
  return cells_[cell].code + (cells_[cell].marked ? editMark_ : 0);
}

int IndentGrid::serial(int cell) const {
  return holds(cell) ? cells_[cell].serial : 0;
}

// A linear scan that returns the first cell holding that serial.
std::optional<int> IndentGrid::cellOf(int serial) const {
  for (int cell = 0; cell < count(); ++cell) {
    if (cells_[cell].serial == serial) return cell;
  }
  return std::nullopt;
}

std::vector<int> IndentGrid::serials() const {
  std::vector<int> serials;
  serials.reserve(cells_.size());
  for (const Cell& cell : cells_) serials.push_back(cell.serial);
  return serials;
}

void IndentGrid::mark(int cell) {
  if (holds(cell)) cells_[cell].marked = true;
}

void IndentGrid::unmarkAll() {
  for (Cell& cell : cells_) cell.marked = false;
}

bool IndentGrid::marked(int cell) const {
  return holds(cell) && cells_[cell].marked;
}

void IndentGrid::setCode(int cell, int code) {
  if (holds(cell)) cells_[cell].code = code;
}

}  // namespace tavrel::indents
