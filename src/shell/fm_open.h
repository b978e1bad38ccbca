// The file manager's Open. "fm-open FILE [FMDIR]" runs, from the
// file-manager directory FMDIR (default $ROUTEPIK_FMDIR), the batch file
// named after FILE's extension with FILE's DOS path as %1, through the
// project's interpreter, and ends with the exit code of the batch file's
// last program. A file manager such as mc, ranger or lf calls it as its
// opener.
#ifndef ROUTEPIK_SHELL_FM_OPEN_H_
#define ROUTEPIK_SHELL_FM_OPEN_H_

#include <optional>
#include <string>
#include <vector>

namespace routepik {

// Runs fm-open with its arguments (without the program name); gives its
// exit code: the batch file's last program's, 1 when the file cannot be
// opened (the reason on standard error), 2 on a usage error.
int FileManagerOpen(const std::vector<std::string>& args);

// An absolute host path with "." and ".." taken out and slashes single;
// symbolic links stay, so the path is the one the user sees.
std::string AbsoluteHostPath(const std::string& path);

// The full DOS path that FILE (a DOS path, or a host path relative to the
// current directory) is handed to the hook under, or nullopt with the
// reason, to follow the file's name in a message, in *why: no drive holds
// it, or the DOS name rules refuse it (a name with ">" or "|" must never
// reach a batch line).
std::optional<std::string> FileManagerDosPath(const std::string& file,
                                              std::string* why);

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_FM_OPEN_H_
