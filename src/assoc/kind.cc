#include "assoc/kind.h"

#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "openwith/association_file.h"

namespace routepik {
namespace {

constexpr int kKindLength = 3;
constexpr std::string_view kDatSuffix = ".DAT";

}  // namespace

bool IsKindText(std::string_view text) {
  return !text.empty() && text.size() <= kKindLength &&
         text.find_first_of(".\\/") == std::string_view::npos;
}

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
  const std::string kind = IsKindText(text) ? text : AssociationKind(text);
  const std::string name = kind + std::string(kDatSuffix);
  const bool separator = kind.find_first_of("\\/") != std::string::npos;
  if (kind.empty()) {
    *why = "\"" + ShownText(text) + "\" ends in a dot and gives no kind";
    return std::nullopt;
  }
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
  if (dos_name.size() <= kDatSuffix.size()) return std::nullopt;
  const std::string_view kind =
      dos_name.substr(0, dos_name.size() - kDatSuffix.size());
  if (!IsKindText(kind) ||
      UpperCase(dos_name.substr(kind.size())) != kDatSuffix) {
    return std::nullopt;
  }
  std::string ignored;
  if (!KindOfWord(Cp437ToUtf8(kind), &ignored)) return std::nullopt;
  return UpperCase(kind);
}

}  // namespace routepik
