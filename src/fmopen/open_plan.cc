#include "fmopen/open_plan.h"

#include <optional>
#include <string>
#include <vector>

#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "fmopen/install_directory.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"
#include "install/installer.h"
#include "openwith/launch_script.h"
#include "shell/batch_file.h"
#include "shell/program_search.h"

namespace routepik {
namespace {

constexpr size_t kMaxDosPathLength = 129;

// Whether a drive holds the host path: the path itself or one of the
// directories above it has a DOS path.
bool OnSomeDrive(std::string host_path) {
  while (host_path.size() > 1) {
    if (!DosPathOfHost(host_path).empty()) return true;
    host_path = HostDirectoryOf(host_path);
  }
  return !DosPathOfHost(host_path).empty();
}

// The first bytes of a file, at most n ("" when it cannot be read).
std::string HeadOf(const std::string& host_path, size_t n) {
  FileSystem& fs = CurrentFileSystem();
  const int fd = fs.Open(host_path, OpenMode::kRead);
  if (fd < 0) return "";
  std::string head(n, '\0');
  size_t got = 0;
  for (int64_t r; got < n && (r = fs.Read(fd, &head[got], n - got)) > 0;) {
    got += static_cast<size_t>(r);
  }
  fs.Close(fd);
  head.resize(got);
  return head;
}

bool SameFile(const HostStat& a, const HostStat& b) {
  return a.exists && b.exists && a.volume == b.volume &&
         a.file_index == b.file_index;
}

}  // namespace

std::string BatchFileExtension(const std::string& host_name,
                               const std::string& dos_name) {
  const size_t host_dot = host_name.rfind('.');
  if (host_dot != std::string::npos && host_dot > 0) {
    bool lossless = true;
    const std::string long_extension =
        Utf8ToCp437(host_name.substr(host_dot + 1), &lossless);
    bool spellable = lossless && !long_extension.empty();
    for (const char c : long_extension) {
      spellable = spellable && IsSpellable(static_cast<unsigned char>(c));
    }
    if (spellable) return FoldDosName(long_extension);
  }
  const size_t dot = dos_name.rfind('.');
  return dot == std::string::npos ? std::string() : dos_name.substr(dot + 1);
}

bool IsDosPathArgument(const std::string& text) {
  const bool drive_rooted = text.size() >= 3 &&
                            ((text[0] >= 'A' && text[0] <= 'Z') ||
                             (text[0] >= 'a' && text[0] <= 'z')) &&
                            text[1] == ':' &&
                            (text[2] == '\\' || text[2] == '/');
  if (!drive_rooted) return false;
  HostStat st;
  return CurrentFileSystem().Stat(text, &st) != 0 || !st.exists;
}

bool IsProgramFile(const std::string& host_path) {
  HostStat st;
  if (CurrentFileSystem().Stat(host_path, &st) != 0 || !st.regular ||
      !st.executable) {
    return false;
  }
  const std::string head = HeadOf(host_path, 4);
  return head ==
             "\x7f"
             "ELF" ||
         head.rfind("#!", 0) == 0;
}

std::string AbsoluteHostPath(const std::string& path) {
  std::string cwd;
  if (!IsAbsoluteHostPath(path)) CurrentFileSystem().CurrentDirectory(&cwd);
  return NormalHostPath(path, cwd);
}

std::optional<std::string> FileManagerHostDirectory(const std::string& dir) {
  std::string host;
  if (IsDosPathArgument(dir)) {
    try {
      host = HostPathOf(FullDosPath(Utf8ToCp437(dir)));
    } catch (const Failure&) {
      return std::nullopt;
    }
  } else {
    host = AbsoluteHostPath(dir);
  }
  HostStat st;
  if (CurrentFileSystem().Stat(host, &st) != 0 || !st.directory) {
    return std::nullopt;
  }
  return host;
}

bool IsRoutepikWord(std::string_view word) {
  const std::string name =
      FoldDosName(word.substr(word.find_last_of("\\/:") + 1));
  return name == "ROUTEPIK" || name == "ROUTEPIK.EXE" || name == "ROUTEPIK.COM";
}

bool StartsRoutepik(const std::vector<std::string>& lines) {
  return !RoutepikWordOf(lines).empty();
}

std::string RoutepikWordOf(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::vector<std::string> words;
    size_t at = 0;
    while (words.size() < 2 && at < line.size()) {
      at = line.find_first_not_of(" \t@", at);
      if (at == std::string::npos) break;
      const size_t end = line.find_first_of(" \t", at);
      words.push_back(line.substr(at, end - at));
      at = end == std::string::npos ? line.size() : end;
    }
    if (words.empty()) continue;
    const std::string& command =
        FoldDosName(words[0]) == "CALL" && words.size() > 1 ? words[1]
                                                            : words[0];
    if (IsRoutepikWord(command)) return command;
  }
  return "";
}

