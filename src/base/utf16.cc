#include "base/utf16.h"

#include "base/cp437.h"

namespace routepik {

std::optional<std::u16string> Utf16OfUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    char32_t ch = 0;
    if (!DecodeUtf8(utf8, &at, &ch) || ch == 0) return std::nullopt;
    if (ch < 0x10000) {
      out += static_cast<char16_t>(ch);
    } else {
      const char32_t rest = ch - 0x10000;
      out += static_cast<char16_t>(0xD800 + (rest >> 10));
      out += static_cast<char16_t>(0xDC00 + (rest & 0x3FF));
    }
  }
  return out;
}

std::string Utf8OfUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    char32_t ch = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() &&
        utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      ch = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
           (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      ch = 0xFFFD;
    }
    AppendUtf8(ch, &out);
  }
  return out;
}

}  // namespace routepik
