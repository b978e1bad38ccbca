// Text that routepik-assoc writes for people: CP437 texts of the files and
// host names turned into UTF-8 that cannot steer the terminal. Every control
// character shows its CP437 glyph (a tab in an entry is "○", an ESC "←");
// only the line ends that the program itself writes act.
#ifndef ROUTEPIK_ASSOC_TERMINAL_TEXT_H_
#define ROUTEPIK_ASSOC_TERMINAL_TEXT_H_

#include <string>
#include <string_view>

namespace routepik {

// A CP437 text (an entry, a DOS name) as glyphs, controls included.
std::string ShownText(std::string_view cp437);

// A host text (UTF-8, as a path or an argument arrives): controls as their
// CP437 glyphs, bytes that are not valid UTF-8 as U+FFFD.
std::string ShownHostText(std::string_view utf8);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_TERMINAL_TEXT_H_
