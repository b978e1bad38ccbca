// dosshell [/C COMMAND...]: the command interpreter (shell/dosshell.h).
#include <string>
#include <vector>

#include "host/host.h"
#include "host/standard_text.h"
#include "shell/dosshell.h"

int main(int argc, char** argv) {
  routepik::InstallHost(&routepik::PlatformHost());
  routepik::SendStandardStreamsThroughHost();
  std::vector<std::string> args = routepik::ProgramArguments(argc, argv);
  return routepik::RunDosShell(args);
}
