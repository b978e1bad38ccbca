// The 25 x 80 cells of the text screen with the cursor and the colour
// pair, as a display presents them: character and attribute bytes, the
// cursor with its pending column 81, the count of bells rung and a version
// that grows on every change. The rules that change it are the screen
// model's (console/screen.h); this is what a display may read.
#ifndef ROUTEPIK_BASE_CELL_BUFFER_H_
#define ROUTEPIK_BASE_CELL_BUFFER_H_

#include <array>
#include <cstdint>
#include <string>

namespace routepik {

struct Cell {
  uint8_t ch = 32;
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// Attribute byte of a colour pair: fg mod 16 in bits 0-3, bg mod 8 in bits
// 4-6, bit 7 (blink) when fg >= 16.
uint8_t AttributeOf(int fg, int bg);

class CellBuffer {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kPendingColumn = 81;

  // Cells are addressed 1-based, row first.
  const Cell& At(int row, int col) const {
    return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
  }
  // The characters of one row as a text of 80 bytes.
  std::string RowText(int row) const;

  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }  // 1 to 81
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  uint8_t attribute() const { return AttributeOf(fg_, bg_); }
  // How many times the bell was sounded.
  int bell_count() const { return bell_count_; }
  // Grows on every change of a cell or the cursor; displays compare it.
  uint64_t version() const { return version_; }

 protected:
  explicit CellBuffer(uint64_t version) : version_(version) {}

  std::array<std::array<Cell, kCols>, kRows> cells_;
  int row_ = 1;
  int col_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  int bell_count_ = 0;
  uint64_t version_ = 0;
};

}  // namespace routepik

#endif  // ROUTEPIK_BASE_CELL_BUFFER_H_
