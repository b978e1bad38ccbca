/*
 * Pins down the string and number helpers of console/text.h with literal inputs and exact expected
 * results. Accepted arguments, rejected arguments, byte ordering, text-to-number and
 * number-to-text each have their own test, and the larger ones walk a local table of cases. The
 * tests share no state, so they can run in any order.
 */
#include "console/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/failure.h"

namespace routepik {
namespace {

TEST(Text, Helpers) {
  EXPECT_EQ(FirstCode("A"), 65);
  EXPECT_EQ(FirstCode("\xfa"), 250);  // codes above 127 are not negative
  // Built with an explicit length, since a plain "\0" literal would convert to an empty string.
  EXPECT_EQ(CharOf(0), std::string(1, '\0'));
  EXPECT_EQ(CharOf(196), "\xc4");
  EXPECT_EQ(LeftPart("ROUTEPIK", 5), "ROUTE");
  EXPECT_EQ(LeftPart("ROUTEPIK", 0), "");
  EXPECT_EQ(LeftPart("ROUTEPIK", 50), "ROUTEPIK");
  EXPECT_EQ(RightPart("SONG.MOD", 3), "MOD");
  EXPECT_EQ(RightPart("MO", 3), "MO");
  EXPECT_EQ(RightPart("MOD", 0), "");
  EXPECT_EQ(MiddlePart("ROUTEPIK", 6, 3), "PIK");
  EXPECT_EQ(MiddlePart("ROUTEPIK", 6, 10), "PIK");
  EXPECT_EQ(MiddlePart("ROUTEPIK", 8, 1), "K");
  // Positions count from 1, so 8 is the last character here; a start past the end yields an empty
  // text, whereas a start of 0 fails.
  EXPECT_EQ(MiddlePart("ROUTEPIK", 9, 1), "");
  EXPECT_EQ(MiddlePart("ROUTEPIK", 100, 1), "");
  EXPECT_EQ(MiddlePart("ROUTEPIK", 1, 0), "");
  EXPECT_EQ(RepeatChar(3, "\xc4"), "\xc4\xc4\xc4");
  EXPECT_EQ(RepeatChar(2, "ab"), "aa");
  EXPECT_EQ(RepeatChar(0, "x"), "");
  EXPECT_EQ(UpperCase("abz AZ 09 {\x82}"), "ABZ AZ 09 {\x82}");
  EXPECT_EQ(Join("C:\\XTG", "\\NEXT.BAT"), "C:\\XTG\\NEXT.BAT");
  // 32767 characters is the longest result allowed: 32766 + 1 just fits, 32767 + 1 fails.
  EXPECT_EQ(Join(std::string(32766, 'a'), "b").size(), 32767u);
}

// Bytes compare as unsigned: "\x80" (128) sorts after "z" (122), which a signed char would
// reverse.
TEST(Text, CompareIsByteOrder) {
  struct Case {
    std::string a, b;
    int order;
  } cases[] = {
      {"ABC", "ABC", 0}, {"AB", "ABC", -1}, {"ABC", "AB", 1}, {"a", "B", 1},
      {"B", "a", -1},    {"\x80", "z", 1},  {"", "", 0},      {"", "A", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareTexts(c.a, c.b), c.order) << c.a << " / " << c.b;
  }
}

TEST(Text, HelpersFailOutsideTheirRanges) {
  const std::function<void()> calls[] = {
      [] { FirstCode(""); },
      [] { CharOf(-1); },
      [] { CharOf(256); },
      [] { LeftPart("abc", -1); },
      [] { RightPart("abc", -1); },
      [] { MiddlePart("abc", 0, 1); },
      [] { MiddlePart("abc", 1, -1); },
      [] { RepeatChar(-1, "x"); },
      [] { RepeatChar(3, ""); },
      [] { RepeatChar(32768, "x"); },
      [] { Join(std::string(32767, 'a'), "b"); },
  };
  int index = 0;
  for (const auto& call : calls) {
    // Names the failing entry by its zero-based place in calls, as the lambdas carry no text.
    SCOPED_TRACE(index++);
    try {
      call();
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kIllegalFunctionCall);
    }
  }
}

// Blanks are skipped even inside a number, and reading stops at the first character that cannot
// continue it: "1.2.3" gives 1.2.
TEST(Text, NumberValue) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"07:15:22", 7}, {"abc", 0},     {"", 0},         {" 12", 12},
      {"-3", -3},      {"+4.5", 4.5},  {" 1 2 3", 123}, {"\t\r\n5", 5},
      {"- 7", -7},     {"12abc", 12},  {".5", 0.5},     {"-", 0},
      {".", 0},        {"1.5E2", 150}, {"1.5d2", 150},  {"2e-1", 0.2},
      {"1E+3", 1000},  {"1e", 1},      {"3 e 2", 300},  {"&H1F", 31},
      {"&hff", 255},   {"&O17", 15},   {"&o8", 0},      {"& h 10", 16},
      {"&", 0},        {"&17", 0},     {"1.2.3", 1.2},  {"--1", 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value) << '"' << c.text << '"';
  }
}

// A non-negative value gets a blank where the minus would stand. The fraction 3.14159265 is
// rounded to seven significant digits, yet the whole number 123456789 keeps all nine.
TEST(Text, NumberText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {7, " 7"},
      {12, " 12"},
      {-3, "-3"},
      {32767, " 32767"},
      {-0.0, " 0"},
      {1.5, " 1.5"},
      {-0.25, "-0.25"},
      {3.14159265, " 3.141593"},
      {1e20, " 1E+20"},
      {123456789, " 123456789"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text);
}

}  // namespace
}  // namespace routepik
