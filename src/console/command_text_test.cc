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
  } cases[] = {
      {{}, ""},
      {{"/h"}, "/H"},
      {{"  /h"}, "/H"},
      {{"c:\\a.mod", "c:\\xtg", "c:\\routepik"},
       "C:\\A.MOD C:\\XTG C:\\ROUTEPIK"},
      {{"one arg", "two"}, "ONE ARG TWO"},  // a blank inside an argument stays
      {{"", "a"}, "A"},
      {{"a", ""}, "A "},
      {{"caf\xc3\xa9"}, "CAF\x82"},  // UTF-8 e-acute is CP437 130
      {{"x\xe2\x82\xacy"}, "XY"},    // no CP437 form: dropped
  };
  for (const Case& c : cases) {
    SetCommandLine(c.arguments);
    EXPECT_EQ(GetCommandText(), c.text) << c.text;
  }
  SetCommandLine({});
}

}  // namespace
}  // namespace routepik
