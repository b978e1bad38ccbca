#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include "host/terminal/console_display_win32.h"
#include "host/terminal/display_choice.h"
#include "host/terminal/stream_display.h"

namespace routepik {

std::unique_ptr<Display> OpenTerminalOrStreamDisplay(std::string* error) {
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
      GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
    return ConsoleDisplay::Open(error);
  }
  return std::make_unique<StreamDisplay>();
}

}  // namespace routepik
