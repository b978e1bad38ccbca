#include <gtest/gtest.h>

#include "host/host_path.h"

namespace routepik {
namespace {

TEST(HostPathWin32Test, PathsAreSpelledAsWindowsSpellsThem) {
  EXPECT_EQ(HostPathSeparator(), '\\');
  EXPECT_TRUE(IsHostPathSeparator('/'));
  EXPECT_EQ(HostPathListSeparator(), ';');
  EXPECT_STREQ(NullDevicePath(), "NUL");

  struct Case {
    const char* path;
    bool absolute;
    const char* directory;
    const char* base;
  };
  const Case cases[] = {
      {"C:\\", true, "C:\\", ""},
      {"C:\\a", true, "C:\\", "a"},
      {"C:\\a\\b.txt", true, "C:\\a", "b.txt"},
      {"c:/a/b", true, "c:/a", "b"},
      {"\\\\server\\share\\x", true, "\\\\server\\share", "x"},
      {"a\\b", false, "a", "b"},
      {"name", false, ".", "name"},
      {"\\dir", false, "\\", "dir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsAbsoluteHostPath(c.path), c.absolute);
    EXPECT_EQ(HostDirectoryOf(c.path), c.directory);
    EXPECT_EQ(HostBaseNameOf(c.path), c.base);
  }
  EXPECT_EQ(JoinHostPath("C:\\", "a"), "C:\\a");
  EXPECT_EQ(JoinHostPath("C:\\a", "b"), "C:\\a\\b");
}

TEST(HostPathWin32Test, FoldsDotsAndStaysAtTheDrivesRoot) {
  struct Case {
    const char* path;
    const char* current;
    const char* normal;
  };
  const Case cases[] = {
      {"C:\\a\\..\\b", "D:\\x", "C:\\b"},
      {"C:\\..\\..", "D:\\x", "C:\\"},
      {"c:/a//./b/", "D:\\x", "c:\\a\\b"},
      {"b\\c", "D:\\x", "D:\\x\\b\\c"},
      {"..\\..\\..", "D:\\x", "D:\\"},
      {"\\top", "D:\\x\\y", "D:\\top"},
      {"\\\\srv\\share\\a\\..", "D:\\x", "\\\\srv\\share\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NormalHostPath(c.path, c.current), c.normal);
  }
}

TEST(HostPathWin32Test, BelowARootWithoutRegardToCase) {
  EXPECT_EQ(HostPathBelow("C:\\", "C:\\Users\\Ann"), "Users\\Ann");
  EXPECT_EQ(HostPathBelow("C:\\Data", "c:\\DATA\\x\\y"), "x\\y");
  EXPECT_EQ(HostPathBelow("C:\\Data", "C:\\Data"), "");
  EXPECT_EQ(HostPathBelow("C:\\Data", "C:\\DataX\\y"), std::nullopt);
  EXPECT_EQ(HostPathBelow("C:\\", "D:\\x"), std::nullopt);
  EXPECT_EQ(HostPathBelow("C:\\", "x"), std::nullopt);
}

TEST(HostPathWin32Test, SplitsPathListsAtSemicolons) {
  EXPECT_EQ(SplitHostPathList("C:\\bin;;\"D:\\a;b\""),
            (std::vector<std::string>{"C:\\bin", "", "D:\\a;b"}));
}

TEST(HostPathWin32Test, KnowsItsOwnProgramFile) {
  const std::string path = RunningProgramPath();
  EXPECT_TRUE(IsAbsoluteHostPath(path)) << path;
  EXPECT_NE(path.find(".exe"), std::string::npos) << path;
}

}  // namespace
}  // namespace routepik
