// Code page 437: the glyph of every code 0 to 255 and the conversions
// between CP437 texts and UTF-8.
#ifndef ROUTEPIK_HOST_TERMINAL_CP437_H_
#define ROUTEPIK_HOST_TERMINAL_CP437_H_

#include <string>
#include <string_view>

namespace routepik {

// The Unicode glyph of a CP437 code (0x01 is U+263A, 0xB3 is U+2502, ...;
// 0 shows as a blank).
char32_t GlyphOf(unsigned char code);
// The CP437 code of a Unicode character, or -1 when it has none. ASCII
// control codes map to themselves.
int Cp437CodeOf(char32_t ch);

// Each byte as UTF-8 text. Codes below 32 and 127 stay the bytes they are
// when keep_controls (file names, command tails), else become their glyphs.
std::string Cp437ToUtf8(std::string_view text, bool keep_controls = true);
// UTF-8 into CP437. Characters with no CP437 form and malformed bytes are
// dropped, and *lossless (when given) is set false.
std::string Utf8ToCp437(std::string_view text, bool* lossless = nullptr);
// Appends the UTF-8 form of a character.
void AppendUtf8(char32_t ch, std::string* out);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_CP437_H_
