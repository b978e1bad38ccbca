// Frames and shadow boxes, given by their outer edges.
//
// Both operations only place characters with SetColor, MoveCursor and
// PrintText (never a line end) and keep no state. Neither clears the
// interior: what lay inside the box's area stays, except where an edge or a
// shadow character lands.
//
// The program's own boxes have right >= left + 2 and bottom >= top + 2 and
// keep their shadow on the screen. For any other box: parts of the frame or
// the shadow that fall outside rows 1 to 25 or columns 1 to 80 are left out
// (the rest is drawn as usual, never a failure); a box with right <= left or
// bottom <= top draws nothing; right = left + 1 or bottom = top + 1 draws
// the corners and edges with no interior between them. The colour pairs the
// operations leave are the same in every case.
#ifndef ROUTEPIK_SCREENS_BOX_H_
#define ROUTEPIK_SCREENS_BOX_H_

#include <cstdint>

namespace routepik {

// A single-line frame in the current colour pair, which it keeps. Writes the
// top edge (218, right - left - 1 times 196, 191), the bottom edge (192,
// 196s, 217), then the sides row by row from the top, left before right.
void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom);
// The frame, then its shadow in 0 on 11: on row bottom + 1 the columns
// left + 3 to right + 2, then columns right + 1 and right + 2 of the rows
// top + 1 to bottom. Returns with the pair 1 on 11.
void DrawShadowBox(int16_t left, int16_t top, int16_t right, int16_t bottom);

}  // namespace routepik

#endif  // ROUTEPIK_SCREENS_BOX_H_
