// Starting host programs: one narrow interface in front of fork and execve,
// so that the command interpreter can be tested with a recording fake. A
// program is always started from its host path with plain words; no shell
// ever sees them.
#ifndef ROUTEPIK_HOST_PROCESS_H_
#define ROUTEPIK_HOST_PROCESS_H_

#include <string>
#include <vector>

namespace routepik {

struct ProcessRequest {
  std::string program;                 // host path handed to execve
  std::vector<std::string> arguments;  // argv[1] on (argv[0] is program)
  int stdin_fd = -1;                   // -1: the caller's own
  int stdout_fd = -1;                  // -1: the caller's own
};

struct ProcessResult {
  // 0 when the program ran; otherwise the errno that kept it from starting
  // (from fork or execve), and exit_code is meaningless.
  int start_error = 0;
  // The program's exit status, or 128 + the signal that ended it.
  int exit_code = 0;
};

class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts the program and waits until it has ended.
  virtual ProcessResult Run(const ProcessRequest& request) = 0;
};


// The starter of the installed host (host.h), which the interpreter and
// RunCommand use.
ProcessStarter& CurrentProcessStarter();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_PROCESS_H_
