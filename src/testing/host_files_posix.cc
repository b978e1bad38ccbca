#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/host_files.h"

namespace routepik {

bool SetFilePermissions(const std::string& path, FilePermissions permissions) {
  return ::chmod(path.c_str(), static_cast<mode_t>(permissions)) == 0;
}

std::optional<FilePermissions> FilePermissionsOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<FilePermissions>(st.st_mode & 07777);
}

bool GiveFileToUser(const std::string& path, uint32_t user_id) {
  return ::chown(path.c_str(), static_cast<uid_t>(user_id),
                 static_cast<gid_t>(-1)) == 0;
}

bool MakeNamedPipe(const std::string& path) {
  return ::mkfifo(path.c_str(), 0644) == 0;
}

bool FileLockIsFree(const std::string& path) {
  // A descriptor of its own is another open file description, which flock
  // holds apart from the program's.
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

FileLockHolder::FileLockHolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

void FileLockHolder::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SetFileSizeLimit(int64_t bytes) {
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

std::string MakeTemporaryDirectory(std::string_view prefix) {
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(error);
  if (error) return "";
  std::string name = (dir / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) return "";
  return name;
}

}  // namespace routepik
