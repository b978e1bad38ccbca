#include "host/terminal/stream_display.h"

#include <string>

#include "host/terminal/fd_output.h"

namespace routepik {

StreamDisplay::~StreamDisplay() { RestoreInputModes(); }

void StreamDisplay::ReadInput() {
  input_.Read();
  // At the end of the input a trailing ESC is a key at once.
  input_.FlushLoneEsc();
}

std::string StreamDisplay::PollKey() {
  ReadInput();
  return input_.NextKey();
}

void StreamDisplay::WaitForInput(int timeout_ms) { input_.Wait(timeout_ms); }

bool StreamDisplay::InputEnded() {
  if (!input_.HasKey()) ReadInput();
  return input_.Ended() && !input_.HasKey();
}

void StreamDisplay::Finish(const CellBuffer& screen) {
  if (finished_) return;
  finished_ = true;
  RestoreInputModes();
  // A full disk, or a reader that has gone away (EPIPE: SIGPIPE is
  // ignored): the screen was not delivered.
  output_error_ = WriteWholly(output_fd_, ScreenText(Frame::Of(screen)));
}

}  // namespace routepik
