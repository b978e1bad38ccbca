// Files replaced whole: the one way the programs write a file (text files,
// COPY's target, the installed program file). The new data goes into a
// hidden temporary beside the file, ".routepik-PID-N.tmp", which Commit
// syncs (unless the file is not to be durable) and renames over the file,
// so that the file is the old one or the new one, never a part of one.
//
// Before anything is created, the file to be written is checked
// (CheckWriteTarget): through symbolic links it is the link's final target,
// which must lie inside a mapped drive; a file whose owner's write bit is
// clear is read-only and refused for every user, root included, and so is
// a hidden one (IsHiddenHostName: the name given, or the name a link
// leads to). These refusals are HostError::kAccessDenied.
//
// The temporary is noted for the ending signals before it exists and
// forgotten once renamed or removed; what no handler can catch (SIGKILL,
// power loss) is swept up by a later replacement in the same directory:
// the first one a process makes there removes the temporaries whose
// process no longer exists.
#ifndef ROUTEPIK_HOST_FILE_REPLACEMENT_H_
#define ROUTEPIK_HOST_FILE_REPLACEMENT_H_

#include <cstdint>
#include <optional>
#include <string>

#include "host/file_system.h"

namespace routepik {

// Where a write of host_path lands, or why it may not. *target: the final
// target with every link followed (the path itself when nothing exists
// under it yet, its directory's links followed); *st: what is there now.
// Returns 0, kAccessDenied (outside the drive map, read-only, hidden, not
// ours to write), kIsADirectory, or the host error of looking, negated.
int CheckWriteTarget(FileSystem& fs, const std::string& host_path,
                     std::string* target, HostStat* st);

// Whether an absolute, link-free host path lies inside a mapped drive.
bool InsideDriveMap(FileSystem& fs, const std::string& real_path);

// Whether a host name is one of the temporaries of a replacement, and the
// process it belongs to.
std::optional<int64_t> TemporaryOwner(const std::string& name);

// One replacement of one file. Dropped without Commit (a failure, an
// exception), the temporary is closed and removed and the file stays as it
// was.
class FileReplacement {
 public:
  explicit FileReplacement(FileSystem& fs) : fs_(fs), fd_(fs) {}
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Checks host_path (CheckWriteTarget) and creates the temporary beside
  // its final target. A regular file is replaced; anything else that
  // exists (a device, a pipe) is refused with kAccessDenied unless
  // allow_devices, when Begin gives 1 and the data is written to it
  // directly (device() is then true). The temporary is created with
  // create_mode (less the umask): 0600 for a copy that Commit gives its
  // source's mode, so that no one reads it meanwhile. Returns 0, 1 or
  // a negated host error.
  int Begin(const std::string& host_path, bool allow_devices = false,
            FilePermissions create_mode = 0666);
  // Writes all of it; 0 or a negated host error (a write that puts
  // nothing is kDiskFull).
  int Write(const void* data, size_t size);
  // Whether Commit syncs the data to the disk before the rename (the
  // default). Without the sync the file is still whole for every program
  // that reads it, since the rename puts it in place at once, but a crash
  // of the machine may leave it empty or cut short: only for a file that
  // is read at once and written anew before any later use.
  void set_durable(bool durable) { durable_ = durable; }
  // Syncs (when durable), closes and renames into place. The new file
  // gets `mode` when given, else the mode of the file it replaces (a new
  // file: 0666 less the umask). Returns 0 or a negated host error; after a
  // failure nothing is left.
  int Commit(std::optional<FilePermissions> mode = std::nullopt);
  // For many files made durable together: closes the temporary with all
  // its data, syncing nothing, so that Commit only renames. The caller
  // makes the data durable before (FileSystem::SyncVolumeOf, or Sync of
  // each) and the renames after. Returns 0 or a negated host error.
  int Close();
  // Syncs a closed temporary's data on its own. 0 or a negated host error.
  int Sync();
  // Closes and removes the temporary now (the destructor does the same).
  void Abandon();

  bool device() const { return device_; }
  const std::string& target() const { return target_; }

 private:
  FileSystem& fs_;
  ScopedFd fd_;
  std::string target_;
  std::string temporary_;
  int slot_ = -1;
  bool device_ = false;
  bool replacing_ = false;
  bool durable_ = true;
  bool closed_ = false;
  FilePermissions old_mode_ = 0;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_FILE_REPLACEMENT_H_
