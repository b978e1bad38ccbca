#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace routepik {
namespace {

TEST(CommandLine, TakesWordTailAndRedirectionsApart) {
  using R = Redirection;
  struct Case {
    const char* line;
    bool quiet;
    const char* word;
    const char* tail;
    std::vector<std::pair<R::Kind, std::string>> redirections;
  };
  const Case kCases[] = {
      {"MD C:\\OPENER>NUL", false, "MD", " C:\\OPENER", {{R::kOutput, "NUL"}}},
      {"COPY ROUTEPIK.EXE C:\\OPENER >NUL",
       false,
       "COPY",
       " ROUTEPIK.EXE C:\\OPENER ",
       {{R::kOutput, "NUL"}}},
      {"ECHO hi > OUT.TXT", false, "ECHO", " hi ", {{R::kOutput, "OUT.TXT"}}},
      {"ECHO a>>LOG.TXT b", false, "ECHO", " a b", {{R::kAppend, "LOG.TXT"}}},
      {"SORT <IN.TXT >OUT.TXT",
       false,
       "SORT",
       "  ",
       {{R::kInput, "IN.TXT"}, {R::kOutput, "OUT.TXT"}}},
      {"  @ECHO OFF", true, "ECHO", " OFF", {}},
      {"@@ MD X", true, "MD", " X", {}},
      {"ECHO >", false, "ECHO", " ", {{R::kOutput, ""}}},
      {">FILE", false, "", "", {{R::kOutput, "FILE"}}},
      {"PLAY a;b|c&d$e`f \"q\"", false, "PLAY", " a;b|c&d$e`f \"q\"", {}},
      {"\tCD\t..", false, "CD", "\t..", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    CommandLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.quiet, c.quiet);
    EXPECT_EQ(parsed.word, c.word);
    EXPECT_EQ(parsed.tail, c.tail);
    ASSERT_EQ(parsed.redirections.size(), c.redirections.size());
    for (size_t i = 0; i < c.redirections.size(); ++i) {
      EXPECT_EQ(parsed.redirections[i].kind, c.redirections[i].first);
      EXPECT_EQ(parsed.redirections[i].target, c.redirections[i].second);
    }
  }
}

TEST(CommandLine, SplitsWordsAtBlanksAndTabs) {
  EXPECT_EQ(SplitWords("  a\tb  c "),
            (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(SplitWords(" \t ").empty());
}

}  // namespace
}  // namespace routepik
