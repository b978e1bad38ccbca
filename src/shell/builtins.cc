#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_name.h"
#include "console/file_pattern.h"
#include "console/text.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/file_replacement.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "shell/command_line.h"
#include "shell/interpreter.h"
#include "shell/messages.h"
#include "shell/program_search.h"

namespace routepik {
namespace {

// "C:\DIR\" names the directory C:\DIR.
void DropEmptyParts(DosPath* path) {
  auto& parts = path->parts;
  parts.erase(std::remove(parts.begin(), parts.end(), std::string()),
              parts.end());
}

bool EndsInSeparator(std::string_view word) {
  return !word.empty() && (word.back() == '\\' || word.back() == '/');
}

// Whether a pattern matches every file of its directory, as "*.*" does:
// each of its two fields begins with "*".
bool MeansEveryFile(std::string_view pattern) {
  const size_t dot = pattern.find('.');
  return dot != std::string_view::npos && dot > 0 && pattern[0] == '*' &&
         dot + 1 < pattern.size() && pattern[dot + 1] == '*';
}

// A file of a directory as the commands see it: its host name and its DOS
// name (upper case).
struct DirectoryFile {
  std::string host_name;
  std::string dos_name;
};

// The ordinary files of host_dir that match a DOS pattern, in byte order
// of their host names, under their DOS names. Hidden names are left out.
int MatchingFiles(FileSystem& fs, const std::string& host_dir,
                  std::string_view pattern, std::vector<DirectoryFile>* out) {
  std::vector<DosEntry> entries;
  int rc = ListDosDirectory(fs, host_dir, &entries);
  if (rc < 0) return rc;
  for (const DosEntry& entry : entries) {
    if (entry.hidden || !MatchesFilePattern(entry.dos_name, pattern)) continue;
    HostStat st;
    if (fs.Stat(JoinHostPath(host_dir, entry.host_name), &st) != 0 ||
        !st.regular) {
      continue;
    }
    out->push_back({entry.host_name, entry.dos_name});
  }
  return 0;
}

std::string ResolvedPath(FileSystem& fs, const std::string& path) {
  std::string resolved;
  if (fs.ResolveLinks(path, &resolved) < 0) return path;
  return resolved;
}

}  // namespace

void Interpreter::Echo(const std::string& tail) {
  if (TrimBlanks(tail).empty()) {
    // "ECHO." prints an empty line; ECHO alone tells the state.
    if (!tail.empty() && tail[0] == '.') {
      WriteLine("");
    } else {
      WriteLine(echo_ ? "ECHO is on" : "ECHO is off");
    }
    return;
  }
  const std::string word = UpperCase(TrimBlanks(tail));
  if (word == "ON" || word == "OFF") {
    echo_ = word == "ON";
    return;
  }
  WriteLine(tail.substr(1));  // the separator after ECHO is not echoed
}

void Interpreter::ChangeDrive(char letter) {
  if (!DriveRoot(letter)) {
    WriteLine(kInvalidDriveMessage);
    return;
  }
  char current = CurrentDrive();
  if (letter == current) return;
  // The drive left keeps its directory for the next time it is current.
  if (current != 0) SetDriveDirectory(current, CurrentDirectoryParts(current));
  DosPath target;
  target.drive = letter;
  target.parts = CurrentDirectoryParts(letter);
  std::string host;
  try {
    host = HostPathOf(target);
  } catch (const Failure&) {
    WriteLine(kInvalidDriveMessage);
    return;
  }
  HostStat st;
  if (fs_.Stat(host, &st) != 0 || !st.directory) host = *DriveRoot(letter);
  if (fs_.ChangeDirectory(host) < 0) WriteLine(kInvalidDriveMessage);
}

void Interpreter::ChangeDirectory(const std::string& tail) {
  const std::string arg = TrimBlanks(tail);
  try {
    if (arg.empty() || (arg.size() == 2 && arg[1] == ':')) {
      DosPath where = FullDosPath(arg.empty() ? "." : arg + ".");
      DropEmptyParts(&where);
      WriteLine(where.Text());
      return;
    }
    DosPath path = FullDosPath(arg);
    DropEmptyParts(&path);
    HostStat st;
    if (HasWildcards(path) || fs_.Stat(HostPathOf(path), &st) != 0 ||
        !st.directory) {
      WriteLine(kInvalidDirectoryMessage);
      return;
    }
    if (!ChangeCurrentDirectory(path)) WriteLine(kInvalidDirectoryMessage);
  } catch (const Failure& failure) {
    WriteLine(failure.code() == kDeviceUnavailable ? kInvalidDriveMessage
                                                   : kInvalidDirectoryMessage);
  }
}

void Interpreter::MakeDirectory(const std::string& tail) {
  std::vector<std::string> words = SplitWords(tail);
  if (words.empty()) {
    WriteLine(kParameterMissingMessage);
    return;
  }
  try {
    DosPath path = FullDosPath(words[0]);
    DropEmptyParts(&path);
    if (HasWildcards(path) || path.parts.empty() ||
        fs_.MakeDirectory(HostPathOf(path)) < 0) {
      WriteLine(kUnableToCreateMessage);
    }
  } catch (const Failure& failure) {
    WriteLine(failure.code() == kDeviceUnavailable ? kInvalidDriveMessage
                                                   : kUnableToCreateMessage);
  }
}

void Interpreter::Delete(const std::string& tail) {
  std::vector<std::string> words = SplitWords(tail);
  if (words.empty()) {
    WriteLine(kParameterMissingMessage);
    return;
  }
  if (words.size() > 1) {
    WriteLine(kTooManyParametersMessage);
    return;
  }
  try {
    DosPath path = FullDosPath(words[0]);
    HostStat st;
    // A directory named alone means every file in it, as "*.*" does.
    const bool whole_directory =
        EndsInSeparator(words[0]) || path.parts.empty() ||
        (!HasWildcards(path) && fs_.Stat(HostPathOf(path), &st) == 0 &&
         st.directory);
    DosPath dir = path;
    std::string pattern = kEveryFilePattern;
    if (!whole_directory) {
      pattern = path.parts.back();
      dir.parts.pop_back();
    }
    if (HasWildcards(dir)) {
      WriteLine(kPathNotFoundMessage);
      return;
    }
    std::string host_dir = HostPathOf(dir);
    std::vector<DirectoryFile> files;
    if (MatchingFiles(fs_, host_dir, pattern, &files) < 0) {
      WriteLine(kPathNotFoundMessage);
      return;
    }
    if (!whole_directory && !HasWildcards(path)) {
      // A plain name means the file the name rules lead to, exact first.
      files.clear();
      std::string host = HostPathOf(path);
      if (fs_.Stat(host, &st) == 0 && st.regular) {
        files.push_back({HostBaseNameOf(host), pattern});
      }
    }
    // Every file of a directory goes only when the user says so; no answer
    // (the input has ended) keeps them.
    if (MeansEveryFile(pattern)) {
      WriteLine(kDeleteAllWarning);
      Write(kAreYouSureQuestion);
      std::optional<std::string> answer = console_.ReadLine();
      if (!answer) WriteLine("");
      const size_t at = answer ? answer->find_first_not_of(" \t") : 0;
      if (!answer || at == std::string::npos ||
          ((*answer)[at] != 'Y' && (*answer)[at] != 'y')) {
        return;
      }
    }
    if (files.empty()) {
      WriteLine(kFileNotFoundMessage);
      return;
    }
    for (const DirectoryFile& file : files) {
      std::string host = JoinHostPath(host_dir, file.host_name);
      // Read-only holds for every user: the kernel would let root through.
      // A hidden file, reached only by its name, stays as a read-only one.
      if (IsHiddenHostName(file.host_name) || fs_.Stat(host, &st) != 0 ||
          st.read_only || st.hidden || fs_.Unlink(host) < 0) {
        WriteLine(kAccessDeniedMessage);
      }
    }
  } catch (const Failure& failure) {
    WriteLine(failure.code() == kDeviceUnavailable ? kInvalidDriveMessage
                                                   : kFileNotFoundMessage);
  }
}

namespace {

// Copies the sources, one after the other, into a new version of dest
// that replaces it once complete, with the first source's permission bits
// (the run bit included). Returns 0 or a negated host error.
int CopyInto(FileSystem& fs, const std::vector<std::string>& sources,
             const std::string& dest) {
  HostStat source_stat;
  int rc = fs.Stat(sources.front(), &source_stat);
  if (rc < 0) return rc;
  FileReplacement copy(fs);
  rc = copy.Begin(dest, /*allow_devices=*/false, 0600);
  if (rc < 0) return rc;
  char buf[65536];
  for (const std::string& source : sources) {
    ScopedFd in(fs, fs.Open(source, OpenMode::kRead));
    if (!in.valid()) return in.get();
    while (true) {
      const int64_t n = fs.Read(in.get(), buf, sizeof buf);
      if (n < 0) return static_cast<int>(n);
      if (n == 0) break;
      rc = copy.Write(buf, static_cast<size_t>(n));
      if (rc < 0) return rc;
    }
  }
  return copy.Commit(source_stat.permissions & 0777);
}

}  // namespace

void Interpreter::Copy(const std::string& tail) {
  std::vector<std::string> words;
  for (std::string& w : SplitWords(tail)) {
    // The switches /A, /B, /V and /Y change nothing here.
    bool is_switch =
        w.size() == 2 && w[0] == '/' &&
        std::string_view("ABVYabvy").find(w[1]) != std::string_view::npos;
    if (!is_switch) words.push_back(std::move(w));
  }
  if (words.empty()) {
    WriteLine(kParameterMissingMessage);
    return;
  }
  if (words.size() > 2) {
    WriteLine(kTooManyParametersMessage);
    return;
  }

  int copied = 0;
  auto report = [&] {
    std::string count = std::to_string(copied);
    WriteLine(std::string(count.size() < 9 ? 9 - count.size() : 0, ' ') +
              count + " file(s) copied");
  };
  auto fail = [&](const char* message) {
    WriteLine(message);
    report();
  };

  try {
    // The sources.
    DosPath source = FullDosPath(words[0]);
    bool source_is_dir = EndsInSeparator(words[0]);
    DropEmptyParts(&source);
    HostStat st;
    if (!source_is_dir && !HasWildcards(source) &&
        fs_.Stat(HostPathOf(source), &st) == 0 && st.directory) {
      source_is_dir = true;
    }
    DosPath source_dir = source;
    std::string pattern = "*.*";
    if (!source_is_dir) {
      if (source.parts.empty()) return fail(kFileNotFoundMessage);
      pattern = source.parts.back();
      source_dir.parts.pop_back();
    }
    if (HasWildcards(source_dir)) return fail(kFileNotFoundMessage);
    const std::string source_host_dir = HostPathOf(source_dir);
    std::vector<DirectoryFile> sources;
    if (source_is_dir || HasWildcards(source)) {
      MatchingFiles(fs_, source_host_dir, pattern, &sources);
    } else {
      std::string host = HostPathOf(source);
      if (fs_.Stat(host, &st) == 0 && st.regular) {
        sources.push_back(
            {HostBaseNameOf(host),
             DosNameOfHostName(fs_, source_host_dir, HostBaseNameOf(host))
                 .value_or(source.parts.back())});
      }
    }
    if (sources.empty()) return fail(kFileNotFoundMessage);

    // The destination: a directory, a file name, or a name pattern.
    std::string dest_word = words.size() > 1 ? words[1] : ".";
    DosPath dest = FullDosPath(dest_word);
    bool dest_is_dir = EndsInSeparator(dest_word);
    DropEmptyParts(&dest);
    if (!dest_is_dir && !HasWildcards(dest) &&
        fs_.Stat(HostPathOf(dest), &st) == 0 && st.directory) {
      dest_is_dir = true;
    }
    DosPath dest_dir = dest;
    std::string dest_pattern;
    if (!dest_is_dir) {
      if (dest.parts.empty()) return fail(kPathNotFoundMessage);
      dest_pattern = dest.parts.back();
      dest_dir.parts.pop_back();
    }
    if (HasWildcards(dest_dir) || fs_.Stat(HostPathOf(dest_dir), &st) != 0 ||
        !st.directory) {
      return fail(kPathNotFoundMessage);
    }

    auto dest_host_of = [&](const DirectoryFile& file) {
      DosPath target = dest_dir;
      if (dest_is_dir) {
        target.parts.push_back(file.dos_name);
      } else if (dest_pattern.find_first_of("*?") != std::string::npos) {
        target.parts.push_back(NameFromPattern(file.dos_name, dest_pattern));
      } else {
        target.parts.push_back(dest_pattern);
      }
      return HostPathOf(target);
    };
    auto report_error = [&](int err) {
      const HostError kind = HostErrorOf(err);
      WriteLine(kind == HostError::kDiskFull || kind == HostError::kFileTooLarge
                    ? kInsufficientDiskMessage
                    : kAccessDeniedMessage);
    };

    // Several files onto one plain name are joined into it, as DOS does.
    const bool join = !dest_is_dir && sources.size() > 1 &&
                      dest_pattern.find_first_of("*?") == std::string::npos;
    std::vector<std::string> joined;
    std::string joined_dest;
    for (const DirectoryFile& file : sources) {
      const std::string from = JoinHostPath(source_host_dir, file.host_name);
      const std::string to = dest_host_of(file);
      if (ResolvedPath(fs_, from) == ResolvedPath(fs_, to)) {
        WriteLine(kOntoItselfMessage);
        continue;
      }
      if (fs_.Stat(to, &st) == 0 && st.exists &&
          (st.read_only || !st.regular)) {
        WriteLine(kAccessDeniedMessage);
        continue;
      }
      if (join) {
        joined.push_back(from);
        joined_dest = to;
        continue;
      }
      int rc = CopyInto(fs_, {from}, to);
      if (rc < 0) {
        report_error(rc);
      } else {
        ++copied;
      }
    }
    if (!joined.empty()) {
      int rc = CopyInto(fs_, joined, joined_dest);
      if (rc < 0) {
        report_error(rc);
      } else {
        copied = 1;
      }
    }
    report();
  } catch (const Failure& failure) {
    fail(failure.code() == kDeviceUnavailable ? kInvalidDriveMessage
                                              : kFileNotFoundMessage);
  }
}

}  // namespace routepik
