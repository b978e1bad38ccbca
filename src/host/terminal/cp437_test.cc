/*
 * Checks the glyph table in both directions, then the UTF-8 conversions built around it: a round
 * trip of the upper half, the two treatments of control codes, and input that loses characters.
 */
#include "host/terminal/cp437.h"

#include <gtest/gtest.h>

namespace routepik {
namespace {

TEST(Cp437, GlyphsOfTheDrawingCharacters) {
  struct Case {
    unsigned char code;
    char32_t glyph;
  } cases[] = {{179, U'│'}, {191, U'┐'}, {192, U'└'}, {196, U'─'},
               {217, U'┘'}, {218, U'┌'}, {219, U'█'}, {250, U'·'},
               {1, U'☺'},   {16, U'►'},  {27, U'←'},  {65, U'A'}};
  for (const auto& c : cases) {
    EXPECT_EQ(GlyphOf(c.code), c.glyph) << int(c.code);
    EXPECT_EQ(Cp437CodeOf(c.glyph), c.code) << int(c.code);
  }
}

TEST(Cp437, EveryHighCodeRoundTripsThroughUtf8) {
  for (int code = 128; code < 256; ++code) {
    std::string one(1, static_cast<char>(code));
    // Starts false, so the check below passes only if the conversion itself sets it true.
    bool lossless = false;
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one), &lossless), one) << code;
    EXPECT_TRUE(lossless);
  }
}

TEST(Cp437, ControlsStayOrBecomeGlyphs) {
  EXPECT_EQ(Cp437ToUtf8("\x1b[", true), "\x1b[");
  EXPECT_EQ(Cp437ToUtf8("\x1b[", false), "\xe2\x86\x90[");  // ←[
}

TEST(Cp437, CharactersWithoutCp437FormAreDropped) {
  bool lossless = true;
  // The literal is split because the hex escape would otherwise take the b as another digit.
  EXPECT_EQ(Utf8ToCp437("a\xe2\x82\xac" "b", &lossless), "ab");  // euro sign
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Utf8ToCp437("\xc3\xa9t\xc3\xa9"), "\x82t\x82");  // été
  // 0xFF never starts a character, and 0xC3 needs a second byte that the text ends without.
  EXPECT_EQ(Utf8ToCp437("x\xff\xc3"), "x");  // malformed bytes
}

}  // namespace
}  // namespace routepik
