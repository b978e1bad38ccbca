#include "openwith/launch_script.h"

#include "console/dos_name.h"
#include "console/text.h"
#include "console/text_file.h"
#include "host/disk/file_system.h"
#include "openwith/association_file.h"
#include "openwith/open_request.h"

namespace routepik {

const char kLaunchScriptNotice[] =
    "Written anew at every open; the hook script runs it once";

namespace {

constexpr int kFileNumber = 1;

std::string LaunchScriptName() {
  return OpenPaths.file_manager_directory + "\\NEXT.BAT";
}

}  // namespace

std::string LaunchCommand(const std::string& program, const std::string& options,
                          const std::string& placement_code,
                          const std::string& target) {
  return placement_code == CharOf(OptionsBefore)
             ? Join(Join(Join(Join(program, " "), options), " "), target)
             : Join(Join(Join(Join(program, " "), target), " "), options);
}

void WriteLaunchScript(const std::string& program, const std::string& options,
                       const std::string& placement_code) {
  // A command longer than the longest text fails before anything is
  // written.
  const std::string command =
      LaunchCommand(program, options, placement_code, OpenPaths.target_file);
  OpenForWriting(LaunchScriptName(), kFileNumber);
  WriteLine(kFileNumber, "@ECHO OFF");
  WriteLine(kFileNumber,
            "REM ----- This file is created by RoutePICK for XtreeGold  (tm) "
            "-----");
  WriteLine(kFileNumber, std::string("REM ----- ") + kLaunchScriptNotice);
  WriteLine(kFileNumber, command);
  WriteLine(kFileNumber, "REM ----- End of Script");
  CloseFile(kFileNumber);
}

void RemoveLaunchScriptQuietly() noexcept {
  try {
    const DosPath path = FullDosPath(LaunchScriptName());
    // A pattern is no file name; unlinking it could hit a file literally
    // named with a "*".
    if (HasWildcards(path)) return;
    // The removal is best-effort by design: whatever it returns, the end
    // that called it goes on.
    (void)CurrentFileSystem().Unlink(HostPathOf(path));
  } catch (...) {
    // A directory the name rules refuse holds no script to remove.
  }
}

}  // namespace routepik
