#include "fmopen/status_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "console/end_status.h"
#include "host/environment.h"
#include "testing/host_files.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

// The file routepik tells its end in lies in the session's directory only
// when that is the user's own: in another user's (root's fm-open started
// with a user's XDG_RUNTIME_DIR), its owner could make it a named pipe that
// holds fm-open up, or write an end that never happened.
TEST(StatusFileTest, LiesOnlyInADirectoryOfTheUsersOwn) {
  TestHost host;
  const fs::path run = fs::path(host.drive_root()) / "run";
  struct Case {
    const char* what;
    bool anothers;
    bool in_run;
  } const cases[] = {
      {"the user's own", false, true},
      {"another user's", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(run);
    fs::create_directories(run / "routepik");
    fs::permissions(run, fs::perms::owner_all);
    fs::permissions(run / "routepik", fs::perms::owner_all);
    if (c.anothers &&
        (!GiveFileToUser(run.string(), kOtherUserId) ||
         !GiveFileToUser((run / "routepik").string(), kOtherUserId))) {
      GTEST_SKIP() << "cannot give a directory to another user (not root)";
    }
    host.SetEnv("XDG_RUNTIME_DIR", run.string());
    StatusFile status;
    ASSERT_TRUE(status.made());
    const std::string path = GetEnvironment(kEndStatusVariable).value_or("");
    EXPECT_EQ(path.starts_with(run.string() + "/"), c.in_run) << path;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
    EXPECT_EQ(FilePermissionsOf(path), 0600u);
  }
}

}  // namespace
}  // namespace routepik
