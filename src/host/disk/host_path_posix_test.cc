/*
 * Pins the results of the host path helpers for slash-separated paths. The first test folds dots,
 * doubled slashes and relative paths into one normal form; the second covers joining, splitting
 * and whether one path lies below another. The current directory is an argument, so a case can set
 * its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/host_path.h"

namespace routepik {
namespace {

TEST(HostPathTest, PartsFoldDotsAndStayAtTheRoot) {
  struct Case {
    const char* path;
    // Where a relative path starts: "../x" from /home/ann drops ann and adds x, giving /home/x.
    const char* current;
    const char* normal;
  } cases[] = {
      {"/a/b/c", "/", "/a/b/c"},
      {"/a//b/./c/", "/", "/a/b/c"},
      {"/a/b/../c", "/", "/a/c"},
      {"/../../a", "/", "/a"},  // ".." at the root stays there
      {"/a/..", "/", "/"},
      {"b/c", "/home/ann", "/home/ann/b/c"},
      {"../x", "/home/ann", "/home/x"},
      {".", "/home/ann", "/home/ann"},
      {"", "/home/ann", "/home/ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NormalHostPath(c.path, c.current), c.normal);
  }
  EXPECT_EQ(HostPathParts("/a/../b/c"), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(HostPathOfParts({}), "/");
}

TEST(HostPathTest, JoinsSplitsAndFindsWhatLiesBelow) {
  EXPECT_EQ(JoinHostPath("/", "a"), "/a");
  EXPECT_EQ(JoinHostPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinHostPath("/a/", "b"), "/a/b");
  EXPECT_EQ(HostDirectoryOf("/a/b"), "/a");
  EXPECT_EQ(HostDirectoryOf("/a"), "/");
  EXPECT_EQ(HostDirectoryOf("a"), ".");
  EXPECT_EQ(HostBaseNameOf("/a/b.txt"), "b.txt");
  EXPECT_EQ(HostBaseNameOf("b.txt"), "b.txt");
  EXPECT_EQ(HostPathBelow("/", "/a/b"), "a/b");
  // An empty result means the directory itself; nullopt means the path is not below it.
  EXPECT_EQ(HostPathBelow("/a", "/a"), "");
  EXPECT_EQ(HostPathBelow("/a", "/a/b"), "b");
  // A shared text prefix is not enough: the match must end at a part boundary.
  EXPECT_EQ(HostPathBelow("/a", "/ab/c"), std::nullopt);
  EXPECT_EQ(HostPathBelow("/a", "a/b"), std::nullopt);
  EXPECT_EQ(SplitHostPathList("/bin::/usr/bin"),
            (std::vector<std::string>{"/bin", "", "/usr/bin"}));
  // Empty entries are kept, so an empty list still holds one.
  EXPECT_EQ(SplitHostPathList(""), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace routepik
