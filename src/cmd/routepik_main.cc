// routepik: the program's entry on a POSIX host. It picks the display (the
// terminal when standard input and output are both terminals, otherwise the
// stream), runs the program on it and returns the program's exit code. A
// terminal that cannot be addressed ends with a one-line reason and exit
// code 1 before anything is drawn.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/display.h"
#include "console/screen.h"
#include "host/stream_display.h"
#include "host/terminal_display.h"

int main(int argc, char** argv) {
  // Only the character set follows the user's locale: numbers and dates
  // keep the program's own forms.
  std::setlocale(LC_CTYPE, "");
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

  std::unique_ptr<routepik::Display> display;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    std::string error;
    display = routepik::TerminalDisplay::Open(&error);
    if (display == nullptr) {
      std::fprintf(stderr, "routepik: %s\n", error.c_str());
      return 1;
    }
  } else {
    display = std::make_unique<routepik::StreamDisplay>();
  }
  routepik::InstallDisplay(display.get());
  int exit_code = 255;
  try {
    exit_code = routepik::RunProgram(arguments);
  } catch (const std::exception& e) {
    // Nothing of the program's own ends here; the display is given back
    // below before the reason is shown.
    routepik::InstallDisplay(nullptr);
    display.reset();
    std::fprintf(stderr, "routepik: %s\n", e.what());
    return 255;
  }
  routepik::InstallDisplay(nullptr);
  display.reset();
  return exit_code;
}
