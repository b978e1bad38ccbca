// The file-system cases of every backend: read-only files, files replaced
// whole, hidden files. Each backend's test file gives its own ways of
// making a file read-only and hidden (file_system_cases_test.h).
#include "host/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/host_error.h"
#include "host/disk/file_system_cases_test.h"
#include "host/drive_map.h"
#include "host/file_replacement.h"
#include "host/host_path.h"
#include "testing/faulty_file_system.h"
#include "testing/host_files.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

class FileSystemCases : public ProgramTest,
                        public ::testing::WithParamInterface<FileSystemSetup> {
 protected:
  FileSystem& fs() { return RealFileSystem(); }

  // The bytes of a host file, through the file system under test.
  std::string Contents(const std::string& path) {
    ScopedFd fd(fs(), fs().Open(path, OpenMode::kRead));
    if (!fd.valid()) return "<cannot open>";
    std::string out;
    char buf[256];
    for (;;) {
      const int64_t n = fs().Read(fd.get(), buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }

  int Replace(const std::string& path, const std::string& bytes) {
    FileReplacement replacement(fs());
    int rc = replacement.Begin(path);
    if (rc < 0) return rc;
    rc = replacement.Write(bytes.data(), bytes.size());
    if (rc < 0) return rc;
    return replacement.Commit();
  }

  // The names of drive C's root as the file system lists them.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    EXPECT_EQ(fs().ListDirectory(drive_root(), &names), 0);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(FileSystemCases, ReadOnlyFilesAreReadButNeverWrittenNorRemoved) {
  const std::string path = HostPath("KEEP.TXT");
  WriteHostFile("KEEP.TXT", "old");
  ASSERT_TRUE(GetParam().make_read_only(path));

  HostStat st;
  ASSERT_EQ(fs().Stat(path, &st), 0);
  EXPECT_TRUE(st.exists && st.regular && st.read_only);
  EXPECT_FALSE(st.hidden);
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(HostErrorOf(Replace(path, "new")), HostError::kAccessDenied);
  EXPECT_EQ(Contents(path), "old");
  // Nothing was left beside it.
  EXPECT_EQ(Listed(), std::vector<std::string>{"KEEP.TXT"});

  // Writable again through the file system, it is replaced.
  ASSERT_EQ(fs().Chmod(path, 0644), 0);
  ASSERT_EQ(fs().Stat(path, &st), 0);
  EXPECT_FALSE(st.read_only);
  EXPECT_EQ(Replace(path, "new"), 0);
  EXPECT_EQ(Contents(path), "new");
}

TEST_P(FileSystemCases, FilesAreReplacedWholeOrNotAtAll) {
  const std::string path = HostPath("DATA.TXT");
  WriteHostFile("DATA.TXT", "the old data");
  {
    // Dropped before its commit: the old file stays, nothing beside it.
    FileReplacement replacement(fs());
    ASSERT_EQ(replacement.Begin(path), 0);
    ASSERT_EQ(replacement.Write("half", 4), 0);
    EXPECT_EQ(Contents(path), "the old data");
  }
  EXPECT_EQ(Contents(path), "the old data");
  EXPECT_EQ(Listed(), std::vector<std::string>{"DATA.TXT"});

  // Committed while a viewer holds the old file open for a moment: on
  // POSIX the rename goes through at once, on Windows it is retried until
  // the viewer lets go.
  {
    const int viewer = fs().Open(path, OpenMode::kRead);
    ASSERT_GE(viewer, 0);
    std::thread lets_go([this, viewer] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      fs().Close(viewer);
    });
    EXPECT_EQ(Replace(path, "new"), 0);
    lets_go.join();
  }
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(Listed(), std::vector<std::string>{"DATA.TXT"});

  // A new file appears whole under its name.
  EXPECT_EQ(Replace(HostPath("NEW.TXT"), "made"), 0);
  EXPECT_EQ(Contents(HostPath("NEW.TXT")), "made");
}

TEST_P(FileSystemCases, HiddenFilesAreReadButNeverWritten) {
  const std::string path =
      GetParam().make_hidden(drive_root(), "secret", "hidden data");
  ASSERT_FALSE(path.empty());
  DriveChangedBehindTheHost();

  HostStat st;
  ASSERT_EQ(fs().Stat(path, &st), 0);
  EXPECT_TRUE(st.exists && st.regular && st.hidden);
  EXPECT_EQ(Contents(path), "hidden data");
  EXPECT_EQ(HostErrorOf(Replace(path, "new")), HostError::kAccessDenied);
  EXPECT_EQ(Contents(path), "hidden data");
}

INSTANTIATE_TEST_SUITE_P(
    Backend, FileSystemCases, ::testing::ValuesIn(PlatformFileSystemSetups()),
    [](const ::testing::TestParamInfo<FileSystemSetup>& setup) {
      return std::string(setup.param.name);
    });

}  // namespace
}  // namespace routepik
