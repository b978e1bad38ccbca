// The file system of Windows: the wide API (names converted from and to
// UTF-8 at this edge), the error codes as host error kinds
// (system_error.h), handles kept in a table of small numbers with the
// standard streams as 0, 1 and 2. Any other handle of ours is the value of
// the system's HANDLE (which the system keeps within 32 bits, a multiple of
// 4), so that every Win32 backend reads one without a table.
//
// - Read-only is the file's read-only attribute; Chmod sets or clears it
//   from the owner's write bit, and a file created without that bit gets
//   it. A file of one of the program extensions (.EXE .COM .BAT .CMD) is
//   executable; directories are never read-only.
// - Hidden is the hidden attribute (HostStat::hidden), or a dot name.
// - Every file is opened so that others may read, write, rename and delete
//   it meanwhile, as POSIX allows, and no handle is inherited.
// - Rename replaces the target (MoveFileExW) and is retried for a moment
//   while another program (a viewer) holds the old file open.
// - Locks are LockFileEx's, on a byte past any data, so that a lock never
//   stands in the way of the file's reads and writes.
#ifndef ROUTEPIK_HOST_DISK_FILE_SYSTEM_WIN32_H_
#define ROUTEPIK_HOST_DISK_FILE_SYSTEM_WIN32_H_

#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace routepik {

class Win32FileSystem : public FileSystem {
 public:
  int ListDirectory(const std::string& dir,
                    std::vector<std::string>* names) override;
  int Stat(const std::string& path, HostStat* st) override;
  int Open(const std::string& path, OpenMode mode,
           FilePermissions permissions) override;
  int64_t Read(int fd, void* buf, size_t n) override;
  int64_t Write(int fd, const void* buf, size_t n) override;
  int Fsync(int fd) override;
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
  // The file system's name that GetVolumeInformationByHandleW gives.
  int KindOfVolume(const std::string& path, VolumeKind* kind) override;
  // The system time, which stamps the changes of a local volume.
  int64_t NowNanoseconds() override;
  // GetShortPathNameW's last part, when it differs from the name.
  bool StoresShortNames() override { return true; }
  int ShortName(const std::string& dir, const std::string& name,
                std::string* short_name) override;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DISK_FILE_SYSTEM_WIN32_H_
