// DOS names on the host. A name is made into a full DOS path by the DOS
// name rules (drive, current directory, folding, "." and "..", refused
// characters, 129 characters at most; no 8 + 3 shortening on this host),
// and a full DOS path reaches a host file through the drive map, each part
// matched without regard to case.
#ifndef ROUTEPIK_CONSOLE_DOS_NAME_H_
#define ROUTEPIK_CONSOLE_DOS_NAME_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/dos_chars.h"

namespace routepik {

struct DosPath {
  char drive = 'C';                // upper case
  std::vector<std::string> parts;  // upper-cased CP437 parts below the root
  // "C:\DIR\FILE.EXT" ("C:\" for the root).
  std::string Text() const;
};

// Applies the name rules. Raises kDeviceUnavailable for a drive that is not
// mapped and kBadFileName for what the rules refuse. Wildcards pass. A part
// ending in a dot loses it, as on DOS: NOEXT. names NOEXT (and *. is *,
// which matches the names without an extension).
DosPath FullDosPath(std::string_view name);
bool HasWildcards(const DosPath& path);
// Makes a directory its drive's current directory; on the current drive
// the host's current directory moves there too (false when it cannot).
bool ChangeCurrentDirectory(const DosPath& path);

// The host path of a DOS path: the drive's root, then each part matched to
// the host name that the directory lists under that DOS name (its own name
// folded, or its short name; host/disk/dos_directory.h), or under that
// earlier spelling, or, when nothing matches, the part as given (so new
// files are created in upper case). Parts are turned from CP437 into UTF-8.
std::string HostPathOf(const DosPath& path);

// The DOS path ("C:\HOME\ANN\SONG.MOD") of an absolute host path under a
// mapped drive (the longest root wins), each part under its DOS name (a
// short name where it has one), or "" when none holds it or a part that
// does not exist has no DOS name.
std::string DosPathOfHost(const std::string& host_path);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_DOS_NAME_H_
