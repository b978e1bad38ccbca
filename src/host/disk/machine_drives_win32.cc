#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include "host/drive_map.h"

namespace routepik {

std::vector<DriveMapping> MachineDrives() {
  std::vector<DriveMapping> drives;
  const DWORD letters = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((letters & (DWORD{1} << i)) == 0) continue;
    const char letter = static_cast<char>('A' + i);
    drives.push_back({letter, std::string(1, letter) + ":\\"});
  }
  if (drives.empty()) drives.push_back({'C', "C:\\"});
  return drives;
}

}  // namespace routepik
