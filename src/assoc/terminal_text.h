// Entries and DOS names in what routepik-assoc writes for people: UTF-8
// that cannot steer the terminal. Every control character shows its CP437
// glyph (a tab in an entry is "○", an ESC "←"), so that an entry is seen as
// the chooser shows it; only the line ends that the program itself writes
// act. Host names in messages go through QuotedName (console_text.h).
#ifndef ROUTEPIK_ASSOC_TERMINAL_TEXT_H_
#define ROUTEPIK_ASSOC_TERMINAL_TEXT_H_

#include <string>
#include <string_view>

namespace routepik {

// A CP437 text (an entry, a DOS name) as glyphs, controls included.
std::string ShownText(std::string_view cp437);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_TERMINAL_TEXT_H_
