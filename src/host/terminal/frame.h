// A copy of what the screen model shows: its cells and its cursor. The
// display backends keep the frame they last presented, to send only what
// changed and to draw everything again after a resize or a child program.
#ifndef ROUTEPIK_HOST_TERMINAL_FRAME_H_
#define ROUTEPIK_HOST_TERMINAL_FRAME_H_

#include <array>

#include "base/cell_buffer.h"

namespace routepik {

struct Frame {
  static constexpr int kRows = CellBuffer::kRows;
  static constexpr int kCols = CellBuffer::kCols;

  std::array<Cell, kRows * kCols> cells{};
  int cursor_row = 1;
  int cursor_col = 1;  // 1 to 81; 81 is shown in column 80

  static Frame Of(const CellBuffer& screen) {
    Frame frame;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        frame.At(row, col) = screen.At(row, col);
      }
    }
    frame.cursor_row = screen.cursor_row();
    frame.cursor_col = screen.cursor_col();
    return frame;
  }
  // 1-based, row first.
  static size_t IndexOf(int row, int col) {
    return static_cast<size_t>((row - 1) * kCols + col - 1);
  }
  Cell& At(int row, int col) { return cells[IndexOf(row, col)]; }
  const Cell& At(int row, int col) const { return cells[IndexOf(row, col)]; }
  // No character on the row (blanks, NUL and CP437's blank 255), whatever
  // its colours: nothing is lost when a window one row short leaves it
  // out.
  bool RowHoldsNoCharacter(int row) const {
    for (int col = 1; col <= kCols; ++col) {
      const unsigned char ch = At(row, col).ch;
      if (ch != 32 && ch != 0 && ch != 255) return false;
    }
    return true;
  }
  bool operator==(const Frame&) const = default;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_FRAME_H_
