#include "screens/box.h"

#include <algorithm>
#include <string>

#include "console/screen.h"

namespace routepik {
namespace {

constexpr unsigned char kTopLeft = 218;
constexpr unsigned char kTopRight = 191;
constexpr unsigned char kBottomLeft = 192;
constexpr unsigned char kBottomRight = 217;
constexpr unsigned char kHorizontal = 196;
constexpr unsigned char kVertical = 179;
constexpr unsigned char kShadow = 219;

// Writes count copies of ch on row from column col, leaving out the cells
// that lie off the screen. Each visible run stays within its row, so the
// placement rules never wrap or scroll it.
void PutRun(int row, int col, int count, unsigned char ch) {
  if (row < 1 || row > ScreenModel::kRows || count <= 0) return;
  int first = std::max(col, 1);
  int last = std::min(col + count - 1, ScreenModel::kCols);
  if (first > last) return;
  MoveCursor(row, first);
  PrintText(std::string(static_cast<size_t>(last - first + 1),
                        static_cast<char>(ch)));
}

bool Drawable(int left, int top, int right, int bottom) {
  return right > left && bottom > top;
}

void DrawEdges(int left, int top, int right, int bottom) {
  const int inner = right - left - 1;
  PutRun(top, left, 1, kTopLeft);
  PutRun(top, left + 1, inner, kHorizontal);
  PutRun(top, right, 1, kTopRight);
  PutRun(bottom, left, 1, kBottomLeft);
  PutRun(bottom, left + 1, inner, kHorizontal);
  PutRun(bottom, right, 1, kBottomRight);
  // Rows off the screen hold nothing to draw; skipping them keeps a wild box
  // from looping over the whole 16-bit range.
  const int first_row = std::max(top + 1, 1);
  const int last_row = std::min(bottom - 1, ScreenModel::kRows);
  for (int r = first_row; r <= last_row; ++r) {
    PutRun(r, left, 1, kVertical);
    PutRun(r, right, 1, kVertical);
  }
}

}  // namespace

void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (!Drawable(left, top, right, bottom)) return;
  DrawEdges(left, top, right, bottom);
}

void DrawShadowBox(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (Drawable(left, top, right, bottom)) {
    DrawEdges(left, top, right, bottom);
    SetColor(0, 11);
    PutRun(bottom + 1, left + 3, right - left, kShadow);
    const int first_row = std::max(top + 1, 1);
    const int last_row = std::min<int>(bottom, ScreenModel::kRows);
    for (int r = first_row; r <= last_row; ++r) {
      PutRun(r, right + 1, 2, kShadow);
    }
  }
  SetColor(1, 11);
}

}  // namespace routepik
