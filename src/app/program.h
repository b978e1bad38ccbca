// src/app/ holds the program itself: start-up, the choice of mode from the
// command line, the error exit and the usage and help screens. It uses
// console/, screens/ and the workflows (openwith/, install/).
//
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
//
// Start-up (text mode, 80 x 25, 7 on 0, cleared), then the first mode that
// matches the command text: empty -> ShowUsage; "/CONFIG" -> RunInstaller
// and its closing text; "/H", "-H", "/?", "-?", "?", "H" -> ShowHelp;
// anything else -> RunOpenRequest on a program-wide copy of the text, then
// the screen is cleared. Then the normal exit: timer event stopped, 7 on 0,
// EndProgram. A failure no handler catches ends with the failure report.
int RunProgram(const std::vector<std::string>& arguments);

// The error exit of the open-with workflow: holds the timer event, clears
// the screen in the current pair, prints in 7 on 0 an empty line, "Error in
// the command line", "Please, check the spelling.", "Type ROUTEPIK /H to
// get help." and an empty line, drops every file still open for writing
// (none is left partly written), runs the cleanup set below and ends the
// program with exit code 0.
[[noreturn]] void ErrorExit();

// Sets the routine ErrorExit runs after dropping the open files and before
// it ends the program (nullptr: none). It stays set until replaced. A
// failure inside it is ignored: the error exit still ends with exit code 0.
using ErrorExitCleanup = void (*)();
void SetErrorExitCleanup(ErrorExitCleanup cleanup);

}  // namespace routepik

#endif  // ROUTEPIK_APP_PROGRAM_H_
