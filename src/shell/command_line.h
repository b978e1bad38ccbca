// One command line of the interpreter taken apart: the "@" that keeps it
// from being echoed, the redirections, the command word and its tail.
// Texts are CP437.
#ifndef ROUTEPIK_SHELL_COMMAND_LINE_H_
#define ROUTEPIK_SHELL_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace routepik {

struct Redirection {
  enum Kind { kOutput, kAppend, kInput };
  Kind kind;
  std::string target;  // "" when the line ends after the operator
};

struct CommandLine {
  bool quiet = false;  // one or more "@" before the command
  std::string word;    // the command word, as written
  // Everything after the word with the redirections taken out, unchanged:
  // the separator that follows the word and any blank before a redirection
  // stay, as a DOS program's command tail has them.
  std::string tail;
  std::vector<Redirection> redirections;
};

// Leading blanks, tabs and "@" are skipped. ">FILE", "> FILE", ">>FILE" and
// "<FILE" are taken out wherever they stand, with or without blanks before
// them; the target runs to the next blank, tab, "<" or ">". The word runs
// to the first blank or tab. Nothing else is special: ; | & $ ` and quotes
// are plain characters.
CommandLine ParseCommandLine(std::string_view line);

// The tail's words, split at blanks and tabs.
std::vector<std::string> SplitWords(std::string_view text);

// The text without the blanks and tabs at either end.
std::string TrimBlanks(std::string_view text);

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_COMMAND_LINE_H_
