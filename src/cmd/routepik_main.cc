// routepik: the program on a POSIX host. It runs the program on the host's
// display (host/terminal/display_choice.h), with the project's interpreter
// for its DOS commands, and returns its exit code. A terminal that cannot
// be addressed ends with a one-line reason and exit code 1 before anything
// is drawn.
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/screen.h"
#include "host/terminal/display_choice.h"
#include "shell/command_runner.h"

int main(int argc, char** argv) {
  // Only the character set follows the user's locale: numbers and dates
  // keep the program's own forms.
  std::setlocale(LC_CTYPE, "");
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  std::unique_ptr<routepik::Display> display =
      routepik::OpenHostDisplay(&error);
  if (display == nullptr) {
    std::fprintf(stderr, "routepik: %s\n", error.c_str());
    return 1;
  }
  routepik::InstallDisplay(display.get());
  routepik::InterpreterRunner interpreter;
  routepik::InstallCommandRunner(&interpreter);
  int exit_code = 255;
  try {
    exit_code = routepik::RunProgram(arguments);
  } catch (const std::exception& e) {
    // Nothing of the program's own ends here; the display is given back
    // before the reason is shown.
    routepik::InstallDisplay(nullptr);
    display.reset();
    std::fprintf(stderr, "routepik: %s\n", e.what());
    return 255;
  }
  routepik::InstallDisplay(nullptr);
  return exit_code;
}
