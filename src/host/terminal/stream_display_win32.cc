#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include "host/terminal/stream_display.h"

namespace routepik {
// A console behind a redirected output still gives single keys without
// echo; its mode comes back at the end.
StreamDisplay::StreamDisplay(int input_fd, int output_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      input_(input_fd, KeyDecoder::Charset::kUtf8) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input_fd_ == 0 && GetConsoleMode(input, &mode)) {
    saved_modes_ = mode;
    if (SetConsoleMode(input, ENABLE_EXTENDED_FLAGS)) modes_saved_ = true;
  }
}

void StreamDisplay::RestoreInputModes() {
  if (!modes_saved_) return;
  modes_saved_ = false;
  SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE),
                 static_cast<DWORD>(saved_modes_));
}

}  // namespace routepik
