#include "assoc/install_directory.h"

#include <algorithm>
#include <map>

#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "console/text_file.h"
#include "fmopen/fm_open.h"
#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "shell/command_line.h"

namespace routepik {
namespace {

constexpr int kFileNumber = 1;

// A letter with a colon or a leading backslash is enough, so C:UTIL counts as DOS. Other text,
// such as /home/x or a relative UTIL\X, is taken as a host path.
bool BeginsAsDosPath(const std::string& text) {
  return (text.size() >= 2 && text[1] == ':' &&
          ((text[0] >= 'A' && text[0] <= 'Z') ||
           (text[0] >= 'a' && text[0] <= 'z'))) ||
         (!text.empty() && text[0] == '\\');
}

// The install directory of a hook line that starts routepik: its command
// tail as routepik receives it (leading blanks dropped, a to z folded),
// after the blank that ends the second word.
std::optional<std::string> InstallDirectoryOfHookLine(const std::string& line) {
  const CommandLine command = ParseCommandLine(line);
  if (!IsRoutepikWord(command.word)) return std::nullopt;
  std::string tail = command.tail;
  // For a tail of blanks alone the search gives npos, and erase then empties the tail.
  tail.erase(0, tail.find_first_not_of(' '));
  tail = UpperCase(tail);
  const size_t first = tail.find(' ');
  if (first == std::string::npos) return std::nullopt;
  const size_t second = tail.find(' ', first + 1);
  if (second == std::string::npos) return std::nullopt;
  // A tail of "A B C:\UTIL" gives "C:\UTIL". What follows the second blank is kept whole, further
  // blanks included, and can be empty.
  return tail.substr(second + 1);
}

// A DOS name as routepik resolves it with the host's current directory at
// host_dir.
std::optional<std::string> ResolvedFrom(const std::string& host_dir,
                                        const std::string& dos_name) {
  FileSystem& fs = CurrentFileSystem();
  std::string saved;
  // The current directory is state of the whole process, so it is saved before the change. Failure
  // is caught below so that the way back is taken even when the name does not resolve.
  if (fs.CurrentDirectory(&saved) < 0) return std::nullopt;
  if (fs.ChangeDirectory(host_dir) < 0) return std::nullopt;
  std::optional<std::string> full;
  try {
    full = FullDosPath(dos_name).Text();
  } catch (const Failure&) {
  }
  fs.ChangeDirectory(saved);
  return full;
}

// Returns the last line read, not all of them: with a count of 2 that is the second line, or the
// first when the file has just one. An empty file gives an empty text.
std::string FirstLinesOf(const std::string& dos_file, int count) {
  std::string line;
  try {
    OpenForReading(dos_file, kFileNumber);
    for (int i = 0; i < count && !AtEndOfFile(kFileNumber); ++i) {
      line = ReadLine(kFileNumber);
    }
    CloseFile(kFileNumber);
  } catch (const Failure&) {
    // The failure may have left the file open under kFileNumber, which the next script needs. The
    // empty result lets the search go on past a script that cannot be read.
    DiscardAllFiles();
    return "";
  }
  return line;
}

std::optional<InstallDirectory> FromHookScripts(const std::string& fm_dir,
                                                std::string* why) {
  // The file-manager directory as fm-open finds it.
  const std::string fm_host = FileManagerHostDirectory(fm_dir).value_or("");
  const std::string fm_dos = fm_host.empty() ? "" : DosPathOfHost(fm_host);
  if (fm_dos.empty()) {
    *why = "ROUTEPIK_FMDIR (" + QuotedName(fm_dir) +
           ") is no directory on the drives of ROUTEPIK_DRIVES";
    return std::nullopt;
  }
  std::vector<DosEntry> entries;
  ListDosDirectory(CurrentFileSystem(), fm_host, &entries);
  std::optional<InstallDirectory> found;
  // The hook copies name one install directory, which is resolved once.
  std::map<std::string, std::optional<std::string>> resolved_of;
  for (const DosEntry& entry : entries) {
    const std::string& dos_name = entry.dos_name;
    if (entry.hidden || dos_name.size() < 5 ||
        dos_name.substr(dos_name.size() - 4) != ".BAT") {
      continue;
    }
    const std::string dos_file =
        fm_dos + (fm_dos.back() == '\\' ? "" : "\\") + dos_name;
    std::optional<std::string> named =
        InstallDirectoryOfHookLine(FirstLinesOf(dos_file, 2));
    if (!named) continue;
    auto known = resolved_of.find(*named);
    if (known == resolved_of.end()) {
      known = resolved_of.emplace(*named, ResolvedFrom(fm_host, *named)).first;
    }
    const std::optional<std::string>& resolved = known->second;
    if (!resolved) continue;
    if (!found) {
      found = InstallDirectory{*resolved, fm_host, {}};
    } else if (*resolved != found->dos_path) {
      found->warnings.push_back(
          ShownText(dos_name) + " in " + ShownText(fm_dos) + " names " +
          ShownText(*resolved) + ", not " + ShownText(found->dos_path));
    }
  }
  if (!found) {
    *why = "no hook script in " + ShownText(fm_dos) +
           " (ROUTEPIK_FMDIR) starts routepik";
  }
  return found;
}

}  // namespace

std::optional<std::string> DosDirectoryOf(const std::string& text,
                                          std::string* why) {
  try {
    if (BeginsAsDosPath(text)) {
      bool lossless = true;
      const std::string dos = Utf8ToCp437(text, &lossless);
      // A name that loses characters in CP437 would point to another directory, so it falls
      // through to the refusal at the end.
      if (lossless) return FullDosPath(dos).Text();
    } else {
      const std::string dos = DosPathOfHost(AbsoluteHostPath(text));
      if (!dos.empty()) return FullDosPath(dos).Text();
    }
  } catch (const Failure& failure) {
    *why = QuotedName(text) + ": " + failure.message();
    return std::nullopt;
  }
  *why = QuotedName(text) +
         " is on no drive of ROUTEPIK_DRIVES, or has a name DOS cannot spell";
  return std::nullopt;
}

std::optional<InstallDirectory> FindInstallDirectory(
    const std::optional<std::string>& dir_option, std::string* why) {
  const std::string fm_env = GetEnvironment("ROUTEPIK_FMDIR").value_or("");
  std::string fm_host;
  if (!fm_env.empty()) {
    // Looked up even when the directory is named directly, because the result carries it too. A
    // ROUTEPIK_FMDIR that leads nowhere just leaves it empty in that case.
    fm_host = FileManagerHostDirectory(fm_env).value_or("");
  }
  // An option with empty text still counts as given, while an empty ROUTEPIK_INSTDIR is passed
  // over like an unset one.
  std::optional<std::string> named = dir_option;
  std::string from = "--dir";
  if (!named) {
    const std::string env = GetEnvironment("ROUTEPIK_INSTDIR").value_or("");
    if (!env.empty()) {
      named = env;
      from = "ROUTEPIK_INSTDIR";
    }
  }
  if (named) {
    std::optional<std::string> dos = DosDirectoryOf(*named, why);
    // A named directory that does not resolve ends the search; the next source is not tried in its
    // place.
    if (!dos) {
      *why = from + ": " + *why;
      return std::nullopt;
    }
    return InstallDirectory{*dos, fm_host, {}};
  }
  if (fm_env.empty()) {
    *why =
        "no install directory: give --dir DIR, set ROUTEPIK_INSTDIR to it, or "
        "set ROUTEPIK_FMDIR to the file-manager directory whose hook scripts "
        "start routepik";
    return std::nullopt;
  }
  std::optional<InstallDirectory> found = FromHookScripts(fm_env, why);
  if (!found) {
    *why += ": give --dir DIR or set ROUTEPIK_INSTDIR";
  }
  return found;
}

}  // namespace routepik
