// One grid of the indent window: cells of nine rows by columns, each holding an indent's type code
// and serial. Occupied cells always form one unbroken run from cell 0, so the first free cell is
// the one after the last indent and a removed indent's followers move up by one. The grid shows at
// least five columns and always one empty column after the last one in use, so that the next new
// indent has a place to go.
#pragma once

#include <optional>
#include <vector>

namespace tavrel::indents {

// What a cell's code says about the glyph drawn for it.
struct GlyphTraits {
  bool empty = true;
  bool cluster = false;
  bool constraint = false;  // red frame
  bool group = false;       // olive background: a group class or resource in the view
  bool restricted = false;  // one per day (regular) or no recess (cluster): `ARECESS` "N"
  bool proxy = false;       // grey outer frame
  bool marked = false;      // dotted outer frame: being edited
};
// The passive grid's codes are 1 and 5 (11 and 15 marked); the active grid's are `FigureTyp`'s,
// 1 to 16 and 51 to 66, plus 16 while marked.
GlyphTraits glyphTraits(int code, bool passiveGrid);

class IndentGrid {
 public:
  static constexpr int kRows = 9;
  static constexpr int kMinimumColumns = 5;
  // Codes of the passive grid; the active grid draws `FigureTyp`'s codes.
  static constexpr int kPassiveRegular = 1;
  static constexpr int kPassiveCluster = 5;
  // What marking a cell for editing adds to its code.
  static constexpr int kPassiveEditMark = 10;
  static constexpr int kActiveEditMark = 16;

  explicit IndentGrid(int editMark) : editMark_(editMark) {}

  void clear() { cells_.clear(); }
  // Puts the indent in the first free cell; returns that cell.
  int append(int code, int serial);
  // Takes the cell out; the cells after it move up by one.
  void remove(int cell);

  int count() const { return static_cast<int>(cells_.size()); }
  bool empty() const { return cells_.empty(); }
  int columns() const;
  int cellCount() const { return columns() * kRows; }
  static int column(int cell) { return cell / kRows; }
  static int row(int cell) { return cell % kRows; }
  static int cellAt(int column, int row) { return column * kRows + row; }

  // 0 for an empty cell (or one outside the grid).
  int code(int cell) const;
  int serial(int cell) const;
  std::optional<int> cellOf(int serial) const;
  std::vector<int> serials() const;

  // Marking for editing: the cell's code shows the edit mark until it is unmarked.
  void mark(int cell);
  void unmarkAll();
  bool marked(int cell) const;
  // A new code for an indent whose type changed (the mark, if any, is kept).
  void setCode(int cell, int code);

 private:
  struct Cell {
    int code;
    int serial;
    bool marked;
  };
  bool holds(int cell) const { return cell >= 0 && cell < count(); }

  int editMark_;
  std::vector<Cell> cells_;
};

}  // namespace tavrel::indents
