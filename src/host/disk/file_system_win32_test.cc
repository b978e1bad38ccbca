// The Windows setups of the shared file-system cases: the hidden
// attribute, or a dot name, is hidden; the read-only attribute is
// read-only. And what only Windows has: names without a short name.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/utf16.h"
#include "host/disk/file_system_cases_test.h"
#include "host/disk/file_system_win32.h"
#include "host/dos_directory.h"
#include "host/host_path.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

std::string MakeFile(const std::string& path, const std::string& content) {
  std::ofstream out(std::filesystem::path(*WideOfUtf8(path)), std::ios::binary);
  out << content;
  return out.good() ? path : "";
}

std::string MakeDotFile(const std::string& dir, const std::string& stem,
                        const std::string& content) {
  return MakeFile(JoinHostPath(dir, "." + stem), content);
}

std::string MakeAttributeHidden(const std::string& dir, const std::string& stem,
                                const std::string& content) {
  const std::string path = MakeFile(JoinHostPath(dir, stem + ".txt"), content);
  if (path.empty()) return "";
  const std::wstring wide = *WideOfUtf8(path);
  if (!SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN)) return "";
  return path;
}

bool SetReadOnlyAttribute(const std::string& path) {
  const std::wstring wide = *WideOfUtf8(path);
  return SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

std::vector<FileSystemSetup> PlatformFileSystemSetups() {
  return {{"HiddenAttribute", MakeAttributeHidden, SetReadOnlyAttribute},
          {"DotName", MakeDotFile, SetReadOnlyAttribute}};
}

}  // namespace routepik

namespace routepik {
namespace {

// A name DOS can spell keeps it; one it cannot takes the short name the
// volume stores, both ways; the view lists no other.
TEST(Win32ShortNamesTest, ANameDosCannotSpellTakesTheVolumesShortName) {
  const std::string dir = MakeTemporaryDirectory("routepik-short");
  ASSERT_FALSE(dir.empty());
  ASSERT_FALSE(MakeFile(JoinHostPath(dir, "NOTES.HTML"), "n").empty());
  ASSERT_FALSE(MakeFile(JoinHostPath(dir, "my notes.txt"), "m").empty());
  Win32FileSystem fs;
  std::string stored;
  ASSERT_EQ(fs.ShortName(dir, "my notes.txt", &stored), 0);
  ASSERT_FALSE(stored.empty()) << "the volume stores no short names";
  EXPECT_NE(stored, "my notes.txt");
  // What GetShortPathNameW says of the file, asked on its own.
  wchar_t buffer[MAX_PATH];
  const std::wstring full = *WideOfUtf8(JoinHostPath(dir, "my notes.txt"));
  ASSERT_GT(GetShortPathNameW(full.c_str(), buffer, MAX_PATH), 0u);
  EXPECT_EQ(JoinHostPath(HostDirectoryOf(Utf8OfWide(buffer)), stored),
            Utf8OfWide(buffer));

  std::vector<DosEntry> entries;
  ForgetDosViews();
  ASSERT_EQ(ListDosDirectory(fs, dir, &entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  for (const DosEntry& entry : entries) {
    if (entry.host_name == "NOTES.HTML") {
      EXPECT_EQ(entry.dos_name, "NOTES.HTML");
    } else {
      EXPECT_EQ(entry.host_name, "my notes.txt");
      std::string upper = stored;
      for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      EXPECT_EQ(entry.dos_name, upper);
      EXPECT_EQ(HostNameOfDosPart(fs, dir, upper), "my notes.txt");
      EXPECT_EQ(DosNameOfHostName(fs, dir, "my notes.txt"), upper);
    }
  }
  // The view without a stored name leaves such a name out.
  const DosView view({"NOTES.HTML", "my notes.txt", "caf\xC3\xA9 2.txt"},
                     {"", stored, ""});
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view.FindHostName("caf\xC3\xA9 2.txt"), DosView::npos);
  ForgetDosViews();
  std::error_code ignored;
  std::filesystem::remove_all(*WideOfUtf8(dir), ignored);
}

}  // namespace
}  // namespace routepik
