// Which display routepik runs on: the terminal when standard input and
// output are both terminals (on Windows: the console), otherwise the
// stream.
#ifndef ROUTEPIK_HOST_TERMINAL_DISPLAY_CHOICE_H_
#define ROUTEPIK_HOST_TERMINAL_DISPLAY_CHOICE_H_

#include <memory>
#include <string>

#include "host/display.h"

namespace routepik {

// The display for this process, or nullptr with a one-line reason in
// *error when the terminal cannot be addressed (TERM unset, dumb or
// unknown).
std::unique_ptr<Display> OpenTerminalOrStreamDisplay(std::string* error);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_DISPLAY_CHOICE_H_
