// Serialises every change of one association file (a teaching routepik,
// routepik-assoc): an exclusive flock(2) on a hidden lock file beside it,
// named "." + the association file's host name + ".lock" (".TXT.DAT.lock"),
// created (0666 before umask) when missing and never removed. Waits for the
// lock.
#ifndef ROUTEPIK_OPENWITH_ASSOCIATION_LOCK_H_
#define ROUTEPIK_OPENWITH_ASSOCIATION_LOCK_H_

#include <string>
#include <string_view>

#include "console/disk_file.h"

namespace routepik {

class AssociationLock {
 public:
  // dat_name: the association file's DOS name or path, as routepik names it.
  // Raises the failure of the host error when the lock file cannot be made.
  explicit AssociationLock(std::string_view dat_name) : lock_(dat_name) {}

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
