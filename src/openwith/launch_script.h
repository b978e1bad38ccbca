// The launch script NEXT.BAT in the file-manager directory, which the hook
// script calls after the program has ended.
#ifndef ROUTEPIK_OPENWITH_LAUNCH_SCRIPT_H_
#define ROUTEPIK_OPENWITH_LAUNCH_SCRIPT_H_

#include <string>
#include <string_view>

namespace routepik {

// Whether a text holds a sign that cmd.exe acts on as a shell in a command
// line: & | < > ^.
bool CmdActsOn(std::string_view text);

// The line that follows "REM ----- " in every launch script.
extern const char kLaunchScriptNotice[];

// The launch command: program, options and target joined by blanks, the
// options before the target for the code OptionsBefore (placement_code is
// the one code character), after it otherwise. Raises kIllegalFunctionCall
// when it would be longer than the longest text.
std::string LaunchCommand(const std::string& program,
                          const std::string& options,
                          const std::string& placement_code,
                          const std::string& target);

// The launch script's DOS path: OpenPaths.file_manager_directory +
// "\NEXT.BAT".
std::string LaunchScriptName();

// Replaces OpenPaths.file_manager_directory + "\NEXT.BAT" with its five
// lines. The launch command is program, options and the target file joined
// by blanks: options before the target for the code OptionsBefore
// (placement_code is the one code character), after it otherwise. Raises the
// disk failures; a failure leaves the old file or none, never part of one.
// The file is not synced to the disk (Durability::kTransient): it is run at
// once and removed at the next open.
void WriteLaunchScript(const std::string& program, const std::string& options,
                       const std::string& placement_code);

// Removes file_manager_directory + "\NEXT.BAT": nothing is shown, and
// every error (a bad name, an unmapped drive, no such file) is ignored. A
// read-only NEXT.BAT is the user's own pinned script and stays (writing it
// then fails, as on DOS).
void RemoveLaunchScriptQuietly(
    const std::string& file_manager_directory) noexcept;

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_LAUNCH_SCRIPT_H_
