#include "openwith/launch_script.h"

#include "base/failure.h"
#include "console/disk_file.h"
#include "console/dos_command.h"
#include "console/text.h"
#include "console/text_file.h"
#include "openwith/association_file.h"
#include "openwith/open_request.h"

namespace routepik {

const char kLaunchScriptNotice[] =
    "Written anew at every open; the hook script runs it once";

namespace {

constexpr int kFileNumber = 1;

}  // namespace

std::string LaunchScriptName() {
  return OpenPaths.file_manager_directory + "\\NEXT.BAT";
}

bool CmdActsOn(std::string_view text) {
  return text.find_first_of("&|<>^") != std::string_view::npos;
}

std::string LaunchCommand(const std::string& program,
                          const std::string& options,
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
  // The project's interpreter takes only its redirections from such a line
  // and refuses one onto the file being opened; cmd.exe is a shell.
  if (HostInterpreterRunsBatchFiles() &&
      (CmdActsOn(program) || CmdActsOn(options))) {
    RaiseFailure(kIllegalFunctionCall);
  }
  // The hook script runs it as soon as this program ends, and the next
  // open removes it first of all: what a crash of the machine could take
  // from it is not worth a sync.
  OpenForWriting(LaunchScriptName(), kFileNumber, Durability::kTransient);
  WriteLine(kFileNumber, "@ECHO OFF");
  WriteLine(kFileNumber,
            "REM ----- This file is created by RoutePICK for XtreeGold  (tm) "
            "-----");
  WriteLine(kFileNumber, std::string("REM ----- ") + kLaunchScriptNotice);
  WriteLine(kFileNumber, command);
  WriteLine(kFileNumber, "REM ----- End of Script");
  CloseFile(kFileNumber);
}

void RemoveLaunchScriptQuietly(
    const std::string& file_manager_directory) noexcept {
  RemoveFileQuietly(file_manager_directory + "\\NEXT.BAT");
}

}  // namespace routepik
