#include "openwith/association_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

#include "console/dos_name.h"
#include "console/failure.h"
#include "console/text_file.h"
#include "host/disk/file_system.h"
#include "host/disk/host_error.h"

namespace routepik {

std::string AssociationLockPath(std::string_view dat_name) {
  const DosPath path = FullDosPath(dat_name);
  if (HasWildcards(path) || path.parts.empty()) RaiseFailure(kBadFileName);
  // The host name decides: a file kept as "txt.dat" is locked as
  // ".txt.dat.lock", whatever spelling the caller used.
  const std::string host = HostPathOf(path);
  const size_t slash = host.rfind('/');
  return host.substr(0, slash + 1) + "." + host.substr(slash + 1) + ".lock";
}

AssociationLock::AssociationLock(std::string_view dat_name) {
  const std::string lock_path = AssociationLockPath(dat_name);
  FileSystem& fs = CurrentFileSystem();
  // O_NOFOLLOW: a link planted under the lock's name must not make us
  // create or lock a file somewhere else.
  const int fd = fs.Open(lock_path,
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                         0666);
  if (fd < 0) RaiseHostError(fd, MissingName::kDirectory);
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    fs.Close(fd);
    RaiseHostError(err, MissingName::kDirectory);
  }
  fd_ = fd;
}

AssociationLock::~AssociationLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) CurrentFileSystem().Close(fd_);
}

}  // namespace routepik
