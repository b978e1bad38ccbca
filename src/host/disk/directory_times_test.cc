#include "host/directory_times.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "host/dos_directory.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/settled_file_system.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

constexpr int64_t kSecond = 1'000'000'000;

// The real file system, counting listings, on volumes of
// the kind a test gives, with a clock an hour ahead (all it made settled).
class VolumeOfKind : public Settled<CountingFileSystem> {
 public:
  using Settled<CountingFileSystem>::Settled;
  void set_kind(VolumeKind kind) { kind_ = kind; }
  int KindOfVolume(const std::string& path, VolumeKind* kind) override {
    (void)path;
    *kind = kind_;
    return 0;
  }

 private:
  VolumeKind kind_;
};

// Only file systems that change a directory's times with every change of
// its names keep what a process listed there; every other is listed again
// at each use.
TEST(DirectoryTimesTest, ListingsAreKeptOnlyWhereDirectoryTimesTell) {
  struct Case {
    const char* what;
    VolumeKind kind;
    bool keeps;
  };
  const Case cases[] = {
      {"ext2, ext3, ext4", {0xEF53, ""}, true},
      {"xfs", {0x58465342, ""}, true},
      {"btrfs", {0x9123683E, ""}, true},
      {"tmpfs", {0x01021994, ""}, true},
      {"f2fs", {0xF2F52010, ""}, true},
      {"NTFS", {0, "NTFS"}, true},
      {"overlayfs", {0x794C7630, ""}, false},
      {"FUSE", {0x65735546, ""}, false},
      {"NFS", {0x6969, ""}, false},
      {"CIFS", {0xFF534D42, ""}, false},
      {"SMB2", {0xFE534D42, ""}, false},
      {"an unknown number", {0x12345678, ""}, false},
      {"FAT32", {0, "FAT32"}, false},
      {"an unknown name", {0, "ZFS-ish"}, false},
      {"nothing told", {0, ""}, false},
  };
  TestHost host;
  VolumeOfKind disk(RealFileSystem());
  host.UseFileSystem(&disk);
  const std::string dir = host.drive_root();
  ScopedFd(disk, disk.Open(dir + "/my notes.txt", OpenMode::kCreateNew))
      .Close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disk.set_kind(c.kind);
    EXPECT_EQ(KeepsDirectoryTimes(c.kind), c.keeps);
    EXPECT_EQ(KeepsDirectoryTimes(disk, dir), c.keeps);
    ForgetDosViews();
    disk.Reset();
    for (int use = 0; use < 3; ++use) {
      EXPECT_EQ(HostNameOfDosPart(disk, dir, "M~2HDBAO.TXT"), "my notes.txt");
    }
    EXPECT_EQ(disk.listings_of(dir), c.keeps ? 1 : 3);
  }
}

// A listing is kept only once the directory's last change lies two
// seconds behind, by the file system's clock: a coarse timestamp stamps a
// change made in the tick of the listing with the times already seen.
TEST(DirectoryTimesTest, OnlySettledChangesAreTrusted) {
  constexpr int64_t kNow = 1'700'000'000 * kSecond;
  const auto state = [](int64_t modified, int64_t changed) {
    HostStat st;
    st.modified_nanoseconds = modified;
    st.changed_nanoseconds = changed;
    return st;
  };
  struct Case {
    const char* what;
    HostStat seen;
    int64_t now;
    bool settled;
  };
  const Case cases[] = {
      {"an hour ago", state(kNow - 3600 * kSecond, kNow - 3600 * kSecond), kNow,
       true},
      {"three seconds ago", state(kNow - 3 * kSecond, kNow - 3 * kSecond), kNow,
       true},
      {"in this very tick", state(kNow, kNow), kNow, false},
      {"a second ago", state(kNow - kSecond, kNow - kSecond), kNow, false},
      {"modified long ago, its status just now",
       state(kNow - 3600 * kSecond, kNow - kSecond), kNow, false},
      {"times from the future", state(kNow + kSecond, kNow + kSecond), kNow,
       false},
      {"a clock at the bottom of its range",
       state(std::numeric_limits<int64_t>::min(),
             std::numeric_limits<int64_t>::min()),
       std::numeric_limits<int64_t>::min() + kSecond, false},
      {"no clock", state(0, 0), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChangesSettled(c.seen, c.now), c.settled);
  }
}

}  // namespace
}  // namespace routepik
