// What tests do to host files, limits and locks beyond what the project's
// file system offers, declared in the project's own terms so that a test
// above the host names no header of the platform: permission bits, named
// pipes, a probe and a holder of a file's lock, the file size limit, a
// temporary directory. Links are followed, as the host follows them.
#ifndef ROUTEPIK_TESTING_HOST_FILES_H_
#define ROUTEPIK_TESTING_HOST_FILES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/file_system.h"

namespace routepik {

// Sets the permission bits of a file (0444 makes it read-only for every
// user, 0644 writable by its owner again); false when they cannot be set.
bool SetFilePermissions(const std::string& path, FilePermissions permissions);
// The permission bits of a file (set-user, set-group and sticky bits
// included), or nullopt when there is no file.
std::optional<FilePermissions> FilePermissionsOf(const std::string& path);

// A user that no test runs as and no file of the machine needs: nobody.
inline constexpr uint32_t kOtherUserId = 65534;

// Gives a file (not the link that may name it) to another user, as that
// user would own what they made; false when this process may not (it is
// not root) or the host has no owners.
bool GiveFileToUser(const std::string& path, uint32_t user_id);

// Makes a named pipe (a FIFO, 0644 less the process's mask); false when it
// cannot be made.
bool MakeNamedPipe(const std::string& path);

// Whether another opening of the file could take its lock for writing
// (FileSystem::TryLock) right now, without waiting; false as well when the
// file cannot be opened for reading and writing.
bool FileLockIsFree(const std::string& path);

// Holds the lock for writing of a file (made, 0600, when missing) through
// an opening of its own, as another program would, until Release or its
// end; held() is false when it could not be taken.
class FileLockHolder {
 public:
  explicit FileLockHolder(const std::string& path);
  ~FileLockHolder() { Release(); }
  FileLockHolder(const FileLockHolder&) = delete;
  FileLockHolder& operator=(const FileLockHolder&) = delete;

  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

// Limits every file this process (and what it starts) writes to `bytes`,
// as `ulimit -f` does; false when the limit cannot be set.
bool SetFileSizeLimit(int64_t bytes);

// Makes a fresh empty directory in the host's directory for temporary
// files, named `prefix`, a dash and a unique ending, and gives its path;
// "" when none can be made. The caller removes it.
std::string MakeTemporaryDirectory(std::string_view prefix);

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_HOST_FILES_H_
