// The program-wide directory search over ordinary files.
//
// Ordinary files are regular files (symbolic links followed); directories,
// devices, pipes and sockets never match. A host name that starts with a
// dot, has no CP437 form, or is one the DOS name rules refuse (or that
// holds "*", "?" or a backslash) is hidden and never matches. Names are
// shown upper case, as DOS shows them; host names that differ only in case
// are shown once.
//
// Matching is the classic DOS one: pattern and file name are each split at
// the dot into a name field and an extension field (a name without a dot
// has an empty extension), and the fields are matched separately, letters
// a to z without regard to case. In a field, "*" matches the rest of the
// field, whatever follows it in the pattern; "?" matches any one character,
// or nothing once the file's field has ended; any other character matches
// itself; a field matches only when the file's field has no characters
// left past the pattern's. So "*.*" matches every file, also one without
// an extension; "*" and "*." only files without an extension; "NEXT.*"
// NEXT with any extension or none; "A?C" ABC but not AC; "AB?" AB and ABC.
#ifndef ROUTEPIK_CONSOLE_DIR_SEARCH_H_
#define ROUTEPIK_CONSOLE_DIR_SEARCH_H_

#include <string>
#include <string_view>

namespace routepik {

// Name and extension of the first ordinary file matching the pattern, or ""
// (also when the pattern's directory does not exist). "*" and "?" as DOS
// has them; the empty pattern and one ending in "\" or ":" search every
// file of that directory. Names come in byte order. Raises the name rules'
// failures.
std::string FindFirstFile(std::string_view pattern);
// The next match of the running search or "" (the search then finishes);
// with no running search, Failure(kIllegalFunctionCall).
std::string FindNextFile();

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_DIR_SEARCH_H_
