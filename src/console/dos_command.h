// DOS commands run through the command interpreter.
#ifndef ROUTEPIK_CONSOLE_DOS_COMMAND_H_
#define ROUTEPIK_CONSOLE_DOS_COMMAND_H_

#include <string_view>

namespace routepik {

// Runs one command text through the interpreter and returns when it has
// ended. Over 124 characters: Failure(kIllegalFunctionCall), nothing runs.
// With COMSPEC unset the built-in interpreter runs inside the program and
// writes to the screen at the cursor; with COMSPEC set, that program is
// started with "/C" and the command. The command's own result is never a
// failure. The timer countdown stands still meanwhile.
void RunCommand(std::string_view command);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_DOS_COMMAND_H_
