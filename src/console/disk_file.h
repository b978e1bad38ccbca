// Whole files, besides the text files under numbers: the program file the
// installer copies, removals whose result nobody looks at, and the locks
// that serialise changes of one file among processes.
#ifndef ROUTEPIK_CONSOLE_DISK_FILE_H_
#define ROUTEPIK_CONSOLE_DISK_FILE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/file_system.h"

namespace routepik {

// Copies the running program's own file to `name` (a DOS name), run bits
// kept, replacing a file there whole: a failure leaves the old file (or
// none), never part of one. Raises the name rules' and the disk failures;
// a read-only file, or one outside the drive map, is "Path/File access
// error". source: the host path of another program file to copy instead.
void CopyProgramFile(std::string_view name, const std::string& source = "");

// Removes the file the DOS name leads to, if there is one and it is
// neither read-only nor hidden; a name the rules refuse, a pattern, a
// directory and every host error are ignored.
void RemoveFileQuietly(std::string_view name) noexcept;

// How long a FileLock waits for another process to let go of its lock, and
// after how long of it the waiting is said.
inline constexpr int64_t kLockWaitMicros = 5'000'000;
inline constexpr int64_t kLockNoticeMicros = 500'000;

// An exclusive lock, held while the object lives, on a hidden lock file
// beside the file a DOS name leads to: "." + the file's host name +
// ".lock", created when missing with mode 0600 (its owner's alone, so that
// no other user can hold it up), never through a link, and never removed,
// so that every process locks the same inode.
//
// A lock that another process holds is waited for, on the host's clock, at
// most kLockWaitMicros for each holder in turn (a holder writes the lock
// file's one byte when it takes the lock, and the wait starts again when
// that write is seen): `waiting`, when given, is called once when the wait
// has lasted kLockNoticeMicros (to say what is waited for), and a holder
// that keeps the lock longer is "Permission denied" (a file locked by
// another program), the failure naming `name` as locked
// (FailedUse::kLocked). Raises the name rules' failures and the failure of the
// host error when the lock file cannot be made or locked.
// A file known by its host path, for a lock that needs no resolution of a
// DOS name (name: what a failure calls it).
struct HostFileToLock {
  std::string host_path;
  std::string name;
};

class FileLock {
 public:
  explicit FileLock(std::string_view name,
                    const std::function<void()>& waiting = {});
  explicit FileLock(const HostFileToLock& file,
                    const std::function<void()>& waiting = {});
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  void Take(const std::string& lock_path, std::string_view name,
            const std::function<void()>& waiting);

  // Closing the descriptor releases the lock.
  ScopedFd fd_;
};

// The host path of the lock file of the file a DOS name leads to. Raises
// the name rules' failures.
std::string LockFilePath(std::string_view name);
// The same of a file's host path.
std::string LockFilePathOfHost(const std::string& host_path);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_DISK_FILE_H_
