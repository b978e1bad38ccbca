#include "host/directory_times.h"

#include <limits>
#include <string_view>

namespace routepik {
namespace {

struct FileSystemKind {
  uint64_t magic;         // statfs's f_type on Linux, 0: none
  std::string_view name;  // the volume's own name on Windows, "": none
  bool keeps_directory_times;
};

// File systems by what the host calls them. Those that do not keep
// directory times stand here to be named; any other is not trusted
// either.
constexpr FileSystemKind kFileSystemKinds[] = {
    {0xEF53, "", true},       // ext2, ext3, ext4
    {0x58465342, "", true},   // xfs
    {0x9123683E, "", true},   // btrfs
    {0x01021994, "", true},   // tmpfs
    {0xF2F52010, "", true},   // f2fs
    {0, "NTFS", true},        // Windows: every change of names
    {0x794C7630, "", false},  // overlayfs: a lower layer's changes
    {0x65735546, "", false},  // FUSE: the server's times
    {0x6969, "", false},      // NFS
    {0xFF534D42, "", false},  // CIFS
    {0xFE534D42, "", false},  // SMB2
    {0x517B, "", false},      // SMB
    {0, "FAT", false},        // Windows leaves a FAT directory's time
    {0, "FAT32", false},     {0, "exFAT", false},
};

}  // namespace

bool KeepsDirectoryTimes(const VolumeKind& kind) {
  for (const FileSystemKind& known : kFileSystemKinds) {
    const bool same = known.magic != 0
                          ? known.magic == kind.magic
                          : !kind.name.empty() && known.name == kind.name;
    if (same) return known.keeps_directory_times;
  }
  return false;
}

bool KeepsDirectoryTimes(FileSystem& fs, const std::string& path) {
  VolumeKind kind;
  return fs.KindOfVolume(path, &kind) == 0 && KeepsDirectoryTimes(kind);
}

bool SameDirectoryState(const HostStat& seen, const HostStat& now) {
  return seen.volume == now.volume && seen.file_index == now.file_index &&
         seen.modified_nanoseconds == now.modified_nanoseconds &&
         seen.changed_nanoseconds == now.changed_nanoseconds;
}

bool ChangesSettled(const HostStat& seen, int64_t now_nanoseconds) {
  // Subtracted from now, which a real clock keeps far from the bottom of
  // the range: times read from a record may be anything.
  if (now_nanoseconds <
      std::numeric_limits<int64_t>::min() + kSettledNanoseconds) {
    return false;
  }
  const int64_t settled_before = now_nanoseconds - kSettledNanoseconds;
  return seen.modified_nanoseconds < settled_before &&
         seen.changed_nanoseconds < settled_before;
}

bool MayKeepListing(FileSystem& fs, const std::string& dir,
                    const HostStat& seen) {
  return KeepsDirectoryTimes(fs, dir) &&
         ChangesSettled(seen, fs.NowNanoseconds());
}

}  // namespace routepik
