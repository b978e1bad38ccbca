// The POSIX setups of the shared file-system cases: a dot name is hidden,
// a clear write bit is read-only.
#include "host/disk/file_system_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/disk/file_system_cases_test.h"
#include "host/host_path.h"
#include "testing/faulty_file_system.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

std::string MakeDotFile(const std::string& dir, const std::string& stem,
                        const std::string& content) {
  const std::string path = JoinHostPath(dir, "." + stem);
  std::ofstream out(path, std::ios::binary);
  out << content;
  return out.good() ? path : "";
}

bool ClearWriteBits(const std::string& path) {
  return SetFilePermissions(path, 0444);
}

// A status is one call: what the bits let the user do is told from them,
// by the class of the user (owner, group member, other), as the kernel
// tells it.
TEST(AccessOfModeTest, TheBitsOfTheUsersClassDecide) {
  const UserIds root{0, 0, {}};
  const UserIds ann{1000, 1000, {24, 27}};
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;
    gid_t group;
    const UserIds& ids;
    bool writable;
    bool executable;
  } cases[] = {
      {"root writes a file without write bits", S_IFREG | 0444, 5, 5, root,
       true, false},
      {"root runs a file anyone may run", S_IFREG | 0001, 5, 5, root, true,
       true},
      {"root runs no file without run bits", S_IFREG | 0666, 0, 0, root, true,
       false},
      {"a directory is never run", S_IFDIR | 0777, 0, 0, root, true, false},
      {"the owner's bits hold for the owner", S_IFREG | 0577, 1000, 1000, ann,
       false, true},
      {"the owner's bits hold even when others may more", S_IFREG | 0077, 1000,
       7, ann, false, false},
      {"a supplementary group's bits", S_IFREG | 0730, 5, 27, ann, true, true},
      {"the primary group's bits", S_IFREG | 0020, 5, 1000, ann, true, false},
      {"the others' bits for a stranger", S_IFREG | 0771, 5, 5, ann, false,
       true},
      {"the others' bits, read only", S_IFREG | 0774, 5, 5, ann, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ModeAccess access = AccessOfMode(c.mode, c.owner, c.group, c.ids);
    EXPECT_EQ(access.writable, c.writable);
    EXPECT_EQ(access.executable, c.executable);
  }
}

// Links are followed as realpath follows them, also where the directories
// above a path were followed before (they are then taken as found), and a
// file's own name is read at every call: a file replaced by a link leads
// where the link does.
TEST(ResolveLinksTest, FollowsLinksAsRealpathDoes) {
  namespace fs = std::filesystem;
  const std::string top = fs::canonical(fs::temp_directory_path()).string() +
                          "/resolve-" + std::to_string(::getpid());
  fs::remove_all(top);
  fs::create_directories(top + "/real/sub");
  fs::create_directories(top + "/other");
  std::ofstream(top + "/real/sub/file") << "x";
  std::ofstream(top + "/other/file") << "y";
  fs::create_directory_symlink(top + "/real", top + "/link");
  fs::create_symlink("file", top + "/real/sub/flink");
  fs::create_symlink(top + "/nowhere", top + "/dangling");
  fs::create_symlink("../real/./sub/flink", top + "/other/up");
  fs::create_symlink("loop2", top + "/loop1");
  fs::create_symlink("loop1", top + "/loop2");
  FileSystem& disk = RealFileSystem();
  struct Case {
    std::string path;
    std::string resolved;  // "" when it cannot be resolved
  };
  const std::string file = top + "/real/sub/file";
  const Case cases[] = {
      {top + "/real/sub/file", file},
      {top + "/link/sub/file", file},
      {top + "/link/sub/flink", file},
      {top + "/link/sub", top + "/real/sub"},
      {top + "/link/sub/../sub/./file", file},
      {top + "/link//sub/file", file},
      {top + "/dangling", ""},
      {top + "/link/sub/missing", ""},
      {top + "/link/sub/file/below", ""},
      {top + "/link/sub/file/..", ""},
      {top + "/link/sub/file/", ""},
      {top + "/other/up", file},
      {top + "/loop1", ""},
      {"sub/file", file},  // from the current directory
      {"", ""},
      {"/", "/"},
  };
  const fs::path cwd = fs::current_path();
  fs::current_path(top + "/real");
  for (int round = 1; round <= 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path + ", round " + std::to_string(round));
      std::string resolved;
      const int rc = disk.ResolveLinks(c.path, &resolved);
      if (c.resolved.empty()) {
        EXPECT_LT(rc, 0) << resolved;
      } else {
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(resolved, c.resolved);
      }
    }
  }
  fs::current_path(cwd);
  fs::remove(file);
  fs::create_symlink(top + "/other/file", file);
  std::string resolved;
  EXPECT_EQ(disk.ResolveLinks(top + "/link/sub/file", &resolved), 0);
  EXPECT_EQ(resolved, top + "/other/file");
  fs::remove_all(top);
}

}  // namespace

std::vector<FileSystemSetup> PlatformFileSystemSetups() {
  return {{"DotNameAndWriteBit", MakeDotFile, ClearWriteBits}};
}

}  // namespace routepik
