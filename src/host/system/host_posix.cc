// The host of POSIX systems: the pieces of host/disk, host/process and
// host/terminal behind the one object.
#include <string>
#include <vector>

#include "host/disk/file_system_posix.h"
#include "host/host.h"
#include "host/process/process_posix.h"
#include "host/system/platform_host.h"

namespace routepik {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

Host& PlatformHost() {
  static PlatformHostOf<PosixFileSystem, PosixProcessStarter> host;
  return host;
}

void PreparePlatformForHost(Host*) {}

}  // namespace routepik
