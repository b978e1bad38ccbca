// The one-row line input field with the fill character 250.
#ifndef ROUTEPIK_SCREENS_INPUT_FIELD_H_
#define ROUTEPIK_SCREENS_INPUT_FIELD_H_

#include <cstdint>
#include <string>

namespace routepik {

// Edits a text in the field at (row, column) of the given width, starting
// from initial_text; returns it on Enter ("" on Tab). The result is plain
// text no longer than the width. Leaves the colour pair 1 on 11.
std::string InputField(int16_t row, int16_t column, int16_t width,
                       const std::string& initial_text);

}  // namespace routepik

#endif  // ROUTEPIK_SCREENS_INPUT_FIELD_H_
