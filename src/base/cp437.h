// Code page 437: the glyph of every code 0 to 255 and the conversions
// between CP437 texts and UTF-8.
#ifndef ROUTEPIK_BASE_CP437_H_
#define ROUTEPIK_BASE_CP437_H_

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
// Decodes the UTF-8 character at text[*at] (*at < text.size()) and moves
// *at past it. False for what is not a character: a byte that cannot
// begin one, a sequence cut short (*at then stands at the byte that broke
// it), an overlong form, a surrogate or a code point above U+10FFFF.
bool DecodeUtf8(std::string_view text, size_t* at, char32_t* ch);
// UTF-8 into CP437. Characters with no CP437 form and malformed bytes
// (DecodeUtf8) are dropped, and *lossless (when given) is set false.
std::string Utf8ToCp437(std::string_view text, bool* lossless = nullptr);
// Appends the UTF-8 form of a character.
void AppendUtf8(char32_t ch, std::string* out);

}  // namespace routepik

#endif  // ROUTEPIK_BASE_CP437_H_
