#include "console/display_session.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "host/file_system.h"
#include "host/host.h"
#include "host/standard_text.h"

namespace routepik {

HostDisplaySession::~HostDisplaySession() { GiveBack(); }

bool HostDisplaySession::Open() {
  std::string error;
  display_ = CurrentHost().OpenDisplay(&error);
  if (display_ == nullptr) {
    WriteStandardText(kStandardError, "routepik: " + error + "\n");
    return false;
  }
  InstallDisplay(display_.get());
  return true;
}

int HostDisplaySession::Finish(int exit_code) {
  InstallDisplay(nullptr);
  if (display_ != nullptr) {
    if (const int err = display_->OutputError()) {
      if (err != EPIPE) {
        WriteStandardText(kStandardError,
                          std::string("routepik: cannot write the screen: ") +
                              std::strerror(err) + "\n");
      }
      exit_code = 255;
    }
  }
  GiveBack();
  return exit_code;
}

int HostDisplaySession::Abandon(const char* what) {
  GiveBack();
  WriteStandardText(kStandardError, std::string("routepik: ") + what + "\n");
  return 255;
}

// Runs again from the destructor after Finish or Abandon, when display_ is already null and the
// reset does nothing.
void HostDisplaySession::GiveBack() {
  InstallDisplay(nullptr);
  display_.reset();
}

}  // namespace routepik
