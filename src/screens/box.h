// Frames and shadow boxes, given by their outer edges.
#ifndef ROUTEPIK_SCREENS_BOX_H_
#define ROUTEPIK_SCREENS_BOX_H_

#include <cstdint>

namespace routepik {

// A single-line frame in the current colour pair, which it keeps.
void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom);
// The frame, then its shadow in 0 on 11; returns with the pair 1 on 11.
void DrawShadowBox(int16_t left, int16_t top, int16_t right, int16_t bottom);

}  // namespace routepik

#endif  // ROUTEPIK_SCREENS_BOX_H_
