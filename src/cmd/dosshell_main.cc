// dosshell: the project's command interpreter as a program, in place of
// COMMAND.COM. "dosshell /C COMMAND..." runs one command (the words after
// /C joined with blanks) and exits with the exit code of the last program
// it started; "dosshell" alone reads commands at a prompt until EXIT or the
// end of its input. Drives come from ROUTEPIK_DRIVES.
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/cp437.h"
#include "host/drive_map.h"
#include "host/interpreter.h"

namespace {

constexpr char kUsage[] =
    "Usage: dosshell [/C COMMAND...]\n"
    "  /C COMMAND  run one command (a batch file with its arguments) and exit\n"
    "              with the exit code of the last program it started\n"
    "  (none)      read commands at a prompt until EXIT\n";

bool IsSwitchC(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '/' && (arg[1] == 'C' || arg[1] == 'c');
}

}  // namespace

int main(int argc, char** argv) {
  using routepik::Interpreter;
  std::vector<std::string> args(argv + 1, argv + argc);
  routepik::LoadDriveMap();
  routepik::StdoutConsole console;
  Interpreter interpreter(console);

  if (args.empty()) {
    while (!interpreter.exit_requested()) {
      console.Write(interpreter.PromptText());
      std::optional<std::string> line = console.ReadLine();
      if (!line) {
        console.Write("\r\n");
        break;
      }
      interpreter.RunLine(*line);
    }
    return interpreter.last_exit_code();
  }

  if (args[0] == "/?") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!IsSwitchC(args[0])) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // "/CDIR" is "/C DIR", as COMMAND.COM takes it.
  std::string command = args[0].substr(2);
  for (size_t i = 1; i < args.size(); ++i) {
    if (!command.empty()) command += ' ';
    command += args[i];
  }
  interpreter.RunLine(routepik::Utf8ToCp437(command));
  return interpreter.last_exit_code();
}
