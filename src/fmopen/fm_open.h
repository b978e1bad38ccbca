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

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/clicked_file.h"

namespace routepik {

// fm-open's exit codes when no program the batch file started gives one.
// 1 also ends a program held back because the clicked file changed
// (shell/interpreter.h).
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
int FileManagerOpen(const std::vector<std::string>& args);

// Removes the launch script an earlier open left in host_dir: the file
// its DOS name NEXT.BAT leads to, and so on until none does or the one it
// leads to is read-only (kept). Empty when done; otherwise the script it
// cannot remove and why, "PATH (reason)", the reason a failure's message.
std::string RemoveEarlierLaunchScript(const std::string& host_dir);

// What fm-open does with a file, decided before anything runs.
struct OpenPlan {
  // Empty when the file is routed; otherwise why not, a line for the
  // terminal (names quoted through QuotedName or ConsoleText).
  std::string refusal;
  // Whether the fallback opener may take the file instead (it exists).
  bool may_fall_back = false;
  std::string host_path;   // the file as a host opener is given it
  std::string dos_path;    // CP437, with short names: %1 of the batch file
  std::string host_dir;    // the file-manager directory
  std::string batch_path;  // host path of the extension's batch file
  std::string batch_name;  // "TXT.BAT"
  // Whether the batch file starts routepik (StartsRoutepik): then an
  // earlier open's NEXT.BAT goes before it runs, and what routepik tells
  // of its end is read afterwards. The command word that starts it.
  bool starts_routepik = false;
  std::string routepik_word;
  // The routed file as the interpreter checks it when the program starts:
  // dos_path, the host path it leads to now, and which file it is.
  ClickedFile clicked;
};

OpenPlan PlanFileManagerOpen(const std::string& file,
                             const std::string& fm_dir);

// An absolute host path with "." and ".." taken out and slashes single;
// symbolic links stay, so the path is the one the user sees.
std::string AbsoluteHostPath(const std::string& path);

// Whether a command word names routepik: ROUTEPIK, ROUTEPIK.EXE or
// ROUTEPIK.COM in any directory, in any case.
bool IsRoutepikWord(std::string_view word);

// Whether a batch file's lines start routepik: a line whose command word
// (after "@" and "CALL") is a routepik word.
bool StartsRoutepik(const std::vector<std::string>& lines);
// That command word as the first such line writes it ("" when none).
std::string RoutepikWordOf(const std::vector<std::string>& lines);

// The host directory that a file-manager directory argument names (a DOS
// path when it begins with a drive and a colon or holds a backslash, else
// a host path), or nullopt when it is no directory.
std::optional<std::string> FileManagerHostDirectory(const std::string& dir);

// The words of ROUTEPIK_FALLBACK's text, split at blanks (no quoting).
std::vector<std::string> FallbackWords(std::string_view text);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_FM_OPEN_H_
