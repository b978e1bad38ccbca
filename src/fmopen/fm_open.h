// src/fmopen/ holds fm-open, the file manager's Open. It uses shell/,
// install/ (what a hook script is), openwith/, console/, base/ and the
// host's interfaces.
//
// The file manager's Open. "fm-open [--fmdir DIR] [--run-programs] [--]
// FILE..." opens each FILE in turn: it runs, from the file-manager
// directory DIR (default $ROUTEPIK_FMDIR), the batch file named after
// FILE's extension with FILE's DOS path as %1, through the project's
// interpreter; without one there, the install directory's hook script
// EXT.BAT in its place, as its copy would run (install_directory.h). A file
// manager such as mc, ranger or lf calls it as its opener.
//
// Every argument is read by one rule (IsDosPathArgument, open_plan.h).
// Before it runs anything, fm-open knows what the hook would do, and says
// why when a file cannot be routed; the fallback opener (fallback.h) then
// gets such a file, and a program file unless --run-programs has fm-open
// run it. A routed file is recorded for the interpreter that runs the hook
// (ROUTEPIK_CLICKED, shell/clicked_file.h), so that the program chosen
// starts on it or not at all.
#ifndef ROUTEPIK_FMOPEN_FM_OPEN_H_
#define ROUTEPIK_FMOPEN_FM_OPEN_H_

#include <string>
#include <vector>

#include "fmopen/end_report.h"
#include "fmopen/fallback.h"
#include "fmopen/open_plan.h"

namespace routepik {

// Runs fm-open with its arguments (without the program name): options
// first, "--" ending them, so that a FILE may begin with "-"; without
// "--", exactly two words of which the second names a directory are FILE
// FMDIR. Gives its exit code, the last file's: the batch file's last
// program's; the fallback opener's when the file is not routed (127 when
// it cannot be started); a program file's run with --run-programs; 1 when
// the file cannot be opened (the reason on standard error), or when the
// help asked for cannot be written; 2 on a usage error. While more files
// follow, a fallback runs as a child, the last one in fm-open's place. A
// failure of fm-open itself waits for a key when standard input and
// standard error are a terminal, unless ROUTEPIK_PAUSE is "0" or a
// fallback opens the file next.
//
// A batch file that starts routepik runs with ROUTEPIK_STATUS naming a
// file of fm-open's own (console/end_status.h). Afterwards, when no
// program was started, or the chosen one could not be, fm-open says why in
// a line after the hook's own output (the program not found, with its
// entry and association file; the association file's line at fault and
// its mend, or the failure, after the error exit; a kind taught with no
// program; routepik not started, with the hook's word for it; the terminal
// unusable, the size notice left), waits for a key as above, and ends with
// the code of that end (kExitTaught ... kExitTerminal). A kind just taught
// opens the file again at once, once, and that open's code is fm-open's
// (a kind taught with no program in entry A is not opened again); after a
// teaching declined, the fallback opens the file.
//
// Before a batch file that starts routepik runs, the file-manager
// directory's NEXT.BAT (the launch script an earlier open left) is
// removed, unless it is read-only (the user's own, pinned); when it cannot
// be removed, nothing runs, and fm-open says why and ends with 1. While a
// program the batch file started runs, SIGINT and SIGQUIT (the terminal's
// keys, which reach that program by themselves) do not end fm-open, and
// every other ending signal is passed on to that program
// (host/endings.h): fm-open ends by the signal once the program has ended.
// A program of the batch file that ends by a signal gets the terminal's
// modes put back as fm-open found them (host/process.h); routepik ends
// with fm-open where the host can ask for it. SIGCHLD is put back to its
// default first of all, however fm-open inherited it.
int FileManagerOpen(const std::vector<std::string>& args);

// Removes the launch script an earlier open left in host_dir: the file
// its DOS name NEXT.BAT leads to, and so on until none does or the one it
// leads to is read-only (kept). Empty when done; otherwise the script it
// cannot remove and why, "PATH (reason)", the reason a failure's message.
std::string RemoveEarlierLaunchScript(const std::string& host_dir);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_FM_OPEN_H_
