// src/host/process/ starts programs, with plain words and never through a
// shell (finding them by their DOS names is the interpreter's,
// shell/program_search.h), and holds the signal table of the endings. It
// uses only base/ and the host's interfaces.
//
// Starting programs on POSIX hosts.
#ifndef ROUTEPIK_HOST_PROCESS_PROCESS_POSIX_H_
#define ROUTEPIK_HOST_PROCESS_PROCESS_POSIX_H_

#include "host/process.h"

namespace routepik {

// fork + execve with the caller's environment and working directory. While
// the child runs, SIGINT and SIGQUIT are ignored by the caller (as a DOS
// program's Ctrl+C does not end its parent) and the child gets the caller's
// own dispositions back. While PassEndingsToStartedPrograms is on
// (host/endings.h), any other ending that comes is passed on to the child,
// and once the child has ended Run does not return: the caller ends by
// that signal.
class PosixProcessStarter : public ProcessStarter {
 public:
  ProcessResult Run(const ProcessRequest& request) override;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_PROCESS_PROCESS_POSIX_H_
