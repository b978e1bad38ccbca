#include "fmopen/fm_open.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/console_text.h"
#include "base/failure.h"
#include "base/host_error.h"
#include "base/version.h"
#include "fmopen/cmd_hook.h"
#include "fmopen/helper_settings.h"
#include "fmopen/hook_run.h"
#include "fmopen/interpreter_hook.h"
#include "fmopen/status_file.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/endings.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"
#include "host/standard_text.h"

namespace routepik {
namespace {

constexpr char kPosixUsage[] =
    "Usage: fm-open [--fmdir DIR] [--run-programs] [--] FILE...\n"
    "       fm-open FILE FMDIR\n"
    "  Opens each FILE in turn as the file manager's Open does: runs EXT.BAT\n"
    "  (EXT being FILE's extension) from the file-manager directory DIR\n"
    "  (FMDIR, else $ROUTEPIK_FMDIR), with FILE's DOS path as %1; without an\n"
    "  EXT.BAT there, the install directory's hook script EXT.BAT\n"
    "  ($ROUTEPIK_INSTDIR, else the one a hook script in DIR starts).\n"
    "  An argument that names an existing host file or directory is that\n"
    "  host path; otherwise one that begins with a drive letter, a colon and\n"
    "  \\ or / is a DOS path; anything else is a host path.\n"
    "  A file that cannot be routed, and a program file, go to\n"
    "  $ROUTEPIK_FALLBACK; unset, to xdg-open (in a graphical session),\n"
    "  mailcap's see, or for text $PAGER or less. --run-programs runs a\n"
    "  program file (an executable ELF binary or #! script) instead.\n"
    "  After \"--\" every argument is a FILE; without it, two arguments of\n"
    "  which the second is a directory are FILE FMDIR.\n"
    "  fm-open --version prints the release.\n";

// The same on Windows, where cmd.exe runs the batch files and a path is
// as Windows spells it.
constexpr char kWindowsUsage[] =
    "Usage: fm-open [--fmdir DIR] [--run-programs] [--] FILE...\n"
    "       fm-open FILE FMDIR\n"
    "  Opens each FILE in turn as the file manager's Open does: cmd.exe runs\n"
    "  EXT.BAT (EXT being the extension of FILE's long name) from the\n"
    "  file-manager directory DIR (FMDIR, else %ROUTEPIK_FMDIR%), with FILE's\n"
    "  DOS path as %1, the volume's short names where DOS cannot spell a long\n"
    "  one; without an EXT.BAT there, the install directory's hook script\n"
    "  EXT.BAT (%ROUTEPIK_INSTDIR%, else the one a hook script in DIR "
    "starts).\n"
    "  FILE and DIR are paths as Windows gives them "
    "(C:\\Users\\ann\\notes.txt,\n"
    "  or relative to the current directory).\n"
    "  A file that cannot be routed (a program, a hidden file, a name\n"
    "  holding & | < > ^ ( ) % !) goes to %ROUTEPIK_FALLBACK%, which gets its\n"
    "  path last (a batch file there gets no name cmd.exe acts on); unset, a\n"
    "  text file goes to %PAGER%, else to less when it is on the PATH.\n"
    "  After \"--\" every argument is a FILE; without it, two arguments of\n"
    "  which the second is a directory are FILE FMDIR.\n"
    "  fm-open --version prints the release.\n";

const char* UsageText() {
  return HostRunsBatchFiles() ? kWindowsUsage : kPosixUsage;
}

// The hook's routepik, and this process when the program starts, take the
// clicked file's DOS name from the listing made for the plan while its
// directory stays as it was; the large views go before the hook runs, with
// the memory their names took (the small ones serve the hook's paths).
void HandOnClickedName(const OpenPlan& plan) {
  const std::string& host = plan.clicked.host_path;
  if (const std::optional<ListedName> listed = ListedNameOf(
          CurrentFileSystem(), HostDirectoryOf(host), HostBaseNameOf(host))) {
    SetEnvironment(kListedNameVariable, EncodeListedName(*listed));
    KeepListedName(*listed);
  }
  ForgetLargeDosViews();
}

// fm-open's command line, read.
struct Command {
  std::vector<std::string> files;
  std::optional<std::string> fm_dir;
  bool run_programs = false;
};

// Reads the options and the files; false, with the reason in *why ("" for
// the usage alone), on a usage error.
bool ReadCommand(const std::vector<std::string>& given, Command* command,
                 std::string* why) {
  size_t at = 0;
  bool ended = false;
  while (at < given.size() && !ended) {
    const std::string& word = given[at];
    if (word == "--") {
      ended = true;
    } else if (word == "--run-programs") {
      command->run_programs = true;
    } else if (word == "--fmdir" || word.rfind("--fmdir=", 0) == 0) {
      if (word == "--fmdir" && at + 1 == given.size()) {
        *why = "--fmdir needs the file-manager directory";
        return false;
      }
      command->fm_dir = word == "--fmdir" ? given[++at] : word.substr(8);
    } else if (word.size() > 1 && word[0] == '-') {
      *why = "unknown option " + QuotedName(word) +
             " (\"--\" before a FILE whose name begins with -)";
      return false;
    } else {
      break;
    }
    ++at;
  }
  command->files.assign(given.begin() + static_cast<std::ptrdiff_t>(at),
                        given.end());
  for (const std::string& file : command->files) {
    if (file.empty()) return false;
  }
  if (command->files.empty()) return false;
  // The command line of earlier releases, which recipes may still write.
  if (!ended && !command->fm_dir && command->files.size() == 2 &&
      FileManagerHostDirectory(command->files[1])) {
    command->fm_dir = command->files[1];
    command->files.pop_back();
  }
  return true;
}

// Runs a program file as the file manager's Enter would, from the current
// directory; its exit code.
int RunProgramFile(const std::string& host_path) {
  ProcessRequest request;
  request.program = host_path;
  std::fflush(nullptr);
  ProcessResult result;
  {
    const EndingsPassedOn passed_on;
    result = CurrentProcessStarter().Run(request);
  }
  if (result.start_error != HostError::kNone) {
    return EndWithReason("cannot run " + QuotedName(host_path) + " (" +
                             FailureMessage(FailureOfHostResult(
                                 HostErrorResult(result.start_error))) +
                             ")",
                         kExitFallbackNotStarted);
  }
  return result.exit_code;
}

// The fallback's open of a file fm-open does not route, its reason said
// before; none_code when there is no fallback at all.
int FallBack(const std::string& host_path, bool last, int none_code) {
  const std::vector<std::string> words = FallbackFor(host_path);
  if (words.empty()) return EndWithReason(NoFallbackReason(), none_code);
  return RunFallback(words, host_path, last);
}

// Runs the plan's batch file from the file-manager directory; fm-open's
// exit code, and what follows in *next.
int RunHook(const OpenPlan& plan, AfterEnd* next) {
  *next = AfterEnd::kNone;
  // routepik removes the script as soon as it starts; a routepik that
  // never starts (moved away, not executable) would leave the last open's
  // for the hook's CALL to run on the last file.
  if (plan.starts_routepik) {
    const std::string why = RemoveEarlierLaunchScript(plan.host_dir);
    if (!why.empty()) {
      return EndWithReason(
          "cannot remove " + why +
          ", the launch script of an earlier open: not running " +
          ConsoleText(plan.batch_name));
    }
  }
  if (CurrentFileSystem().ChangeDirectory(plan.host_dir) < 0) {
    return EndWithReason("cannot change to " + QuotedName(plan.host_dir));
  }
  HandOnClickedName(plan);
  // routepik tells how it ended; a hook of the user's own, without it,
  // ends as its last program does.
  std::optional<StatusFile> status;
  if (plan.starts_routepik) status.emplace();
  StatusFile* told = status ? &*status : nullptr;
  return HostRunsBatchFiles() ? RunHookInCmd(plan, told, next)
                              : RunHookInInterpreter(plan, told, next);
}

// Opens one file; its exit code. last: no file follows, so that a
// fallback may run in fm-open's place.
int OpenFile(const std::string& file, const std::string& fm_dir,
             bool run_programs, bool last, const std::string& start_dir) {
  for (bool again = false;; again = true) {
    const OpenPlan plan = PlanFileManagerOpen(file, fm_dir, run_programs);
    if (plan.run_program) return RunProgramFile(plan.host_path);
    if (!plan.refusal.empty()) {
      if (!plan.may_fall_back) return EndWithReason(plan.refusal);
      PrintReason(plan.refusal);
      return FallBack(plan.host_path, last, kExitFailed);
    }
    AfterEnd next;
    const int code = RunHook(plan, &next);
    // The file's own path, and the next file's, may be relative.
    CurrentFileSystem().ChangeDirectory(start_dir);
    if (next == AfterEnd::kFallBack) {
      return FallBack(plan.host_path, last, kExitDeclined);
    }
    if (next != AfterEnd::kOpenAgain) return code;
    // Once only: a kind taught twice in a row was taught while the file
    // opened, and is left to the next open.
    if (again) {
      return EndWithReason("routepik knows the kind of " + QuotedName(file) +
                               " now: open the file again to use what it "
                               "learnt",
                           kExitTaught);
    }
  }
}

}  // namespace

std::string RemoveEarlierLaunchScript(const std::string& host_dir) {
  FileSystem& fs = CurrentFileSystem();
  // A case twin (next.bat beside NEXT.BAT) takes the DOS name over once the
  // other is gone, and the hook would run it in the script's place. Only
  // the spellings of the name's seven letters in either case can hold it:
  // each round removes one.
  constexpr int kSpellings = 1 << 7;
  for (int round = 0; round < kSpellings; ++round) {
    const std::optional<std::string> name =
        HostNameOfDosPart(fs, host_dir, "NEXT.BAT");
    if (!name) return "";
    const std::string path = JoinHostPath(host_dir, *name);
    HostStat st;
    const int stat_rc = fs.Stat(path, &st);
    if (stat_rc < 0) {
      return QuotedName(path) + " (" +
             FailureMessage(FailureOfHostResult(stat_rc)) + ")";
    }
    // Read-only, it is the user's own script, kept as routepik keeps it;
    // a directory by that name runs nothing.
    if (!st.exists || st.directory || st.read_only) return "";
    const int rc = fs.Unlink(path);
    if (rc < 0) {
      return QuotedName(path) + " (" + FailureMessage(FailureOfHostResult(rc)) +
             ")";
    }
  }
  return "";
}

int FileManagerOpen(const std::vector<std::string>& given) {
  // Inherited ignored, it would lose every program's exit code, and the
  // programs would inherit it.
  WaitForProgramsByDefault();
  if (given.size() == 1 && (given[0] == "-h" || given[0] == "--help")) {
    // The help a script asked for and did not get is a failure.
    if (!WriteStandardText(kStandardOutput, UsageText())) {
      OutputWriteFailed();
      return EndWithReason("cannot write the help to standard output");
    }
    return 0;
  }
  if (given.size() == 1 && given[0] == "--version") {
    const std::string version = VersionText("fm-open");
    if (!WriteStandardText(kStandardOutput, version)) {
      OutputWriteFailed();
      return EndWithReason("cannot write the version to standard output");
    }
    return 0;
  }
  // The settings file fills in what the environment leaves unset, and the
  // hook inherits the merged drive map.
  ApplyHelperSettings();
  LoadDriveMap();
  Command command;
  std::string why;
  if (!ReadCommand(given, &command, &why)) {
    if (!why.empty()) PrintReason(why);
    WriteStandardText(kStandardError, UsageText());
    PauseForUser();
    return kExitUsage;
  }
  std::string fm_dir = command.fm_dir.value_or("");
  if (!command.fm_dir) {
    if (std::optional<std::string> env = GetEnvironment("ROUTEPIK_FMDIR")) {
      fm_dir = *env;
    }
  }
  if (fm_dir.empty()) {
    PrintReason(
        "no file-manager directory: give --fmdir DIR or set ROUTEPIK_FMDIR");
    WriteStandardText(kStandardError, UsageText());
    PauseForUser();
    return kExitUsage;
  }
  std::string start_dir;
  CurrentFileSystem().CurrentDirectory(&start_dir);
  int code = 0;
  for (size_t i = 0; i < command.files.size(); ++i) {
    code = OpenFile(command.files[i], fm_dir, command.run_programs,
                    i + 1 == command.files.size(), start_dir);
  }
  return code;
}

}  // namespace routepik
