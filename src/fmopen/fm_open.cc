#include "fmopen/fm_open.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/console_text.h"
#include "base/failure.h"
#include "base/version.h"
#include "fmopen/cmd_hook.h"
#include "fmopen/helper_settings.h"
#include "fmopen/interpreter_hook.h"
#include "fmopen/status_file.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/endings.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"

namespace routepik {
namespace {

constexpr char kUsage[] =
    "Usage: fm-open FILE [FMDIR]\n"
    "  Opens FILE as the file manager's Open does: runs EXT.BAT (EXT being\n"
    "  FILE's extension) in the file-manager directory FMDIR, from there,\n"
    "  with FILE's DOS path as %1. FMDIR defaults to $ROUTEPIK_FMDIR.\n"
    "  A file that cannot be routed goes to $ROUTEPIK_FALLBACK, if set.\n"
    "  \"--\" before FILE ends the options (for a FILE that begins with -).\n"
    "  fm-open --version prints the release.\n";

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
    if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0) {
      OutputWriteFailed();
      return EndWithReason("cannot write the help to standard output");
    }
    return 0;
  }
  if (given.size() == 1 && given[0] == "--version") {
    const std::string version = VersionText("fm-open");
    if (std::fputs(version.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      OutputWriteFailed();
      return EndWithReason("cannot write the version to standard output");
    }
    return 0;
  }
  // "--" ends the options: a file manager hands over any name, "-rf.zzz"
  // among them.
  const std::vector<std::string> args(
      given.begin() + (!given.empty() && given[0] == "--" ? 1 : 0),
      given.end());
  if (args.empty() || args.size() > 2 || args[0].empty()) {
    std::fputs(kUsage, stderr);
    PauseForUser();
    return kExitUsage;
  }
  // The settings file fills in what the environment leaves unset, and the
  // hook inherits the merged drive map.
  ApplyHelperSettings();
  std::string fm_dir;
  if (args.size() == 2) {
    fm_dir = args[1];
  } else if (std::optional<std::string> env =
                 GetEnvironment("ROUTEPIK_FMDIR")) {
    fm_dir = *env;
  }
  if (fm_dir.empty()) {
    PrintReason("no file-manager directory: give FMDIR or set ROUTEPIK_FMDIR");
    std::fputs(kUsage, stderr);
    PauseForUser();
    return kExitUsage;
  }

  LoadDriveMap();
  const OpenPlan plan = PlanFileManagerOpen(args[0], fm_dir);
  if (!plan.refusal.empty()) {
    std::string why;
    if (plan.may_fall_back && RunFallback(plan.host_path, &why)) {
      PrintReason(plan.refusal);
      return EndWithReason(why, kExitFallbackNotStarted);
    }
    return EndWithReason(plan.refusal);
  }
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
  return HostRunsBatchFiles() ? RunHookInCmd(plan, told)
                              : RunHookInInterpreter(plan, told);
}

}  // namespace routepik
