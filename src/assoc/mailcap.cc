#include "assoc/mailcap.h"

#include "base/text_lines.h"

namespace routepik {
namespace {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The fields of one logical line: split at unescaped semicolons; "\;"
// gives ";", and any other backslash stays for the command's own reading.
std::vector<std::string> FieldsOf(std::string_view line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == ';') {
      fields.back() += ';';
      ++i;
    } else if (c == ';') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (std::string& field : fields) field = Trimmed(field);
  return fields;
}

}  // namespace

std::vector<MailcapEntry> ReadMailcap(std::string_view text) {
  std::vector<MailcapEntry> entries;
  std::string logical;
  auto finish = [&] {
    const std::string line = Trimmed(logical);
    logical.clear();
    // The host takes a program's words up to a NUL: what the file says
    // after one would never run, and what runs is not what it says.
    if (line.empty() || line[0] == '#' ||
        line.find('\0') != std::string::npos) {
      return;
    }
    const std::vector<std::string> fields = FieldsOf(line);
    if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) return;
    MailcapEntry entry;
    entry.type = LowerAscii(fields[0]);
    entry.command = fields[1];
    for (size_t i = 2; i < fields.size(); ++i) {
      const std::string name = LowerAscii(
          Trimmed(std::string_view(fields[i]).substr(0, fields[i].find('='))));
      if (name == "needsterminal") entry.needs_terminal = true;
      if (name == "copiousoutput") entry.copious_output = true;
      if (name == "test") entry.has_test = true;
    }
    entries.push_back(entry);
  };
  ForEachLine(text, [&](std::string_view line) {
    // A comment line ends the entry before it, continued or not.
    if (logical.empty() && !line.empty() && line[0] == '#') return;
    if (!line.empty() && line.back() == '\\') {
      logical.append(line.substr(0, line.size() - 1));
      return;
    }
    logical.append(line);
    finish();
  });
  finish();
  return entries;
}

bool MailcapTypeMatches(std::string_view pattern, std::string_view type) {
  const std::string p = LowerAscii(pattern);
  const std::string t = LowerAscii(type);
  if (p == t) return true;
  const size_t slash = t.find('/');
  if (slash == std::string::npos) return false;
  const std::string major = t.substr(0, slash);
  return p == major || p == major + "/*";
}

}  // namespace routepik
