// One command line of the interpreter taken apart: the "@" that keeps it
// from being echoed, the redirections, the command word and its tail; and
// the batch-file expansion of %0 to %9, %% and %NAME%. Texts are CP437.
#ifndef ROUTEPIK_HOST_COMMAND_LINE_H_
#define ROUTEPIK_HOST_COMMAND_LINE_H_

#include <functional>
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

// A batch line with its parameters put in: %0 to %9 from `parameters` (an
// absent one is empty), %% as one %, %NAME% as the value `lookup` gives
// (empty when unset), and a lone % dropped.
std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& parameters,
    const std::function<std::string(const std::string&)>& lookup);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_COMMAND_LINE_H_
