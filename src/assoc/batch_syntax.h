// What an entry's launch command holds beyond plain words: the signs that
// the batch file it stands in (the launch script) acts on, each said in
// words. routepik writes the program and options into the launch script as
// they are, so a ">" in the options sends the program's output into a file
// (the one being opened, when the file's name follows), and a "%HOME%" is
// whatever HOME holds at the open; cmd.exe, which runs the launch script on
// Windows, acts on "|", "&" and "^" too.
#ifndef ROUTEPIK_ASSOC_BATCH_SYNTAX_H_
#define ROUTEPIK_ASSOC_BATCH_SYNTAX_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assoc/entry_form.h"

namespace routepik {

// The file as the words of routepik-assoc name it in a launch command.
inline constexpr char kFileWord[] = "FILE";

// One sign of batch syntax.
struct BatchSign {
  // CP437, as the launch command holds it, without the blanks between a
  // redirection and its name: ">FILE".
  std::string text;
  std::string meaning;     // UTF-8 words: "output replaces FILE"
  bool onto_file = false;  // a redirection onto the file being opened
  bool operator==(const BatchSign&) const = default;
};

// The signs of batch syntax in the launch command of an entry on a file
// that `file` names (CP437), in their order, as the interpreter reads them:
// >X "output replaces X", >>X "output is added to X", <X "input from X",
// | "a pipe (cmd.exe only)", & "a second command (cmd.exe only)", ^
// "cmd.exe's escape", %NAME% "the variable NAME at the time of the open",
// and the other % signs of a batch line (%%, %0 to %9, a % alone). The
// program is read as the options are. None for the options VARIABLE,
// which are typed at the open. X is the name as written, FILE when it is
// the file's.
std::vector<BatchSign> BatchSignsOf(const AssocEntry& entry,
                                    std::string_view file = kFileWord);

// Whether the entry's program or options hold a sign cmd.exe acts on as a
// shell (& | < > ^), with which routepik refuses to write its launch
// script on Windows.
bool FailsUnderCmd(const AssocEntry& entry);

// The signs of an entry in one sentence (UTF-8, glyphs for control
// characters): "its options hold batch syntax: >FILE (output replaces
// FILE), ...", what comes of it (nothing starts on a redirection onto the
// file being opened; the end at the error exit on Windows); "" for none.
std::string BatchSyntaxSentence(const AssocEntry& entry);

// The entries of a readable form (ParseForm's text, the export form when
// with_kind) that hold batch syntax and are new to their kind: not among
// the lines `kept` gives for it (its file's lines now; kind "" in the edit
// form). One problem a line, naming its signs and the option that takes
// them (--batch-syntax); lines that give no entry are passed over.
std::vector<FormProblem> NewBatchSyntax(
    std::string_view text, bool with_kind,
    const std::function<std::vector<std::string>(const std::string& kind)>&
        kept);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_BATCH_SYNTAX_H_
