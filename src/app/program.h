// The program's entry: start-up, the choice of mode, and the ends.
#ifndef ROUTEPIK_APP_PROGRAM_H_
#define ROUTEPIK_APP_PROGRAM_H_

#include <string>
#include <vector>

namespace routepik {

// Runs routepik with the host's arguments (without the program name) on the
// installed display, clock and file system, and returns the exit code: 0
// after the normal exit, the not-found end and the error exit, 255 after
// the failure report. Calls Display::Finish before it returns.
int RunProgram(const std::vector<std::string>& arguments);

// The error exit of the open-with workflow: clears the screen in the
// current pair, prints its three lines in 7 on 0 and ends the program.
[[noreturn]] void ErrorExit();

}  // namespace routepik

#endif  // ROUTEPIK_APP_PROGRAM_H_
