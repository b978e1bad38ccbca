#include "base/dos_chars.h"

#include <algorithm>

namespace routepik {
namespace {

constexpr std::string_view kRefusedCharacters = "\"+,:;<=>[]|";

bool RefusedCharacter(char c) {
  return static_cast<unsigned char>(c) < 32 ||
         kRefusedCharacters.find(c) != std::string_view::npos;
}

}  // namespace

std::string FoldDosName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool IsDosNamePart(std::string_view part) {
  if (part.empty() || part[0] == '.') return false;
  if (std::count(part.begin(), part.end(), '.') > 1) return false;
  return std::none_of(part.begin(), part.end(), RefusedCharacter);
}

}  // namespace routepik
