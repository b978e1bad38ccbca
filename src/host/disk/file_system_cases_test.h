// The cases every file system backend must pass, written once against the
// FileSystem interface (file_system_test.cc) and run with each backend's
// own ways of making a file read-only and hidden, which its test file
// gives (file_system_posix_test.cc, file_system_win32_test.cc).
#ifndef ROUTEPIK_HOST_DISK_FILE_SYSTEM_CASES_TEST_H_
#define ROUTEPIK_HOST_DISK_FILE_SYSTEM_CASES_TEST_H_

#include <ostream>
#include <string>
#include <vector>

namespace routepik {

struct FileSystemSetup {
  const char* name;  // for the test's name
  // Makes a hidden file of `content` in dir as the host hides files;
  // gives its path, "" when it cannot.
  std::string (*make_hidden)(const std::string& dir, const std::string& stem,
                             const std::string& content);
  // Makes an existing file read-only as the host does; false when it
  // cannot.
  bool (*make_read_only)(const std::string& path);
};

// GoogleTest names a case by its setup.
inline void PrintTo(const FileSystemSetup& setup, std::ostream* out) {
  *out << setup.name;
}

// The setups of the backend this build runs on.
std::vector<FileSystemSetup> PlatformFileSystemSetups();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DISK_FILE_SYSTEM_CASES_TEST_H_
