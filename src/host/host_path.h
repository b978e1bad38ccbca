// Host paths: how the machine spells the path of a file, in one place, so
// that no room above splits, joins or folds one by hand. DOS paths keep
// their own rules (console/dos_name.h), where ".." above the root fails;
// here, as on the host itself, ".." at the root stays at the root.
#ifndef ROUTEPIK_HOST_HOST_PATH_H_
#define ROUTEPIK_HOST_HOST_PATH_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routepik {

// The separator the host writes between the parts of a path.
char HostPathSeparator();
bool IsHostPathSeparator(char c);
bool IsAbsoluteHostPath(std::string_view path);

// dir and name joined by one separator ("/" and "a" give "/a").
std::string JoinHostPath(std::string_view dir, std::string_view name);
// The directory of a path ("/a/b" gives "/a", "/a" gives "/", "a" gives
// ".") and its last part ("b").
std::string HostDirectoryOf(std::string_view path);
std::string HostBaseNameOf(std::string_view path);
// Whether a host name (one part of a path) is hidden, as DOS's hidden
// attribute: it begins with a dot. A file that is not hidden stays so
// inside a hidden directory.
bool IsHiddenHostName(std::string_view name);

// The parts of a path: empty parts and "." dropped, ".." taking away the
// part before it (nothing at the root).
std::vector<std::string> HostPathParts(std::string_view path);
// The absolute path of parts ("/" for none).
std::string HostPathOfParts(const std::vector<std::string>& parts);
// An absolute path with every "." and ".." folded; a relative one is taken
// from `current_directory`. Links are not followed.
std::string NormalHostPath(std::string_view path,
                           std::string_view current_directory);
// The rest of an absolute path below root, or nullopt when root does not
// hold it ("" for the root itself).
std::optional<std::string> HostPathBelow(std::string_view root,
                                         std::string_view path);

// The separator of a list of directories such as PATH, and the list's
// entries as they stand (an empty entry stays an empty string).
char HostPathListSeparator();
std::vector<std::string> SplitHostPathList(std::string_view list);

// The device that takes every byte written and has none to read.
const char* NullDevicePath();
// The file of the program that is running, however it was started.
const char* RunningProgramPath();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_HOST_PATH_H_
