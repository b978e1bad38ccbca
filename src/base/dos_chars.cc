/*
 * Folds DOS names and tests single name parts, byte by byte on CP437 text.
 */
#include "base/dos_chars.h"

#include <array>
#include <cstddef>

namespace routepik {
namespace {

// The wildcards * and ? are absent, which is why they pass.
constexpr std::string_view kRefusedCharacters = "\"+,:;<=>[]|";

// A table: every name of a directory is checked, character by character.
constexpr std::array<bool, 256> kRefused = [] {
  std::array<bool, 256> refused{};
  for (size_t c = 0; c < 32; ++c) refused[c] = true;
  for (char c : kRefusedCharacters) {
    // A char may be negative, so it is made unsigned before it becomes an index.
    refused[static_cast<unsigned char>(c)] = true;
  }
  return refused;
}();

bool RefusedCharacter(char c) {
  return kRefused[static_cast<unsigned char>(c)];
}

}  // namespace

std::string FoldDosName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    // Letters beyond ASCII, such as CP437 130 (é), stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool IsDosNamePart(std::string_view part) {
  if (part.empty() || part[0] == '.') return false;
  size_t dots = 0;
  for (char c : part) {
    if (RefusedCharacter(c)) return false;
    // README.TXT passes; A.B.C fails at its second dot.
    if (c == '.' && ++dots > 1) return false;
  }
  return true;
}

}  // namespace routepik
