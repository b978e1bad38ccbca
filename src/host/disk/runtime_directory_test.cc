#include "host/runtime_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/file_system.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

// Only a runtime directory that is this user's alone is used, and
// routepik's part of it is made there.
TEST(RuntimeDirectoryTest, OnlyAPrivateDirectoryIsUsed) {
  TestHost host;
  const fs::path root(host.drive_root());
  fs::create_directories(root / "run");
  struct Case {
    const char* what;
    std::optional<std::string> value;
    fs::perms perms;
    bool used;
  } const cases[] = {
      {"unset", std::nullopt, fs::perms::owner_all, false},
      {"relative", "run", fs::perms::owner_all, false},
      {"not there", (root / "nowhere").string(), fs::perms::owner_all, false},
      {"group may enter", (root / "run").string(),
       fs::perms::owner_all | fs::perms::group_exec, false},
      {"others may read", (root / "run").string(),
       fs::perms::owner_all | fs::perms::others_read, false},
      {"private", (root / "run").string(), fs::perms::owner_all, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(root / "run", c.perms);
    host.SetEnv("XDG_RUNTIME_DIR", c.value);
    const std::optional<std::string> dir =
        PrivateRuntimeDirectory(CurrentFileSystem());
    if (c.used) {
      EXPECT_EQ(dir, (root / "run" / "routepik").string());
      EXPECT_TRUE(fs::is_directory(root / "run" / "routepik"));
    } else {
      EXPECT_EQ(dir, std::nullopt);
      EXPECT_FALSE(fs::exists(root / "run" / "routepik"));
    }
  }
}

}  // namespace
}  // namespace routepik
