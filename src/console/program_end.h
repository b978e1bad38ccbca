// The end of the program. EndProgram never returns: it unwinds to the
// program's entry (RunProgram, app/program.h) by throwing ProgramEnd, which
// carries the exit code. Nothing but the entry may catch ProgramEnd.
#ifndef ROUTEPIK_CONSOLE_PROGRAM_END_H_
#define ROUTEPIK_CONSOLE_PROGRAM_END_H_

namespace routepik {

class Failure;

struct ProgramEnd {
  int exit_code;
};

// Closes every open file (writing out what was written; see text_file.h),
// stops the timer event and ends the program with exit code 0. The screen
// stays as last drawn, cursor included.
[[noreturn]] void EndProgram();

// Ends the program through a failure that no handler caught: the failure
// report (line end, "<message> in line No line number in module ROUTEPIK at
// address XXXX:XXXX", line end), files still open are discarded, the key
// prompt "Hit any key to return to system" when neither input nor output is
// redirected, exit code 255.
[[noreturn]] void ReportFailureAndEnd(const Failure& failure);

// Ends the program because the user left the notice of a terminal too
// small to show the screen: holds the timer event, drops every file still
// open for writing (none is left partly written) and ends the program with
// exit code 1, as on a terminal that cannot be used. The screen stays as
// last drawn. Left while the failure report waits for its key, the program
// ends as the report ends it (exit code 255).
[[noreturn]] void EndOnUnusableTerminal();

// The error exit of the open-with workflow: holds the timer event, clears
// the screen in the current pair, prints in 7 on 0 an empty line, "Error in
// the command line", "Please, check the spelling.", "Type ROUTEPIK /H to
// get help." and an empty line, drops every file still open for writing
// (none is left partly written) and ends the program with exit code 0.
[[noreturn]] void ErrorExit();

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_PROGRAM_END_H_
