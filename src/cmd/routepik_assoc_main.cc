// routepik-assoc: lists, checks, adds, edits and removes routepik's
// associations (assoc/assoc_command.h, routepik-assoc(1)).
#include <string>
#include <vector>

#include "assoc/assoc_command.h"
#include "host/desktop_programs.h"
#include "host/host.h"
#include "host/standard_text.h"
#ifdef ROUTEPIK_DESKTOP_PROGRAMS
#include "host/desktop/desktop_programs_posix.h"
#endif

int main(int argc, char** argv) {
  routepik::InstallHost(&routepik::PlatformHost());
  routepik::SendStandardStreamsThroughHost();
#ifdef ROUTEPIK_DESKTOP_PROGRAMS
  routepik::InstallDesktopPrograms(&routepik::GioDesktopPrograms());
#endif
  std::vector<std::string> args = routepik::ProgramArguments(argc, argv);
  return routepik::RoutepikAssoc(args);
}
