// The host file system, narrowed to what the disk layer and the command
// interpreter need. Every call returns 0 (or a value >= 0) on success and
// the negated host error kind on failure (base/host_error.h), which
// RaiseHostError turns into the failure the disk operations raise. The
// platform's own is PlatformHost().file_system(); tests wrap it to inject
// faults (testing/faulty_file_system.h). The platform's own forgets the DOS
// views this process keeps (dos_directory.h) at every call that may change
// a directory's names or the current directory.
//
// Files are reached through handles, small numbers of the file system's
// own; the standard streams are the handles 0, 1 and 2 of every file
// system. On Windows any other handle is the value of the system's own. No
// handle is inherited by a program the host starts, but the streams it is given
// (host/process.h).
#ifndef ROUTEPIK_HOST_FILE_SYSTEM_H_
#define ROUTEPIK_HOST_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/host_error.h"

namespace routepik {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// How a file is opened. Nothing that is created follows a symbolic link
// in the last part of its name.
enum class OpenMode {
  kRead,              // an existing file, for reading
  kReadWrite,         // an existing file or device, for both
  kWriteExisting,     // an existing file or device, for writing in place,
                      // never waiting for a reader or a carrier
  kCreateNew,         // a new file, for writing; fails when the name exists
  kCreateOrTruncate,  // a new file, or an existing one emptied
  kCreateOrAppend,    // a new file, or an existing one written at its end
  kLockFile,          // a lock file, made when missing, for reading and
                      // writing; never a terminal of the process
};

// Permission bits of a file as the owner/group/other read, write and run
// bits of POSIX (0644, 0755); a platform without them keeps what it can.
using FilePermissions = uint32_t;

struct HostStat {
  bool exists = false;
  bool regular = false;  // after following symbolic links
  bool directory = false;
  // As the permission bits let this user write it, and run it (never a
  // directory): told from the status alone, without asking the host, so a
  // read-only mount or an access control list is not seen here.
  bool writable = false;
  // The DOS read-only attribute: the owner's write bit is clear (of the
  // file a link stands for). It holds for every user, root included.
  bool read_only = false;
  // The DOS hidden attribute: a name that begins with a dot
  // (IsHiddenHostName), or on Windows the file's own hidden attribute.
  bool hidden = false;
  bool executable = false;  // see writable
  FilePermissions permissions = 0;
  // It belongs to the user this process acts as (POSIX: its owner is the
  // effective user); false where the host does not say.
  bool owned_by_user = false;
  // Which file this is: the volume and the file's number on it.
  uint64_t volume = 0;
  uint64_t file_index = 0;
  int64_t size = 0;
  // When its data last changed, in nanoseconds on the host's clock.
  int64_t modified_nanoseconds = 0;
  // When its data or its status last changed (a time no user can set
  // back), in nanoseconds; 0 where the host keeps no such time.
  int64_t changed_nanoseconds = 0;
};

// Which kind of file system a path lies on, as the host tells it: the
// number statfs gives on Linux (0 elsewhere), the name the volume gives on
// Windows ("NTFS"; empty elsewhere). host/directory_times.h reads it.
struct VolumeKind {
  uint64_t magic = 0;
  std::string name;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Entry names of a directory, without "." and "..", unsorted. On Windows
  // a name with the hidden attribute is left out (but a dot name, hidden
  // by its name as everywhere), as DOS's search leaves it out; it is still
  // reached by its own name.
  virtual int ListDirectory(const std::string& dir,
                            std::vector<std::string>* names) = 0;
  // The same names, each handed to `take` as it is read (valid during that
  // call only), so that they need not all be held at once; names handed
  // before a failure stand for nothing. The default lists them first.
  virtual int ForEachName(const std::string& dir,
                          const std::function<void(std::string_view)>& take) {
    std::vector<std::string> names;
    const int rc = ListDirectory(dir, &names);
    if (rc < 0) return rc;
    for (const std::string& name : names) take(name);
    return 0;
  }
  // A name that does not exist (kNotFound, kNotADirectory) is no error: 0
  // with st->exists false.
  virtual int Stat(const std::string& path, HostStat* st) = 0;
  // Returns a handle. A file that is created gets `permissions` less the
  // process's mask.
  virtual int Open(const std::string& path, OpenMode mode,
                   FilePermissions permissions = 0666) = 0;
  // Bytes read (0 at the end) or written; an interrupted call is retried.
  virtual int64_t Read(int fd, void* buf, size_t n) = 0;
  virtual int64_t Write(int fd, const void* buf, size_t n) = 0;
  virtual int Fsync(int fd) = 0;
  // Makes everything written to the file system that holds path durable,
  // the names renamed and created there among it: one call for many
  // files. The default cannot (kOther); a caller then syncs each file.
  virtual int SyncVolumeOf(const std::string& path) {
    (void)path;
    return -static_cast<int>(HostError::kOther);
  }
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  virtual int MakeDirectory(const std::string& path) = 0;
  // Removes an empty directory; one with entries is kExists. The default
  // removes none (kAccessDenied).
  virtual int RemoveDirectory(const std::string& path) {
    (void)path;
    return -static_cast<int>(HostError::kAccessDenied);
  }
  virtual int ChangeDirectory(const std::string& path) = 0;
  virtual int CurrentDirectory(std::string* path) = 0;
  virtual int Chmod(const std::string& path, FilePermissions permissions) = 0;
  // Creates a new file that only this user may read and write, in the
  // host's directory for temporary files, named after `stem` with a few
  // characters of its own and `suffix`; *path is its name. Returns a
  // handle open for writing.
  virtual int CreateTemporaryFile(std::string_view stem,
                                  std::string_view suffix,
                                  std::string* path) = 0;
  // Takes the lock of an open file, for writing (exclusive) or not, when
  // no other opening of it holds a lock that excludes this one; never
  // waits: another holder gives kBusy at once. Closing the handle releases
  // it. A caller that waits polls, on the host's clock.
  virtual int TryLock(int fd, bool exclusive) = 0;
  // Whether the volume stores a short name for each name DOS cannot
  // spell (Windows), which the DOS view of a directory then takes
  // (dos_directory.h) instead of making one from the name.
  virtual bool StoresShortNames() { return false; }
  // The short name the volume stores for a name of dir (UTF-8, as the host
  // has it); "" when it stores none for it.
  virtual int ShortName(const std::string& dir, const std::string& name,
                        std::string* short_name) {
    (void)dir;
    (void)name;
    short_name->clear();
    return 0;
  }
  // The path with its symbolic links followed (the file a name stands
  // for). A process may take the directories above the path (and the path,
  // when it is a directory) as it found them the last time it followed
  // them; the file's own name is read at every call. The default keeps the
  // path as it is.
  virtual int ResolveLinks(const std::string& path, std::string* resolved) {
    *resolved = path;
    return 0;
  }
  // The kind of file system that holds path (links followed). The default
  // knows none: every field stays empty.
  virtual int KindOfVolume(const std::string& path, VolumeKind* kind) {
    (void)path;
    *kind = VolumeKind();
    return 0;
  }
  // The time a change made now would be stamped with, in nanoseconds on
  // the clock of HostStat's times. The default, 0, is a time before any
  // change, so that nothing seen is ever taken as settled.
  virtual int64_t NowNanoseconds() { return 0; }
};

// A descriptor of a FileSystem, closed through it when it goes out of
// scope. Negative values (the error of a failed Open) hold nothing.
class ScopedFd {
 public:
  explicit ScopedFd(FileSystem& fs, int fd = -1) : fs_(&fs), fd_(fd) {}
  ~ScopedFd() { Reset(); }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes what is held (errors ignored) and holds fd instead.
  void Reset(int fd = -1) {
    if (fd_ >= 0) fs_->Close(fd_);
    fd_ = fd;
  }
  // Closes what is held and gives the close's result (0 when none).
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 ? fs_->Close(fd) : 0;
  }

 private:
  FileSystem* fs_;
  int fd_;
};

// The file system of the installed host (host.h), which every disk
// operation uses.
FileSystem& CurrentFileSystem();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_FILE_SYSTEM_H_
