// What the host objects of the platforms share: the one object over the
// platform's file system and process starter, with the system clock and
// the terminal (or console) display, and the step each platform adds when
// a host is installed.
#ifndef ROUTEPIK_HOST_SYSTEM_PLATFORM_HOST_H_
#define ROUTEPIK_HOST_SYSTEM_PLATFORM_HOST_H_

#include <memory>
#include <string>

#include "host/clock.h"
#include "host/display.h"
#include "host/host.h"
#include "host/system/system_clock.h"
#include "host/terminal/display_choice.h"

namespace routepik {

template <typename PlatformFileSystem, typename PlatformProcessStarter>
class PlatformHostOf : public Host {
 public:
  FileSystem& file_system() override { return file_system_; }
  ProcessStarter& process_starter() override { return process_starter_; }
  Clock& clock() override { return SystemClock(); }
  std::unique_ptr<Display> OpenDisplay(std::string* error) override {
    return OpenTerminalOrStreamDisplay(error);
  }

 private:
  PlatformFileSystem file_system_;
  PlatformProcessStarter process_starter_;
};

// Called by InstallHost after the steps of every platform; host is the one
// installed (nullptr: the platform's own again).
void PreparePlatformForHost(Host* host);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_SYSTEM_PLATFORM_HOST_H_
