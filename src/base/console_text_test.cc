/*
 * Checks both terminal conversions with tables of input and expected UTF-8: first CP437 text,
 * where five controls pass, then quoted names, where each control becomes a glyph and broken bytes
 * become U+FFFD.
 */
#include "base/console_text.h"

#include <gtest/gtest.h>

namespace routepik {
namespace {

// The glyphs as the usual CP437 table gives them.
constexpr char kEscGlyph[] = "\xE2\x86\x90";     // U+2190 for 27
constexpr char kBelGlyph[] = "\xE2\x80\xA2";     // U+2022 for 7
constexpr char kLfGlyph[] = "\xE2\x97\x99";      // U+25D9 for 10
constexpr char kDelGlyph[] = "\xE2\x8C\x82";     // U+2302 for 127
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

TEST(ConsoleText, OnlyTheConsolesOwnControlsAct) {
  struct Case {
    std::string cp437;
    std::string shown;
  };
  // The case with a zero byte gives its length, because a string built from a plain literal would
  // end at that byte. Code 0 shows as a blank.
  const Case kCases[] = {
      {"plain text", "plain text"},
      {"a\a\b\t\r\nb", "a\a\b\t\r\nb"},
      {"x\x1B]2;PWNED\a\x1B[2J",
       std::string("x") + kEscGlyph + "]2;PWNED\a" + kEscGlyph + "[2J"},
      {std::string("\x00\x7F", 2), std::string(" ") + kDelGlyph},
      {"\xB3\xC4", "\xE2\x94\x82\xE2\x94\x80"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ConsoleText(c.cp437), c.shown);
  }
}

TEST(ConsoleText, QuotedNamesShowEveryControlAndNoBrokenBytes) {
  struct Case {
    std::string utf8;
    std::string shown;
  };
  // The number of replacements follows how far DecodeUtf8 moves. In C1 9C neither byte can begin a
  // character, so there are two; E0 80 AF is read as a whole and then refused, so there is one.
  const Case kCases[] = {
      {"my notes.txt", "my notes.txt"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt"},
      {"x\x1B]2;PWNED\a.txt",
       std::string("x") + kEscGlyph + "]2;PWNED" + kBelGlyph + ".txt"},
      {"a\nb", std::string("a") + kLfGlyph + "b"},
      {"bad\xFF.txt", std::string("bad") + kReplacement + ".txt"},
      {"over\xC1\x9Clong", std::string("over") + kReplacement + kReplacement +
                               "long"},
      {"\xE0\x80\xAF", kReplacement},           // "/" overlong
      {"\xED\xA0\x80", kReplacement},           // a surrogate
      {"\xF4\x90\x80\x80", kReplacement},       // above U+10FFFF
      {"cut\xE6\x97", std::string("cut") + kReplacement},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(QuotedName(c.utf8), c.shown) << c.utf8;
  }
}

}  // namespace
}  // namespace routepik
