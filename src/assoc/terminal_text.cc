#include "assoc/terminal_text.h"

#include "host/cp437.h"

namespace routepik {

std::string ShownText(std::string_view cp437) {
  return Cp437ToUtf8(cp437, /*keep_controls=*/false);
}

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length;
  char32_t ch;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000) ||
      (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) {
    return 0;
  }
  return length;
}

}  // namespace

std::string ShownHostText(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t length = Utf8SequenceAt(utf8, i);
    if (length == 0) {
      AppendUtf8(0xFFFD, &out);
      ++i;
    } else if (length == 1 && (c < 32 || c == 127)) {
      AppendUtf8(GlyphOf(c), &out);
      ++i;
    } else {
      out.append(utf8.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace routepik
