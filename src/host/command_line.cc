/*
 * Takes interpreter lines apart in single left-to-right scans that keep no state between calls.
 * The parser copies what is not a redirection into one string and cuts that at its first blank;
 * the resulting tail suits the word splitter. Batch expansion is separate and knows no operators,
 * so a ">" it inserts counts as one if its output is parsed.
 */
#include "host/command_line.h"

namespace routepik {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine result;
  size_t i = 0;
  while (i < line.size() && (IsBlank(line[i]) || line[i] == '@')) {
    if (line[i] == '@') result.quiet = true;
    ++i;
  }

  std::string rest;
  while (i < line.size()) {
    char c = line[i];
    if (c != '>' && c != '<') {
      rest += c;
      ++i;
      continue;
    }
    Redirection r{c == '<' ? Redirection::kInput : Redirection::kOutput, {}};
    ++i;
    if (c == '>' && i < line.size() && line[i] == '>') {
      r.kind = Redirection::kAppend;
      ++i;
    }
    while (i < line.size() && IsBlank(line[i])) ++i;
    // Stopping at an operator lets "a>b>c" yield two outputs, b and c. Text after a target rejoins
    // the rest: "echo a>f b" leaves "echo a b".
    while (i < line.size() && !IsBlank(line[i]) && line[i] != '<' &&
           line[i] != '>') {
      r.target += line[i++];
    }
    result.redirections.push_back(r);
  }

  size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  result.word = rest.substr(0, end);
  result.tail = rest.substr(end);
  return result;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // Trailing blanks end the scan with i equal to start, which must not add an empty word.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& parameters,
    const std::function<std::string(const std::string&)>& lookup) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= line.size()) break;  // a lone % at the end
    char next = line[i + 1];
    if (next == '%') {
      out += '%';
      i += 2;
    } else if (next >= '0' && next <= '9') {
      // One digit only: "%10" is parameter 1 followed by "0".
      size_t n = static_cast<size_t>(next - '0');
      if (n < parameters.size()) out += parameters[n];
      i += 2;
    } else {
      size_t close = line.find('%', i + 1);
      if (close == std::string_view::npos) {
        ++i;  // no closing %: the % itself goes
      } else {
        // The value is appended without being scanned again, so a % inside it stays.
        out += lookup(std::string(line.substr(i + 1, close - i - 1)));
        i = close + 1;
      }
    }
  }
  return out;
}

}  // namespace routepik
