// The program-wide directory search over ordinary files.
//
// Ordinary files are regular files (symbolic links followed); directories,
// devices, pipes and sockets never match. Files are seen under their DOS
// names (host/disk/dos_directory.h): the names DOS can spell as they are,
// upper case, every other one under its short name. A host name that starts
// with a dot is hidden and never matches, as is a name whose full path
// would be longer than the name rules allow.
//
// Matching is the classic DOS one, MatchesFilePattern (file_pattern.h),
// against the names the listing shows. A name without wildcards finds the
// file it names as name resolution does, so also under a spelling with a
// blank that it had before it got a short name ("NEW FILE.TXT" finds the
// file under the short name the listing shows).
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
