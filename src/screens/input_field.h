// The one-row line input field with the fill character 250.
//
// Keys, tested in this order: Tab ends the input with the empty text,
// whatever was typed; Home, Up, PgUp, Right, PgDn, Down and End are ignored;
// Backspace and Left remove the last character and redraw the whole field;
// Escape sounds the bell; Enter ends the input with the text; any other
// one-character key, control characters included, is appended while the
// text is shorter than the width (a full field ignores it silently). Every
// other extended key (function keys, Insert, Delete, ...) is ignored, so
// the text only ever holds characters that were typed or given.
// Character 26 (Ctrl+Z) is ignored as well: it ends the data of a text
// file, and the texts are written into files that must read back whole.
//
// Every write is in 1 on 11 and places the cursor first, so a clock update
// during the key wait changes nothing in the field.
#ifndef ROUTEPIK_SCREENS_INPUT_FIELD_H_
#define ROUTEPIK_SCREENS_INPUT_FIELD_H_

#include <cstdint>
#include <string>

namespace routepik {

// Edits a text in the field at (row, column) of the given width, starting
// from initial_text (only read; an initial text longer than the width is
// cut to the width); returns it on Enter ("" on Tab). The result is plain
// text no longer than the width. Leaves the colour pair 1 on 11 and the
// cursor where the last write left it.
std::string InputField(int16_t row, int16_t column, int16_t width,
                       const std::string& initial_text);

}  // namespace routepik

#endif  // ROUTEPIK_SCREENS_INPUT_FIELD_H_
