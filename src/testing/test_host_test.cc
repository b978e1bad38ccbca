#include "testing/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/clock.h"
#include "console/dos_command.h"
#include "console/screen.h"
#include "host/drive_map.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host.h"
#include "host/process.h"
#include "testing/faulty_file_system.h"
#include "testing/recording_process_starter.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> Env(const char* name) {
  return GetEnvironment(name);
}

// Whatever a test swaps in, the host's end leaves the process as it found
// it: nothing installed, the variables, the directory and the drive map as
// they were, and no drive left on the disk.
TEST(TestHost, PutsEverythingBackAtItsEnd) {
  const std::string cwd = fs::current_path().string();
  SetEnvironment("ROUTEPIK_TEST_HOST_KEPT", "before");
  SetEnvironment("ROUTEPIK_TEST_HOST_NEW", std::nullopt);
  const std::optional<std::string> drives = Env("ROUTEPIK_DRIVES");
  LoadDriveMap();
  const std::vector<DriveMapping> map_before = Drives();
  FileSystem* const real_fs = &CurrentFileSystem();
  ProcessStarter* const real_starter = &CurrentProcessStarter();
  std::string root;
  {
    FileSystem& posix = RealFileSystem();
    FaultyFileSystem faulty(posix);
    RecordingProcessStarter starter;
    TestDisplay other;
    TestHost host;
    root = host.drive_root();
    EXPECT_EQ(fs::current_path().string(), root);
    EXPECT_EQ(Env("ROUTEPIK_DRIVES"), "C=" + root);
    EXPECT_EQ(Env("COMSPEC"), std::nullopt);
    EXPECT_EQ(&CurrentClock(), &host.clock());
    EXPECT_EQ(&CurrentDisplay(), &host.display());
    EXPECT_NE(InstalledCommandRunner(), nullptr);

    host.UseFileSystem(&faulty);
    host.UseProcessStarter(&starter);
    host.UseDisplay(&other);
    EXPECT_EQ(&CurrentFileSystem(), &faulty);
    EXPECT_EQ(&CurrentProcessStarter(), &starter);
    EXPECT_EQ(&CurrentDisplay(), &other);
    host.UseDisplay(nullptr);
    EXPECT_EQ(&CurrentDisplay(), &host.display());

    host.SetEnv("ROUTEPIK_TEST_HOST_KEPT", "during");
    host.SetEnv("ROUTEPIK_TEST_HOST_KEPT", std::nullopt);
    host.SetEnv("ROUTEPIK_TEST_HOST_NEW", "during");
    SetDriveMap("C=/;D=" + root);
    std::ofstream(root + "/LEFT.DAT") << "x";
    fs::create_directory(root + "/RO");
    fs::permissions(root + "/RO", fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(root));
  EXPECT_EQ(fs::current_path().string(), cwd);
  EXPECT_EQ(Env("ROUTEPIK_TEST_HOST_KEPT"), "before");
  EXPECT_EQ(Env("ROUTEPIK_TEST_HOST_NEW"), std::nullopt);
  EXPECT_EQ(Env("ROUTEPIK_DRIVES"), drives);
  ASSERT_EQ(Drives().size(), map_before.size());
  for (size_t i = 0; i < map_before.size(); ++i) {
    EXPECT_EQ(Drives()[i].letter, map_before[i].letter);
    EXPECT_EQ(Drives()[i].root, map_before[i].root);
  }
  EXPECT_EQ(&CurrentFileSystem(), real_fs);
  EXPECT_EQ(&CurrentProcessStarter(), real_starter);
  EXPECT_EQ(&CurrentHost(), &PlatformHost());
  EXPECT_EQ(&CurrentClock(), &PlatformHost().clock());
  EXPECT_EQ(InstalledCommandRunner(), nullptr);
  SetEnvironment("ROUTEPIK_TEST_HOST_KEPT", std::nullopt);
}

}  // namespace
}  // namespace routepik
