#include "base/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
    // The reverse lookup takes three routes here: ASCII for 65, the sorted table for codes from
    // 128 up, and the search through the low pictures for 1, 16 and 27.
    EXPECT_EQ(Cp437CodeOf(c.glyph), c.code) << int(c.code);
  }
}

// Every glyph reads back as its code, the pictures of the control codes
// included, and a character no code shows has none: the reverse lookup
// over every code point a glyph could be.
TEST(Cp437, EveryGlyphAndNothingElseHasACode) {
  std::vector<int> expected(0x110000, -1);
  for (int code = 0; code < 128; ++code) expected[size_t(code)] = code;
  for (int code = 1; code < 256; ++code) {
    if (code >= 32 && code < 127) continue;  // ASCII shows itself
    expected[GlyphOf(static_cast<unsigned char>(code))] = code;
  }
  for (char32_t ch = 0; ch < 0x110000; ++ch) {
    ASSERT_EQ(Cp437CodeOf(ch), expected[ch]) << std::hex << uint32_t(ch);
  }
}

TEST(Cp437, EveryHighCodeRoundTripsThroughUtf8) {
  for (int code = 128; code < 256; ++code) {
    std::string one(1, static_cast<char>(code));
    // Begins as false, so that a true afterwards must come from the call.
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
  EXPECT_EQ(Utf8ToCp437("a\xe2\x82\xac"
                        "b",
                        &lossless),
            "ab");  // euro sign
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Utf8ToCp437("\xc3\xa9t\xc3\xa9"), "\x82t\x82");  // été
  EXPECT_EQ(Utf8ToCp437("x\xff\xc3"), "x");                  // malformed bytes
}

TEST(Cp437, OnlyWellFormedUtf8IsDecoded) {
  // Overlong forms (of "\\" and "/"), surrogates, code points above
  // U+10FFFF and cut sequences are no characters: one name must never
  // decode into another.
  const char* kMalformed[] = {
      "\xC1\x9C",         "\xC0\xAF",     "\xE0\x80\xAF",
      "\xF0\x80\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
      "\xE2\x94",         "\x80",         "\xF8\x88\x80\x80\x80"};
  for (const char* bytes : kMalformed) {
    bool lossless = true;
    EXPECT_EQ(Utf8ToCp437(std::string("a") + bytes + "b", &lossless), "ab")
        << bytes;
    EXPECT_FALSE(lossless) << bytes;
  }
  bool lossless = false;
  EXPECT_EQ(Utf8ToCp437("\xE2\x94\x82\xC3\xA9", &lossless), "\xB3\x82");
  EXPECT_TRUE(lossless);
}

}  // namespace
}  // namespace routepik
