// When what was seen of a directory still stands: the one check behind
// every listing a process or a session keeps (the DOS views of
// dos_directory.h, the program search's looks and the record of PATH
// directories).
//
// A listing stands for a directory as long as the directory's volume, file
// number, modification time and status-change time are what they were
// when it was listed: every name added, removed or renamed there changes
// the times, and a time set back changes the status-change time. That
// holds only
//  - on file systems that change a directory's times with every change of
//    its names, named in one table (ext2, ext3 and ext4, xfs, btrfs, tmpfs,
//    f2fs; NTFS on Windows). Not overlayfs (a name added in a lower layer
//    leaves the merged directory's times alone), FUSE (whose times are the
//    server's to give), NFS, CIFS and SMB (another machine's changes and
//    clock), nor any file system the table does not know;
//  - for a listing made well after the last change: a file system whose
//    times are coarse (whole seconds on ext with small inodes, a clock
//    tick elsewhere) stamps a change made in the same tick as the listing
//    with the same time. Two seconds between the last change and the
//    listing rule that out (kSettledNanoseconds).
// Elsewhere a directory is listed again at each use.
#ifndef ROUTEPIK_HOST_DIRECTORY_TIMES_H_
#define ROUTEPIK_HOST_DIRECTORY_TIMES_H_

#include <cstdint>
#include <string>

#include "host/file_system.h"

namespace routepik {

// A change this long before a listing cannot share its timestamp.
inline constexpr int64_t kSettledNanoseconds = 2'000'000'000;

// Whether a file system of this kind changes a directory's times with
// every change of its names (the table above).
bool KeepsDirectoryTimes(const VolumeKind& kind);

// The same of the file system that holds path; false when it cannot be
// told.
bool KeepsDirectoryTimes(FileSystem& fs, const std::string& path);

// Whether two states of a directory (HostStat of it) are the same for a
// listing: volume, file number, modification and status-change times.
bool SameDirectoryState(const HostStat& seen, const HostStat& now);

// Whether a directory in the state `seen` had last changed long enough
// before `now` (on the file system's clock) for any later change to carry
// other times.
bool ChangesSettled(const HostStat& seen, int64_t now_nanoseconds);

// Whether a listing of dir, made in the state `seen` (its status taken
// just before the listing), may be kept for later uses that find the
// directory in the same state: the file system keeps directory times and
// the state has settled, by the file system's clock now.
bool MayKeepListing(FileSystem& fs, const std::string& dir,
                    const HostStat& seen);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DIRECTORY_TIMES_H_
