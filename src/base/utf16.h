// UTF-16, the text of the Windows API, converted from and to the UTF-8 that
// host names and texts are kept in everywhere else.
#ifndef ROUTEPIK_BASE_UTF16_H_
#define ROUTEPIK_BASE_UTF16_H_

#include <optional>
#include <string>
#include <string_view>

namespace routepik {

// The UTF-16 of a UTF-8 text; nullopt when it is not valid UTF-8 (as
// DecodeUtf8 of base/cp437.h judges it) or holds a NUL, so that no name
// ever reaches the host as another one.
std::optional<std::u16string> Utf16OfUtf8(std::string_view utf8);
// The UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string Utf8OfUtf16(std::u16string_view utf16);

#ifdef _WIN32
// The same for the wide strings of the Windows API, whose wchar_t is a
// UTF-16 unit.
inline std::optional<std::wstring> WideOfUtf8(std::string_view utf8) {
  const std::optional<std::u16string> units = Utf16OfUtf8(utf8);
  if (!units) return std::nullopt;
  return std::wstring(units->begin(), units->end());
}
inline std::string Utf8OfWide(std::wstring_view wide) {
  const std::u16string units(wide.begin(), wide.end());
  return Utf8OfUtf16(units);
}
#endif

}  // namespace routepik

#endif  // ROUTEPIK_BASE_UTF16_H_
