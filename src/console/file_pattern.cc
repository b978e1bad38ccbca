/*
 * Both entry points cut name and pattern into Sides and then handle the two sides independently,
 * one comparing by position, the other building text by position. The views in Sides point into
 * the caller's text, so they hold only while that text lives.
 */
#include "console/file_pattern.h"

namespace routepik {
namespace {

struct Sides {
  std::string_view name;
  std::string_view extension;
  bool has_dot;
};

Sides Split(std::string_view text) {
  // The last dot divides: "A.B.C" gives "A.B" and "C".
  size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return {text, {}, false};
  return {text.substr(0, dot), text.substr(dot + 1), true};
}

bool MatchesSide(std::string_view name, std::string_view pattern) {
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (p == '?') continue;  // a character, or the padding past the end
    if (i >= name.size() || name[i] != p) return false;
  }
  // Characters left beyond the pattern fail the match: "MODX" against "MOD" ends with i = 3 and
  // four characters.
  return i >= name.size();
}

std::string FillSide(std::string_view source, std::string_view pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') {
      if (i < source.size()) out += source.substr(i);
      return out;
    }
    if (p == '?') {
      if (i < source.size()) out += source[i];
    } else {
      out += p;
    }
  }
  return out;
}

}  // namespace

bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
  Sides n = Split(name);
  Sides p = Split(pattern);
  return MatchesSide(n.name, p.name) && MatchesSide(n.extension, p.extension);
}

std::string NameFromPattern(std::string_view source, std::string_view pattern) {
  Sides s = Split(source);
  Sides p = Split(pattern);
  std::string out = FillSide(s.name, p.name);
  if (p.has_dot) {
    std::string ext = FillSide(s.extension, p.extension);
    // An empty extension brings no dot: "README" with "*.*" stays "README".
    if (!ext.empty()) out += "." + ext;
  }
  return out;
}

}  // namespace routepik
