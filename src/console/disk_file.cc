#include "console/disk_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_name.h"
#include "console/text_file.h"
#include "host/clock.h"
#include "host/file_replacement.h"
#include "host/file_system.h"
#include "host/host_path.h"

namespace routepik {
namespace {

// Only the owner may open a lock file: whoever can open it can hold it.
constexpr FilePermissions kLockFileMode = 0600;
// How often a held lock is tried again.
constexpr int64_t kLockPollMicros = 20'000;
// What a holder writes over the lock file's one byte when it takes the
// lock: the write moves the file's change time, which tells the waiters
// that the lock changed hands.
constexpr char kStampByte = '\n';

// The lock file's change time, or nullopt when it cannot be seen.
std::optional<int64_t> LockStamp(FileSystem& fs, const std::string& path) {
  HostStat st;
  if (fs.Stat(path, &st) != 0 || !st.exists) return std::nullopt;
  return st.modified_nanoseconds;
}

}  // namespace

void CopyProgramFile(std::string_view name, const std::string& source_path) {
  const std::string from =
      source_path.empty() ? std::string(RunningProgramPath()) : source_path;
  const DosPath path = FullDosPath(name);
  if (HasWildcards(path)) RaiseFailure(kBadFileName);
  const std::string target = HostPathOf(path);
  FileSystem& fs = CurrentFileSystem();
  HostStat source_stat;
  int rc = fs.Stat(from, &source_stat);
  if (rc < 0) RaiseHostError(rc);
  ScopedFd source(fs, fs.Open(from, OpenMode::kRead));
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
    if (st.exists &&
        (st.read_only || st.hidden || IsHiddenHostName(HostBaseNameOf(host)))) {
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
  return LockFilePathOfHost(HostPathOf(path));
}

std::string LockFilePathOfHost(const std::string& host_path) {
  return JoinHostPath(HostDirectoryOf(host_path),
                      "." + HostBaseNameOf(host_path) + ".lock");
}

FileLock::FileLock(std::string_view name, const std::function<void()>& waiting)
    : fd_(CurrentFileSystem()) {
  Take(LockFilePath(name), name, waiting);
}

FileLock::FileLock(const HostFileToLock& file,
                   const std::function<void()>& waiting)
    : fd_(CurrentFileSystem()) {
  Take(LockFilePathOfHost(file.host_path), file.name, waiting);
}

void FileLock::Take(const std::string& lock_path, std::string_view name,
                    const std::function<void()>& waiting) {
  FileSystem& fs = CurrentFileSystem();
  // A lock file is never made through a link: one planted under the
  // lock's name must not make us create or lock a file somewhere else.
  fd_.Reset(fs.Open(lock_path, OpenMode::kLockFile, kLockFileMode));
  if (!fd_.valid()) RaiseHostError(fd_.get(), MissingName::kDirectory);
  Clock& clock = CurrentClock();
  const int64_t first = clock.MonotonicMicros();
  int64_t start = first;  // of the wait for the present holder
  std::optional<int64_t> stamp = LockStamp(fs, lock_path);
  bool said = false;
  for (;;) {
    const int rc = fs.TryLock(fd_.get(), /*exclusive=*/true);
    if (rc >= 0) {
      // Best-effort: a waiter that misses it only waits its bound.
      (void)fs.Write(fd_.get(), &kStampByte, 1);
      return;
    }
    if (HostErrorOf(rc) != HostError::kBusy) {
      RaiseHostError(rc, MissingName::kDirectory);
    }
    const int64_t now = clock.MonotonicMicros();
    // Many changes queued for one file take their turns: the bound is of
    // one holder, so it starts again when the lock changes hands.
    const std::optional<int64_t> seen = LockStamp(fs, lock_path);
    if (seen != stamp) {
      stamp = seen;
      start = now;
    }
    // A holder that never lets go must not freeze the program: past the
    // wait it is a file locked by another program.
    const int64_t waited = now - start;
    if (waited >= kLockWaitMicros) {
      Failure locked(FailureOfHostError(HostError::kBusy));
      locked.NameFile(FailedUse::kLocked, name);
      throw locked;
    }
    if (!said && now - first >= kLockNoticeMicros) {
      said = true;
      if (waiting) waiting();
    }
    clock.Sleep(std::min(kLockPollMicros, kLockWaitMicros - waited));
  }
}

}  // namespace routepik
