// The machine's own knowledge of kinds of file, as seeding reads it.
#ifndef ROUTEPIK_ASSOC_MACHINE_SEED_INPUT_H_
#define ROUTEPIK_ASSOC_MACHINE_SEED_INPUT_H_

#include <string>

#include "assoc/seeding.h"

namespace routepik {

// The machine's MIME data, mailcap and desktop programs for seeding, as
// init reads them: mime/globs2, mime/aliases and mime/subclasses of
// $XDG_DATA_HOME (~/.local/share) and of each directory of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share), then /etc/mime.types; the mailcap files
// of $MAILCAPS (":" between them), else ~/.mailcap and /etc/mailcap.
SeedInput MachineSeedInput();

// Whether program (a name looked for on PATH, or a path) is an executable
// regular file.
bool IsInstalledProgram(const std::string& program);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_MACHINE_SEED_INPUT_H_
