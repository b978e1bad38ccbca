// The Windows setups of the shared file-system cases: the hidden
// attribute, or a dot name, is hidden; the read-only attribute is
// read-only. And what only Windows has: names without a short name.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/utf16.h"
#include "host/disk/file_system_cases_test.h"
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

std::string MakeAttributeHidden(const std::string& dir,
                                const std::string& stem,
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
