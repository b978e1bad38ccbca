#include "assoc/init_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/failure.h"
#include "host/file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

TEST(InitManifestTest, LinesAppendedAreItemsAndALineCutShortIsNone) {
  TestHost host;
  const std::string path = host.drive_root() + "/manifest";
  // An init that ended in the middle of its line.
  std::ofstream(path, std::ios::binary) << "dir\t-\t/h/a\nfile\tab12\t/h/a/B";
  InitManifest manifest = InitManifest::Load(path);
  EXPECT_EQ(manifest.items(),
            (std::vector<ManifestItem>{{kMadeDirectory, "-", "/h/a"}}));
  manifest.Append({kMadeFile, "cd34", "/h/a/C"}, path);
  manifest.Append(
      {kSettingChanged,
       SettingChangeTag({"ROUTEPIK_FMDIR", "99", "C:\\OLD\tx"}), "/h/config"},
      path);
  manifest.Append(
      {kSettingChanged,
       SettingChangeTag({"ROUTEPIK_DRIVES", "98", std::nullopt}), "/h/config"},
      path);
  EXPECT_EQ(Read(path),
            "dir\t-\t/h/a\nfile\tab12\t/h/a/B\ncut\t-\t-\n"
            "file\tcd34\t/h/a/C\n"
            "setting\tROUTEPIK_FMDIR:99=C:\\\\OLD\\tx\t/h/config\n"
            "setting\tROUTEPIK_DRIVES:98\t/h/config\n");
  // What is gone is forgotten; a setting is one item a name.
  manifest.Append({kGone, "-", "/h/a/C"}, path);
  const InitManifest again = InitManifest::Load(path);
  EXPECT_EQ(again.Find(kMadeFile, "/h/a/C"), nullptr);
  EXPECT_EQ(again.Find(kMadeFile, "/h/a/B"), nullptr);
  ASSERT_NE(again.FindSetting("ROUTEPIK_FMDIR", "/h/config"), nullptr);
  const std::optional<SettingChange> fmdir =
      SettingChangeOfTag(again.FindSetting("ROUTEPIK_FMDIR", "/h/config")->tag);
  ASSERT_TRUE(fmdir);
  EXPECT_EQ(fmdir->set_hash, "99");
  EXPECT_EQ(fmdir->earlier, "C:\\OLD\tx");
  const std::optional<SettingChange> drives = SettingChangeOfTag(
      again.FindSetting("ROUTEPIK_DRIVES", "/h/config")->tag);
  ASSERT_TRUE(drives);
  EXPECT_FALSE(drives->earlier);
  EXPECT_EQ(again.items().size(), 3u);
}

// The directories of the data directory appear with the manifest that
// names them, or not at all; what a stop before the rename leaves is
// found and removed.
TEST(InitManifestTest, TheDataDirectoryAppearsWithItsManifest) {
  TestHost host;
  const std::string root = host.drive_root();
  const std::string data = root + "/home/.local/share/routepik";
  ASSERT_EQ(CurrentFileSystem().MakeDirectory(root + "/home"), 0);
  FaultyFileSystem stopped(RealFileSystem());
  stopped.Fail(FaultyFileSystem::Op::kRename, HostError::kIoError);
  host.UseFileSystem(&stopped);
  InitManifest manifest;
  EXPECT_THROW(MakeDataDirectory(data, &manifest), Failure);
  host.UseFileSystem(nullptr);
  EXPECT_FALSE(std::filesystem::exists(root + "/home/.local"));
  EXPECT_TRUE(RemoveStoppedDataDirectory(data));
  EXPECT_TRUE(std::filesystem::is_empty(root + "/home"));
  EXPECT_FALSE(RemoveStoppedDataDirectory(data));

  InitManifest made;
  MakeDataDirectory(data, &made);
  EXPECT_EQ(made.items(),
            (std::vector<ManifestItem>{
                {kMadeDirectory, "-", root + "/home/.local"},
                {kMadeDirectory, "-", root + "/home/.local/share"},
                {kMadeDirectory, "-", data}}));
  EXPECT_EQ(InitManifest::Load(data + "/manifest").items(), made.items());
  EXPECT_FALSE(RemoveStoppedDataDirectory(data));
}

}  // namespace
}  // namespace routepik
