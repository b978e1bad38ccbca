#include "shell/program_search.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "shell/command_line.h"

namespace routepik {
namespace {

// DOS tries these before the name as it stands, in this order.
constexpr const char* kDosExtensions[] = {".COM", ".EXE", ".BAT"};

bool HasExtension(std::string_view word) {
  size_t last = word.find_last_of("\\/:");
  std::string_view name =
      last == std::string_view::npos ? word : word.substr(last + 1);
  return name.find('.') != std::string_view::npos;
}

std::vector<std::string> Candidates(std::string_view word) {
  std::vector<std::string> names;
  if (!HasExtension(word)) {
    for (const char* ext : kDosExtensions)
      names.push_back(std::string(word) + ext);
  }
  names.emplace_back(word);
  return names;
}

// A regular file that can be run as `kind`: batch files are read, the
// others are handed to execve and so must be executable.
bool Runnable(const std::string& host_path, ProgramKind kind) {
  HostStat st;
  if (CurrentFileSystem().Stat(host_path, &st) != 0 || !st.exists ||
      !st.regular) {
    return false;
  }
  return kind == ProgramKind::kBatch || st.executable;
}

std::optional<FoundProgram> Accept(const std::string& host_path) {
  ProgramKind kind =
      KindOfName(UpperCase(Utf8ToCp437(HostBaseNameOf(host_path))));
  if (!Runnable(host_path, kind)) return std::nullopt;
  return FoundProgram{kind, host_path};
}

std::optional<FoundProgram> FindByPath(std::string_view word) {
  for (const std::string& name : Candidates(word)) {
    try {
      DosPath path = FullDosPath(name);
      if (HasWildcards(path)) return std::nullopt;
      if (auto found = Accept(HostPathOf(path))) return found;
    } catch (const Failure&) {
      // Not a name the drive map can reach; a host path may still be.
    }
  }
  if (!IsAbsoluteHostPath(word)) return std::nullopt;
  for (const std::string& name : Candidates(word)) {
    if (auto found = Accept(Cp437ToUtf8(name))) return found;
  }
  return std::nullopt;
}

std::vector<std::string> SearchDirectories() {
  std::vector<std::string> dirs;
  std::string cwd;
  if (CurrentFileSystem().CurrentDirectory(&cwd) == 0) dirs.push_back(cwd);
  const std::optional<std::string> path = GetEnvironment("PATH");
  if (!path) return dirs;
  for (std::string dir : SplitHostPathList(*path)) {
    if (dir.empty()) dir = cwd;  // an empty entry is the current directory
    if (!dir.empty()) dirs.push_back(dir);
  }
  return dirs;
}

bool IsDosPathWord(std::string_view word) {
  bool drive = word.size() >= 2 && word[1] == ':' &&
               ((word[0] >= 'A' && word[0] <= 'Z') ||
                (word[0] >= 'a' && word[0] <= 'z'));
  return drive || word.find('\\') != std::string_view::npos;
}

// The host path of a DOS path word that exists, or whose directory does.
std::optional<std::string> HostPathOfWord(std::string_view word) {
  try {
    DosPath path = FullDosPath(word);
    if (HasWildcards(path)) return std::nullopt;
    FileSystem& fs = CurrentFileSystem();
    HostStat st;
    std::string host = HostPathOf(path);
    if (fs.Stat(host, &st) == 0 && st.exists) return host;
    if (path.parts.empty()) return std::nullopt;
    DosPath dir = path;
    dir.parts.pop_back();
    if (fs.Stat(HostPathOf(dir), &st) == 0 && st.directory) return host;
  } catch (const Failure&) {
    // Not a DOS path after all: the word goes as it stands.
  }
  return std::nullopt;
}

}  // namespace

ProgramKind KindOfName(std::string_view name) {
  size_t dot = name.rfind('.');
  std::string ext = dot == std::string_view::npos ? std::string()
                                                  : UpperCase(name.substr(dot));
  if (ext == ".BAT") return ProgramKind::kBatch;
  if (ext == ".EXE" || ext == ".COM") return ProgramKind::kDosProgram;
  return ProgramKind::kHostProgram;
}


std::optional<std::string> FindFileInDirectory(const std::string& host_dir,
                                               std::string_view name) {
  if (name.empty() || name[0] == '.' ||
      name.find_first_of("/\\") != std::string_view::npos) {
    return std::nullopt;
  }
  FileSystem& fs = CurrentFileSystem();
  std::optional<std::string> host_name =
      HostNameOfDosPart(fs, host_dir, FoldDosName(name));
  HostStat st;
  if (!host_name || (*host_name)[0] == '.' ||
      fs.Stat(JoinHostPath(host_dir, *host_name), &st) != 0 || !st.regular) {
    return std::nullopt;
  }
  return host_name;
}

std::optional<FoundProgram> FindProgram(std::string_view word) {
  if (word.empty()) return std::nullopt;
  bool is_path = word.find_first_of("\\/") != std::string_view::npos ||
                 (word.size() >= 2 && word[1] == ':');
  if (is_path) return FindByPath(word);
  for (const std::string& dir : SearchDirectories()) {
    for (const std::string& name : Candidates(word)) {
      auto host_name = FindFileInDirectory(dir, name);
      if (!host_name) continue;
      if (auto found = Accept(JoinHostPath(dir, *host_name))) return found;
    }
  }
  return std::nullopt;
}

std::vector<std::string> HostArguments(std::string_view tail) {
  std::vector<std::string> arguments;
  for (const std::string& word : SplitWords(tail)) {
    std::optional<std::string> host;
    if (IsDosPathWord(word)) host = HostPathOfWord(word);
    arguments.push_back(host ? *host : Cp437ToUtf8(word));
  }
  return arguments;
}

}  // namespace routepik
