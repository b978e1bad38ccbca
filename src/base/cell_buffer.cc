/*
 * Packs colour pairs into attribute bytes and copies screen rows out as text.
 */
#include "base/cell_buffer.h"

namespace routepik {

uint8_t AttributeOf(int fg, int bg) {
  uint8_t attr = static_cast<uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4));
  // For example, fg 20 on bg 1 gives 0x14, then 0x94.
  if (fg >= 16) attr |= 0x80;
  return attr;
}

std::string CellBuffer::RowText(int row) const {
  std::string text(kCols, ' ');
  for (int col = 1; col <= kCols; ++col) {
    text[static_cast<size_t>(col - 1)] = static_cast<char>(At(row, col).ch);
  }
  return text;
}

}  // namespace routepik
