// The session's own directory for the small files that live only as long
// as it does: routepik's part of $XDG_RUNTIME_DIR, which a login makes on
// a memory file system, this user's alone.
#ifndef ROUTEPIK_HOST_RUNTIME_DIRECTORY_H_
#define ROUTEPIK_HOST_RUNTIME_DIRECTORY_H_

#include <optional>
#include <string>

#include "host/file_system.h"

namespace routepik {

// $XDG_RUNTIME_DIR/routepik, made when missing, when XDG_RUNTIME_DIR names
// an absolute directory, and both it and routepik's part belong to the
// user this process acts as and give no one else any permission (as the
// XDG base directory rules require of it; a part of routepik's own that
// others may enter is closed to them first); nullopt otherwise, and where
// the host has no such directory. Another user's directory is never used:
// whoever owns it could put anything where a file is looked for.
std::optional<std::string> PrivateRuntimeDirectory(FileSystem& fs);

// Creates a file of that directory anew, for writing, this user's alone
// (0600): a name that is there already (left by an earlier process of the
// same number, a link, a named pipe) is removed and never opened. The
// handle, or the host's error.
int CreateRuntimeFile(FileSystem& fs, const std::string& path);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_RUNTIME_DIRECTORY_H_
