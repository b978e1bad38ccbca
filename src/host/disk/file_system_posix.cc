#include "host/disk/file_system_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/host_error.h"
#include "host/dos_directory.h"
#include "host/host.h"
#include "host/host_path.h"
#include "host/system_error.h"

namespace routepik {
namespace {

int Result(int rc) { return rc < 0 ? ResultOfSystemError(errno) : rc; }

struct ModeFlags {
  OpenMode mode;
  int flags;
};
// Nothing opened is inherited by a program that is started, and no
// terminal opened becomes the process's own.
constexpr ModeFlags kModeFlags[] = {
    {OpenMode::kRead, O_RDONLY | O_NOCTTY},
    {OpenMode::kReadWrite, O_RDWR | O_NOCTTY},
    {OpenMode::kWriteExisting, O_WRONLY | O_NOCTTY | O_NONBLOCK},
    {OpenMode::kCreateNew, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW},
    {OpenMode::kCreateOrTruncate, O_WRONLY | O_CREAT | O_NOFOLLOW | O_TRUNC},
    {OpenMode::kCreateOrAppend, O_WRONLY | O_CREAT | O_NOFOLLOW | O_APPEND},
    {OpenMode::kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY},
};

// Whether opening in this mode may add a name to a directory.
bool MayCreate(OpenMode mode) {
  return mode != OpenMode::kRead && mode != OpenMode::kReadWrite &&
         mode != OpenMode::kWriteExisting;
}

int FlagsOf(OpenMode mode) {
  for (const ModeFlags& entry : kModeFlags) {
    if (entry.mode == mode) return entry.flags | O_CLOEXEC;
  }
  return O_RDONLY | O_CLOEXEC;
}

// Before a call that may add, remove or rename a name in the directory
// that holds path: the DOS views of that directory are forgotten, under
// whatever path they were listed; all of them when it cannot be told
// which directory that is.
void ForgetViewsOfDirectoryHolding(const std::string& path) {
  std::string dir = HostDirectoryOf(path);
  if (dir.empty()) dir = ".";
  struct stat s;
  if (::stat(dir.c_str(), &s) != 0) {
    ForgetDosViews();
    return;
  }
  ForgetDosViewsOfDirectory(static_cast<uint64_t>(s.st_dev),
                            static_cast<uint64_t>(s.st_ino));
}

// The ids of the process, read at the first status call: a status is then
// one system call. No program here changes its ids.
const UserIds& ProcessIds() {
  static const UserIds ids = [] {
    UserIds read;
    read.user = ::geteuid();
    read.group = ::getegid();
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
      read.groups.resize(static_cast<size_t>(count));
      const int got = ::getgroups(count, read.groups.data());
      read.groups.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    return read;
  }();
  return ids;
}

// The directories whose links this process has followed, each by its
// name in the directory it was found in (as resolved), with what it stands
// for: a later path through one reads only the names below it. A file's
// own name is read at every call, so that a file replaced by a link is
// followed (the drive map's check of a write).
constexpr size_t kMostResolvedDirectories = 256;
// As many links as the kernel follows in one path before ELOOP.
constexpr int kMostLinks = 40;

std::unordered_map<std::string, std::string>& ResolvedDirectories() {
  static std::unordered_map<std::string, std::string> kept;
  return kept;
}

void ForgetResolvedDirectories() { ResolvedDirectories().clear(); }

std::string Below(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.back() != '/') path += '/';
  path.append(name);
  return path;
}

// Calls part(name) for each part of a path between slashes ("" between two
// slashes and after a last one); false as soon as it does.
template <typename Part>
bool ForEachPart(std::string_view path, Part part) {
  size_t at = path.empty() || path[0] != '/' ? 0 : 1;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    if (!part(path.substr(at, end - at))) return false;
    at = end + 1;
  }
  return true;
}

int ResolveName(const std::string& dir, std::string_view name,
                std::string* resolved, bool* directory, int* links);

