// Starting host programs: one narrow interface in front of fork and execve,
// so that the command interpreter can be tested with a recording fake. A
// program is always started from its host path with plain words; no shell
// ever sees them.
#ifndef ROUTEPIK_HOST_PROCESS_H_
#define ROUTEPIK_HOST_PROCESS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/host_error.h"

namespace routepik {

struct ProcessRequest {
  std::string program;                 // host path handed to execve
  std::vector<std::string> arguments;  // argv[1] on (argv[0] is program)
  // The program's standard input and output: handles that the host's
  // FileSystem (file_system.h) gave out, -1 for the caller's own.
  int input = -1;
  int output = -1;
  // The arguments are a command tail that the program parses itself (a
  // DOS program's tail, an interpreter's "/C" command): on Windows they
  // are joined by blanks into its command line as they are; otherwise
  // each argument is quoted by the C runtime's rules so that the program
  // reads back the very words. POSIX hands words either way.
  bool tail_as_is = false;
};

struct ProcessResult {
  // kNone when the program ran; otherwise what kept it from starting, and
  // exit_code is meaningless.
  HostError start_error = HostError::kNone;
  // The program's exit status, or 128 + the signal that ended it.
  int exit_code = 0;
};

class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts the program and waits until it has ended. The program may have
  // changed any directory: the DOS views this process keeps are forgotten
  // then (dos_directory.h).
  virtual ProcessResult Run(const ProcessRequest& request) = 0;
};

// Runs a program in place of this process, as a shell's exec would: the
// first word is the program, found on PATH unless it holds a separator,
// the others its arguments; it gets the environment and the signal
// dispositions this process started with. Returns only when the program
// cannot be started, with the host's words for why.
std::string RunInPlaceOfThisProcess(const std::vector<std::string>& words);

// Where the host's search finds a program by its name, as RunInPlace and
// a shell would look: a name holding a separator is taken as it is; others
// are looked for in each directory of PATH (an empty entry is the current
// directory) as a regular file this user may run. nullopt when none is.
std::optional<std::string> FindProgramOnPath(const std::string& name);

// Whether batch files are the host's own: on Windows the interpreter that
// COMSPEC names (cmd.exe) runs them, the hook script and NEXT.BAT
// included; elsewhere the project's interpreter does.
bool HostRunsBatchFiles();

// While on (off at start), the terminal's modes as they were when it was
// turned on are put back whenever a program started through the process
// starter ends by a signal: one killed while it held the terminal raw (a
// menu) cannot give it back itself. Nothing where no standard stream is
// a terminal, nor while this process is not in the terminal's foreground,
// nor on hosts whose programs end without signals.
void KeepTerminalModesForStartedPrograms(bool on);

// Puts the end of a started program's signal (POSIX's SIGCHLD) at its
// default for this process and for what it starts, however it was
// inherited: ignored, the system takes a program's end away before it can
// be waited for, and its exit code is lost. Nothing where the host has no
// such signal.
void WaitForProgramsByDefault();

// Asks the host to end this process, as a hangup ends it (its endings
// run), when the process that started it ends: a program that holds the
// terminal for the process that started it must not outlive it. Only
// this process is asked for: what it starts is never ended this way.
// Nothing where the host has no such request (only Linux has one).
void EndWhenStarterEnds();

// The number the host knows this process by.
int64_t CurrentProcessId();
// False only when no process of that number exists (one of another user
// may still exist).
bool ProcessMayExist(int64_t pid);

// The starter of the installed host (host.h), which the interpreter and
// RunCommand use.
ProcessStarter& CurrentProcessStarter();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_PROCESS_H_
