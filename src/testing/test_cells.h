// A cell buffer that a test fills directly, to hand to a display without
// the screen model's placement rules.
#ifndef ROUTEPIK_TESTING_TEST_CELLS_H_
#define ROUTEPIK_TESTING_TEST_CELLS_H_

#include <cstdint>
#include <string_view>

#include "base/cell_buffer.h"

namespace routepik {

class TestCells : public CellBuffer {
 public:
  TestCells() : CellBuffer(1) {}

  // Writes the text from row, col on in one attribute, cut at column 80,
  // and leaves the cursor behind it.
  TestCells& Put(int row, int col, std::string_view text, uint8_t attr = 7) {
    for (char c : text) {
      if (col > kCols) break;
      cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)] =
          Cell{static_cast<uint8_t>(c), attr};
      ++col;
    }
    row_ = row;
    col_ = col;
    ++version_;
    return *this;
  }
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_TEST_CELLS_H_
