#include "shell/dosshell.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "host/drive_map.h"
#include "host/endings.h"
#include "shell/interpreter.h"

namespace routepik {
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

int RunDosShell(const std::vector<std::string>& args) {
  LoadDriveMap();
  StdoutConsole console;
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
    if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0) {
      OutputWriteFailed();
      return 1;
    }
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
  interpreter.RunLine(Utf8ToCp437(command));
  return interpreter.last_exit_code();
}

}  // namespace routepik
