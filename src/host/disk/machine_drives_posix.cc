#include "host/drive_map.h"

namespace routepik {

// One drive for the whole tree: every host path is reachable.
std::vector<DriveMapping> MachineDrives() { return {{'C', "/"}}; }

}  // namespace routepik
