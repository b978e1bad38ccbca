#include "console/command_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace routepik {
namespace {

TEST(CommandText, RulesOnTheTail) {
  struct Case {
    std::string tail, text;
  } cases[] = {
      {"   a b  ", "A B  "},  // leading blanks go, trailing ones stay
      {"", ""},
      {"    ", ""},
      {"\t a", "\t A"},  // only character 32 is dropped
      {"/config", "/CONFIG"},
      {"c:\\xtg\\song.mod c:\\xtg c:\\rp", "C:\\XTG\\SONG.MOD C:\\XTG C:\\RP"},
      {"abc\rdef", "ABC"},
      {std::string("ab\0cd", 5), "AB"},
      {"  \r x", ""},
      {"\x82t\x81", "\x82T\x81"},  // only a to z are folded
      {"z{`@[", "Z{`@["},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandTextOf(c.tail), c.text) << c.tail;
  }
}

TEST(CommandText, ArgumentsAreJoinedAndConverted) {
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
    bool whole;
  } cases[] = {
      {{}, "", true},
      {{"/h"}, "/H", true},
      {{"  /h"}, "/H", true},
      {{"c:\\a.mod", "c:\\xtg", "c:\\routepik"},
       "C:\\A.MOD C:\\XTG C:\\ROUTEPIK", true},
      {{"one arg", "two"}, "ONE ARG TWO", true},  // a blank inside stays
      {{"", "a"}, "A", true},
      {{"a", ""}, "A ", true},
      {{"caf\xc3\xa9"}, "CAF\x82", true},  // UTF-8 e-acute is CP437 130
      // What the command line cannot carry is never dropped: one path
      // would become another. It stands as character 31, which no name
      // rule lets pass.
      {{"x\xe2\x82\xacy"}, "X\x1FY", false},   // no CP437 form
      {{"x\xffy"}, "X\x1FY", false},             // not UTF-8
      {{"a\xc1\x9c" "b"}, "A\x1F\x1F" "B", false},  // overlong backslash
      {{"\xed\xa0\x80"}, "\x1F", false},        // a surrogate
      {{"\xf4\x90\x80\x80"}, "\x1F", false},     // past U+10FFFF
      {{"\xc3"}, "\x1F", false},                   // cut short
  };
  for (const Case& c : cases) {
    SetCommandLine(c.arguments);
    EXPECT_EQ(GetCommandText(), c.text) << c.text;
    EXPECT_EQ(CommandLineIsWhole(), c.whole) << c.text;
  }
  SetCommandLine({});
}

}  // namespace
}  // namespace routepik
