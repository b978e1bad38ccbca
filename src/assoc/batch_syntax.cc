#include "assoc/batch_syntax.h"

#include <algorithm>
#include <sstream>

#include "assoc/kind.h"
#include "assoc/terminal_text.h"
#include "base/cp437.h"
#include "openwith/association_file.h"
#include "openwith/launch_script.h"

namespace routepik {
namespace {

constexpr char kVariable[] = "VARIABLE";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The launch command with the file where routepik puts it, and where it
// stands in it.
struct Command {
  std::string text;
  size_t file_at = 0;
  size_t file_size = 0;
};

Command CommandOf(const AssocEntry& entry, std::string_view file) {
  Command c;
  c.file_size = file.size();
  if (entry.code == OptionsBefore) {
    c.text = entry.program + " " + entry.options + " ";
    c.file_at = c.text.size();
    c.text += file;
  } else {
    c.text = entry.program + " ";
    c.file_at = c.text.size();
    c.text += std::string(file) + " " + entry.options;
  }
  return c;
}

// A redirection at `at` (">", ">>" or "<"), read as the interpreter reads
// it: blanks, then the name up to a blank or the next "<" or ">".
BatchSign Redirection(const Command& c, size_t at, size_t* next,
                      std::string_view file) {
  const std::string& text = c.text;
  size_t i = at + 1;
  const bool input = text[at] == '<';
  const bool append = !input && i < text.size() && text[i] == '>';
  if (append) ++i;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const size_t name_at = i;
  while (i < text.size() && !IsBlank(text[i]) && text[i] != '<' &&
         text[i] != '>') {
    ++i;
  }
  *next = i;
  BatchSign sign;
  const std::string name = text.substr(name_at, i - name_at);
  sign.text = text.substr(at, append ? 2 : 1) + name;
  sign.onto_file = name_at == c.file_at && name.size() == c.file_size;
  const std::string shown = sign.onto_file ? ShownText(file) : ShownText(name);
  if (name.empty()) {
    sign.meaning = "a redirection without a name: nothing starts";
  } else if (input) {
    sign.meaning = "input from " + shown;
  } else if (append) {
    sign.meaning = "output is added to " + shown;
  } else {
    sign.meaning = "output replaces " + shown;
  }
  return sign;
}

// A "%" at `at`, read as a batch line's parameters are put in.
BatchSign Percent(const std::string& text, size_t at, size_t* next) {
  if (at + 1 >= text.size()) {
    *next = at + 1;
    return {"%", "a % alone, dropped"};
  }
  const char c = text[at + 1];
  if (c == '%') {
    *next = at + 2;
    return {"%%", "one %"};
  }
  if (c >= '0' && c <= '9') {
    *next = at + 2;
    return {text.substr(at, 2),
            c == '0' ? "the launch script's own name"
                     : "nothing (the launch script is given no parameters)"};
  }
  const size_t close = text.find('%', at + 1);
  if (close == std::string::npos) {
    *next = at + 1;
    return {"%", "a % alone, dropped"};
  }
  *next = close + 1;
  const std::string name = text.substr(at + 1, close - at - 1);
  return {text.substr(at, close + 1 - at),
          "the variable " + ShownText(name) + " at the time of the open"};
}

}  // namespace

std::vector<BatchSign> BatchSignsOf(const AssocEntry& entry,
                                    std::string_view file) {
  std::vector<BatchSign> signs;
  if (entry.options == kVariable) return signs;
  const Command c = CommandOf(entry, file);
  for (size_t i = 0; i < c.text.size();) {
    size_t next = i + 1;
    switch (c.text[i]) {
      case '>':
      case '<':
        signs.push_back(Redirection(c, i, &next, file));
        break;
      case '%':
        signs.push_back(Percent(c.text, i, &next));
        break;
      case '|':
        signs.push_back({"|", "a pipe (cmd.exe only)"});
        break;
      case '&':
        signs.push_back({"&", "a second command (cmd.exe only)"});
        break;
      case '^':
        signs.push_back({"^", "cmd.exe's escape"});
        break;
      default:
        break;
    }
    i = next;
  }
  return signs;
}

bool FailsUnderCmd(const AssocEntry& entry) {
  return CmdActsOn(entry.program) || CmdActsOn(entry.options);
}

std::string BatchSyntaxSentence(const AssocEntry& entry) {
  const std::vector<BatchSign> signs = BatchSignsOf(entry);
  if (signs.empty()) return "";
  const bool in_program =
      !BatchSignsOf({entry.program, NoPlacement, ""}).empty();
  const bool in_options =
      !BatchSignsOf({"", NoPlacement, entry.options}).empty() || !in_program;
  std::string sentence = in_program && in_options ? "its program and options "
                                                    "hold"
                         : in_program             ? "its program holds"
                                                  : "its options hold";
  sentence += " batch syntax, which the launch script acts on:";
  for (size_t i = 0; i < signs.size(); ++i) {
    sentence += (i == 0 ? " " : ", ") + ShownText(signs[i].text) + " (" +
                signs[i].meaning + ")";
  }
  if (std::any_of(signs.begin(), signs.end(),
                  [](const BatchSign& s) { return s.onto_file; })) {
    sentence +=
        "; the interpreter refuses a redirection onto the file being "
        "opened, and starts nothing";
  }
  if (FailsUnderCmd(entry)) {
    sentence +=
        "; it fails on Windows, where cmd.exe runs the launch script: "
        "routepik refuses to write one that holds & | < > ^ and ends at "
        "\"Error in the command line\"";
  }
  return sentence;
}

std::vector<FormProblem> NewBatchSyntax(
    std::string_view text, bool with_kind,
    const std::function<std::vector<std::string>(const std::string& kind)>&
        kept) {
  std::vector<FormProblem> problems;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string why;
    const std::optional<FormEntry> parsed =
        ParseFormLine(line, with_kind, &why);
    if (!parsed) continue;
    const std::string sentence = BatchSyntaxSentence(parsed->entry);
    if (sentence.empty()) continue;
    std::string kind;
    if (with_kind) {
      std::optional<std::string> folded =
          KindOfWord(Cp437ToUtf8(parsed->kind), &why);
      if (!folded) continue;
      kind = *folded;
    }
    const std::vector<std::string> lines = kept(kind);
    if (std::find(lines.begin(), lines.end(), EntryLine(parsed->entry)) !=
        lines.end()) {
      continue;
    }
    problems.push_back(
        {number, sentence + " (--batch-syntax takes it as it stands)"});
  }
  return problems;
}

}  // namespace routepik
