// How fm-open tells what happened: its exit codes, its one-line reasons
// on standard error, and the report of routepik's end after a hook.
#ifndef ROUTEPIK_FMOPEN_END_REPORT_H_
#define ROUTEPIK_FMOPEN_END_REPORT_H_

#include <string>

#include "fmopen/hook_run.h"
#include "fmopen/open_plan.h"

namespace routepik {

// fm-open's exit codes when no program the batch file started gives one.
// 1 also ends a program held back because the clicked file changed, and a
// launch line refused for a redirection onto it (shell/interpreter.h).
inline constexpr int kExitFailed = 1;             // said why (refused, ...)
inline constexpr int kExitUsage = 2;              // a wrong command line
inline constexpr int kExitTaught = 3;             // a kind taught
inline constexpr int kExitDeclined = 4;           // a teaching declined
inline constexpr int kExitRoutepikNotFound = 5;   // "File not found..."
inline constexpr int kExitErrorExit = 6;          // "Error in the command line"
inline constexpr int kExitProgramNotStarted = 7;  // the chosen program
inline constexpr int kExitRoutepikNotStarted = 8;  // the hook's routepik
inline constexpr int kExitTerminal = 9;            // routepik could not use it
inline constexpr int kExitFallbackNotStarted = 127;

// Writes "fm-open: MESSAGE" to standard error.
void PrintReason(const std::string& message);

// Waits for a key when standard input and standard error are a terminal,
// unless ROUTEPIK_PAUSE is "0": inside a file manager a message would
// vanish with the command screen.
void PauseForUser();

// Writes the reason as PrintReason does, waits for a key when standard
// input and standard error are a terminal (unless ROUTEPIK_PAUSE is "0"),
// and gives code.
int EndWithReason(const std::string& message, int code = kExitFailed);

// The command word of a program text, as the interpreter takes it from the
// launch command.
std::string CommandWordOf(const std::string& program);

// The kind an association file's DOS path names: "C:\OPENER\TXT.DAT" is
// TXT.
std::string KindOfAssociationPath(const std::string& path);

// After a hook that starts routepik, with the line routepik wrote to its
// status file (console/end_status.h): says, when no program was started
// or the chosen one could not be, what happened (a launch line refused for
// a redirection onto the file being opened names the entry and its
// association file, and ends with kExitFailed), and gives fm-open's exit
// code.
int AfterRoutepik(const OpenPlan& plan, const HookRun& run,
                  const std::string& line);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_END_REPORT_H_
