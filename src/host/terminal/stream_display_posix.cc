#include "host/terminal/stream_display.h"

#include <sys/stat.h>
#include <unistd.h>

#include "host/endings.h"
#include "host/terminal/terminal_restore.h"

namespace routepik {
namespace {

bool OutputIsPipe(int fd) {
  struct stat info;
  return fd >= 0 && fstat(fd, &info) == 0 &&
         (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

}  // namespace

StreamDisplay::StreamDisplay(int input_fd, int output_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      input_(input_fd, KeyDecoder::Charset::kUtf8) {
  // A keyboard behind a pipe still gives single keys without echo; the
  // modes come back at the end, also on an ending signal. Output into a
  // pipe or socket most likely goes to a program on the same terminal (a
  // pager): it takes the terminal's modes at its start and gives back what
  // it found, so modes set here would outlive this program, and ours put
  // back at the end would undo the pager's while it runs. Its modes are
  // left to it then.
  if (input_fd_ >= 0 && isatty(input_fd_) && !OutputIsPipe(output_fd_) &&
      tcgetattr(input_fd_, &saved_modes_) == 0) {
    termios raw = saved_modes_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Armed first: a signal in between finds the restore ready.
    InstallEndingTable();
    SetTerminalRestore(input_fd_, saved_modes_, "");
    if (tcsetattr(input_fd_, TCSANOW, &raw) == 0) {
      modes_saved_ = true;
    } else {
      ClearTerminalRestore();
    }
  }
}

void StreamDisplay::RestoreInputModes() {
  if (!modes_saved_) return;
  modes_saved_ = false;
  ClearTerminalRestore();
  tcsetattr(input_fd_, TCSADRAIN, &saved_modes_);
}

}  // namespace routepik
