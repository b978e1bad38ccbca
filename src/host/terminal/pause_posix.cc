#include "host/pause.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/endings.h"
#include "host/terminal/terminal_restore.h"

namespace routepik {
namespace {

void EnterKeyMode(const termios& saved) {
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

// A stop gives the modes back (endings.h); after the continue the key is
// still to be read raw, not as the first character of a line.
void WaitForKey(const termios& saved) {
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0},
                     {TerminalChangeWakeHandle(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      return;  // the read waits instead
    }
    if (count == 2 && fds[1].revents != 0) {
      TakeTerminalChanged();
      EnterKeyMode(saved);
    }
    if (fds[0].revents != 0) return;
  }
}

}  // namespace

void PauseForAnyKey(std::string_view prompt) {
  if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) return;
  if (tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) < 0) return;
  std::fwrite(prompt.data(), 1, prompt.size(), stderr);
  std::fflush(stderr);
  const SavedTerminalRestore earlier = CurrentTerminalRestore();
  // Armed before the modes change, so that no ending finds them raw with
  // nothing to give them back.
  SetTerminalRestore(STDIN_FILENO, saved, "");
  EnterKeyMode(saved);
  WaitForKey(saved);
  char key;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  // The rest of a key's sequence (an arrow sends three bytes) is not for
  // what runs next.
  tcflush(STDIN_FILENO, TCIFLUSH);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  PutBackTerminalRestore(earlier);
  std::fputs("\n", stderr);
}

}  // namespace routepik
