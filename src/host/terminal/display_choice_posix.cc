/*
 * Tests both descriptors, so redirecting either one selects the stream display, which is never
 * null and leaves the error text untouched.
 */
#include "host/terminal/display_choice.h"

#include <unistd.h>

#include "host/terminal/stream_display.h"
#include "host/terminal/terminal_display.h"

namespace routepik {

std::unique_ptr<Display> OpenTerminalOrStreamDisplay(std::string* error) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    return TerminalDisplay::Open(error);
  }
  return std::make_unique<StreamDisplay>();
}

}  // namespace routepik
