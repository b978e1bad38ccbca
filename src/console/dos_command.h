// DOS commands run through the command interpreter.
#ifndef ROUTEPIK_CONSOLE_DOS_COMMAND_H_
#define ROUTEPIK_CONSOLE_DOS_COMMAND_H_

#include <optional>
#include <string>
#include <string_view>

namespace routepik {

// Where a command interpreter's own output goes when it is not redirected,
// and where the lines typed at it come from.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  // CP437 text; "\r\n" ends a line.
  virtual void Write(std::string_view text) = 0;
  // A started program is about to use the terminal, and has ended.
  virtual void BeforeProgram() {}
  virtual void AfterProgram() {}
  // A line the user types, CP437 without its line end (the answer to a
  // question, or a line at the prompt); nullopt once no line can come.
  virtual std::optional<std::string> ReadLine() { return std::nullopt; }
};

// The built-in command interpreter as RunCommand reaches it. The programs
// install the project's own (shell/command_runner.h); with none installed
// the interpreter cannot be started.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs one command text (CP437) with `console` as its console; an empty
  // text reads commands at the interpreter's prompt until EXIT or until no
  // line can come.
  virtual void Run(std::string_view command, ConsoleSink& console) = 0;
};

// Whether batch files, the hook script and the launch script among them,
// are run by the host's own interpreter (cmd.exe on Windows) rather than
// by the project's.
bool HostInterpreterRunsBatchFiles();

// nullptr: none.
void InstallCommandRunner(CommandRunner* runner);
CommandRunner* InstalledCommandRunner();

// Runs one command text through the interpreter and returns when it has
// ended. Over 124 characters: Failure(kIllegalFunctionCall), nothing runs.
// With COMSPEC unset the installed runner runs inside the program and
// writes to the screen at the cursor (none installed:
// Failure(kIllegalFunctionCall), the interpreter cannot be started); with
// COMSPEC set, that program is started with "/C" and the command. The command's
// own result is never a failure. The timer countdown stands still meanwhile.
void RunCommand(std::string_view command);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_DOS_COMMAND_H_
