#include "base/utf16.h"

#include <gtest/gtest.h>

namespace routepik {
namespace {

TEST(Utf16Test, ConvertsEveryPlaneBothWays) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"NOTES.HTML", u"NOTES.HTML"},
      {"caf\xC3\xA9", u"caf\u00E9"},                // two bytes
      {"\xE2\x94\x80", u"\u2500"},                  // three bytes
      {"\xF0\x9F\x8E\xB5.mod", u"\U0001F3B5.mod"},  // a surrogate pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16OfUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf8OfUtf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16Test, RefusesWhatIsNotOneName) {
  // Overlong, a surrogate in UTF-8, above U+10FFFF, cut short, a NUL.
  const std::string bad_texts[] = {"\xC0\xAF", "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80", "a\xE2\x94",
                                   std::string("a\0b", 3)};
  for (const std::string& bad : bad_texts) {
    EXPECT_EQ(Utf16OfUtf8(bad), std::nullopt);
  }
  EXPECT_EQ(Utf8OfUtf16(u"a\xD800"
                        u"b"),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace routepik
