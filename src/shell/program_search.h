// How the interpreter finds what a command word names and what a host
// program is given. Texts are CP437; host paths UTF-8.
//
// A word with a drive letter, a backslash or a slash is a path: it is
// looked up through the drive map (and, when it begins with a slash and the
// drive map does not lead to it, as a host path). A bare word is looked up
// in the host's current directory, then in each directory of PATH. In each
// place a word without an extension is tried with .COM, .EXE and .BAT, in
// that order, and then as it stands; names match without regard to case
// (an exact match first). The name found decides the kind: .BAT is a batch
// file, .EXE and .COM a DOS program, anything else a host program, which
// must be executable.
//
// One process looks at each directory of the search once: the names in
// DOS's spelling are tried with a status call first, and a directory is
// listed only when a name must be matched without regard to case; what was
// listed is kept for later searches while the directory stays unchanged.
#ifndef ROUTEPIK_SHELL_PROGRAM_SEARCH_H_
#define ROUTEPIK_SHELL_PROGRAM_SEARCH_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routepik {

enum class ProgramKind { kBatch, kDosProgram, kHostProgram };

struct FoundProgram {
  ProgramKind kind;
  std::string host_path;
};

std::optional<FoundProgram> FindProgram(std::string_view word);

// The kind a file name stands for, by its extension.
ProgramKind KindOfName(std::string_view name);

// The host name of the regular file in host_dir that `name` (CP437) stands
// for: the exact name first, then the first name in byte order that equals
// it without regard to case. Hidden names never match.
std::optional<std::string> FindFileInDirectory(const std::string& host_dir,
                                               std::string_view name);

// Drops what the program search kept of the directories it listed (a test
// that swaps the file system in or out).
void ForgetProgramSearchLooks();

// A host program's arguments: the tail's words, split at blanks; a word
// with a drive letter or a backslash that names an existing host path
// through the drive map, or a new name in an existing directory, becomes
// that host path. Every word is turned into UTF-8.
std::vector<std::string> HostArguments(std::string_view tail);

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_PROGRAM_SEARCH_H_
