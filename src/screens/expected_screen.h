// Test helper: a whole expected screen of character and attribute cells,
// built from what a screen should show, and a cell-by-cell comparison with
// the program-wide screen that names every cell that differs.
#ifndef ROUTEPIK_SCREENS_EXPECTED_SCREEN_H_
#define ROUTEPIK_SCREENS_EXPECTED_SCREEN_H_

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace routepik {

// The attribute byte of a colour pair, written out here on its own so that
// expected screens do not lean on the code they check.
constexpr uint8_t ExpectedAttribute(int fg, int bg) {
  return static_cast<uint8_t>((fg & 15) | ((bg & 7) << 4) |
                              (fg >= 16 ? 0x80 : 0));
}

class ExpectedScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  // Every cell a blank in fg on bg.
  explicit ExpectedScreen(int fg = 7, int bg = 0) { Fill(fg, bg); }
  // The cells of a live screen, as a starting point.
  static ExpectedScreen CopyOf(const CellBuffer& screen) {
    ExpectedScreen e;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) e.MutableAt(r, c) = screen.At(r, c);
    }
    return e;
  }

  void Fill(int fg, int bg) {
    for (auto& row : cells_) row.fill(Cell{32, ExpectedAttribute(fg, bg)});
  }
  // Text from (row, col) on, within the row.
  void Put(int row, int col, std::string_view text, int fg, int bg) {
    for (size_t i = 0; i < text.size(); ++i) {
      Set(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), fg,
          bg);
    }
  }
  // count copies of code from (row, col) on, within the row.
  void PutRun(int row, int col, int count, uint8_t code, int fg, int bg) {
    for (int i = 0; i < count; ++i) Set(row, col + i, code, fg, bg);
  }
  void Set(int row, int col, uint8_t code, int fg, int bg) {
    cells_.at(static_cast<size_t>(row - 1)).at(static_cast<size_t>(col - 1)) =
        Cell{code, ExpectedAttribute(fg, bg)};
  }
  const Cell& At(int row, int col) const {
    return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
  }

 private:
  Cell& MutableAt(int row, int col) {
    return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
  }
  std::array<std::array<Cell, kCols>, kRows> cells_;
};

// Compares every cell; on a mismatch names the first cells that differ and
// shows the rows they lie in.
inline ::testing::AssertionResult ScreenIs(const ExpectedScreen& want) {
  const ScreenModel& got = Screen();
  std::string report;
  int differences = 0;
  int last_row_shown = 0;
  for (int r = 1; r <= ExpectedScreen::kRows; ++r) {
    for (int c = 1; c <= ExpectedScreen::kCols; ++c) {
      const Cell& g = got.At(r, c);
      const Cell& w = want.At(r, c);
      if (g == w) continue;
      if (++differences > 12) continue;
      char line[128];
      std::snprintf(line, sizeof line,
                    "row %d, column %d: got code %d attr 0x%02X, expected "
                    "code %d attr 0x%02X\n",
                    r, c, g.ch, g.attr, w.ch, w.attr);
      report += line;
      if (last_row_shown != r) {
        last_row_shown = r;
        std::string want_text;
        for (int k = 1; k <= ExpectedScreen::kCols; ++k) {
          want_text += static_cast<char>(want.At(r, k).ch);
        }
        report += "  got:      [" + got.RowText(r) + "]\n";
        report += "  expected: [" + want_text + "]\n";
      }
    }
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << " cells differ\n"
                                       << report;
}

}  // namespace routepik

#endif  // ROUTEPIK_SCREENS_EXPECTED_SCREEN_H_
