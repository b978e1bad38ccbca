// The host files routepik-assoc init keeps besides the DOS drives: its
// settings, its manifest, the file managers' configuration files and
// their backups, read and written by their host paths.
#ifndef ROUTEPIK_ASSOC_HOST_TEXT_FILE_H_
#define ROUTEPIK_ASSOC_HOST_TEXT_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace routepik {

// The bytes of a regular file of at most 64 MiB, or nullopt.
std::optional<std::string> ReadHostText(const std::string& path);
bool HostEntryExists(const std::string& path);
bool HostDirectoryExists(const std::string& path);

// A file a command is about to change: its whole text, or why it may not
// be changed. A file that does not exist may be made (its text is then
// empty). One that exists is left as it is when it cannot be read whole
// (no permission, larger than 64 MiB, not a regular file, a symbolic link
// to nothing) or is read-only (its owner's write bit clear, for every
// user, root included) or not this user's to write.
struct HostTextToChange {
  bool exists = false;
  std::optional<std::string> text;  // nullopt: it may not be changed
  std::string why;                  // then: "it is read-only", ...
  std::string remedy;               // and what to do about it
};
HostTextToChange ReadHostTextToChange(const std::string& path);

// Writes the file whole: beside it first, then renamed over it, so that
// it is the old file or the new one. A new file gets `mode`, an existing
// one keeps its own; an existing symbolic link stays, and the file it
// stands for is replaced. Raises the failure of the host error.
void WriteHostText(const std::string& path, std::string_view data,
                   FilePermissions mode = 0644);

// The name of the temporary beside `base` that a write of this process
// makes, ".BASE.routepik-PID.new", and whether a name is one of any
// process.
std::string WriteTemporaryName(const std::string& base);
bool IsWriteTemporaryOf(const std::string& name, const std::string& base);

// Makes a directory and the ones above it that are missing, noting each
// one made in *made (outermost first). Raises the failure of the host
// error.
void MakeHostDirectories(const std::string& path,
                         std::vector<std::string>* made);

// A hash of the bytes (FNV-1a, 64 bits, in hexadecimal): what a manifest
// keeps to tell a file left as it was from one changed since.
std::string ContentHash(std::string_view data);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_HOST_TEXT_FILE_H_
