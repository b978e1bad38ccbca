// Whole files, besides the text files under numbers: the program file the
// installer copies, removals whose result nobody looks at, and the locks
// that serialise changes of one file among processes.
#ifndef ROUTEPIK_CONSOLE_DISK_FILE_H_
#define ROUTEPIK_CONSOLE_DISK_FILE_H_

#include <string>
#include <string_view>

namespace routepik {

// Copies the running program's own file to `name` (a DOS name), run bits
// kept, replacing a file there whole: a failure leaves the old file (or
// none), never part of one. Raises the name rules' and the disk failures;
// a read-only file, or one outside the drive map, is "Path/File access
// error".
void CopyProgramFile(std::string_view name);

// Removes the file the DOS name leads to, if there is one and it is
// neither read-only nor hidden; a name the rules refuse, a pattern, a
// directory and every host error are ignored.
void RemoveFileQuietly(std::string_view name) noexcept;

// An exclusive flock(2), held while the object lives, on a hidden lock file
// beside the file a DOS name leads to: "." + the file's host name +
// ".lock", created (0666 before umask) when missing, never through a link,
// and never removed, so that every process locks the same inode. Waits for
// the lock. Raises the name rules' failures and the failure of the host
// error when the lock file cannot be made.
class FileLock {
 public:
  explicit FileLock(std::string_view name);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// The host path of the lock file of the file a DOS name leads to. Raises
// the name rules' failures.
std::string LockFilePath(std::string_view name);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_DISK_FILE_H_
