// routepik-assoc: lists, checks, adds, edits and removes routepik's
// associations (assoc/assoc_command.h, routepik-assoc(1)).
#include <string>
#include <vector>

#include "assoc/assoc_command.h"
#include "host/host.h"

int main(int argc, char** argv) {
  routepik::InstallHost(&routepik::PlatformHost());
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return routepik::RoutepikAssoc(args);
}
