// routepik-assoc init --undo: takes out what init made that is still as it
// made it, by init's manifest (init_manifest.h), and lists what it kept.
#ifndef ROUTEPIK_ASSOC_INIT_UNDO_H_
#define ROUTEPIK_ASSOC_INIT_UNDO_H_

#include <ostream>

namespace routepik {

// Undoes init, saying what it removed and kept on out; gives the exit
// code.
int UndoInit(std::ostream& out);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_INIT_UNDO_H_
