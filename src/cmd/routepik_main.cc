// routepik: the program on a POSIX host. It runs the program on the host's
// display (console/display_session.h), with the project's interpreter
// for its DOS commands, and returns its exit code. A terminal that cannot
// be addressed ends with a one-line reason and exit code 1 before anything
// is drawn (an open request has removed the earlier launch script by then).
// A final screen that cannot be written to standard output ends with exit
// code 255. Started by fm-open (which names it a status file), it ends
// with fm-open, as by a hangup: its menu holds the terminal raw, and
// nobody would be left to answer it. The name of the clicked file that
// fm-open hands on (kListedNameVariable) is taken out of the environment
// and answers for its directory while that stays as it was.
#include <clocale>
#include <exception>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/display_session.h"
#include "console/end_status.h"
#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/host.h"
#include "host/process.h"
#include "shell/command_runner.h"

int main(int argc, char** argv) {
  routepik::InstallHost(&routepik::PlatformHost());
  // The clicked file's name as fm-open found it, so that its directory is
  // not listed again while it stays as it was.
  routepik::TakeListedNameFromEnvironment();
  if (routepik::GetEnvironment(routepik::kEndStatusVariable).value_or("") !=
      "") {
    routepik::EndWhenStarterEnds();
  }
  // Only the character set follows the user's locale: numbers and dates
  // keep the program's own forms.
  std::setlocale(LC_CTYPE, "");
  std::vector<std::string> arguments = routepik::ProgramArguments(argc, argv);
  routepik::InterpreterRunner interpreter;
  routepik::InstallCommandRunner(&interpreter);
  routepik::HostDisplaySession display;
  try {
    const int exit_code =
        routepik::RunProgram(arguments, [&display] { return display.Open(); });
    return display.Finish(exit_code);
  } catch (const std::exception& e) {
    // Nothing of the program's own ends here.
    return display.Abandon(e.what());
  }
}
