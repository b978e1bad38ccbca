// A temporary directory mapped as drive C for the fuzz targets that need
// files, made once per process.
#ifndef ROUTEPIK_FUZZ_FUZZ_DRIVE_H_
#define ROUTEPIK_FUZZ_FUZZ_DRIVE_H_

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/drive_map.h"

namespace routepik {

// Maps the directory as drive C, plus extra_drives (";D=<dir>" maps D to
// the same directory), and returns its host path. The first call decides.
// The directory is removed when the process ends.
inline const std::string& FuzzDrive(const std::string& extra_drives = "") {
  struct Drive {
    std::string dir;
    ~Drive() {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  };
  static const Drive drive = [&] {
    // In memory where the machine has it: a disk file system may write each
    // input's file out when it is truncated for the next.
    char shm[] = "/dev/shm/rp-fuzz-XXXXXX";
    char tmp[] = "/tmp/rp-fuzz-XXXXXX";
    const char* made_dir = mkdtemp(shm);
    if (made_dir == nullptr) made_dir = mkdtemp(tmp);
    if (made_dir == nullptr) std::abort();
    Drive made{made_dir};
    std::string extra = extra_drives;
    for (size_t at; (at = extra.find("<dir>")) != std::string::npos;) {
      extra.replace(at, 5, made.dir);
    }
    SetDriveMap("C=" + made.dir + extra);
    return made;
  }();
  return drive.dir;
}

}  // namespace routepik

#endif  // ROUTEPIK_FUZZ_FUZZ_DRIVE_H_
