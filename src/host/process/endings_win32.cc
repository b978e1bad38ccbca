// The endings of Windows (host/endings.h): a console control event (Ctrl+C
// or Ctrl+Break where the console still makes them, the window closed, the
// user logging off, the machine shutting down) and a crash run the ending
// hooks, then take their default course, so the exit status still tells
// what happened. There are no signals to ignore or pass on: a console's
// event reaches every process on it, a started program included, and while
// one runs this process lets Ctrl+C and Ctrl+Break go by, as a shell does,
// and waits for it at the others.
#include "host/process/endings_win32.h"

#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <atomic>

#include "host/endings.h"

namespace routepik {
namespace {

std::atomic<EndingHook> ending_hooks[2] = {nullptr, nullptr};
std::atomic<bool> passing_on{false};
std::atomic<HANDLE> running_program{nullptr};
std::atomic<bool> ended{false};
bool installed = false;

void RunHook(EndingStep step) {
  const EndingHook hook = ending_hooks[static_cast<int>(step)].load();
  if (hook != nullptr) hook();
}

BOOL WINAPI OnControlEvent(DWORD event) {
  const HANDLE program = running_program.load();
  if (program != nullptr) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // The program has the same event; its end comes before ours. The
    // system gives a closing console a few seconds.
    if (passing_on.load()) WaitForSingleObject(program, 4000);
  }
  RunEndingHooks();
  // The default handler ends the process as the event asks.
  return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RunEndingHooks();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void RunEndingHooks() {
  if (ended.exchange(true)) return;
  // The files first, as on every platform.
  RunHook(EndingStep::kRemoveFiles);
  RunHook(EndingStep::kGiveTerminalBack);
  ending_hooks[static_cast<int>(EndingStep::kGiveTerminalBack)].store(nullptr);
}

void InstallEndingTable() {
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
}

void SetEndingHook(EndingStep step, EndingHook hook) {
  ending_hooks[static_cast<int>(step)].store(hook);
}

void PassEndingsToStartedPrograms(bool on) { passing_on.store(on); }

// A console program has no SIGPIPE to end by: the failed write is left to
// the caller.
void EndWhenOutputReaderGoes(bool) {}
void OutputWriteFailed() {}

void NoteRunningProgram(void* process) {
  running_program.store(static_cast<HANDLE>(process));
}

// A console's resize comes to the console display as an input record of
// its own, read on its own flow: nothing is noted here.
int TerminalChangeWakeHandle() { return -1; }
bool TakeTerminalChanged() { return false; }

}  // namespace routepik
