// init's places and wiring on Windows (a host with a registry): its
// directories spelled by their short paths, the drive map of the machine's
// own letters, and Explorer's verb "Open with routepik" for every file,
// which undo takes back.
#ifndef ROUTEPIK_ASSOC_INIT_WINDOWS_H_
#define ROUTEPIK_ASSOC_INIT_WINDOWS_H_

#include <optional>
#include <string>
#include <vector>

#include "assoc/init_manifest.h"
#include "base/text_out.h"

namespace routepik {

// Manifest items of the registry: a key init made ("-"), and the default
// value init set in a key (the value's hash). The path is the key's,
// "HKCU\Software\Classes\*\shell\routepik".
inline constexpr char kMadeRegistryKey[] = "regkey";
inline constexpr char kSetRegistryValue[] = "regvalue";

// The key of Explorer's verb below HKEY_CURRENT_USER.
inline constexpr char kExplorerVerbKey[] =
    "Software\\Classes\\*\\shell\\routepik";
inline constexpr char kExplorerVerbName[] = "Open with routepik";

// Whether init works as on Windows: the host has a registry.
bool InitOnWindows();

// The DOS path of a host directory as Windows spells it
// (C:\USERS\ANNLEE~1\APPDATA\LOCAL\ROUTEPIK\INSTALL): each part that DOS cannot
// spell as it is (a blank, a long name) by the short name its volume
// stores; nullopt when a part has none (a volume without short names), or
// the path is no drive's. Parts still to be made must be plain DOS names.
std::optional<std::string> WindowsDosPathOf(const std::string& host_dir);

// The drive map of the machine's own letters, each its own root
// ("C=C:\;D=D:\").
std::string WindowsDriveMap();

// The command line of the verb: fm-open beside this program, quoted, and
// the file: "C:\Program Files\routepik\fm-open.exe" "%1".
std::string ExplorerVerbCommand();

// Puts the verb in place, noting each key and value in the manifest (at
// manifest_path) before it is made; says what it does on out. A verb key
// of the user's (one init did not make), or a value of it changed since
// init set it, is left as it is, and said. Dry runs only say. Returns
// whether anything changed; raises the failure of a host error.
bool PutExplorerVerb(InitManifest* manifest, const std::string& manifest_path,
                     bool dry, TextOut& out);

// Takes out the registry's values and keys the manifest names that are as
// init made them, the deepest first; a value changed since is kept, with
// its key and those above it, and told in *kept.
void UndoRegistryItems(const InitManifest& manifest, TextOut& out,
                       std::vector<std::string>* kept);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_INIT_WINDOWS_H_
