/*
 * Rewrites text so that control characters reach the terminal as glyphs. ConsoleText works on
 * CP437 bytes and lets five controls through; QuotedName decodes UTF-8 and lets none through.
 */
#include "base/console_text.h"

#include "base/cp437.h"

namespace routepik {
namespace {

bool IsControl(char32_t c) { return c < 32 || c == 127; }

bool Acts(unsigned char c) {
  return c == 7 || c == 8 || c == 9 || c == 10 || c == 13;
}

}  // namespace

std::string ConsoleText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char byte : cp437) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 128 && (!IsControl(c) || Acts(c))) {
      out.push_back(static_cast<char>(c));
    } else {
      AppendUtf8(GlyphOf(c), &out);
    }
  }
  return out;
}

std::string QuotedName(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t ch;
    // DecodeUtf8 moves i forward on failure too, so the loop ends and each failure shows as one
    // U+FFFD.
    if (!DecodeUtf8(utf8, &i, &ch)) {
      AppendUtf8(0xFFFD, &out);
    } else if (IsControl(ch)) {
      // The cast loses nothing, as a control is below 32 or is 127.
      AppendUtf8(GlyphOf(static_cast<unsigned char>(ch)), &out);
    } else {
      AppendUtf8(ch, &out);
    }
  }
  return out;
}

}  // namespace routepik
