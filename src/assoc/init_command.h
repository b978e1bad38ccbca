// routepik-assoc init: one command from `make install` to a working
// opener. It makes the install and file-manager directories (by default
// $XDG_DATA_HOME/routepik/install and .../fm, reached through a drive
// letter of their own), installs routepik there as the installer would
// (its copy and EXT.BAT, which fm-open runs for every extension without a
// batch file of its own), writes the helper programs' settings
// (fmopen/helper_settings.h), seeds kinds from the machine's mailcap and
// desktop entries, and puts the recipe of each --fm into that file
// manager's configuration. It writes no copies of the hook script, and
// takes out the unchanged ones an earlier version made.
//
// It changes only a file it can read whole and may write, and a file
// manager's file only where its marker lines make one block or none;
// another is left as it is and named, with what to do, while the other
// steps go on, and init ends with 1. It says in a few lines what it did
// (--verbose: every kind, --dry-run: that too, and writes nothing); a
// second run changes nothing that is there. Each thing it makes is noted
// in a manifest (init_manifest.h) before it is made, and init --undo
// (init_undo.h) takes out what is still as init made it.
#ifndef ROUTEPIK_ASSOC_INIT_COMMAND_H_
#define ROUTEPIK_ASSOC_INIT_COMMAND_H_

#include "assoc/command_context.h"

namespace routepik {

int InitCommand(CommandContext& c);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_INIT_COMMAND_H_
