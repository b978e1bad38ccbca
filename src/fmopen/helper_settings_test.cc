#include "fmopen/helper_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/environment.h"
#include "host/file_system.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

TEST(HelperSettingsTest, ReadsKnownNamesAndLaysTheEnvironmentOverTheDrives) {
  EXPECT_EQ(ParseHelperSettings("# comment\r\nROUTEPIK_FMDIR=R:\\FM\r\n"
                                "OTHER=x\nnot a line\n\nROUTEPIK_DRIVES=C=/\n"
                                "ROUTEPIK_FMDIR=R:\\FM2"),
            (std::vector<std::pair<std::string, std::string>>{
                {"ROUTEPIK_FMDIR", "R:\\FM2"}, {"ROUTEPIK_DRIVES", "C=/"}}));
  struct Case {
    const char* file;
    const char* environment;
    const char* merged;
  } cases[] = {
      {"C=/;R=/home/ann/.local/share/routepik", "",
       "C=/;R=/home/ann/.local/share/routepik"},
      {"C=/;R=/data", "C=/mnt;D=/d", "C=/mnt;D=/d;R=/data"},
      {"", "D=/d", "D=/d"},
      {"r=/data; x ;1=/y;Q=relative", "", "R=/data"},
      {"C=/a;C=/b", "", "C=/b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MergedDriveMap(c.file, c.environment), c.merged) << c.file;
  }
}

// A setting changed, added or taken out; every other line as it stands.
TEST(HelperSettingsTest, OneSettingChangesAndEveryOtherLineStays) {
  struct Case {
    const char* text;
    const char* name;
    std::optional<std::string> value;
    const char* with;
  } cases[] = {
      {"# mine\nROUTEPIK_FMDIR=C:\\OLD\nOTHER=x\n", "ROUTEPIK_FMDIR", "R:\\FM",
       "# mine\nROUTEPIK_FMDIR=R:\\FM\nOTHER=x\n"},
      {"# mine\r\nROUTEPIK_PAUSE=0\r\n", "ROUTEPIK_FMDIR", "R:\\FM",
       "# mine\r\nROUTEPIK_PAUSE=0\r\nROUTEPIK_FMDIR=R:\\FM\r\n"},
      {"ROUTEPIK_PAUSE=0", "ROUTEPIK_FMDIR", "R:\\FM",
       "ROUTEPIK_PAUSE=0\nROUTEPIK_FMDIR=R:\\FM\n"},
      {"", "ROUTEPIK_FMDIR", "R:\\FM", "ROUTEPIK_FMDIR=R:\\FM\n"},
      // The last line of a name is the one that wins, and the one changed.
      {"ROUTEPIK_FMDIR=A\nROUTEPIK_FMDIR=B\n", "ROUTEPIK_FMDIR", "C",
       "ROUTEPIK_FMDIR=A\nROUTEPIK_FMDIR=C\n"},
      {"# mine\nROUTEPIK_FMDIR=R:\\FM\nOTHER=x\n", "ROUTEPIK_FMDIR",
       std::nullopt, "# mine\nOTHER=x\n"},
      {"ROUTEPIK_FMDIRX=1\n", "ROUTEPIK_FMDIR", std::nullopt,
       "ROUTEPIK_FMDIRX=1\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithSetting(c.text, c.name, c.value), c.with) << c.text;
  }
}

TEST(HelperSettingsTest, TheFileFillsWhatTheEnvironmentLeavesUnset) {
  TestHost host;
  const std::string config = host.drive_root() + "/config";
  host.SetEnv("XDG_CONFIG_HOME", config);
  EXPECT_EQ(HelperSettingsPath(), config + "/routepik/config");
  std::string mkdir = config + "/routepik";
  ASSERT_EQ(CurrentFileSystem().MakeDirectory(config), 0);
  ASSERT_EQ(CurrentFileSystem().MakeDirectory(mkdir), 0);
  std::ofstream(mkdir + "/config")
      << "ROUTEPIK_DRIVES=C=/;R=/data\nROUTEPIK_FMDIR=R:\\FM\n"
         "ROUTEPIK_PAUSE=0\n";
  host.SetEnv("ROUTEPIK_DRIVES", "D=/d");
  host.SetEnv("ROUTEPIK_FMDIR", "C:\\MINE");
  host.SetEnv("ROUTEPIK_PAUSE", std::nullopt);
  ApplyHelperSettings();
  EXPECT_EQ(GetEnvironment("ROUTEPIK_DRIVES"), "C=/;D=/d;R=/data");
  EXPECT_EQ(GetEnvironment("ROUTEPIK_FMDIR"), "C:\\MINE");
  EXPECT_EQ(GetEnvironment("ROUTEPIK_PAUSE"), "0");

  host.SetEnv("XDG_CONFIG_HOME", std::nullopt);
  host.SetEnv("HOME", "/home/ann");
  EXPECT_EQ(HelperSettingsPath(), "/home/ann/.config/routepik/config");
}

}  // namespace
}  // namespace routepik
