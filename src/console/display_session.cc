/*
 * Ties the program-wide display pointer to one owned display: it is installed only after a
 * successful open and cleared before the display is destroyed.
 */
#include "console/display_session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "host/host.h"

namespace routepik {

HostDisplaySession::~HostDisplaySession() { GiveBack(); }

bool HostDisplaySession::Open() {
  std::string error;
  display_ = CurrentHost().OpenDisplay(&error);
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
    // Must be read before GiveBack destroys the display; an error here replaces even a zero exit
    // code.
    if (const int err = display_->OutputError()) {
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

// Runs again from the destructor after Finish or Abandon, when display_ is already null and the
// reset does nothing.
void HostDisplaySession::GiveBack() {
  InstallDisplay(nullptr);
  display_.reset();
}

}  // namespace routepik
