// Wiring: the hook copies in the file-manager directory that route an
// extension's files to routepik (HTML.BAT for .html, each a copy of the
// install directory's EXT.BAT), and the file managers' recipes that list
// extensions (mc's), kept in step by add and remove; and check's report of
// a kind wired on one side only.
#ifndef ROUTEPIK_ASSOC_WIRING_H_
#define ROUTEPIK_ASSOC_WIRING_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assoc/command_context.h"
#include "assoc/init_manifest.h"

namespace routepik {

// Whether an extension's batch file may not be a hook copy: NEXT.BAT is
// the launch script itself, and the installer's closing text keeps
// EXE.BAT, COM.BAT and BAT.BAT away from the file manager.
bool IsReservedHookExtension(const std::string& ext);

// The hook script's text, CR LF ended, as the installer writes it.
std::string HookScriptText(const std::string& fm_dos,
                           const std::string& install_dos);

// The full DOS path of an absolute host directory on a drive of the map
// when every part of it below the drive's root is a name DOS spells as it
// stands (no short name, none hidden); the deepest root wins. nullopt for
// a drive's root itself and for a path on no drive.
std::optional<std::string> PlainDosPathOf(const std::string& host_dir);

// The host path of a file (CP437 name) in a DOS directory, as routepik
// would reach it: an existing file under any case, else the name as DOS
// gives it.
std::string HostFileIn(const std::string& dos_dir, const std::string& name);

// The extension a command-line word of add or remove wires: ".html" gives
// "html", a kind "TXT" gives "txt" (the extension of its own letters), a
// file name its last
// extension; lower case. nullopt when it names none.
std::optional<std::string> ExtensionOfWord(const std::string& word);

// The extensions (lower case) of the hook copies in a file-manager
// directory: *.BAT files whose text is the hook script `hook`; when
// `asked` is given, only among the extensions it asks about (the others'
// files are not read).
std::vector<std::string> WiredExtensions(
    const std::string& fm_host, const std::string& hook,
    const std::function<bool(const std::string&)>& asked = nullptr);

// The extensions of the hook copies in the run's file-manager directory
// (WiredExtensions of the install directory's EXT.BAT); none without one.
std::vector<std::string> HookCopyExtensions(
    CommandContext& c,
    const std::function<bool(const std::string&)>& asked = nullptr);

// Updates the extension lists of init's recipes (the manifest's blocks of
// file managers whose recipe lists them) to `exts`, saying on out which
// files changed and that the file manager must be restarted. Raises the
// disk failures.
void UpdateListedRecipes(const InitManifest& manifest,
                         const std::vector<std::string>& exts,
                         std::ostream& out);

// After add: wires the word's extension when its hook copy is missing,
// notes it in init's manifest, and updates the recipes that list
// extensions. Says what it did on out.
void WireAfterAdd(CommandContext& c, const std::string& word,
                  const std::string& kind);
// After remove took a kind's file: takes out what add wired for the kind,
// when it is still as add wrote it.
void UnwireAfterRemove(CommandContext& c, const std::string& kind);
// check's lines on wiring: a hook copy whose kind has no association file
// ("taught at the next open", or added with routepik-assoc add).
void ReportWiring(CommandContext& c);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_WIRING_H_
