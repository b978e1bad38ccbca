// The settings of the helper programs: fm-open and routepik-assoc read
// $XDG_CONFIG_HOME/routepik/config (~/.config/routepik/config when
// XDG_CONFIG_HOME is unset or empty), lines NAME=value with the names of
// their environment variables, which `routepik-assoc init` writes.
// routepik itself reads no such file: the settings reach it, and dosshell
// and the launch script, through the environment fm-open hands on.
#ifndef ROUTEPIK_FMOPEN_HELPER_SETTINGS_H_
#define ROUTEPIK_FMOPEN_HELPER_SETTINGS_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace routepik {

// The names the file may set, in the order a writer gives them.
inline constexpr const char* kHelperSettingNames[] = {
    "ROUTEPIK_DRIVES", "ROUTEPIK_FMDIR", "ROUTEPIK_INSTDIR",
    "ROUTEPIK_FALLBACK", "ROUTEPIK_PAUSE"};

// The host path of the file: $XDG_CONFIG_HOME/routepik/config, else
// %APPDATA%\routepik\config (Windows), else ~/.config/routepik/config; ""
// when none of them gives one.
std::string HelperSettingsPath();

// The settings of a file's text: lines NAME=value of the names above, in
// the file's order (a later line for a name wins); blank lines, lines
// starting with "#" and every other line are passed over. A line end is
// LF or CR LF; the value is the rest of the line as it stands.
std::vector<std::pair<std::string, std::string>> ParseHelperSettings(
    std::string_view text);

// The file's text for these settings, one NAME=value line each.
std::string HelperSettingsText(
    const std::vector<std::pair<std::string, std::string>>& settings);

// The file's text with one setting changed and every other line kept as
// it stands: the line that sets the name (the last, which wins) gets the
// value, or a line is added at the end; nullopt takes out the lines that
// set the name. Line ends are kept as the text has them (LF for a line
// added to a text without any).
std::string WithSetting(std::string_view text, const std::string& name,
                        const std::optional<std::string>& value);

// The drive map of the file's ROUTEPIK_DRIVES with the environment's laid
// over it letter by letter: a letter the environment maps keeps the
// environment's directory, the others the file's; in letter order, in the
// variable's form. Entries of neither that name no drive are dropped.
std::string MergedDriveMap(std::string_view file_map,
                           std::string_view environment_map);

// Reads the file, when there is one, into this process's environment,
// which what it starts inherits: ROUTEPIK_DRIVES merged (MergedDriveMap),
// every other name only where the environment does not set it. A file
// that cannot be read, or that is larger than 64 KiB, sets nothing.
void ApplyHelperSettings();

// The text of a host file of at most `limit` bytes, or nullopt when it
// cannot be read or is larger.
std::optional<std::string> ReadSmallHostFile(const std::string& path,
                                             size_t limit);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_HELPER_SETTINGS_H_
