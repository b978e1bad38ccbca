// Serialises every change of one association file (a teaching routepik,
// routepik-assoc): an exclusive lock on a hidden lock file beside it,
// named "." + the association file's host name + ".lock" (".TXT.DAT.lock"),
// created (0600) when missing and never removed. Another holder is waited
// for at most five seconds, as FileLock (console/disk_file.h) waits.
#ifndef ROUTEPIK_OPENWITH_ASSOCIATION_LOCK_H_
#define ROUTEPIK_OPENWITH_ASSOCIATION_LOCK_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/disk_file.h"

namespace routepik {

class AssociationLock {
 public:
  // dat_name: the association file's DOS name or path, as routepik names it.
  // waiting: called once when another holder has kept the lock for
  // kLockNoticeMicros. Raises the failure of the host error when the lock
  // file cannot be made, and "Permission denied" when another holder keeps
  // the lock past kLockWaitMicros.
  explicit AssociationLock(std::string_view dat_name,
                           const std::function<void()>& waiting = {})
      : lock_(dat_name, waiting) {}
  // The association file known by its host path (file.name: its DOS path).
  explicit AssociationLock(const HostFileToLock& file,
                           const std::function<void()>& waiting = {})
      : lock_(file, waiting) {}

 private:
  FileLock lock_;
};

// The host path of the lock file of an association file (its DOS name or
// path). Raises the name failures.
inline std::string AssociationLockPath(std::string_view dat_name) {
  return LockFilePath(dat_name);
}

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_ASSOCIATION_LOCK_H_
