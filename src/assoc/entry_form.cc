#include "assoc/entry_form.h"

#include <algorithm>

#include "assoc/kind.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "console/text.h"

namespace routepik {
namespace {

constexpr char kCaret = '^';
constexpr int kRecordSeparator = 30;
constexpr char kTab = '\t';

struct PlacementName {
  int code;
  const char* word;
};
// PlacementWord and PlacementOfWord both read this table, so the two directions agree;
// IsPlacementCode states the range 16 to 18 separately and has to change along with it.
constexpr PlacementName kPlacements[] = {
    {16, "after"}, {17, "before"}, {18, "none"}};

bool IsPlacementCode(unsigned char c) { return c >= 16 && c <= 18; }

constexpr std::string_view kBlanks = " ";

// A line without a tab, as an editor that turns tabs into blanks saves the
// form: split at its first placement word that stands alone after the
// program (the kind column, in the export form, is the first word), the
// blanks around it dropped; the options keep their own blanks. Nothing
// when it holds no such word.
std::optional<std::vector<std::string_view>> SplitAtPlacementWord(
    std::string_view line, bool with_kind) {
  std::vector<std::string_view> fields;
  std::string_view rest = line;
  if (with_kind) {
    const size_t end = rest.find(' ');
    if (end == std::string_view::npos) return std::nullopt;
    fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kBlanks)));
  }
  size_t at = rest.find(' ');
  while (at != std::string_view::npos) {
    const size_t word = rest.find_first_not_of(kBlanks, at);
    if (word == std::string_view::npos) return std::nullopt;
    const size_t end = std::min(rest.size(), rest.find(' ', word));
    const std::string_view candidate = rest.substr(word, end - word);
    if (candidate == "after" || candidate == "before" || candidate == "none") {
      fields.push_back(rest.substr(0, at));
      fields.push_back(candidate);
      std::string_view options = rest.substr(end);
      options.remove_prefix(
          std::min(options.size(), options.find_first_not_of(kBlanks)));
      if (!options.empty()) fields.push_back(options);
      return fields;
    }
    at = rest.find(' ', end);
  }
  return std::nullopt;
}

// Empty fields are kept: "vi", tab, "none", tab gives three fields, the last one empty. The views
// point into line, whose text must outlive them.
std::vector<std::string_view> SplitAtTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find(kTab, start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// A UTF-8 field into CP437, caret signs read.
std::optional<std::string> FieldText(std::string_view utf8,
                                     const char* field_name, std::string* why) {
  bool lossless = true;
  const std::string cp437 = Utf8ToCp437(utf8, &lossless);
  if (!lossless) {
    *why = std::string("the ") + field_name +
           " holds a character that code page 437 has no form for";
    return std::nullopt;
  }
  std::string sign;
  std::optional<std::string> text = FromCaretText(cp437, &sign);
  if (!text) {
    *why = std::string("the ") + field_name + " holds \"" + ShownText(sign) +
           "\", which is no caret sign (write a caret as ^^)";
  }
  return text;
}

std::string Shown(int code) { return std::to_string(code); }

}  // namespace

// No separator is added: the placement code itself marks where the program ends, which is why
// EntryProblem bars such a code from the program.
std::string EntryLine(const AssocEntry& entry) {
  return entry.program + static_cast<char>(entry.code) + entry.options;
}

const char* PlacementWord(int code) {
  for (const PlacementName& p : kPlacements) {
    if (p.code == code) return p.word;
  }
  // A code outside the table reads as "none", the same as the default of AssocEntry.
  return "none";
}

// The match is exact, so "After" or a word with a blank beside it is not taken.
std::optional<int> PlacementOfWord(std::string_view word) {
  for (const PlacementName& p : kPlacements) {
    if (word == p.word) return p.code;
  }
  return std::nullopt;
}

std::string CaretText(std::string_view cp437) {
  std::string out;
  for (const char ch : cp437) {
    // Where char is signed, bytes 128 to 255 would be negative and pass for control characters in
    // the test against 32.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (ch == kCaret) {
      // This case and the next must come before the general one: 30 + 64 is 94, the caret, so
      // character 30 would come out as "^^" and be read back as a caret.
      out += "^^";
    } else if (c == kRecordSeparator) {
      out += "^~";
    } else if (c < 32) {
      out += kCaret;
      // A tab, 9, becomes 73, "I"; an ESC, 27, becomes 91, "[".
      out += static_cast<char>(c + 64);
    } else if (c == 127) {
      out += "^?";
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<std::string> FromCaretText(std::string_view text,
                                         std::string* why) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kCaret) {
      out += text[i];
      continue;
    }
    if (i + 1 == text.size()) {
      *why = "^";
      return std::nullopt;
    }
    const char next = text[++i];
    if (next == '^') {
      out += kCaret;
    } else if (next == '~') {
      out += static_cast<char>(kRecordSeparator);
    } else if (next == '?') {
      out += static_cast<char>(127);
    } else if (next == '#') {
      // Taken anywhere in a field, though FormLine writes it only at the start of a line.
      out += '#';
    } else if (next >= '@' && next <= '_') {
      // "@" to "_" are 64 to 95 and give 0 to 31, with "^" already handled above. Small letters
      // lie outside, so "^i" is refused.
      out += static_cast<char>(next - 64);
    } else {
      *why = std::string(1, kCaret) + next;
      return std::nullopt;
    }
  }
  return out;
}

