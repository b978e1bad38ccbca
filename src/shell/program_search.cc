#include "shell/program_search.h"

#include <algorithm>
#include <map>

#include "base/cp437.h"
#include "base/dos_chars.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "host/directory_times.h"
#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "shell/command_line.h"
#include "shell/program_directory_record.h"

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
  // The names tried share their directory: it is resolved, and its status
  // read, once for all of them.
  std::optional<std::string> host_dir;
  std::string last;
  try {
    DosPath path = FullDosPath(word);
    if (HasWildcards(path)) return std::nullopt;
    if (!path.parts.empty()) {
      last = path.parts.back();
      path.parts.pop_back();
      host_dir = HostPathOf(path);
    }
  } catch (const Failure&) {
    // Not a name the drive map can reach; a host path may still be.
  }
  FileSystem& fs = CurrentFileSystem();
  HostStat st;
  if (host_dir && fs.Stat(*host_dir, &st) == 0 && st.directory) {
    for (const std::string& candidate : Candidates(last)) {
      if (!IsDosNamePart(candidate)) continue;
      const std::optional<std::string> host_name =
          HostNameOfDosPart(fs, *host_dir, candidate);
      if (auto found = Accept(JoinHostPath(
              *host_dir, host_name ? *host_name : Cp437ToUtf8(candidate)))) {
        return found;
      }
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

// What the search saw of one directory: the names that hold an upper-case
// ASCII letter, which with a status call answer every plain name (see
// program_directory_record.h), from a listing or from the record of an
// earlier process; every name as listed, and their DOS view, once a name
// that is not plain needed them. A look stands for the directory as long
// as the directory's status is what it was before the listing: any name
// added, removed or renamed there changes its times, so a program
// installed meanwhile (by a program the batch file started) is found. That
// holds only where the times can be trusted (host/directory_times.h):
// elsewhere a look serves the search that made it.
struct DirectoryLook {
  HostStat status;
  bool kept = false;      // may stand for later searches
  uint64_t search = 0;    // the search that made it
  bool listed = false;    // false: the directory could not be listed
  bool complete = false;  // names holds every name
  std::vector<std::string> cased_names;
  std::vector<std::string> names;
  std::optional<std::vector<DosEntry>> view;
};

// Every directory looked at so far, by host path. PATH holds a handful,
// and the current directories of a run a few more; the bound only keeps a
// process that wanders through many directories from hoarding them.
constexpr size_t kMostLooks = 64;

std::map<std::string, DirectoryLook>& Looks() {
  static std::map<std::string, DirectoryLook> looks;
  return looks;
}

// The number of the program search under way.
uint64_t& SearchNumber() {
  static uint64_t number = 0;
  return number;
}

void List(FileSystem& fs, const std::string& host_dir, DirectoryLook* look) {
  look->complete = true;
  look->listed = fs.ListDirectory(host_dir, &look->names) == 0;
  look->cased_names.clear();
  if (!look->listed) {
    look->names.clear();
    return;
  }
  for (const std::string& name : look->names) {
    if (IsCasedName(name)) look->cased_names.push_back(name);
  }
  // Recorded with the status read before the listing: a change while it
  // ran, well after the last one (RecordCasedNames records no other), gives
  // the directory other times, and the record stands for nothing.
  RecordCasedNames(fs, host_dir, look->status, look->cased_names);
}

// The look at host_dir, a directory found in `status` by this search, from
// the one kept, the record or a listing now (every name when all_names).
DirectoryLook* LookAt(FileSystem& fs, const std::string& host_dir,
                      const HostStat& status, bool all_names) {
  auto& looks = Looks();
  auto kept = looks.find(host_dir);
  if (kept != looks.end() &&
      (kept->second.kept || kept->second.search == SearchNumber()) &&
      SameDirectoryState(kept->second.status, status)) {
    DirectoryLook& look = kept->second;
    if (all_names && !look.complete) List(fs, host_dir, &look);
    return &look;
  }
  if (kept == looks.end() && looks.size() >= kMostLooks) looks.clear();
  DirectoryLook& look = looks[host_dir];
  look = DirectoryLook{};
  look.status = status;
  look.search = SearchNumber();
  const bool trusted = KeepsDirectoryTimes(fs, host_dir);
  look.kept = trusted && ChangesSettled(status, fs.NowNanoseconds());
  if (!all_names && trusted) {
    if (auto recorded = RecordedCasedNames(fs, host_dir, status)) {
      look.listed = true;
      look.cased_names = std::move(*recorded);
      return &look;
    }
  }
  List(fs, host_dir, &look);
  return &look;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldDosName(a) == FoldDosName(b);
}

// Whether a DOS name part is printable ASCII without "~": the only UTF-8
// names that fold to it are its own spellings in either case, and no short
// name is spelled so (every short name holds a "~").
bool PlainAsciiPart(std::string_view dos_part) {
  return std::all_of(dos_part.begin(), dos_part.end(),
                     [](char c) { return c > ' ' && c < 127 && c != '~'; });
}

std::string AsciiLowerCase(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The host name in host_dir that dos_part stands for, as HostNameOfDosPart
// finds it, with the directory's names taken from the look kept for it.
// The name as DOS spells it is tried with a status call first. A plain
// part that keeps its own name is held by the first host name in byte
// order that folds to it: every spelling but the lower-case one holds an
// upper-case letter and so comes before it, which leaves the cased names
// to search and the lower-case spelling to a status call. Other parts (a
// short name) read the DOS view of every name.
std::optional<std::string> HostNameInSearchDirectory(
    FileSystem& fs, const std::string& host_dir, const HostStat& dir_status,
    std::string_view dos_part) {
  const std::string exact = Cp437ToUtf8(dos_part);
  HostStat st;
  const bool exact_exists =
      fs.Stat(JoinHostPath(host_dir, exact), &st) == 0 && st.exists;
  const bool owns = DosEntriesOf({exact}).front().dos_name == dos_part;
  if (exact_exists && owns) return exact;
  const bool plain = owns && PlainAsciiPart(dos_part);
  DirectoryLook* look = LookAt(fs, host_dir, dir_status, /*all_names=*/!plain);
  if (!look->listed) {
    if (exact_exists) return exact;
    return std::nullopt;
  }
  if (plain) {
    const std::string* first = nullptr;
    for (const std::string& name : look->cased_names) {
      if (EqualsIgnoringCase(name, exact) &&
          (first == nullptr || name < *first)) {
        first = &name;
      }
    }
    if (first != nullptr) return *first;
    const std::string lower = AsciiLowerCase(exact);
    if (fs.Stat(JoinHostPath(host_dir, lower), &st) == 0 && st.exists) {
      return lower;
    }
    return std::nullopt;
  }
  if (!look->view) look->view = DosEntriesOf(look->names);
  if (const DosEntry* entry = FindDosEntry(*look->view, dos_part)) {
    return entry->host_name;
  }
  return std::nullopt;
}

// The regular file of host_dir that `name` (CP437) stands for, as
// FindFileInDirectory says; the program search reads the directory, found
// in *search_status, through the looks kept, everything else as it stands
// now.
std::optional<std::string> RegularFileNamed(
    const std::string& host_dir, std::string_view name,
    const HostStat* search_status = nullptr) {
  if (name.empty() || name[0] == '.' ||
      name.find_first_of("/\\") != std::string_view::npos) {
    return std::nullopt;
  }
  FileSystem& fs = CurrentFileSystem();
  const std::string dos_part = FoldDosName(name);
  std::optional<std::string> host_name =
      search_status != nullptr
          ? HostNameInSearchDirectory(fs, host_dir, *search_status, dos_part)
          : HostNameOfDosPart(fs, host_dir, dos_part);
  HostStat st;
  if (!host_name || (*host_name)[0] == '.' ||
      fs.Stat(JoinHostPath(host_dir, *host_name), &st) != 0 || !st.regular) {
    return std::nullopt;
  }
  return host_name;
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
  return RegularFileNamed(host_dir, name);
}

std::optional<FoundProgram> FindProgram(std::string_view word) {
  if (word.empty()) return std::nullopt;
  bool is_path = word.find_first_of("\\/") != std::string_view::npos ||
                 (word.size() >= 2 && word[1] == ':');
  if (is_path) return FindByPath(word);
  ++SearchNumber();
  FileSystem& fs = CurrentFileSystem();
  for (const std::string& dir : SearchDirectories()) {
    // One status of the directory serves every candidate name.
    HostStat status;
    if (fs.Stat(dir, &status) != 0 || !status.directory) continue;
    for (const std::string& name : Candidates(word)) {
      auto host_name = RegularFileNamed(dir, name, &status);
      if (!host_name) continue;
      if (auto found = Accept(JoinHostPath(dir, *host_name))) return found;
    }
  }
  return std::nullopt;
}

void ForgetProgramSearchLooks() {
  Looks().clear();
  ForgetProgramDirectoryRecord();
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