// Follows the parts of path from the directory `from`, links followed
// already: *resolved is where they lead, *directory whether that is a
// directory.
int Walk(std::string from, std::string_view path, std::string* resolved,
         bool* directory, int* links) {
  *directory = true;
  int rc = 0;
  ForEachPart(path, [&](std::string_view part) {
    // As realpath: nothing goes on below what is no directory.
    if (!*directory) {
      rc = ResultOfSystemError(ENOTDIR);
      return false;
    }
    if (part.empty() || part == ".") return true;
    if (part == "..") {
      from = HostDirectoryOf(from);
      return true;
    }
    rc = ResolveName(from, part, &from, directory, links);
    return rc >= 0;
  });
  if (rc < 0) return rc;
  *resolved = std::move(from);
  return 0;
}

// Follows name in dir (links followed already).
int ResolveName(const std::string& dir, std::string_view name,
                std::string* resolved, bool* directory, int* links) {
  std::string path = Below(dir, name);
  auto& kept = ResolvedDirectories();
  if (const auto found = kept.find(path); found != kept.end()) {
    *resolved = found->second;
    *directory = true;
    return 0;
  }
  struct stat s;
  if (::lstat(path.c_str(), &s) != 0) return ResultOfSystemError(errno);
  if (S_ISLNK(s.st_mode)) {
    if (++*links > kMostLinks) return ResultOfSystemError(ELOOP);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n < 0) return ResultOfSystemError(errno);
    if (static_cast<size_t>(n) >= sizeof target) {
      return ResultOfSystemError(ENAMETOOLONG);
    }
    const std::string_view to(target, static_cast<size_t>(n));
    const int rc = Walk(!to.empty() && to[0] == '/' ? "/" : dir, to, resolved,
                        directory, links);
    if (rc < 0) return rc;
  } else {
    *resolved = path;
    *directory = S_ISDIR(s.st_mode);
  }
  if (*directory) {
    if (kept.size() >= kMostResolvedDirectories) kept.clear();
    kept.emplace(std::move(path), *resolved);
  }
  return 0;
}

// realpath's answer, with the directories on the way taken as they were
// found before.
int ResolveThroughKept(const std::string& path, std::string* resolved) {
  if (path.empty()) return ResultOfSystemError(ENOENT);
  std::string from = "/";
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return ResultOfSystemError(errno);
    from = cwd;
  }
  bool directory = true;
  int links = 0;
  return Walk(std::move(from), path, resolved, &directory, &links);
}

bool IsAtOrBelow(std::string_view path, std::string_view top) {
  return path.substr(0, top.size()) == top &&
         (path.size() == top.size() || path[top.size()] == '/');
}

