// A FileSystem for tests that passes every call to another one and counts
// them: how often each directory was listed, each path opened and each
// path's status asked for, and how many syncs were asked for, to show what
// a piece of work costs the disk. It can wrap a
// FaultyFileSystem to count a disk that fails.
#ifndef ROUTEPIK_TESTING_COUNTING_FILE_SYSTEM_H_
#define ROUTEPIK_TESTING_COUNTING_FILE_SYSTEM_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace routepik {

class CountingFileSystem : public FileSystem {
 public:
  explicit CountingFileSystem(FileSystem& base) : base_(base) {}

  // The listings of each directory, by the path it was asked for.
  const std::map<std::string, int>& listings() const { return listings_; }
  int listings_of(const std::string& dir) const {
    auto it = listings_.find(dir);
    return it == listings_.end() ? 0 : it->second;
  }
  const std::map<std::string, int>& opens() const { return opens_; }
  const std::map<std::string, int>& stats() const { return stats_; }
  int syncs() const { return syncs_; }
  void Reset() {
    listings_.clear();
    opens_.clear();
    stats_.clear();
    syncs_ = 0;
  }

  int ListDirectory(const std::string& dir,
                    std::vector<std::string>* names) override {
    ++listings_[dir];
    return base_.ListDirectory(dir, names);
  }
  int ForEachName(const std::string& dir,
                  const std::function<void(std::string_view)>& take) override {
    ++listings_[dir];
    return base_.ForEachName(dir, take);
  }
  int Stat(const std::string& path, HostStat* st) override {
    ++stats_[path];
    return base_.Stat(path, st);
  }
  int Open(const std::string& path, OpenMode mode,
           FilePermissions permissions = 0666) override {
    ++opens_[path];
    return base_.Open(path, mode, permissions);
  }
  int64_t Read(int fd, void* buf, size_t n) override {
    return base_.Read(fd, buf, n);
  }
  int64_t Write(int fd, const void* buf, size_t n) override {
    return base_.Write(fd, buf, n);
  }
  int Fsync(int fd) override {
    ++syncs_;
    return base_.Fsync(fd);
  }
  int SyncVolumeOf(const std::string& path) override {
    ++syncs_;
    return base_.SyncVolumeOf(path);
  }
  int Close(int fd) override { return base_.Close(fd); }
  int Rename(const std::string& from, const std::string& to) override {
    return base_.Rename(from, to);
  }
  int Unlink(const std::string& path) override { return base_.Unlink(path); }
  int MakeDirectory(const std::string& path) override {
    return base_.MakeDirectory(path);
  }
  int RemoveDirectory(const std::string& path) override {
    return base_.RemoveDirectory(path);
  }
  int ChangeDirectory(const std::string& path) override {
    return base_.ChangeDirectory(path);
  }
  int CurrentDirectory(std::string* path) override {
    return base_.CurrentDirectory(path);
  }
  int Chmod(const std::string& path, FilePermissions permissions) override {
    return base_.Chmod(path, permissions);
  }
  int CreateTemporaryFile(std::string_view stem, std::string_view suffix,
                          std::string* path) override {
    return base_.CreateTemporaryFile(stem, suffix, path);
  }
  int TryLock(int fd, bool exclusive) override {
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
  FileSystem& base_;
  std::map<std::string, int> listings_;
  std::map<std::string, int> opens_;
  std::map<std::string, int> stats_;
  int syncs_ = 0;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_COUNTING_FILE_SYSTEM_H_
