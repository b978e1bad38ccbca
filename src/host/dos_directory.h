// One DOS view of a host directory: each host name with the DOS name that
// DOS programs see it under, in byte order of the host names. Name
// resolution, the directory search, the interpreter's wildcards and program
// search all read a directory through this one listing.
//
// A host name that DOS can spell and a command line can carry keeps its
// name, folded to upper case (a to z only; no 8 + 3 shortening on this
// host). Every other host name has a short name, as long-name file systems
// have always given DOS programs: a name with a blank, "%", several dots, a
// leading or trailing dot, "*", "?", a backslash, a character the DOS name
// rules refuse or one outside code page 437 (or bytes that are not UTF-8),
// and a name whose folded form an earlier host name in byte order already
// has. The short name is a basis of the first six spellable characters of
// the name before its last dot (the first four hexadecimal digits of a
// checksum of the name when it has none), "~" and a number, then "." and
// the first three spellable characters of its last extension (none when it
// has none): "my notes.txt" MYNOTE~1.TXT, "notes.v2.txt" NOTESV~1.TXT, "with
// space" WITHSP~1, "notes.txt" beside "NOTES.TXT" NOTES~1.TXT. The basis is
// cut so that basis, "~" and number make at most eight characters
// (MYNOT~10.TXT). The number is the lowest that makes the whole name unique
// in the directory, given out in byte order of the host names, so a name
// keeps its short name while its directory keeps its names.
#ifndef ROUTEPIK_HOST_DOS_DIRECTORY_H_
#define ROUTEPIK_HOST_DOS_DIRECTORY_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_chars.h"
#include "host/file_system.h"

namespace routepik {

struct DosEntry {
  std::string host_name;  // as the host has it (UTF-8)
  std::string dos_name;   // CP437, upper case, unique in the directory
  // The DOS spelling the name had before it was given a short name (one
  // holding a blank or "%", which the name rules accept but a command line
  // cannot carry): it still resolves. Empty when there is none.
  std::string old_dos_name;
  bool hidden = false;  // the host name begins with a dot
};


// Whether a character (CP437) may stand in a short name: a character the
// name rules accept in a name, other than ".", a blank, "%", "*", "?" and
// the path separators.
bool IsSpellable(unsigned char c);

// The DOS view of a set of host names of one directory (in any order).
std::vector<DosEntry> DosEntriesOf(std::vector<std::string> host_names);

// The DOS view of a host directory, or the negative errno of listing it.
int ListDosDirectory(FileSystem& fs, const std::string& host_dir,
                     std::vector<DosEntry>* entries);

// The entry that a DOS name part (CP437, upper case) stands for: its DOS
// name, else the first old spelling in byte order; nullptr when none.
const DosEntry* FindDosEntry(const std::vector<DosEntry>& entries,
                             std::string_view dos_part);

// The host name in host_dir that a DOS name part stands for. An exact host
// name that keeps its own name needs no listing; a directory that cannot
// be listed still finds a name that exists as given.
std::optional<std::string> HostNameOfDosPart(FileSystem& fs,
                                             const std::string& host_dir,
                                             std::string_view dos_part);

// The DOS name of a host name in host_dir (its short name where it has
// one); for a name the directory does not hold, its folded CP437 form when
// that keeps its own name, else nullopt.
std::optional<std::string> DosNameOfHostName(FileSystem& fs,
                                             const std::string& host_dir,
                                             const std::string& host_name);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DOS_DIRECTORY_H_
