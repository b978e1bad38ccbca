#include "base/cp437.h"
#include "host/terminal/stream_display.h"

namespace routepik {
namespace {

bool IsBlank(const Cell& cell) { return cell.ch == 32 || cell.ch == 0; }

}  // namespace

std::string ScreenText(const Frame& frame) {
  int last_row = Frame::kRows;
  auto row_end = [&](int row) {
    int col = Frame::kCols;
    while (col > 0 && IsBlank(frame.At(row, col))) --col;
    return col;
  };
  while (last_row > 0 && row_end(last_row) == 0) --last_row;
  std::string text;
  for (int row = 1; row <= last_row; ++row) {
    int end = row_end(row);
    for (int col = 1; col <= end; ++col) {
      AppendUtf8(GlyphOf(frame.At(row, col).ch), &text);
    }
    text += '\n';
  }
  return text;
}

}  // namespace routepik