OpenPlan PlanFileManagerOpen(const std::string& file, const std::string& fm_dir,
                             bool run_programs) {
  OpenPlan plan;
  const std::string name = QuotedName(file);
  FileSystem& fs = CurrentFileSystem();

  // The file the user gave, as the host sees it.
  std::string host_path;  // absolute, for the drive map
  if (IsDosPathArgument(file)) {
    bool lossless = true;
    const std::string dos = Utf8ToCp437(file, &lossless);
    try {
      DosPath path = FullDosPath(dos);
      if (!lossless || HasWildcards(path) || path.parts.empty()) {
        plan.refusal = name + " is no DOS name of a file";
        return plan;
      }
      host_path = HostPathOf(path);
    } catch (const Failure& failure) {
      plan.refusal = name + (failure.code() == kDeviceUnavailable
                                 ? " is on no drive of ROUTEPIK_DRIVES"
                                 : " is no DOS name of a file");
      return plan;
    }
    plan.host_path = host_path;
  } else {
    host_path = AbsoluteHostPath(file);
    plan.host_path = file;
  }
  HostStat given;
  if (fs.Stat(plan.host_path, &given) != 0 || !given.exists) {
    plan.refusal = name + ": no such file";
    return plan;
  }
  plan.may_fall_back = true;
  if (!given.regular) {
    plan.refusal = name + " is not a file";
    return plan;
  }
  // A program is run, not opened; where the file manager runs programs
  // itself on Enter, the recipe asks fm-open to do the same.
  if (IsProgramFile(plan.host_path)) {
    if (run_programs) {
      plan.run_program = true;
    } else {
      plan.refusal = name +
                     " is a program (an executable ELF binary or #! script): "
                     "it is not opened through routepik";
    }
    return plan;
  }

  // Its DOS path, and what routepik will make of it.
  const std::string dos = DosPathOfHost(host_path);
  if (dos.empty()) {
    plan.refusal = name + (OnSomeDrive(host_path)
                               ? " cannot be routed: a name in its path has "
                                 "no DOS name"
                               : " is on no drive of ROUTEPIK_DRIVES");
    return plan;
  }
  if (dos.size() > kMaxDosPathLength) {
    plan.refusal = name + " cannot be routed: its DOS path " +
                   ConsoleText(dos) + " is longer than the 129 characters " +
                   "DOS allows";
    return plan;
  }
  if (HostBaseNameOf(host_path).find('.') == 0) {
    plan.refusal = name +
                   " cannot be routed: it is hidden (its name begins with a "
                   "dot), and routepik does not see hidden files";
    return plan;
  }
  if (given.hidden) {
    plan.refusal = name +
                   " cannot be routed: it is hidden (its hidden attribute is "
                   "set), and routepik does not see hidden files";
    return plan;
  }
  // The path goes through the very resolution routepik and the launch
  // script use: it must lead back to this file, not to a twin or to what a
  // link now points at.
  HostStat reached;
  std::string other;
  try {
    other = HostPathOf(FullDosPath(dos));
  } catch (const Failure&) {
    other.clear();
  }
  if (other.empty() || fs.Stat(other, &reached) != 0 ||
      !SameFile(given, reached)) {
    plan.refusal = name + " would open " +
                   (other.empty() ? ConsoleText(dos) : QuotedName(other)) +
                   "; not opening it";
    return plan;
  }
  // Short names leave neither; the hook script's command line is split at
  // blanks, and the launch script reads "%" as a batch parameter.
  if (dos.find_first_of(" %") != std::string::npos) {
    plan.refusal = name + " cannot be routed: its DOS path " +
                   ConsoleText(dos) + " holds a blank or a %";
    return plan;
  }
  // Where cmd.exe runs the batch files, it is a shell: in %1 these would
  // be its operators, and the launch script's line would run something
  // else.
  if (HostRunsBatchFiles() && CmdActsOnPath(dos)) {
    plan.refusal = name + " cannot be routed: its DOS path " +
                   ConsoleText(dos) +
                   " holds a character cmd.exe acts on (& | < > ^ ( ) % !)";
    return plan;
  }
  plan.dos_path = dos;
  // The host path as the drive map spells it, which is what the program
  // would get without the record.
  plan.clicked = {dos, other, given.volume, given.file_index};

  // The batch file the file manager would run.
  std::optional<std::string> host_dir = FileManagerHostDirectory(fm_dir);
  if (!host_dir) {
    plan.refusal = QuotedName(fm_dir) + " is not a directory";
    return plan;
  }
  plan.host_dir = *host_dir;
  const std::string extension = BatchFileExtension(
      HostBaseNameOf(host_path), dos.substr(dos.rfind('\\') + 1));
  if (extension.empty()) {
    plan.refusal =
        name + ": no program is set to open files without an extension";
    return plan;
  }
  if (IsReservedHookExtension(Cp437ToUtf8(extension))) {
    plan.refusal = name + " cannot be routed: files of the extensions EXE, " +
                   "COM, BAT and NEXT never are";
    return plan;
  }
  plan.batch_name = extension + ".BAT";
  if (std::optional<std::string> batch =
          FindFileInDirectory(*host_dir, plan.batch_name)) {
    plan.batch_path = JoinHostPath(*host_dir, *batch);
  } else {
    // No batch file of its own: the install directory's hook script runs
    // in its place, as a copy of it would, so that routepik learns the
    // kind at its first open.
    const std::string unset = name + ": no program is set to open ." +
                              ConsoleText(extension) + " files (no " +
                              ConsoleText(plan.batch_name) + " in " +
                              QuotedName(fm_dir) + "; ";
    std::string why;
    const std::optional<InstallDirectory> install =
        FindInstallDirectoryFor(fm_dir, &why);
    if (!install) {
      plan.refusal = unset + why + ")";
      return plan;
    }
    std::string install_host;
    try {
      install_host = HostPathOf(FullDosPath(install->dos_path));
    } catch (const Failure&) {
      install_host.clear();
    }
    std::optional<std::string> hook;
    if (!install_host.empty()) {
      hook = FindFileInDirectory(install_host, kHookScriptFileName);
    }
    if (!hook) {
      plan.refusal = unset + "no " + kHookScriptFileName + " in " +
                     ConsoleText(install->dos_path) + ")";
      return plan;
    }
    plan.batch_path = JoinHostPath(install_host, *hook);
  }
  std::vector<std::string> lines;
  BatchLineReader reader(fs);
  if (!reader.Open(plan.batch_path)) {
    plan.refusal = "cannot read " + QuotedName(plan.batch_path);
    return plan;
  }
  for (std::string line; reader.NextLine(&line);) lines.push_back(line);
  plan.routepik_word = RoutepikWordOf(lines);
  plan.starts_routepik = !plan.routepik_word.empty();
  return plan;
}

}  // namespace routepik
