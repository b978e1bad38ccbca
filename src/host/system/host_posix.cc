// The host of POSIX systems: the pieces of host/disk, host/process and
// host/terminal behind the one object.
#include <memory>
#include <string>

#include "host/clock.h"
#include "host/disk/file_system_posix.h"
#include "host/display.h"
#include "host/dos_directory.h"
#include "host/endings.h"
#include "host/host.h"
#include "host/process/process_posix.h"
#include "host/system/system_clock.h"
#include "host/terminal/display_choice.h"

namespace routepik {
namespace {

class PosixHost : public Host {
 public:
  FileSystem& file_system() override { return file_system_; }
  ProcessStarter& process_starter() override { return process_starter_; }
  Clock& clock() override { return SystemClock(); }
  std::unique_ptr<Display> OpenDisplay(std::string* error) override {
    return OpenTerminalOrStreamDisplay(error);
  }

 private:
  PosixFileSystem file_system_;
  PosixProcessStarter process_starter_;
};

Host* installed_host = nullptr;

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

Host& PlatformHost() {
  static PosixHost host;
  return host;
}

void InstallHost(Host* host) {
  installed_host = host;
  // Another machine: nothing listed on the last one holds.
  ForgetDosViews();
  InstallEndingTable();
}

Host& CurrentHost() {
  return installed_host != nullptr ? *installed_host : PlatformHost();
}

Clock& CurrentClock() { return CurrentHost().clock(); }

}  // namespace routepik
