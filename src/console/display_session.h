// The display of one run of routepik: opened from the host when the
// program asks for it (after an open request has removed the earlier
// launch script), installed as the program-wide display, and given back
// at the end, before any reason is shown.
#ifndef ROUTEPIK_CONSOLE_DISPLAY_SESSION_H_
#define ROUTEPIK_CONSOLE_DISPLAY_SESSION_H_

#include <memory>

#include "host/display.h"

namespace routepik {

class HostDisplaySession {
 public:
  HostDisplaySession() = default;
  ~HostDisplaySession();
  HostDisplaySession(const HostDisplaySession&) = delete;
  HostDisplaySession& operator=(const HostDisplaySession&) = delete;

  // Opens and installs the display; false, with a one-line reason on
  // standard error, when the terminal cannot be addressed.
  bool Open();
  // The run ended with exit_code: gives the display back and returns the
  // exit code, or 255 when the final screen could not be written to
  // standard output (with a one-line reason, unless the reader has gone).
  int Finish(int exit_code);
  // The run ended through an exception that is none of the program's own:
  // gives the display back, then shows the reason; returns 255.
  int Abandon(const char* what);

 private:
  void GiveBack();

  std::unique_ptr<Display> display_;
};

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_DISPLAY_SESSION_H_
