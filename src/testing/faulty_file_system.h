// A FileSystem for tests that passes every call to another one, except the
// calls chosen to fail: from a given point on, each call of one operation
// returns the error of a host error kind instead. Writes can be let through for
// a number of bytes first (a disk that fills up). It can also stand for a
// process that ends partway: from its Nth change of the disk on, every call
// that would change it fails.
#ifndef ROUTEPIK_TESTING_FAULTY_FILE_SYSTEM_H_
#define ROUTEPIK_TESTING_FAULTY_FILE_SYSTEM_H_

#include <array>
#include <cstddef>

#include "base/host_error.h"
#include "host/file_system.h"
#include "host/host.h"

namespace routepik {

// The platform's own file system, which the doubles pass calls on to.
inline FileSystem& RealFileSystem() { return PlatformHost().file_system(); }

class FaultyFileSystem : public FileSystem {
 public:
  enum class Op {
    kListDirectory,
    kStat,
    kOpenForReading,  // OpenMode::kRead
    kOpenForWriting,  // every other mode
    kRead,
    kWrite,
    kFsync,
    kClose,
    kRename,
    kUnlink,
    kMakeDirectory,
    kChangeDirectory,
    kCurrentDirectory,
    kChmod,
    kLock,
    kCount,
  };

  explicit FaultyFileSystem(FileSystem& base) : base_(base) {}

  // Makes `op` fail with `kind` once `after` calls of it have succeeded;
  // for kWrite, once `after` bytes have been written (a write that crosses
  // the mark writes the bytes up to it).
  void Fail(Op op, HostError kind, size_t after = 0) {
    faults_[Index(op)] = {true, static_cast<int>(kind), after};
  }
  void Heal() {
    faults_ = {};
    stop_at_ = 0;
  }

  // Makes the nth call that would change the disk (an open for writing, a
  // write, a rename, an unlink, a directory made or removed, a change of
  // mode), and every one after it, fail with `kind`; 0 lets every call
  // through. Either way changes() counts them from here.
  void StopAtChange(size_t nth, HostError kind = HostError::kIoError) {
    stop_at_ = nth;
    stop_err_ = static_cast<int>(kind);
    changes_ = 0;
  }
  size_t changes() const { return changes_; }

  int ListDirectory(const std::string& dir,
                    std::vector<std::string>* names) override {
    if (int err = Trip(Op::kListDirectory)) return -err;
    return base_.ListDirectory(dir, names);
  }
  int ForEachName(const std::string& dir,
                  const std::function<void(std::string_view)>& take) override {
    if (int err = Trip(Op::kListDirectory)) return -err;
    return base_.ForEachName(dir, take);
  }
  int Stat(const std::string& path, HostStat* st) override {
    if (int err = Trip(Op::kStat)) return -err;
    return base_.Stat(path, st);
  }
  int Open(const std::string& path, OpenMode mode,
           FilePermissions permissions = 0666) override {
    const bool writes = mode != OpenMode::kRead;
    if (writes && Stopped()) return -stop_err_;
    if (int err = Trip(writes ? Op::kOpenForWriting : Op::kOpenForReading)) {
      return -err;
    }
    return base_.Open(path, mode, permissions);
  }
  int64_t Read(int fd, void* buf, size_t n) override {
    if (int err = Trip(Op::kRead)) return -err;
    return base_.Read(fd, buf, n);
  }
  int64_t Write(int fd, const void* buf, size_t n) override {
    if (Stopped()) return -stop_err_;
    Fault& fault = faults_[Index(Op::kWrite)];
    if (fault.armed) {
      if (fault.after == 0) return -fault.err;
      if (n > fault.after) n = fault.after;
      const int64_t put = base_.Write(fd, buf, n);
      if (put > 0) fault.after -= static_cast<size_t>(put);
      return put;
    }
    return base_.Write(fd, buf, n);
  }
  int Fsync(int fd) override {
    if (int err = Trip(Op::kFsync)) return -err;
    return base_.Fsync(fd);
  }
  int SyncVolumeOf(const std::string& path) override {
    if (int err = Trip(Op::kFsync)) return -err;
    return base_.SyncVolumeOf(path);
  }
  int Close(int fd) override {
    // The descriptor is closed even when the call reports a failure, as
    // close(2) does.
    int rc = base_.Close(fd);
    if (int err = Trip(Op::kClose)) return -err;
    return rc;
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (Stopped()) return -stop_err_;
    if (int err = Trip(Op::kRename)) return -err;
    return base_.Rename(from, to);
  }
  int Unlink(const std::string& path) override {
    if (Stopped()) return -stop_err_;
    if (int err = Trip(Op::kUnlink)) return -err;
    return base_.Unlink(path);
  }
  int MakeDirectory(const std::string& path) override {
    if (Stopped()) return -stop_err_;
    if (int err = Trip(Op::kMakeDirectory)) return -err;
    return base_.MakeDirectory(path);
  }
  int RemoveDirectory(const std::string& path) override {
    if (Stopped()) return -stop_err_;
    return base_.RemoveDirectory(path);
  }
  int ChangeDirectory(const std::string& path) override {
    if (int err = Trip(Op::kChangeDirectory)) return -err;
    return base_.ChangeDirectory(path);
  }
  int CurrentDirectory(std::string* path) override {
    if (int err = Trip(Op::kCurrentDirectory)) return -err;
    return base_.CurrentDirectory(path);
  }
  int Chmod(const std::string& path, FilePermissions permissions) override {
    if (Stopped()) return -stop_err_;
    if (int err = Trip(Op::kChmod)) return -err;
    return base_.Chmod(path, permissions);
  }
  int CreateTemporaryFile(std::string_view stem, std::string_view suffix,
                          std::string* path) override {
    if (Stopped()) return -stop_err_;
    if (int err = Trip(Op::kOpenForWriting)) return -err;
    return base_.CreateTemporaryFile(stem, suffix, path);
  }
  int TryLock(int fd, bool exclusive) override {
    if (int err = Trip(Op::kLock)) return -err;
    return base_.TryLock(fd, exclusive);
  }
  int ResolveLinks(const std::string& path, std::string* resolved) override {
    return base_.ResolveLinks(path, resolved);
  }
  int KindOfVolume(const std::string& path, VolumeKind* kind) override {
    return base_.KindOfVolume(path, kind);
  }
  int64_t NowNanoseconds() override { return base_.NowNanoseconds(); }

 private:
  struct Fault {
    bool armed = false;
    int err = 0;
    size_t after = 0;
  };

  static size_t Index(Op op) { return static_cast<size_t>(op); }

  // Counts a change of the disk; whether the process has ended by now.
  bool Stopped() {
    ++changes_;
    return stop_at_ > 0 && changes_ >= stop_at_;
  }

  // The kind a call of `op` fails with now, or 0 to let it through.
  int Trip(Op op) {
    Fault& fault = faults_[Index(op)];
    if (!fault.armed) return 0;
    if (fault.after > 0) {
      --fault.after;
      return 0;
    }
    return fault.err;
  }

  FileSystem& base_;
  std::array<Fault, static_cast<size_t>(Op::kCount)> faults_{};
  size_t stop_at_ = 0;
  int stop_err_ = 0;
  size_t changes_ = 0;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_FAULTY_FILE_SYSTEM_H_
