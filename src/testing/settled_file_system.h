// A test double over another double that passes calls on (FaultyFileSystem,
// CountingFileSystem): its volumes are of a kind that changes a
// directory's times with every change of its names, and its clock runs an
// hour ahead, so that what a test has just made counts as long settled
// (host/directory_times.h) and listings are kept as they are of a
// directory that has not changed for a while, whatever file system the
// machine's temporary directory is.
#ifndef ROUTEPIK_TESTING_SETTLED_FILE_SYSTEM_H_
#define ROUTEPIK_TESTING_SETTLED_FILE_SYSTEM_H_

#include <cstdint>
#include <string>

#include "host/file_system.h"

namespace routepik {

// statfs's number for ext2, ext3 and ext4.
inline constexpr uint64_t kExtFileSystemMagic = 0xEF53;

template <typename Base>
class Settled : public Base {
 public:
  using Base::Base;

  static constexpr int64_t kAhead = 3'600'000'000'000;  // an hour

  int KindOfVolume(const std::string& path, VolumeKind* kind) override {
    (void)path;
    *kind = VolumeKind{kExtFileSystemMagic, ""};
    return 0;
  }
  int64_t NowNanoseconds() override { return Base::NowNanoseconds() + kAhead; }
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_SETTLED_FILE_SYSTEM_H_
