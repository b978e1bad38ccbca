// Lines of text that the helper programs (fm-open, dosshell,
// routepik-assoc) write to a terminal, shown as a DOS console without an
// ANSI driver shows them: bell (7), backspace (8), tab (9), line feed (10)
// and carriage return (13) act; every other control character (0 to 31,
// 127) shows its CP437 glyph. Nothing else reaches the terminal, so no
// name or file can steer it.
#ifndef ROUTEPIK_BASE_CONSOLE_TEXT_H_
#define ROUTEPIK_BASE_CONSOLE_TEXT_H_

#include <string>
#include <string_view>

namespace routepik {

// A CP437 text as UTF-8 for the terminal.
std::string ConsoleText(std::string_view cp437);

// A host name or other outside UTF-8 text to be quoted inside a message, as
// UTF-8 for the terminal: every control character shows its glyph (7, 8, 9,
// 10 and 13 too), and bytes that are not valid UTF-8 (DecodeUtf8) show as
// U+FFFD. Characters beyond ASCII pass as they are.
std::string QuotedName(std::string_view utf8);

}  // namespace routepik

#endif  // ROUTEPIK_BASE_CONSOLE_TEXT_H_