// What was followed through a name that goes (a link, say): the name is
// found in the directories kept, and what lies at or below it is
// forgotten. Where the directory holding it was not kept, nothing below
// it can be.
void ForgetResolvedThrough(const std::string& path) {
  auto& kept = ResolvedDirectories();
  if (path.empty() || path[0] != '/') {
    kept.clear();
    return;
  }
  std::string at = "/";
  bool known = true;
  ForEachPart(HostDirectoryOf(path), [&](std::string_view part) {
    if (part.empty() || part == ".") return true;
    if (part == "..") {
      at = HostDirectoryOf(at);
      return true;
    }
    const auto found = kept.find(Below(at, part));
    known = found != kept.end();
    if (known) at = found->second;
    return known;
  });
  if (!known) return;
  const std::string gone = Below(at, HostBaseNameOf(path));
  for (auto it = kept.begin(); it != kept.end();) {
    if (IsAtOrBelow(it->first, gone) || IsAtOrBelow(it->second, gone)) {
      it = kept.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

ModeAccess AccessOfMode(mode_t mode, uid_t owner, gid_t group,
                        const UserIds& ids) {
  ModeAccess access;
  const bool directory = S_ISDIR(mode);
  if (ids.user == 0) {
    access.writable = true;
    access.executable = !directory && (mode & 0111) != 0;
    return access;
  }
  bool member = ids.group == group;
  for (gid_t g : ids.groups) member = member || g == group;
  const mode_t bits = ids.user == owner ? (mode >> 6) & 07
                      : member          ? (mode >> 3) & 07
                                        : mode & 07;
  access.writable = (bits & 02) != 0;
  access.executable = !directory && (bits & 01) != 0;
  return access;
}

FileSystem& CurrentFileSystem() { return CurrentHost().file_system(); }

int PosixFileSystem::ListDirectory(const std::string& dir,
                                   std::vector<std::string>* names) {
  names->clear();
  const int rc = ForEachName(
      dir, [names](std::string_view name) { names->emplace_back(name); });
  if (rc < 0) names->clear();
  return rc;
}

int PosixFileSystem::ForEachName(
    const std::string& dir, const std::function<void(std::string_view)>& take) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return ResultOfSystemError(errno);
  errno = 0;
  while (dirent* entry = ::readdir(d)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") take(name);
    errno = 0;
  }
  int err = errno;
  ::closedir(d);
  return err != 0 ? ResultOfSystemError(err) : 0;
}

int PosixFileSystem::Stat(const std::string& path, HostStat* st) {
  *st = HostStat();
  struct stat s;
  if (::stat(path.c_str(), &s) < 0) {
    int err = errno;
    // A missing name is an answer, not a failure of the call.
    if (err == ENOENT || err == ENOTDIR) return 0;
    return ResultOfSystemError(err);
  }
  st->exists = true;
  st->regular = S_ISREG(s.st_mode);
  st->directory = S_ISDIR(s.st_mode);
  const ModeAccess access =
      AccessOfMode(s.st_mode, s.st_uid, s.st_gid, ProcessIds());
  st->writable = access.writable;
  st->read_only = (s.st_mode & S_IWUSR) == 0;
  st->hidden = IsHiddenHostName(HostBaseNameOf(path));
  st->executable = access.executable;
  st->permissions = static_cast<FilePermissions>(s.st_mode & 07777);
  st->owned_by_user = s.st_uid == ProcessIds().user;
  st->volume = static_cast<uint64_t>(s.st_dev);
  st->file_index = static_cast<uint64_t>(s.st_ino);
  st->size = static_cast<int64_t>(s.st_size);
  st->modified_nanoseconds =
      static_cast<int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 +
      static_cast<int64_t>(s.st_mtim.tv_nsec);
  st->changed_nanoseconds =
      static_cast<int64_t>(s.st_ctim.tv_sec) * 1'000'000'000 +
      static_cast<int64_t>(s.st_ctim.tv_nsec);
  return 0;
}

int PosixFileSystem::Open(const std::string& path, OpenMode mode,
                          FilePermissions permissions) {
  // The DOS views this process keeps (dos_directory.h) are forgotten by
  // every call that may change a directory's names, whether it succeeds or
  // not, and by a change of the current directory, which relative host
  // paths are reckoned from.
  if (MayCreate(mode)) ForgetViewsOfDirectoryHolding(path);
  int fd;
  do {
    fd = ::open(path.c_str(), FlagsOf(mode), static_cast<mode_t>(permissions));
  } while (fd < 0 && errno == EINTR);
  return Result(fd);
}

int64_t PosixFileSystem::Read(int fd, void* buf, size_t n) {
  ssize_t got;
  do {
    got = ::read(fd, buf, n);
  } while (got < 0 && errno == EINTR);
  return got < 0 ? ResultOfSystemError(errno) : got;
}

int64_t PosixFileSystem::Write(int fd, const void* buf, size_t n) {
  ssize_t put;
  do {
    put = ::write(fd, buf, n);
  } while (put < 0 && errno == EINTR);
  return put < 0 ? ResultOfSystemError(errno) : put;
}

int PosixFileSystem::Fsync(int fd) {
  int rc = ::fsync(fd);
  // Devices and pipes cannot be synced; that is no failure of the data.
  if (rc < 0 && (errno == EINVAL || errno == EROFS)) return 0;
  return Result(rc);
}

int PosixFileSystem::SyncVolumeOf(const std::string& path) {
#ifdef __linux__
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ResultOfSystemError(errno);
  const int rc = ::syncfs(fd);
  const int err = errno;
  ::close(fd);
  return rc < 0 ? ResultOfSystemError(err) : 0;
#else
  (void)path;
  ::sync();
  return 0;
#endif
}

// close(2) is not retried on EINTR: on Linux the descriptor is gone.
int PosixFileSystem::Close(int fd) {
  int rc = ::close(fd);
  if (rc < 0 && errno == EINTR) return 0;
  return Result(rc);
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  // A directory renamed moves every view listed below it.
  struct stat s;
  if (::lstat(from.c_str(), &s) != 0 || S_ISDIR(s.st_mode)) {
    ForgetDosViews();
    ForgetResolvedDirectories();
  } else {
    ForgetViewsOfDirectoryHolding(from);
    ForgetViewsOfDirectoryHolding(to);
  }
  return Result(::rename(from.c_str(), to.c_str()));
}

int PosixFileSystem::Unlink(const std::string& path) {
  ForgetViewsOfDirectoryHolding(path);
  // It may be a link that stood for a directory.
  ForgetResolvedThrough(path);
  return Result(::unlink(path.c_str()));
}

int PosixFileSystem::MakeDirectory(const std::string& path) {
  ForgetViewsOfDirectoryHolding(path);
  return Result(::mkdir(path.c_str(), 0777));
}

int PosixFileSystem::RemoveDirectory(const std::string& path) {
  ForgetDosViews();
  ForgetResolvedDirectories();
  return Result(::rmdir(path.c_str()));
}

int PosixFileSystem::ChangeDirectory(const std::string& path) {
  ForgetDosViewsOfRelativePaths();
  return Result(::chdir(path.c_str()));
}

int PosixFileSystem::CurrentDirectory(std::string* path) {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return ResultOfSystemError(errno);
  *path = buf;
  return 0;
}

int PosixFileSystem::Chmod(const std::string& path,
                           FilePermissions permissions) {
  return Result(::chmod(path.c_str(), static_cast<mode_t>(permissions)));
}

int PosixFileSystem::CreateTemporaryFile(std::string_view stem,
                                         std::string_view suffix,
                                         std::string* path) {
  const char* tmp = ::getenv("TMPDIR");
  std::string name =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" +
      std::string(stem) + "-XXXXXX" + std::string(suffix);
  ForgetViewsOfDirectoryHolding(name);
  const int fd =
      ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) return ResultOfSystemError(errno);
  *path = name;
  return fd;
}

int PosixFileSystem::TryLock(int fd, bool exclusive) {
  int rc;
  do {
    rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (rc < 0 && errno == EINTR);
  // EWOULDBLOCK need not be EAGAIN, which the error table knows.
  if (rc < 0 && errno == EWOULDBLOCK) return HostErrorResult(HostError::kBusy);
  return Result(rc);
}

int PosixFileSystem::ResolveLinks(const std::string& path,
                                  std::string* resolved) {
  return ResolveThroughKept(path, resolved);
}

int PosixFileSystem::KindOfVolume(const std::string& path, VolumeKind* kind) {
  *kind = VolumeKind();
#ifdef __linux__
  struct statfs s;
  int rc;
  do {
    rc = ::statfs(path.c_str(), &s);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return ResultOfSystemError(errno);
  kind->magic =
      static_cast<uint64_t>(static_cast<unsigned long>(s.f_type)) & 0xFFFFFFFFu;
#else
  (void)path;
#endif
  return 0;
}

int64_t PosixFileSystem::NowNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 +
         static_cast<int64_t>(now.tv_nsec);
}

}  // namespace routepik
