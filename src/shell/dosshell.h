// dosshell: the project's command interpreter as a program, in place of
// COMMAND.COM. "dosshell /C COMMAND..." runs one command (the words after
// /C joined with blanks) and ends with the exit code of the last program it
// started; "dosshell" alone reads commands at a prompt until EXIT or the end
// of its input. Drives come from ROUTEPIK_DRIVES.
#ifndef ROUTEPIK_SHELL_DOSSHELL_H_
#define ROUTEPIK_SHELL_DOSSHELL_H_

#include <string>
#include <vector>

namespace routepik {

// Runs dosshell with its arguments (without the program name); gives its
// exit code (2 on a usage error).
int RunDosShell(const std::vector<std::string>& args);

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_DOSSHELL_H_
