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
// an absolute directory without group or other permission bits (as the
// XDG base directory rules require of it); nullopt otherwise, and where
// the host has no such directory.
std::optional<std::string> PrivateRuntimeDirectory(FileSystem& fs);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_RUNTIME_DIRECTORY_H_
