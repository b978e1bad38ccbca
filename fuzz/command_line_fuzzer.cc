// Whole command lines through the program, as the hook script or a user
// may type them, with no key to answer: every run ends with one of the
// program's exit codes, never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "host/drive_map.h"
#include "testing/test_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string tail(reinterpret_cast<const char*>(data), size);
  // A fresh host and drive for each input; D is the same directory as C.
  routepik::TestHost host;
  routepik::SetDriveMap("C=" + host.drive_root() + ";D=" + host.drive_root());
  int code = routepik::RunProgram({tail});
  if (code != 0 && code != 255) std::abort();
  return 0;
}
