#include "shell/fm_open.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/dos_name.h"
#include "console/failure.h"
#include "console/text.h"
#include "console/text_file.h"
#include "host/disk/drive_map.h"
#include "host/disk/file_system.h"
#include "host/process/program_search.h"
#include "host/terminal/cp437.h"
#include "shell/interpreter.h"

namespace routepik {
namespace {

constexpr char kUsage[] =
    "Usage: fm-open FILE [FMDIR]\n"
    "  Opens FILE as the file manager's Open does: runs EXT.BAT (EXT being\n"
    "  FILE's extension) in the file-manager directory FMDIR, from there,\n"
    "  with FILE's DOS path as %1. FMDIR defaults to $ROUTEPIK_FMDIR.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "fm-open: %s\n", message.c_str());
  return 1;
}

bool LooksLikeDosPath(const std::string& text) {
  return (text.size() >= 2 && text[1] == ':') ||
         text.find('\\') != std::string::npos;
}

constexpr char kNoDrive[] = " is on no drive of ROUTEPIK_DRIVES";
constexpr char kNoDosName[] =
    " cannot be opened: a name in its path is one DOS cannot spell (hidden, "
    "with two dots, with one of \"*+,:;<=>?[]| or with a character outside "
    "code page 437)";

// Whether a drive holds the host path: the path itself or one of the
// directories above it has a DOS path.
bool OnSomeDrive(std::string host_path) {
  while (host_path.size() > 1) {
    if (!DosPathOfHost(host_path).empty()) return true;
    host_path = host_path.substr(0, std::max<size_t>(host_path.rfind('/'), 1));
  }
  return !DosPathOfHost(host_path).empty();
}

std::optional<std::string> HostDirectoryOf(const std::string& dir) {
  std::string host;
  if (LooksLikeDosPath(dir)) {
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

}  // namespace

std::string AbsoluteHostPath(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    std::string cwd;
    CurrentFileSystem().CurrentDirectory(&cwd);
    full = cwd + "/" + full;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= full.size()) {
    size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    std::string part = full.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::optional<std::string> FileManagerDosPath(const std::string& file,
                                         std::string* why) {
  std::string dos;
  if (LooksLikeDosPath(file)) {
    dos = Utf8ToCp437(file);
  } else {
    const std::string host = AbsoluteHostPath(file);
    dos = DosPathOfHost(host);
    if (dos.empty()) {
      *why = OnSomeDrive(host) ? kNoDosName : kNoDrive;
      return std::nullopt;
    }
  }
  try {
    DosPath path = FullDosPath(dos);
    if (HasWildcards(path) || path.parts.empty()) {
      *why = kNoDosName;
      return std::nullopt;
    }
    return path.Text();
  } catch (const Failure& failure) {
    *why =
        failure.code() == kDeviceUnavailable ? kNoDrive : kNoDosName;
    return std::nullopt;
  }
}

int FileManagerOpen(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.empty() || args.size() > 2 || args[0].empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string fm_dir;
  if (args.size() == 2) {
    fm_dir = args[1];
  } else if (const char* env = std::getenv("ROUTEPIK_FMDIR")) {
    fm_dir = env;
  }
  if (fm_dir.empty()) {
    std::fputs(
        "fm-open: no file-manager directory: give FMDIR or set "
        "ROUTEPIK_FMDIR\n",
        stderr);
    std::fputs(kUsage, stderr);
    return 2;
  }

  LoadDriveMap();
  std::string why;
  std::optional<std::string> dos_path = FileManagerDosPath(args[0], &why);
  if (!dos_path) return Fail(args[0] + why);
  // The hook script hands the path on as the first of three words split at
  // blanks: a blank inside it would shift the file-manager and install
  // directories, and the launch script of an earlier open would run.
  if (dos_path->find(' ') != std::string::npos) {
    return Fail(args[0] +
                " cannot be opened: its DOS path holds a blank, which the "
                "hook script's command line cannot carry");
  }
  // The launch script names the file in a batch line of its own, where a
  // "%" starts a batch parameter or a variable: "50%OFF.TXT" would open
  // 50OFF.TXT.
  if (dos_path->find('%') != std::string::npos) {
    return Fail(args[0] +
                " cannot be opened: its DOS path holds a %, which the "
                "launch script would read as a batch parameter");
  }
  std::optional<std::string> host_dir = HostDirectoryOf(fm_dir);
  if (!host_dir) return Fail(fm_dir + " is not a directory");

  const std::string name = dos_path->substr(dos_path->rfind('\\') + 1);
  const size_t dot = name.rfind('.');
  const std::string extension =
      dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (extension.empty()) {
    return Fail("no program is set to open files without an extension");
  }
  const std::string batch_name = extension + ".BAT";
  std::optional<std::string> batch = FindFileInDirectory(*host_dir, batch_name);
  if (!batch) {
    return Fail("no program is set to open ." + Cp437ToUtf8(extension) +
                " files (no " + Cp437ToUtf8(batch_name) + " in " + fm_dir +
                ")");
  }

  if (CurrentFileSystem().ChangeDirectory(*host_dir) < 0) {
    return Fail("cannot change to " + fm_dir);
  }
  StdoutConsole console;
  Interpreter interpreter(console);
  interpreter.RunBatchFile(JoinHostPath(*host_dir, *batch),
                           {batch_name, *dos_path});
  return interpreter.last_exit_code();
}

}  // namespace routepik
