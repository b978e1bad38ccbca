// The host file system, narrowed to what the disk layer and the command
// interpreter need. Every call returns 0 (or a value >= 0) on success and
// -errno on failure; host errors become failure kinds through
// FailureOfErrno (host_error.h). PosixFileSystem is the real one; tests
// wrap it to inject faults (testing/faulty_file_system.h).
#ifndef ROUTEPIK_HOST_FILE_SYSTEM_H_
#define ROUTEPIK_HOST_FILE_SYSTEM_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace routepik {

struct HostStat {
  bool exists = false;
  bool regular = false;  // after following symbolic links
  bool directory = false;
  bool writable = false;  // as the kernel would let this user write it
  // The DOS read-only attribute: the owner's write bit is clear (of the
  // file a link stands for). It holds for every user, root included.
  bool read_only = false;
  bool executable = false;
  mode_t mode = 0;
  dev_t device = 0;  // with the inode, which file this is
  ino_t inode = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Entry names of a directory, without "." and "..", unsorted.
  virtual int ListDirectory(const std::string& dir,
                            std::vector<std::string>* names) = 0;
  // A name that does not exist (ENOENT, ENOTDIR) is no error: 0 with
  // st->exists false.
  virtual int Stat(const std::string& path, HostStat* st) = 0;
  // open(2) flags and mode; returns a descriptor.
  virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buf, size_t n) = 0;
  virtual ssize_t Write(int fd, const void* buf, size_t n) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  virtual int MakeDirectory(const std::string& path) = 0;
  virtual int ChangeDirectory(const std::string& path) = 0;
  virtual int CurrentDirectory(std::string* path) = 0;
  virtual int Chmod(const std::string& path, mode_t mode) = 0;
  // The path with its symbolic links followed (the file a name stands
  // for). The default keeps the path as it is.
  virtual int ResolveLinks(const std::string& path, std::string* resolved) {
    *resolved = path;
    return 0;
  }
};

// A descriptor of a FileSystem, closed through it when it goes out of
// scope. Negative values (-errno of a failed Open) hold nothing.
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
