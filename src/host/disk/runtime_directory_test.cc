#include "host/runtime_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/file_system.h"
#include "testing/host_files.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

// Only a runtime directory that is this user's alone is used, with
// routepik's part of it this user's alone too; another user's never is,
// however closed it is, since its owner could put anything in it.
TEST(RuntimeDirectoryTest, OnlyAPrivateDirectoryIsUsed) {
  TestHost host;
  const fs::path root(host.drive_root());
  const fs::path run = root / "run";
  const fs::path own = run / "routepik";
  const fs::perms kPrivate = fs::perms::owner_all;
  enum class Part { kNone, kMine, kMineOpen, kAnothers };
  struct Case {
    const char* what;
    std::optional<std::string> value;
    fs::perms perms;
    bool anothers;  // the runtime directory belongs to another user
    Part part;      // routepik's part, as it is before
    bool used;
  } const cases[] = {
      {"unset", std::nullopt, kPrivate, false, Part::kNone, false},
      {"relative", "run", kPrivate, false, Part::kNone, false},
      {"not there", (root / "nowhere").string(), kPrivate, false, Part::kNone,
       false},
      {"group may enter", run.string(), kPrivate | fs::perms::group_exec, false,
       Part::kNone, false},
      {"others may read", run.string(), kPrivate | fs::perms::others_read,
       false, Part::kNone, false},
      {"another user's", run.string(), kPrivate, true, Part::kNone, false},
      {"another user's, routepik's part mine", run.string(), kPrivate, true,
       Part::kMine, false},
      {"routepik's part another user's", run.string(), kPrivate, false,
       Part::kAnothers, false},
      {"private", run.string(), kPrivate, false, Part::kNone, true},
      {"private, routepik's part there", run.string(), kPrivate, false,
       Part::kMine, true},
      {"private, routepik's part open to others", run.string(), kPrivate, false,
       Part::kMineOpen, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(run);
    fs::create_directories(run);
    if (c.part != Part::kNone) {
      fs::create_directory(own);
      fs::permissions(own,
                      c.part == Part::kMineOpen ? fs::perms::all : kPrivate);
      if (c.part == Part::kAnothers &&
          !GiveFileToUser(own.string(), kOtherUserId)) {
        GTEST_SKIP() << "cannot give a directory to another user (not root)";
      }
    }
    fs::permissions(run, c.perms);
    if (c.anothers && !GiveFileToUser(run.string(), kOtherUserId)) {
      GTEST_SKIP() << "cannot give a directory to another user (not root)";
    }
    host.SetEnv("XDG_RUNTIME_DIR", c.value);
    const std::optional<std::string> dir =
        PrivateRuntimeDirectory(CurrentFileSystem());
    if (c.used) {
      EXPECT_EQ(dir, own.string());
      EXPECT_TRUE(fs::is_directory(own));
      EXPECT_EQ(FilePermissionsOf(own.string()), 0700u);
    } else {
      EXPECT_EQ(dir, std::nullopt);
      EXPECT_EQ(fs::exists(own), c.part != Part::kNone);
    }
  }
}

// A file there is made anew, whatever stood under its name: nothing is
// written through a link, a named pipe holds nothing up, and a file left
// over is not the one written.
TEST(RuntimeDirectoryTest, FilesAreCreatedAnew) {
  TestHost host;
  const fs::path root(host.drive_root());
  { std::ofstream(root / "elsewhere") << "kept"; }
  struct Case {
    const char* what;
    bool (*plant)(const fs::path& at, const fs::path& root);
  } const cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) { return true; }},
      {"a file left over",
       [](const fs::path& at, const fs::path&) {
         std::ofstream(at) << "old";
         return true;
       }},
      {"a link",
       [](const fs::path& at, const fs::path& dir) {
         fs::create_symlink(dir / "elsewhere", at);
         return true;
       }},
      {"a named pipe",
       [](const fs::path& at, const fs::path&) {
         return MakeNamedPipe(at.string());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path at = root / "status-1";
    ASSERT_TRUE(c.plant(at, root));
    FileSystem& files = CurrentFileSystem();
    const int fd = CreateRuntimeFile(files, at.string());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(files.Write(fd, "new", 3), 3);
    files.Close(fd);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
    EXPECT_EQ(fs::file_size(at), 3u);
    EXPECT_EQ(FilePermissionsOf(at.string()), 0600u);
    EXPECT_EQ(fs::file_size(root / "elsewhere"), 4u);
    fs::remove(at);
  }
}

}  // namespace
}  // namespace routepik
