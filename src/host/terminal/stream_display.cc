#include "host/terminal/stream_display.h"

#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "base/cp437.h"
#include "host/endings.h"
#include "host/terminal/terminal_restore.h"

namespace routepik {
namespace {

int64_t MonotonicMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

bool IsBlank(const Cell& cell) { return cell.ch == 32 || cell.ch == 0; }

bool OutputIsPipe(int fd) {
  struct stat info;
  return fd >= 0 && fstat(fd, &info) == 0 &&
         (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

}  // namespace

std::string ScreenText(const Frame& frame) {
  int last_row = Frame::kRows;
  auto row_end = [&](int row) {
    int col = Frame::kCols;
    while (col > 0 && IsBlank(frame.At(row, col))) --col;
    return col;
  };
  while (last_row > 0 && row_end(last_row) == 0) --last_row;
  std::string text;
  for (int row = 1; row <= last_row; ++row) {
    int end = row_end(row);
    for (int col = 1; col <= end; ++col) {
      AppendUtf8(GlyphOf(frame.At(row, col).ch), &text);
    }
    text += '\n';
  }
  return text;
}

StreamDisplay::StreamDisplay(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd), at_end_(input_fd < 0) {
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

StreamDisplay::~StreamDisplay() { RestoreInputModes(); }

void StreamDisplay::RestoreInputModes() {
  if (!modes_saved_) return;
  modes_saved_ = false;
  ClearTerminalRestore();
  tcsetattr(input_fd_, TCSADRAIN, &saved_modes_);
}

void StreamDisplay::ReadInput() {
  for (int rounds = 0; rounds < 64 && !at_end_; ++rounds) {
    pollfd fd{input_fd_, POLLIN, 0};
    int ready = poll(&fd, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    if (fd.revents & POLLNVAL) {
      at_end_ = true;  // no input at all
      break;
    }
    char buf[4096];
    const size_t room = std::min(sizeof buf, decoder_.Room());
    if (room == 0) return;
    ssize_t n = read(input_fd_, buf, room);
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)));
      last_byte_us_ = MonotonicMicros();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      at_end_ = true;
    }
  }
  // Nothing more can follow the last byte: a trailing ESC is a key now.
  if (at_end_) decoder_.Flush();
}

void StreamDisplay::FlushLoneEsc() {
  if (decoder_.EscPending() &&
      MonotonicMicros() - last_byte_us_ >= KeyDecoder::kEscDelayMs * 1000) {
    decoder_.Flush();
  }
}

std::string StreamDisplay::PollKey() {
  ReadInput();
  FlushLoneEsc();
  return decoder_.NextKey();
}

void StreamDisplay::WaitForInput(int timeout_ms) {
  if (decoder_.HasKey() || at_end_) return;
  if (decoder_.EscPending()) {
    int64_t left =
        KeyDecoder::kEscDelayMs * 1000 - (MonotonicMicros() - last_byte_us_);
    int left_ms = static_cast<int>(std::max<int64_t>(0, (left + 999) / 1000));
    timeout_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
  }
  pollfd fd{input_fd_, POLLIN, 0};
  poll(&fd, 1, timeout_ms);
}

bool StreamDisplay::InputEnded() {
  if (!decoder_.HasKey()) ReadInput();
  return at_end_ && !decoder_.HasKey();
}

void StreamDisplay::Finish(const CellBuffer& screen) {
  if (finished_) return;
  finished_ = true;
  RestoreInputModes();
  std::string text = ScreenText(Frame::Of(screen));
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(output_fd_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd fd{output_fd_, POLLOUT, 0};
      if (poll(&fd, 1, 1000) <= 0) {
        output_error_ = EAGAIN;
        return;
      }
    } else {
      // A full disk, or a reader that has gone away (EPIPE: SIGPIPE is
      // ignored): the screen was not delivered.
      output_error_ = n < 0 ? errno : EIO;
      return;
    }
  }
}

}  // namespace routepik
