/*
 * Shows CP437 text through Cp437ToUtf8, with its control characters as glyphs.
 */
#include "assoc/terminal_text.h"

#include "base/cp437.h"

namespace routepik {

std::string ShownText(std::string_view cp437) {
  return Cp437ToUtf8(cp437, /*keep_controls=*/false);
}

}  // namespace routepik
