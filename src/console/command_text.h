// The program's command text: the arguments joined with single blanks,
// UTF-8 turned into code page 437, leading blanks (32 only) removed, a to z
// folded to upper case, cut before the first CR or NUL.
#ifndef ROUTEPIK_CONSOLE_COMMAND_TEXT_H_
#define ROUTEPIK_CONSOLE_COMMAND_TEXT_H_

#include <string>
#include <vector>

namespace routepik {

// Set once at start by the entry from the host's arguments (without the
// program name). A character that is not valid UTF-8 or has no CP437 form
// is not dropped (that would turn one path into another): it stands as
// character 31, which no name rule lets pass, and CommandLineIsWhole()
// turns false.
void SetCommandLine(const std::vector<std::string>& arguments);
bool CommandLineIsWhole();
std::string GetCommandText();
// The arguments SetCommandLine was given, each converted and folded as the
// command text is (no blank dropped).
std::vector<std::string> CommandArguments();
// The rules above on a raw CP437 tail.
std::string CommandTextOf(const std::string& cp437_tail);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_COMMAND_TEXT_H_
