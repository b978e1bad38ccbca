// The program-wide directory search over ordinary files.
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
