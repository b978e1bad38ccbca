/*
 * Chooses a display, installs it for the program and takes it back at the end. A session begins
 * with Open and ends through Finish, Abandon or the destructor, all of which go through GiveBack.
 */
#include "host/terminal/display_choice.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "console/screen.h"

#include "host/terminal/stream_display.h"
#include "host/terminal/terminal_display.h"

namespace routepik {

std::unique_ptr<Display> OpenHostDisplay(std::string* error) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    return TerminalDisplay::Open(error);
  }
  return std::make_unique<StreamDisplay>();
}

HostDisplaySession::~HostDisplaySession() { GiveBack(); }

bool HostDisplaySession::Open() {
  std::string error;
  display_ = OpenHostDisplay(&error);
  if (display_ == nullptr) {
    std::fprintf(stderr, "routepik: %s\n", error.c_str());
    return false;
  }
  InstallDisplay(display_.get());
  return true;
}

int HostDisplaySession::Finish(int exit_code) {
  InstallDisplay(nullptr);
  if (display_ != nullptr) {
    // Read before GiveBack, which destroys the display and the error it holds.
    if (const int err = display_->OutputError()) {
      // A reader that closed the pipe gets no message, but the exit code still becomes 255.
      if (err != EPIPE) {
        std::fprintf(stderr, "routepik: cannot write the screen: %s\n",
                     std::strerror(err));
      }
      exit_code = 255;
    }
  }
  GiveBack();
  return exit_code;
}

int HostDisplaySession::Abandon(const char* what) {
  GiveBack();
  std::fprintf(stderr, "routepik: %s\n", what);
  return 255;
}

void HostDisplaySession::GiveBack() {
  // Uninstalled before it is destroyed, so the installed pointer never dangles. Repeating this is
  // harmless, as the destructor does after Finish.
  InstallDisplay(nullptr);
  display_.reset();
}

}  // namespace routepik
