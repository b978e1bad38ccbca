// Signals, by one table for routepik, dosshell and fm-open.
//
// Every signal whose default action ends the process (all but SIGKILL and
// SIGSTOP, which cannot be caught: SIGTERM, SIGHUP, SIGINT, SIGQUIT, the
// crashes, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
// the real-time signals, ...) first removes the files being written
// (RegisterTemporaryFile) and gives the terminal back (the restore bytes
// are written and the saved modes set again), then takes its default
// course, so the exit status still tells what happened.
//
// SIGXFSZ and SIGPIPE are ignored: a write past the file size limit or to
// a reader that has gone fails (EFBIG, EPIPE) and becomes a failure like
// any other. SIGTSTP gives the terminal back before the program stops.
// SIGWINCH and SIGCONT are only noted: they wake SignalWakeFd() and
// TakeTerminalChanged() reports them, for the display to lay out and draw
// everything again on its own flow.
//
// A signal that was ignored when the program started (nohup, a parent that
// shields its children) stays ignored, and one that something in the
// process watched before (a sanitizer's crash handler) is left to it.
#ifndef ROUTEPIK_HOST_TERMINAL_SIGNALS_H_
#define ROUTEPIK_HOST_TERMINAL_SIGNALS_H_

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string_view>

namespace routepik {

// Installs the table's handlers (once; later calls do nothing). The mains
// call it first of all; a display and a file being written make sure of
// it.
void InstallSignalTable();

// Reads what each signal was set to when the process started, if that has
// not been done: before the process changes any disposition of its own.
void NoteStartSignalDispositions();
// In a child between fork and execve (async-signal-safe): every signal
// gets the disposition the process inherited at start, so the program
// started finds SIGPIPE at its default and a signal ignored by nohup still
// ignored.
void ResetSignalsForExec();

// What giving the terminal back means: write the bytes to fd, then set
// the modes. Bytes beyond a few hundred are cut. Safe to call again at any
// time (the handlers never see a half-made copy).
void SetTerminalRestore(int fd, const termios& modes, std::string_view bytes);
// The terminal is ours no more: the handlers restore nothing.
void ClearTerminalRestore();

// A descriptor that becomes readable when a resize or a continue was noted;
// -1 before InstallSignalTable.
int SignalWakeFd();
// True when a resize or a continue was noted since the last call; drains
// the wake descriptor.
bool TakeTerminalChanged();

// Notes a file that an ending signal must remove; installs the table if
// nothing has yet. Gives the slot to pass to
// ForgetTemporaryFile, or -1 when the path cannot be noted (the table of
// kTemporaryFileSlots paths of under kTemporaryPathMax bytes is full, or
// the path is longer): such a file is left behind by a signal.
inline constexpr int kTemporaryFileSlots = 16;
inline constexpr size_t kTemporaryPathMax = 4096;
int RegisterTemporaryFile(std::string_view path);
// The file was removed or renamed into place: a signal leaves it alone.
// A slot of -1 is ignored.
void ForgetTemporaryFile(int slot);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_SIGNALS_H_
