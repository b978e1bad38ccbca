#include "host/file_replacement.h"

#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "host/drive_map.h"
#include "host/endings.h"
#include "host/host_path.h"
#include "host/process.h"

namespace routepik {
namespace {

constexpr char kTemporaryPrefix[] = ".routepik-";
constexpr char kTemporarySuffix[] = ".tmp";

// Removes the temporaries in dir that a process left which no longer
// exists (killed by SIGKILL, or the machine went down). A process that
// still runs, or one we may not signal, keeps its own. Once a process:
// what it finds left there later is its own, and listing the directory
// at every replacement would make many of them cost the square of their
// number.
void SweepStaleTemporaries(FileSystem& fs, const std::string& dir) {
  static std::set<std::string> swept;
  if (!swept.insert(dir).second) return;
  std::vector<std::string> names;
  if (fs.ListDirectory(dir, &names) < 0) return;
  const int64_t self = CurrentProcessId();
  for (const std::string& name : names) {
    const std::optional<int64_t> owner = TemporaryOwner(name);
    if (!owner || *owner == self) continue;
    if (ProcessMayExist(*owner)) continue;
    fs.Unlink(JoinHostPath(dir, name));
  }
}

}  // namespace

std::optional<int64_t> TemporaryOwner(const std::string& name) {
  const std::string_view prefix = kTemporaryPrefix;
  const std::string_view suffix = kTemporarySuffix;
  if (name.size() <= prefix.size() + suffix.size() ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  const char* begin = name.data() + prefix.size();
  const char* end = name.data() + name.size() - suffix.size();
  long pid = 0;
  auto [after_pid, ec] = std::from_chars(begin, end, pid);
  if (ec != std::errc() || after_pid == begin || pid <= 0 || after_pid == end ||
      *after_pid != '-') {
    return std::nullopt;
  }
  long counter = 0;
  auto [after_counter, ec2] = std::from_chars(after_pid + 1, end, counter);
  if (ec2 != std::errc() || after_counter != end ||
      after_counter == after_pid + 1) {
    return std::nullopt;
  }
  return static_cast<int64_t>(pid);
}

bool InsideDriveMap(FileSystem& fs, const std::string& real_path) {
  for (const DriveMapping& drive : Drives()) {
    std::string root;
    if (fs.ResolveLinks(drive.root, &root) < 0) root = drive.root;
    if (HostPathBelow(root, real_path) ||
        HostPathBelow(drive.root, real_path)) {
      return true;
    }
  }
  return false;
}

int CheckWriteTarget(FileSystem& fs, const std::string& host_path,
                     std::string* target, HostStat* st) {
  int rc = fs.Stat(host_path, st);
  if (rc < 0) return rc;
  if (st->exists) {
    rc = fs.ResolveLinks(host_path, target);
    if (rc < 0) return rc;
  } else {
    // Nothing there yet (or a link to nothing, which the rename replaces
    // and never follows): the new file lands in the directory.
    std::string dir;
    rc = fs.ResolveLinks(HostDirectoryOf(host_path), &dir);
    if (rc < 0) return rc;
    *target = JoinHostPath(dir, HostBaseNameOf(host_path));
  }
  if (!InsideDriveMap(fs, *target))
    return HostErrorResult(HostError::kAccessDenied);
  if (st->exists && st->directory) {
    return HostErrorResult(HostError::kIsADirectory);
  }
  // Hidden is kept as read-only is, under the name the writer gave and
  // under the name a link leads to; the temporaries and lock files beside
  // a file are made without coming here.
  if (st->hidden || IsHiddenHostName(HostBaseNameOf(host_path)) ||
      IsHiddenHostName(HostBaseNameOf(*target))) {
    return HostErrorResult(HostError::kAccessDenied);
  }
  if (!st->exists) return 0;
  if (!st->regular) return 0;
  if (st->read_only) return HostErrorResult(HostError::kAccessDenied);
  // The file must be one this user may write, as emptying it in place
  // would need; a program that runs from it may still be replaced.
  const int probe = fs.Open(*target, OpenMode::kWriteExisting);
  if (HostErrorOf(probe) == HostError::kProgramRunning) return 0;
  if (probe < 0) return probe;
  fs.Close(probe);
  return 0;
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Abandon() {
  fd_.Reset();
  if (!temporary_.empty()) fs_.Unlink(temporary_);
  temporary_.clear();
  ForgetTemporaryFile(slot_);
  slot_ = -1;
}

int FileReplacement::Begin(const std::string& host_path, bool allow_devices,
                           FilePermissions create_mode) {
  Abandon();
  closed_ = false;
  HostStat st;
  int rc = CheckWriteTarget(fs_, host_path, &target_, &st);
  if (rc < 0) return rc;
  if (st.exists && !st.regular) {
    if (!allow_devices) return HostErrorResult(HostError::kAccessDenied);
    // A device or pipe cannot be replaced; it takes the data itself.
    const int fd = fs_.Open(target_, OpenMode::kWriteExisting);
    if (fd < 0) return fd;
    fd_.Reset(fd);
    device_ = true;
    return 1;
  }
  device_ = false;
  replacing_ = st.exists;
  old_mode_ = st.permissions & 07777;
  const std::string dir = HostDirectoryOf(target_);
  SweepStaleTemporaries(fs_, dir);
  static unsigned counter = 0;
  const std::string prefix = JoinHostPath(dir, kTemporaryPrefix) +
                             std::to_string(CurrentProcessId()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        prefix + std::to_string(++counter) + kTemporarySuffix;
    // Noted before it exists, so that no moment is left in which a signal
    // would leave it behind.
    const int slot = RegisterTemporaryFile(candidate);
    // Created new and not through a link: a name already taken (a link planted
    // in a shared directory among them) is passed over, never written through.
    const int fd = fs_.Open(candidate, OpenMode::kCreateNew, create_mode);
    if (fd >= 0) {
      fd_.Reset(fd);
      temporary_ = candidate;
      slot_ = slot;
      return 0;
    }
    // Not ours: no signal may remove it.
    ForgetTemporaryFile(slot);
    if (HostErrorOf(fd) != HostError::kExists) return fd;
  }
  return HostErrorResult(HostError::kExists);
}

int FileReplacement::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const int64_t put = fs_.Write(fd_.get(), bytes + done, size - done);
    if (put < 0) return static_cast<int>(put);
    if (put == 0) return HostErrorResult(HostError::kDiskFull);
    done += static_cast<size_t>(put);
  }
  return 0;
}

int FileReplacement::Close() {
  if (closed_ || device_) return 0;
  closed_ = true;
  const int rc = fd_.Close();
  if (rc < 0) Abandon();
  return rc;
}

int FileReplacement::Sync() {
  if (!closed_ || temporary_.empty()) return 0;
  ScopedFd fd(fs_, fs_.Open(temporary_, OpenMode::kWriteExisting));
  if (!fd.valid()) return fd.get();
  const int rc = fs_.Fsync(fd.get());
  const int closed = fd.Close();
  return rc < 0 ? rc : closed;
}

int FileReplacement::Commit(std::optional<FilePermissions> mode) {
  int rc = 0;
  if (!closed_) {
    rc = durable_ ? fs_.Fsync(fd_.get()) : 0;
    if (rc == 0) {
      rc = fd_.Close();
    } else {
      fd_.Reset();
    }
  }
  if (rc == 0 && !device_) {
    if (mode) {
      rc = fs_.Chmod(temporary_, *mode & 07777);
    } else if (replacing_) {
      rc = fs_.Chmod(temporary_, old_mode_);
    }
    if (rc == 0) rc = fs_.Rename(temporary_, target_);
    if (rc == 0) {
      // Only once the name is gone may a signal stop looking for it.
      temporary_.clear();
      ForgetTemporaryFile(slot_);
      slot_ = -1;
    }
  }
  if (rc < 0) Abandon();
  return rc;
}

}  // namespace routepik
