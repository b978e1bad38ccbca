#include "shell/command_line.h"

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
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::string TrimBlanks(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

}  // namespace routepik
