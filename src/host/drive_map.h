// Drive letters map to host directories through ROUTEPIK_DRIVES, e.g.
// "C=/;D=/mnt/data" (unset or empty: the machine's drives, MachineDrives). The current drive is the one
// whose root holds the host's current directory (the longest root wins);
// its current directory is the rest of that path.
#ifndef ROUTEPIK_HOST_DRIVE_MAP_H_
#define ROUTEPIK_HOST_DRIVE_MAP_H_

#include <optional>
#include <string>
#include <vector>

namespace routepik {

struct DriveMapping {
  char letter;       // 'A' to 'Z'
  std::string root;  // absolute host directory, no trailing slash but "/"
};

// The drives of a map that names none: "C=/" on POSIX; on Windows the
// machine's own letters, each its own root ("C=C:\").
std::vector<DriveMapping> MachineDrives();

// Reads ROUTEPIK_DRIVES again (tests change it).
void LoadDriveMap();
// Replaces the map with one in the variable's form.
void SetDriveMap(const std::string& map_text);
const std::vector<DriveMapping>& Drives();
std::optional<std::string> DriveRoot(char letter);

// The current drive, or 0 when no mapped drive holds the host's current
// directory.
char CurrentDrive();
// The current directory of a drive as DOS parts below its root (upper
// case, CP437). For the current drive it comes from the host's current
// directory; other drives keep the directory last made current with CD
// (their root at first).
std::vector<std::string> CurrentDirectoryParts(char drive);
// Notes the directory a drive keeps while it is not the current drive.
// The current drive's directory is the host's own: ChangeCurrentDirectory
// (console/dos_name.h) moves the host there.
void SetDriveDirectory(char drive, const std::vector<std::string>& parts);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DRIVE_MAP_H_
