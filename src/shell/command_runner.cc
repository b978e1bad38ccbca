#include "shell/command_runner.h"

#include <optional>
#include <string>

#include "shell/interpreter.h"

namespace routepik {

void InterpreterRunner::Run(std::string_view command, ConsoleSink& console) {
  Interpreter interpreter(console);
  if (!command.empty()) {
    interpreter.RunLine(command);
    return;
  }
  while (!interpreter.exit_requested()) {
    console.Write(interpreter.PromptText());
    std::optional<std::string> line = console.ReadLine();
    if (!line) break;
    interpreter.RunLine(*line);
  }
}

}  // namespace routepik
