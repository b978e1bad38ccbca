// What fm-open knows of a hook's run, and the endings it passes on while
// the hook's programs run.
#ifndef ROUTEPIK_FMOPEN_HOOK_RUN_H_
#define ROUTEPIK_FMOPEN_HOOK_RUN_H_

#include <optional>
#include <string>

#include "host/endings.h"
#include "host/process.h"
#include "shell/interpreter.h"

namespace routepik {

// What is known of a hook's run once it is over.
struct HookRun {
  int exit_code = 0;  // the exit code of its last program
  // Whether it started any program (routepik is one).
  bool started_any = false;
  // The last program the launch script tried and how it fared; nothing
  // where cmd.exe ran it, which tells only its exit code.
  std::optional<Interpreter::StartTry> last_start;
  // The redirection onto the file being opened that the interpreter
  // refused, as written; nothing where cmd.exe ran it.
  std::optional<std::string> refused_redirection;
};

// routepik holds the terminal raw at its menu: ended without it, fm-open
// would leave it running with nobody to give the terminal back.
struct EndingsPassedOn {
  EndingsPassedOn() { PassEndingsToStartedPrograms(true); }
  ~EndingsPassedOn() { PassEndingsToStartedPrograms(false); }
  EndingsPassedOn(const EndingsPassedOn&) = delete;
  EndingsPassedOn& operator=(const EndingsPassedOn&) = delete;
};

// A program of the hook ended by a signal (routepik killed at its menu)
// leaves the terminal as it held it: its modes as fm-open found them are
// put back.
struct TerminalModesKept {
  TerminalModesKept() { KeepTerminalModesForStartedPrograms(true); }
  ~TerminalModesKept() { KeepTerminalModesForStartedPrograms(false); }
  TerminalModesKept(const TerminalModesKept&) = delete;
  TerminalModesKept& operator=(const TerminalModesKept&) = delete;
};

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_HOOK_RUN_H_
