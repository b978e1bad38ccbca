// The project's command interpreter as the runner RunCommand reaches
// (console/dos_command.h). The routepik program installs it at start.
#ifndef ROUTEPIK_SHELL_COMMAND_RUNNER_H_
#define ROUTEPIK_SHELL_COMMAND_RUNNER_H_

#include <string_view>

#include "console/dos_command.h"

namespace routepik {

class InterpreterRunner : public CommandRunner {
 public:
  // A fresh interpreter for each command, as a child interpreter is.
  void Run(std::string_view command, ConsoleSink& console) override;
};

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_COMMAND_RUNNER_H_
