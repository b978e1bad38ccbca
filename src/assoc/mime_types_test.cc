#include "assoc/mime_types.h"

#include <gtest/gtest.h>

#include "assoc/mailcap.h"

namespace routepik {
namespace {

TEST(MimeTypesTest, ReadsPlainGlobsByWeightAndMimeTypesAfterThem) {
  ExtensionTypes types;
  ReadGlobs2(
      "# comment\n"
      "50:text/x-log:*.log\n"
      "80:text/plain:*.TXT:cs\r\n"
      "60:text/x-other:*.log\n"
      "50:application/gzip:*.tar.gz\n"
      "50:text/x-c:*.[ch]\n"
      "50:text/x-make:Makefile\n"
      "50:text/x-star:*.*\n"
      "x:text/bad:*.bad\n"
      "50:nonsense:*.non\n"
      "50:text/plain\n"
      "50:text/x-log:*.log\n"
      "50:text/x-c++src:*.C:cs\n"
      "50:text/x-c++src:*.C\n"
      "50:text/x-csrc:*.c:cs\n",
      &types);
  ReadMimeTypes(
      "# comment\n"
      "text/plain\t\ttxt asc # text\n"
      "text/csv csv\n"
      "application/x-empty\n"
      "broken csv2\n",
      &types);
  const ExtensionTypes want = {
      {"asc", {"text/plain"}}, {"c", {"text/x-csrc", "text/x-c++src"}},
      {"csv", {"text/csv"}},   {"log", {"text/x-other", "text/x-log"}},
      {"txt", {"text/plain"}},
  };
  EXPECT_EQ(types, want);
}

TEST(MailcapTest, ReadsEntriesWithTheirFields) {
  const std::vector<MailcapEntry> entries = ReadMailcap(
      "# comment; not; an entry\n"
      "Text/Plain; less %s; needsterminal\n"
      "text/html; w3m -T text/html \\\n"
      "  %s; copiousoutput; test=test -n \"$DISPLAY\"\n"
      "image/*; view \\; %s; description=x\r\n"
      "text/x-none\n"
      "; nothing\n");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].type, "text/plain");
  EXPECT_EQ(entries[0].command, "less %s");
  EXPECT_TRUE(entries[0].needs_terminal);
  EXPECT_EQ(entries[1].command, "w3m -T text/html   %s");
  EXPECT_TRUE(entries[1].copious_output);
  EXPECT_TRUE(entries[1].has_test);
  EXPECT_FALSE(entries[1].needs_terminal);
  EXPECT_EQ(entries[2].command, "view ; %s");
  // A NUL byte would cut the program's word where the host takes it: such
  // a line is no entry, wherever the byte stands.
  for (const std::string_view text :
       {std::string_view("text/plain; less\0-rm %s\n", 24),
        std::string_view("text/plain; less %s\0; needsterminal\n", 36),
        std::string_view("text/pl\0ain; less %s\n", 21)}) {
    EXPECT_TRUE(ReadMailcap(text).empty()) << text.substr(0, 16);
  }
  struct Case {
    const char* pattern;
    const char* type;
    bool matches;
  } cases[] = {
      {"text/plain", "text/plain", true}, {"text/*", "text/csv", true},
      {"text", "text/csv", true},         {"TEXT/PLAIN", "text/plain", true},
      {"text/plain", "text/csv", false},  {"image/*", "text/csv", false},
      {"*/*", "text/csv", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MailcapTypeMatches(c.pattern, c.type), c.matches)
        << c.pattern << " " << c.type;
  }
}

}  // namespace
}  // namespace routepik
