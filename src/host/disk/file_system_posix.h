// src/host/disk/ holds what stands in for DOS's disks: the host file
// system, the drive map, the host errors' failure kinds, the DOS view of a
// directory (short names), the one replacement of a file and the files an
// ending removes. It uses only base/ and the host's interfaces.
//
// The file system of POSIX hosts: the system calls, their errno as host
// error kinds (system_error.h).
#ifndef ROUTEPIK_HOST_DISK_FILE_SYSTEM_POSIX_H_
#define ROUTEPIK_HOST_DISK_FILE_SYSTEM_POSIX_H_

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace routepik {

// Who the process acts as, for what a file's mode lets it do.
struct UserIds {
  uid_t user = 0;
  gid_t group = 0;
  std::vector<gid_t> groups;  // the supplementary groups
};

// What the permission bits of a file (st_mode, its owner and group) let
// these ids do, as the kernel decides it without access control lists:
// the owner's bits for the owner, else the group's for a member, else the
// others'; root writes anything, and runs what anyone may run.
struct ModeAccess {
  bool writable = false;
  bool executable = false;  // never for a directory
};
ModeAccess AccessOfMode(mode_t mode, uid_t owner, gid_t group,
                        const UserIds& ids);

class PosixFileSystem : public FileSystem {
 public:
  int ListDirectory(const std::string& dir,
                    std::vector<std::string>* names) override;
  int ForEachName(const std::string& dir,
                  const std::function<void(std::string_view)>& take) override;
  int Stat(const std::string& path, HostStat* st) override;
  int Open(const std::string& path, OpenMode mode,
           FilePermissions permissions) override;
  int64_t Read(int fd, void* buf, size_t n) override;
  int64_t Write(int fd, const void* buf, size_t n) override;
  int Fsync(int fd) override;
  // syncfs on Linux; elsewhere sync, every file system at once.
  int SyncVolumeOf(const std::string& path) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Unlink(const std::string& path) override;
  int MakeDirectory(const std::string& path) override;
  int RemoveDirectory(const std::string& path) override;
  int ChangeDirectory(const std::string& path) override;
  int CurrentDirectory(std::string* path) override;
  int Chmod(const std::string& path, FilePermissions permissions) override;
  int CreateTemporaryFile(std::string_view stem, std::string_view suffix,
                          std::string* path) override;
  int TryLock(int fd, bool exclusive) override;
  int ResolveLinks(const std::string& path, std::string* resolved) override;
  // statfs's f_type on Linux; unknown elsewhere.
  int KindOfVolume(const std::string& path, VolumeKind* kind) override;
  // The real-time clock, which stamps the changes of local file systems.
  int64_t NowNanoseconds() override;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DISK_FILE_SYSTEM_POSIX_H_
