// Whole files, besides the text files under numbers: the program file the
// installer copies, and removals whose result nobody looks at.
#ifndef ROUTEPIK_CONSOLE_DISK_FILE_H_
#define ROUTEPIK_CONSOLE_DISK_FILE_H_

#include <string_view>

namespace routepik {

// Copies the running program's own file to `name` (a DOS name), run bits
// kept, replacing a file there whole: a failure leaves the old file (or
// none), never part of one. Raises the name rules' and the disk failures;
// a read-only file, or one outside the drive map, is "Path/File access
// error".
void CopyProgramFile(std::string_view name);

// Removes the file the DOS name leads to, if there is one and it is not
// read-only; a name the rules refuse, a pattern, a directory and every
// host error are ignored.
void RemoveFileQuietly(std::string_view name) noexcept;

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_DISK_FILE_H_
