// dosshell [/C COMMAND...]: the command interpreter (shell/dosshell.h).
#include <string>
#include <vector>

#include "host/terminal/signals.h"
#include "shell/dosshell.h"

int main(int argc, char** argv) {
  routepik::InstallSignalTable();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return routepik::RunDosShell(args);
}
