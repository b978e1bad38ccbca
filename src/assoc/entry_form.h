// The readable form of association entries that routepik-assoc edits,
// exports and imports: one entry a line, its fields separated by tabs,
// UTF-8, "#" lines as comments.
//
//   edit form:    program <tab> after|before|none <tab> options
//   export form:  kind <tab> program <tab> after|before|none <tab> options
//
// Every line is read on its own (ParseFormLine); ParseForm reads a whole
// form for edit and import alike.
//
// A control character inside a field is written in caret notation: "^"
// and the character 64 above it (^I a tab, ^[ an ESC, ^@ NUL), "^?" for
// 127, "^^" for the caret itself and "^~" for character 30 (whose usual
// spelling "^^" is the caret's here). A field that begins a line with "#"
// writes it "^#". The options may be left off with their tab.
#ifndef ROUTEPIK_ASSOC_ENTRY_FORM_H_
#define ROUTEPIK_ASSOC_ENTRY_FORM_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routepik {

// The chooser letters at most 20 entries, and the teaching writes as many:
// no kind is given more.
constexpr int kMaxEntries = 20;

// One entry of an association file, as its line holds it.
struct AssocEntry {
  std::string program;  // CP437
  int code = 18;        // the placement code character: 16, 17 or 18
  std::string options;  // CP437
  bool operator==(const AssocEntry&) const = default;
};

// The line of an association file (without its line end).
std::string EntryLine(const AssocEntry& entry);

// "after" (16), "before" (17), "none" (18).
const char* PlacementWord(int code);
// The code of a placement word, or nullopt.
std::optional<int> PlacementOfWord(std::string_view word);

// A CP437 field in caret notation (still CP437: bytes 128 to 255 stay).
std::string CaretText(std::string_view cp437);
// Back from caret notation; nullopt, with the offending sign in *why, for a
// "^" that starts no sign.
std::optional<std::string> FromCaretText(std::string_view text,
                                         std::string* why);

// What the association file format cannot hold in an entry, as a sentence
// ("the program holds character 17, a placement code"), or "" when it can
// hold it. An empty program is refused too: from entry B on it would hide
// the entries after it.
std::string EntryProblem(const AssocEntry& entry);

// One form line, UTF-8, without its line end: the kind column first when
// kind is given.
std::string FormLine(const AssocEntry& entry, const std::string* kind);

// A form line taken apart.
struct FormEntry {
  std::string kind;  // CP437; only in the export form
  AssocEntry entry;
};
// Parses one UTF-8 form line: nullopt for a comment or an empty line, else
// the entry, or a problem in *why (the entry's own problems included).
std::optional<FormEntry> ParseFormLine(std::string_view line, bool with_kind,
                                       std::string* why);

// What is wrong in a form, for people: the line it is on (1 for the first;
// 0 for the form as a whole) and the cause.
struct FormProblem {
  int line;
  std::string text;
};

// The entries that a form gives one kind, as the lines of its association
// file (EntryLine), in the form's order.
struct FormKind {
  std::string kind;  // CP437, folded as KindOfWord folds it; "" in edit form
  std::vector<std::string> lines;
  bool operator==(const FormKind&) const = default;
};

struct ParsedForm {
  // The edit form: exactly one, of kind "", its lines perhaps none. The
  // export form: every kind it names, in the order of their first lines.
  std::vector<FormKind> kinds;
  // The problems of lines, in their order, then those of the form as a
  // whole; a form with any is refused whole.
  std::vector<FormProblem> problems;
};

// Parses a whole UTF-8 form, its lines ended by LF or CR LF: the edit form,
// or the export form when with_kind. Every line is checked; a line with a
// problem gives no entry. A kind column must be of kind form (IsKindText)
// and one that KindOfWord takes; more than kMaxEntries entries of one kind is
// a problem of the form.
ParsedForm ParseForm(std::string_view text, bool with_kind);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_ENTRY_FORM_H_
