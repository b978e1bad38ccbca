// src/install/ holds the installer and the hook script it writes. It uses
// openwith/ (CountFiles), screens/, console/ and base/.
//
// The interactive installation (/CONFIG) and its closing text.
#ifndef ROUTEPIK_INSTALL_INSTALLER_H_
#define ROUTEPIK_INSTALL_INSTALLER_H_

#include <string>
#include <vector>

namespace routepik {

// The hook script's name in the install directory.
inline constexpr char kHookScriptFileName[] = "EXT.BAT";

void RunInstaller();

// The hook script's three lines for a file-manager directory and an
// install directory (CP437, as typed).
std::vector<std::string> HookScriptLines(const std::string& file_manager_dir,
                                         const std::string& install_dir);
// Writes install_dir\EXT.BAT, the hook script, replacing one there.
void WriteHookScript(const std::string& file_manager_dir,
                     const std::string& install_dir);
// Whether an extension is never routed through the hook script: NEXT.BAT
// is the launch script itself (x.next would run the last open's), and the
// installer's closing text keeps EXE.BAT, COM.BAT and BAT.BAT away from the
// file manager. Any case (UTF-8).
bool IsReservedHookExtension(const std::string& ext);
// SetColor 7 on 0, ClearScreen, the eleven lines.
void ShowInstallerClosingText();

}  // namespace routepik

#endif  // ROUTEPIK_INSTALL_INSTALLER_H_
