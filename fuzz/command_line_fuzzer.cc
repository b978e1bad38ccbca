// Whole command lines through the program, as the hook script or a user
// may type them, with no key to answer: every run ends with one of the
// program's exit codes, never a crash or a hang.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/clock.h"
#include "console/screen.h"
#include "console/timer_event.h"
#include "fuzz/fuzz_drive.h"
#include "testing/test_display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    const std::string& dir = routepik::FuzzDrive(";D=<dir>");
    if (chdir(dir.c_str()) != 0) std::abort();
    unsetenv("COMSPEC");
    return true;
  }();
  (void)ready;
  std::string tail(reinterpret_cast<const char*>(data), size);
  routepik::FakeClock clock;
  routepik::InstallClock(&clock);
  routepik::TestDisplay display;
  display.AttachClock(&clock);
  routepik::InstallDisplay(&display);
  routepik::ResetTimerEvent();
  int code = routepik::RunProgram({tail});
  routepik::InstallDisplay(nullptr);
  routepik::InstallClock(nullptr);
  if (code != 0 && code != 255) std::abort();
  return 0;
}
