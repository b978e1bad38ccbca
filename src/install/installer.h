// src/install/ holds the installer and the hook script it writes. It uses
// openwith/ (CountFiles), screens/, console/ and base/.
//
// The interactive installation (/CONFIG) and its closing text.
#ifndef ROUTEPIK_INSTALL_INSTALLER_H_
#define ROUTEPIK_INSTALL_INSTALLER_H_

namespace routepik {

void RunInstaller();
// SetColor 7 on 0, ClearScreen, the eleven lines.
void ShowInstallerClosingText();

}  // namespace routepik

#endif  // ROUTEPIK_INSTALL_INSTALLER_H_
