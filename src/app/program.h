// src/app/ holds the program itself: start-up, the choice of mode from the
// command line and the usage and help screens. It uses the workflows
// (install/, openwith/), screens/, console/ and base/.
//
// The program's entry: start-up, the choice of mode, and the ends.
#ifndef ROUTEPIK_APP_PROGRAM_H_
#define ROUTEPIK_APP_PROGRAM_H_

#include <functional>
#include <string>
#include <vector>

namespace routepik {

// Runs routepik with the host's arguments (without the program name) on the
// installed display, clock and file system, and returns the exit code: 0
// after the normal exit, the not-found end and the error exit, 255 after
// the failure report. Calls Display::Finish before it returns.
//
// The mode is chosen from the command text before anything is shown; for
// an open request the earlier launch script is removed first of all
// (ClearEarlierLaunchScript). Only then is open_display called (when
// given), to install the display: false ends the run with exit code 1,
// the reason being the caller's to tell. Then start-up (text mode,
// 80 x 25, 7 on 0, cleared), and the mode: empty -> ShowUsage; "/CONFIG"
// -> RunInstaller and its closing text; "/H", "-H", "/?", "-?", "?", "H"
// -> ShowHelp; anything else (and a command line not carried whole) ->
// RunOpenRequest on a program-wide copy of the text, then the screen is
// cleared. Then the normal exit: timer event stopped, 7 on 0, EndProgram.
// A failure no handler catches ends with the failure report.
int RunProgram(const std::vector<std::string>& arguments,
               const std::function<bool()>& open_display = {});

}  // namespace routepik

#endif  // ROUTEPIK_APP_PROGRAM_H_
