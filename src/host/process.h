// Starting host programs: one narrow interface in front of fork and execve,
// so that the command interpreter can be tested with a recording fake. A
// program is always started from its host path with plain words; no shell
// ever sees them.
#ifndef ROUTEPIK_HOST_PROCESS_H_
#define ROUTEPIK_HOST_PROCESS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/host_error.h"

namespace routepik {

struct ProcessRequest {
  std::string program;                 // host path handed to execve
  std::vector<std::string> arguments;  // argv[1] on (argv[0] is program)
  // The program's standard input and output: handles of the host file
  // system (file_system.h), -1 for the caller's own.
  int input = -1;
  int output = -1;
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
  // Starts the program and waits until it has ended.
  virtual ProcessResult Run(const ProcessRequest& request) = 0;
};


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
