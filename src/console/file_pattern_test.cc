/*
 * Two tables drive the pattern functions, one call per row; the checks are EXPECT_EQ, so a wrong
 * row is reported with its texts and the rows after it still run.
 */
#include "console/file_pattern.h"

#include <gtest/gtest.h>

namespace routepik {
namespace {

TEST(FilePattern, MatchesAsDos) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // In the "MOD." rows the pattern's extension is empty: "MOD" has nothing left over on that side
  // and matches, while the X of "MOD.X" is one character too many.
  const Case kCases[] = {
      {"SONG.MOD", "*.*", true},
      {"README", "*.*", true},
      {"README", "*", true},
      {"SONG.MOD", "*", false},  // no dot: only names without extension
      {"SONG.MOD", "*.MOD", true},
      {"SONG.MODX", "*.MOD", false},
      {"SONG.MO", "*.MOD", false},
      {"NEXT.BAT", "NEXT.BAT", true},
      {"NEXT.BAT", "NEXT.BA", false},
      {"A.TXT", "?.TXT", true},
      {"AB.TXT", "?.TXT", false},
      {"A.TXT", "A?.TXT", true},  // "?" also takes the end of its side
      {"A.TX", "A.TX?", true},
      {"BA.TXT", "?A.TXT", true},
      {"A.TXT", "?A.TXT", false},
      {"ABC.DAT", "A*C.DAT", true},  // "*" takes the rest, the C is ignored
      {"ABX.DAT", "A*C.DAT", true},
      {"MOD", "MOD.", true},
      {"MOD.X", "MOD.", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches)
        << c.name << " against " << c.pattern;
  }
}

TEST(FilePattern, NameFromDestinationPattern) {
  struct Case {
    const char* source;
    const char* pattern;
    const char* name;
  };
  // In "X*.*" the X uses up the place of the S, so "*" goes on from index 1 with "ONG". A pattern
  // without a dot drops the source's extension, hence "SONG".
  const Case kCases[] = {
      {"SONG.MOD", "*.BAK", "SONG.BAK"}, {"SONG.MOD", "*.*", "SONG.MOD"},
      {"SONG.MOD", "X*.*", "XONG.MOD"},  {"SONG.MOD", "??.?", "SO.M"},
      {"README", "*.TXT", "README.TXT"}, {"SONG.MOD", "*", "SONG"},
      {"SONG.MOD", "NEW.*", "NEW.MOD"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(NameFromPattern(c.source, c.pattern), c.name)
        << c.source << " with " << c.pattern;
  }
}

}  // namespace
}  // namespace routepik
