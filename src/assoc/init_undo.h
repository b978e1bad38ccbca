// routepik-assoc init --undo: takes out what init made that is still as it
// made it, by init's manifest (init_manifest.h), and lists what it kept.
//
// It removes a file init made and nobody changed since (by its content
// hash), init's blocks in the file managers' files (a file init made goes
// whole when nothing else was changed in it), a backup whose file is as it
// was, the temporaries of an init stopped partway, the locks of kinds, a
// NEXT.BAT that is not read-only, and the directories init made once they
// are empty. A settings file init made goes when nothing but init's lines
// was in it; one that was there before gets back the earlier value of
// each setting init changed, and keeps every other line.
//
// It keeps, and lists once each: a file init made that was changed since
// (or that a command rewrote at the user's word), a backup of a file that
// has changed, a file whose marker lines are broken, a setting changed
// since, and every file of routepik's own directories (the data, install
// and file-manager directories) that init did not make: taught kinds, a
// read-only NEXT.BAT, dot files. What other programs keep in directories
// init made (~/.config) is neither removed nor listed.
#ifndef ROUTEPIK_ASSOC_INIT_UNDO_H_
#define ROUTEPIK_ASSOC_INIT_UNDO_H_

#include "base/text_out.h"

namespace routepik {

// Undoes init, saying what it removed and kept on out; gives the exit
// code.
int UndoInit(TextOut& out);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_INIT_UNDO_H_
