/*
 * Checks CountFiles against files made on the host, and separates a search that finds nothing,
 * which counts 0, from one that raises a failure.
 */
#include "openwith/count_files.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "openwith/openwith_test.h"

namespace routepik {
namespace {

using CountFilesTest = OpenWithTest;

TEST_F(CountFilesTest, CountsOrdinaryMatches) {
  for (const char* name : {"A.MOD", "B.MOD", "C.MOD", "D.TXT", ".E.MOD"}) {
    WriteHost(std::string("MUSIC/") + name, "x");
  }
  // A directory whose name fits the pattern must not be counted, so *.MOD still gives 3; .E.MOD is
  // left out as well.
  MakeDir("MUSIC/F.MOD");
  struct Case {
    const char* pattern;
    uint32_t count;
  } cases[] = {
      {"C:\\MUSIC\\*.MOD", 3}, {"C:\\MUSIC\\A.MOD", 1}, {"C:\\MUSIC\\?.*", 4},
      {"C:\\MUSIC\\F.MOD", 0}, {"C:\\MUSIC\\", 4},      {"C:\\NOPE\\*.*", 0},
  };
  // The pattern ?.* finds A, B, C and D, and a bare trailing backslash counts the same four.
  for (const Case& c : cases) {
    EXPECT_EQ(CountFiles(c.pattern), c.count) << c.pattern;
  }
}

TEST_F(CountFilesTest, RaisesTheSearchFailures) {
  struct Case {
    const char* pattern;
    int code;
  } cases[] = {
      {"Q:\\*.*", kDeviceUnavailable},
      {"C:\\UTIL\\N.C.DAT", kBadFileName},
      {"C:\\UTIL\\.AB.DAT", kBadFileName},
  };
  for (const Case& c : cases) {
    try {
      CountFiles(c.pattern);
      ADD_FAILURE() << c.pattern << ": no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), c.code) << c.pattern;
    }
  }
}

}  // namespace
}  // namespace routepik
