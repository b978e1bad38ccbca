#include <sys/ioctl.h>
#include <unistd.h>

#include "host/standard_streams.h"

namespace routepik {

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

int StandardOutputColumns() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return 0;
  return ws.ws_col;
}

}  // namespace routepik
