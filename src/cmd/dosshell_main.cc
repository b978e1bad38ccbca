// dosshell [/C COMMAND...]: the command interpreter (shell/dosshell.h).
#include <string>
#include <vector>

#include "host/endings.h"
#include "host/host.h"
#include "shell/dosshell.h"

int main(int argc, char** argv) {
  routepik::InstallHost(&routepik::PlatformHost());
  // Its output is text for a pipe as much as for a terminal.
  routepik::EndWhenOutputReaderGoes(true);
  std::vector<std::string> args = routepik::ProgramArguments(argc, argv);
  return routepik::RunDosShell(args);
}
