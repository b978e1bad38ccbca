// The text of a form that routepik-assoc reads back (edit) or takes in
// (import), read within bounds: nothing valid comes near them (20 entries
// a kind of a few hundred characters), so a larger text is refused, and a
// read never holds more than the bound however long its source goes on
// (/dev/zero, an endless pipe).
#ifndef ROUTEPIK_ASSOC_FORM_INPUT_H_
#define ROUTEPIK_ASSOC_FORM_INPUT_H_

#include <cstddef>
#include <optional>
#include <string>

namespace routepik {

// The bounds: the whole text, and one line of it without its line end (LF
// or CR LF).
inline constexpr size_t kMaxFormBytes = 1024 * 1024;
inline constexpr size_t kMaxFormLineBytes = 4096;

struct FormText {
  // The whole text, when it was read to its end within the bounds.
  std::optional<std::string> text;
  // Otherwise why not, a clause for people: "the text is larger than 1 MiB
  // ...", "line 7 is longer than 4 KiB ...", "it cannot be read (Device
  // I/O error)".
  std::string problem;
};

// Reads an open handle of CurrentFileSystem() (host/file_system.h) to its
// end, in chunks, stopping at the first bound crossed.
FormText ReadFormText(int fd);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_FORM_INPUT_H_
