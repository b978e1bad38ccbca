// What the terminal display sends for a whole screen, for tests that check
// what reaches a terminal from the program's cells.
#ifndef ROUTEPIK_TESTING_TERMINAL_RENDERING_H_
#define ROUTEPIK_TESTING_TERMINAL_RENDERING_H_

#include <string>

#include "base/cell_buffer.h"

namespace routepik {

enum class Glyphs { kUtf8, kAscii };

// The bytes that draw every cell on an ANSI terminal of 256 colours whose
// clear is ESC [ H ESC [ J (so that an ESC [ 2 J coming from a file cannot
// pass for the renderer's own), cursor addressing ESC [ r ; c H, colours
// ESC [ 3x m, ESC [ 9x m and ESC [ 4x m, bold ESC [ 1 m, blink ESC [ 5 m,
// reset ESC [ m and the cursor shown and hidden with ESC [ ? 25 h / l; in
// UTF-8 glyphs or in the terminal's line-drawing set.
std::string RenderOnAnsiTerminal(const CellBuffer& cells, Glyphs glyphs);

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_TERMINAL_RENDERING_H_
