// Signals while the program owns a terminal.
//
// Ending signals (SIGTERM, SIGHUP, SIGINT, SIGQUIT) and crashes (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) first give the terminal back (the
// restore bytes are written and the saved modes set again), then the
// signal takes its default course, so the exit status still tells what
// happened. SIGTSTP gives the terminal back before the program stops.
// SIGWINCH and SIGCONT are only noted: they wake SignalWakeFd() and
// TakeTerminalChanged() reports them, for the display to lay out and draw
// everything again on its own flow.
//
// Files being written are removed by the ending signals (and, once the
// terminal's handlers are installed, by crashes) before the signal takes
// its course (RegisterTemporaryFile), so that a program killed while
// writing leaves no half-made file behind.
//
// A signal that was ignored when the program started (nohup, a parent that
// shields its children) stays ignored.
#ifndef ROUTEPIK_HOST_TERMINAL_SIGNALS_H_
#define ROUTEPIK_HOST_TERMINAL_SIGNALS_H_

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace routepik {

// Installs the handlers (once; later calls do nothing).
void InstallTerminalSignalHandlers();

// What giving the terminal back means: write the bytes to fd, then set
// the modes. Bytes beyond a few hundred are cut. Safe to call again at any
// time (the handlers never see a half-made copy).
void SetTerminalRestore(int fd, const termios& modes, std::string_view bytes);
// The terminal is ours no more: the handlers restore nothing.
void ClearTerminalRestore();

// A descriptor that becomes readable when a resize or a continue was noted;
// -1 before InstallTerminalSignalHandlers.
int SignalWakeFd();
// True when a resize or a continue was noted since the last call; drains
// the wake descriptor.
bool TakeTerminalChanged();

// Notes a file that an ending signal or a crash must remove; arms the
// ending signals SIGTERM, SIGHUP, SIGINT and SIGQUIT if nothing has yet, so
// that this holds with no terminal too. Gives the slot to pass to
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
