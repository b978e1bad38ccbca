/*
 * Reduces a command-line word or a directory entry's name to the three upper-case CP437 characters
 * that stand before ".DAT". KindOfFileName sends its three characters back through KindOfWord, so
 * a name found on disk gives a kind only when the same word would be accepted on the command line.
 */
#include "assoc/kind.h"

#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "console/dos_name.h"
#include "console/text.h"

namespace routepik {
namespace {

constexpr int kKindLength = 3;
constexpr std::string_view kDatSuffix = ".DAT";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::optional<std::string> KindOfWord(std::string_view word, std::string* why) {
  bool lossless = true;
  const std::string text = UpperCase(Utf8ToCp437(word, &lossless));
  if (!lossless) {
    *why = "\"" + QuotedName(word) +
           "\" holds a character that code page 437 has no form for";
    return std::nullopt;
  }
  if (text.empty()) {
    *why = "an empty kind names no association file";
    return std::nullopt;
  }
  std::string kind;
  if (text.size() == kKindLength &&
      text.find_first_of(".\\/") == std::string::npos) {
    kind = text;
  } else if (text.size() >= kKindLength) {
    // "notes.txt", already folded to "NOTES.TXT", gives "TXT" here. A three-character word with a
    // dot or separator also lands here and is kept whole for the name test below.
    kind = RightPart(text, kKindLength);
  } else {
    // routepik sees the whole path of the file, never a bare short name.
    kind = RightPart("\\" + text, kKindLength);
  }
  const std::string name = kind + std::string(kDatSuffix);
  const bool separator =
      kind.find_first_of("\\/") != std::string::npos || IsSeparator(kind[0]);
  if (separator || !IsDosNamePart(name) ||
      name.find_first_of("*?") != std::string::npos) {
    *why = "files whose paths end in \"" + ShownText(kind) +
           "\" have no association file routepik can read (" +
           ShownText(name) +
           " is no DOS name): every open of one ends at \"Error in the "
           "command line\"";
    return std::nullopt;
  }
  return kind;
}

std::optional<std::string> KindOfFileName(std::string_view dos_name) {
  // The length is tested first because substr throws when its start lies past the end of a short
  // name.
  if (dos_name.size() != kKindLength + kDatSuffix.size() ||
      UpperCase(dos_name.substr(kKindLength)) != kDatSuffix) {
    return std::nullopt;
  }
  std::string ignored;
  std::string kind(dos_name.substr(0, kKindLength));
  if (!KindOfWord(Cp437ToUtf8(kind), &ignored)) return std::nullopt;
  return UpperCase(kind);
}

}  // namespace routepik