std::string EntryProblem(const AssocEntry& entry) {
  if (entry.program.empty()) {
    return "the program is empty (from entry B on an empty program hides the "
           "entries after it in the chooser)";
  }
  struct Field {
    const char* name;
    const std::string* text;
  } fields[] = {{"program", &entry.program}, {"options", &entry.options}};
  for (const Field& f : fields) {
    for (const char ch : *f.text) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c == 10 || c == 13) {
        return std::string("the ") + f.name + " holds character " + Shown(c) +
               ", which would end the line";
      }
      if (c == 26) {
        return std::string("the ") + f.name +
               " holds character 26, which would end the file";
      }
      // Compares addresses, not texts, to know that this is the program. The options may hold 16
      // to 18, since the line is already split by then.
      if (f.text == &entry.program && IsPlacementCode(c)) {
        return std::string("the program holds character ") + Shown(c) +
               ", a placement code, at which routepik would split it";
      }
    }
  }
  // The placement code counts too, so program and options together must stay one character below
  // the limit.
  if (EntryLine(entry).size() > kMaxTextLength) {
    return "the entry is longer than the 32,767 characters a line can hold";
  }
  return "";
}

std::string FormLine(const AssocEntry& entry, const std::string* kind) {
  std::string line;
  if (kind != nullptr) line = CaretText(*kind) + kTab;
  line += CaretText(entry.program) + kTab + PlacementWord(entry.code) + kTab +
          CaretText(entry.options);
  // A "#" at the start would make the line a comment.
  if (!line.empty() && line[0] == '#') line = "^" + line;
  // Tabs inside the fields are already "^I" here, so the only real tabs in the line are the
  // separators.
  return Cp437ToUtf8(line);
}

std::optional<FormEntry> ParseFormLine(std::string_view line, bool with_kind,
                                       std::string* why) {
  why->clear();
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line[0] == '#') return std::nullopt;
  std::vector<std::string_view> fields = SplitAtTabs(line);
  const size_t first = with_kind ? 1 : 0;
  if (fields.size() == 1) {
    if (auto split = SplitAtPlacementWord(line, with_kind)) fields = *split;
  }
  if (fields.size() < first + 2) {
    *why = with_kind ? "too few fields: write the kind, a tab, the program, a "
                       "tab, after, before or none, a tab and the options"
                     : "no tab after the program, nor a placement word after "
                       "it: write the program, a tab, after, before or none, a "
                       "tab and the options";
    return std::nullopt;
  }
  if (fields.size() > first + 3) {
    *why = "too many tabs: a tab inside the options is written ^I";
    return std::nullopt;
  }
  FormEntry parsed;
  if (with_kind) {
    std::optional<std::string> kind = FieldText(fields[0], "kind", why);
    if (!kind) return std::nullopt;
    parsed.kind = *kind;
  }
  std::optional<int> code = PlacementOfWord(fields[first + 1]);
  if (!code) {
    *why = "\"" + QuotedName(fields[first + 1]) +
           "\" is no placement: write after, before or none";
    return std::nullopt;
  }
  std::optional<std::string> program = FieldText(fields[first], "program", why);
  if (!program) return std::nullopt;
  std::optional<std::string> options;
  if (fields.size() == first + 3) {
    options = FieldText(fields[first + 2], "options", why);
    if (!options) return std::nullopt;
  } else {
    options = "";
  }
  parsed.entry = {*program, *code, *options};
  *why = EntryProblem(parsed.entry);
  if (!why->empty()) return std::nullopt;
  return parsed;
}

ParsedForm ParseForm(std::string_view text, bool with_kind) {
  ParsedForm form;
  if (!with_kind) form.kinds.emplace_back();
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line(text.substr(start, end - start));
    start = end + 1;
    ++number;
    std::string why;
    std::optional<FormEntry> parsed = ParseFormLine(line, with_kind, &why);
    if (parsed && !with_kind) {
      form.kinds[0].lines.push_back(EntryLine(parsed->entry));
    } else if (parsed) {
      std::string kind_why;
      std::optional<std::string> kind =
          IsKindText(parsed->kind)
              ? KindOfWord(Cp437ToUtf8(parsed->kind), &kind_why)
              : std::nullopt;
      if (!kind) {
        why = "\"" + ShownText(parsed->kind) + "\" is no kind" +
              (kind_why.empty()
                   ? ": a kind is one to three characters, none a dot"
                   : ": " + kind_why);
      } else {
        auto same = [&](const FormKind& k) { return k.kind == *kind; };
        auto found = std::find_if(form.kinds.begin(), form.kinds.end(), same);
        if (found == form.kinds.end()) {
          found = form.kinds.insert(form.kinds.end(), FormKind{*kind, {}});
        }
        found->lines.push_back(EntryLine(parsed->entry));
      }
    }
    if (!why.empty()) form.problems.push_back({number, why});
  }
  for (const FormKind& k : form.kinds) {
    if (k.lines.size() > static_cast<size_t>(kMaxEntries)) {
      form.problems.push_back(
          {0, (with_kind ? ShownText(k.kind) + " has " : std::string()) +
                  std::to_string(k.lines.size()) +
                  " entries: the chooser shows 20 at most"});
    }
  }
  return form;
}

}  // namespace routepik
