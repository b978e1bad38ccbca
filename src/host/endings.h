// The ending hooks: what the program does first when something outside it
// ends it (on POSIX, every signal whose default action ends the process:
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, the crashes, SIGUSR1, SIGALRM, the
// real-time signals, ...). An ending first removes the files being written
// (RegisterTemporaryFile), then gives the terminal back (the terminal
// hook), then takes its default course, so the exit status still tells
// what happened. Before the program stops (Ctrl+Z) the terminal is given
// back too.
//
// A write past the file size limit or to a reader that has gone fails and
// becomes a failure like any other; a resize of the terminal or a continue
// after a stop is only noted (TakeTerminalChanged), for the display to lay
// out and draw everything again on its own flow. What was ignored when the
// program started stays ignored, and what something in the process watched
// before (a sanitizer's crash handler) is left to it.
#ifndef ROUTEPIK_HOST_ENDINGS_H_
#define ROUTEPIK_HOST_ENDINGS_H_

#include <cstddef>
#include <string_view>

namespace routepik {

// Installs the endings (once; later calls do nothing). The host object
// does it when a main installs it; a display and a file being written make
// sure of it.
void InstallEndingTable();

// Notes a file that an ending must remove; installs the endings if nothing
// has yet. Gives the slot to pass to ForgetTemporaryFile, or -1 when the
// path cannot be noted (the table of kTemporaryFileSlots paths of under
// kTemporaryPathMax bytes is full, or the path is longer): such a file is
// left behind by an ending.
inline constexpr int kTemporaryFileSlots = 16;
inline constexpr size_t kTemporaryPathMax = 4096;
int RegisterTemporaryFile(std::string_view path);
// The file was removed or renamed into place: an ending leaves it alone.
// A slot of -1 is ignored.
void ForgetTemporaryFile(int slot);

// A step of an ending. It runs inside a signal handler: it may use only
// what is async-signal-safe, and must never see a half-made state.
using EndingHook = void (*)();
enum class EndingStep { kRemoveFiles, kGiveTerminalBack };
// Sets the hook of a step (nullptr: nothing). The files are removed first:
// giving the terminal back can block on a stuck terminal.
void SetEndingHook(EndingStep step, EndingHook hook);

// While on (off at start), an ending that comes while a program started
// through the process starter (process.h) runs is passed on to that
// program alone, not to the process group (which the program that started
// this one may share); this process waits for the program to end, then
// ends by the same signal, its ending hooks run. SIGINT and SIGQUIT, which
// the terminal sends the whole foreground group, are ignored while a
// program runs, as before. Off, an ending ends this process at once, and
// the program runs on.
void PassEndingsToStartedPrograms(bool on);

// While on (off at start), a write to standard output that failed because
// its reader has gone (a pipe whose reading end is closed, as `| head`
// leaves it) ends the process quietly, as a program that SIGPIPE ended:
// the ending hooks, then the end by that signal (141 from a shell).
// SIGPIPE itself stays ignored, so that a write to a file (a FIFO among
// them) still fails with its own error. The programs whose output goes to
// pipes as text (routepik-assoc, fm-open, dosshell) turn it on; routepik
// keeps its own exit codes.
void EndWhenOutputReaderGoes(bool on);
// After a write to standard output failed: ends the process as above when
// that is on and standard output is a pipe or a socket whose reader has
// gone; returns otherwise. Windows has no such ending: it returns.
void OutputWriteFailed();

// A handle (a descriptor on POSIX) that becomes readable when a resize or
// a continue was noted; -1 before InstallEndingTable.
int TerminalChangeWakeHandle();
// True when a resize or a continue was noted since the last call; drains
// the wake handle.
bool TakeTerminalChanged();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_ENDINGS_H_
