#include "console/disk_file.h"

#include <string>

#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_name.h"
#include "console/text_file.h"
#include "host/file_replacement.h"
#include "host/file_system.h"
#include "host/host_path.h"

namespace routepik {
void CopyProgramFile(std::string_view name) {
  const DosPath path = FullDosPath(name);
  if (HasWildcards(path)) RaiseFailure(kBadFileName);
  const std::string target = HostPathOf(path);
  FileSystem& fs = CurrentFileSystem();
  HostStat source_stat;
  int rc = fs.Stat(RunningProgramPath(), &source_stat);
  if (rc < 0) RaiseHostError(rc);
  ScopedFd source(fs, fs.Open(RunningProgramPath(), OpenMode::kRead));
  if (!source.valid()) RaiseHostError(source.get());
  FileReplacement copy(fs);
  // A missing name while the copy is made can only be its directory.
  rc = copy.Begin(target, /*allow_devices=*/false, 0700);
  if (rc < 0) RaiseHostError(rc, MissingName::kDirectory);
  char buffer[64 * 1024];
  for (;;) {
    const int64_t got = fs.Read(source.get(), buffer, sizeof buffer);
    if (got < 0) RaiseHostError(got);
    if (got == 0) break;
    rc = copy.Write(buffer, static_cast<size_t>(got));
    if (rc < 0) RaiseHostError(rc, MissingName::kDirectory);
  }
  rc = copy.Commit(source_stat.permissions & 0777);
  if (rc < 0) RaiseHostError(rc, MissingName::kDirectory);
}

void RemoveFileQuietly(std::string_view name) noexcept {
  try {
    const DosPath path = FullDosPath(name);
    // A pattern is no file name; unlinking it could hit a file literally
    // named with a "*".
    if (HasWildcards(path) || path.parts.empty()) return;
    const std::string host = HostPathOf(path);
    FileSystem& fs = CurrentFileSystem();
    HostStat st;
    if (fs.Stat(host, &st) < 0 || st.directory) return;
    // A read-only or hidden file is the user's own: it stays.
    if (st.exists && (st.read_only || IsHiddenHostName(HostBaseNameOf(host)))) {
      return;
    }
    // Best-effort by design: whatever it returns, the caller goes on.
    (void)fs.Unlink(host);
  } catch (...) {
    // A name the rules refuse holds no file to remove.
  }
}

std::string LockFilePath(std::string_view name) {
  const DosPath path = FullDosPath(name);
  if (HasWildcards(path) || path.parts.empty()) RaiseFailure(kBadFileName);
  // The host name decides: a file kept as "txt.dat" is locked as
  // ".txt.dat.lock", whatever spelling the caller used.
  const std::string host = HostPathOf(path);
  return JoinHostPath(HostDirectoryOf(host),
                      "." + HostBaseNameOf(host) + ".lock");
}

FileLock::FileLock(std::string_view name) {
  const std::string lock_path = LockFilePath(name);
  FileSystem& fs = CurrentFileSystem();
  // A lock file is never made through a link: one planted under the
  // lock's name must not make us create or lock a file somewhere else.
  const int fd = fs.Open(lock_path, OpenMode::kLockFile);
  if (fd < 0) RaiseHostError(fd, MissingName::kDirectory);
  const int rc = fs.Lock(fd, /*exclusive=*/true);
  if (rc < 0) {
    fs.Close(fd);
    RaiseHostError(rc, MissingName::kDirectory);
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) CurrentFileSystem().Close(fd_);
}

}  // namespace routepik
