// src/fmopen/ holds fm-open, the file manager's Open. It uses shell/,
// install/ (what a hook script is), openwith/, console/, base/ and the
// host's interfaces.
//
// The file manager's Open. "fm-open FILE [FMDIR]" runs, from the
// file-manager directory FMDIR (default $ROUTEPIK_FMDIR), the batch file
// named after FILE's extension with FILE's DOS path as %1, through the
// project's interpreter, and ends with the exit code of the batch file's
// last program. A file manager such as mc, ranger or lf calls it as its
// opener.
//
// FILE is a DOS path only when it begins with a drive letter and a colon;
// anything else is a host path, relative to the current directory, in
// which a backslash is part of a name. FMDIR is a DOS path also when it
// holds a backslash ("\XTGOLD"). Before it runs anything, fm-open
// knows what the hook would do, and says why when a file cannot be routed;
// ROUTEPIK_FALLBACK then names the host opener that gets such a file. A
// routed file is recorded for the interpreter that runs the hook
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

// Runs fm-open with its arguments (without the program name; "--" first
// ends the options, so that a FILE may begin with "-"); gives its exit
// code: the batch file's last program's; the fallback opener's when the
// file is not routed and ROUTEPIK_FALLBACK is set (127 when it cannot be
// started); 1 when the file cannot be opened (the reason on standard
// error), or when the help asked for cannot be written; 2 on a usage
// error. A failure of fm-open itself waits for a key when standard input
// and standard error are a terminal, unless ROUTEPIK_PAUSE is "0".
//
// A batch file that starts routepik runs with ROUTEPIK_STATUS naming a
// file of fm-open's own (console/end_status.h). Afterwards, when no
// program was started, or the chosen one could not be, fm-open says why in
// a line after the hook's own output (the program not found, with its
// entry and association file; the association file's line at fault and
// its mend, or the failure, after the error exit; a kind taught or not;
// routepik not started, with the hook's word for it; the terminal
// unusable, the size notice left), waits for a key as above, and ends with
// the code of that end (kExitTaught ... kExitTerminal).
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
