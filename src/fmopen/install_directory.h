// The install directory that holds the association files and the hook
// script, as routepik names it: where routepik-assoc works, and where
// fm-open finds the hook script for an extension without a batch file of
// its own.
#ifndef ROUTEPIK_FMOPEN_INSTALL_DIRECTORY_H_
#define ROUTEPIK_FMOPEN_INSTALL_DIRECTORY_H_

#include <optional>
#include <string>
#include <vector>

namespace routepik {

struct InstallDirectory {
  // The full DOS path (CP437) that association file names start from.
  std::string dos_path;
  // The host path of the file-manager directory, when known: launch
  // scripts run from there, so programs are looked for from there.
  std::string file_manager_host_dir;
  // Hook scripts that name other install directories than the one taken.
  std::vector<std::string> warnings;
};

// The install directory, from the first that gives one:
// 1. dir_option (--dir), 2. the variable ROUTEPIK_INSTDIR (each a DOS path
// when it begins with a drive letter and a colon or with a backslash, else
// a host path, which must lie on a drive of the drive map), 3. the hook
// scripts of the file-manager directory ROUTEPIK_FMDIR: line 2 of a *.BAT
// there that starts routepik, the install directory of its command line as
// routepik splits it, resolved from the file-manager directory; of several
// hooks the first in byte order wins.
// nullopt, with a message for people in *why, when none gives one.
std::optional<InstallDirectory> FindInstallDirectory(
    const std::optional<std::string>& dir_option, std::string* why);

// The install directory for the file-manager directory fm_dir (as fm-open
// reads its argument): ROUTEPIK_INSTDIR, else the hook scripts of fm_dir,
// by the rule above. nullopt, with *why, when neither gives one.
std::optional<InstallDirectory> FindInstallDirectoryFor(
    const std::string& fm_dir, std::string* why);

// The full DOS path of a directory named on the command line or in a
// variable (UTF-8), by the rule above; nullopt with *why.
std::optional<std::string> DosDirectoryOf(const std::string& text,
                                          std::string* why);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_INSTALL_DIRECTORY_H_
