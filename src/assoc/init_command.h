// routepik-assoc init: one command from `make install` to a working
// opener. It makes the install and file-manager directories (by default
// $XDG_DATA_HOME/routepik/install and .../fm, reached through a drive
// letter of their own), installs routepik there as the installer would
// (its copy and EXT.BAT), writes the helper programs' settings
// (fmopen/helper_settings.h), seeds kinds from the machine's mailcap and
// desktop entries, wires each seeded extension with its hook copy, and
// puts the recipe of each --fm into that file manager's configuration.
// It says what it did; --dry-run says the same and writes nothing; a
// second run changes nothing that is there. What it made is noted in a
// manifest (init_manifest.h), and init --undo takes out what is still as
// it made it and lists what it kept.
#ifndef ROUTEPIK_ASSOC_INIT_COMMAND_H_
#define ROUTEPIK_ASSOC_INIT_COMMAND_H_

#include "assoc/command_context.h"

namespace routepik {

int InitCommand(CommandContext& c);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_INIT_COMMAND_H_
