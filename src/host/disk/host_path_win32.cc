// Host paths of Windows: "C:\dir\name", either slash between parts, names
// compared without regard to case as the file system compares them, ".."
// at a drive's root staying there. A path that starts with one separator
// is on the current directory's drive.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <string>

#include "base/utf16.h"
#include "host/host_path.h"

namespace routepik {
namespace {

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of the root of an absolute path: "C:\" (3), or "\\server\share"
// up to its separator; 0 when the path is not absolute.
size_t RootLength(std::string_view path) {
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' &&
      IsHostPathSeparator(path[2])) {
    return 3;
  }
  if (path.size() >= 2 && IsHostPathSeparator(path[0]) &&
      IsHostPathSeparator(path[1])) {
    size_t at = 2;
    for (int part = 0; part < 2; ++part) {
      while (at < path.size() && !IsHostPathSeparator(path[at])) ++at;
      if (part == 0) {
        if (at >= path.size()) return 0;
        ++at;
      }
    }
    return at;
  }
  return 0;
}

// The drive ("C:") or share ("\\server\share") of an absolute path, with
// its slashes as backslashes.
std::string RootPart(std::string_view path) {
  std::string root(path.substr(0, RootLength(path)));
  for (char& c : root) {
    if (c == '/') c = '\\';
  }
  if (!root.empty() && root.back() == '\\' && root.size() == 3) root.pop_back();
  return root;
}

char Folded(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Whether a and b name the same path part on a case-blind file system:
// ASCII folded here, the rest through the system's own upper case.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() == b.size()) {
    bool same = true;
    for (size_t i = 0; i < a.size() && same; ++i) {
      same = Folded(a[i]) == Folded(b[i]);
    }
    if (same) return true;
  }
  const auto wa = WideOfUtf8(a);
  const auto wb = WideOfUtf8(b);
  if (!wa || !wb) return false;
  return CompareStringOrdinal(wa->c_str(), static_cast<int>(wa->size()),
                              wb->c_str(), static_cast<int>(wb->size()),
                              TRUE) == CSTR_EQUAL;
}

}  // namespace

char HostPathSeparator() { return '\\'; }

bool IsHostPathSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAbsoluteHostPath(std::string_view path) { return RootLength(path) > 0; }

std::string JoinHostPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || !IsHostPathSeparator(out.back())) out += '\\';
  out += name;
  return out;
}

std::string HostDirectoryOf(std::string_view path) {
  const size_t root = RootLength(path);
  size_t sep = path.find_last_of("\\/");
  if (sep == std::string_view::npos) {
    return path.size() >= 2 && path[1] == ':' ? std::string(path.substr(0, 2))
                                              : ".";
  }
  if (sep < root) return std::string(path.substr(0, root));
  if (root > 0 && sep + 1 == root) return std::string(path.substr(0, root));
  if (sep == 0) return "\\";
  return std::string(path.substr(0, sep));
}

std::string HostBaseNameOf(std::string_view path) {
  const size_t sep = path.find_last_of("\\/");
  size_t start = sep == std::string_view::npos ? 0 : sep + 1;
  if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
  return std::string(path.substr(start));
}

bool IsHiddenHostName(std::string_view name) {
  return !name.empty() && name[0] == '.';
}

std::vector<std::string> HostPathParts(std::string_view path) {
  std::vector<std::string> parts;
  const size_t root = RootLength(path);
  if (root > 0) parts.push_back(RootPart(path));
  const size_t kept = parts.size();
  size_t start = root;
  while (start <= path.size()) {
    size_t sep = path.find_first_of("\\/", start);
    if (sep == std::string_view::npos) sep = path.size();
    const std::string_view part = path.substr(start, sep - start);
    start = sep + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.size() > kept) parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
  return parts;
}

std::string HostPathOfParts(const std::vector<std::string>& parts) {
  if (parts.empty()) return "\\";
  std::string out;
  size_t first = 0;
  if (RootLength(parts[0] + "\\") > 0) {
    out = parts[0];
    first = 1;
  }
  for (size_t i = first; i < parts.size(); ++i) out += "\\" + parts[i];
  if (first == 1 && parts.size() == 1) out += "\\";
  return out.empty() ? "\\" : out;
}

std::string NormalHostPath(std::string_view path,
                           std::string_view current_directory) {
  if (IsAbsoluteHostPath(path)) return HostPathOfParts(HostPathParts(path));
  std::string joined;
  if (!path.empty() && IsHostPathSeparator(path[0])) {
    // "\dir": the current drive's root.
    joined = RootPart(current_directory) + std::string(path);
  } else if (path.size() >= 2 && path[1] == ':') {
    // "C:name": relative to that drive; its root stands for its current
    // directory here, which only the console keeps.
    joined =
        std::string(path.substr(0, 2)) + "\\" + std::string(path.substr(2));
  } else {
    joined = JoinHostPath(current_directory, path);
  }
  return HostPathOfParts(HostPathParts(joined));
}

std::optional<std::string> HostPathBelow(std::string_view root,
                                         std::string_view path) {
  std::vector<std::string> root_parts = HostPathParts(root);
  std::vector<std::string> path_parts = HostPathParts(path);
  if (root_parts.empty() || !IsAbsoluteHostPath(path) ||
      path_parts.size() < root_parts.size()) {
    return std::nullopt;
  }
  for (size_t i = 0; i < root_parts.size(); ++i) {
    if (!SameName(root_parts[i], path_parts[i])) return std::nullopt;
  }
  // The rest as the path spells it.
  std::string rest;
  for (size_t i = root_parts.size(); i < path_parts.size(); ++i) {
    if (!rest.empty()) rest += '\\';
    rest += path_parts[i];
  }
  return rest;
}

char HostPathListSeparator() { return ';'; }

std::vector<std::string> SplitHostPathList(std::string_view list) {
  // cmd.exe's PATH may quote an entry that holds a semicolon.
  std::vector<std::string> entries(1);
  bool quoted = false;
  for (const char c : list) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      entries.emplace_back();
    } else {
      entries.back() += c;
    }
  }
  return entries;
}

const char* NullDevicePath() { return "NUL"; }

const char* RunningProgramPath() {
  // Read once: the file of the program does not change while it runs.
  static const std::string path = [] {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
      const DWORD n = GetModuleFileNameW(nullptr, buffer.data(),
                                         static_cast<DWORD>(buffer.size()));
      if (n == 0) return std::string();
      if (n < buffer.size()) {
        buffer.resize(n);
        break;
      }
      buffer.resize(buffer.size() * 2);
    }
    return Utf8OfWide(buffer);
  }();
  return path.c_str();
}

}  // namespace routepik
