// Teaching a new kind of file: asks whether to learn it, collects up to 20
// programs with options and placements, and writes the association file.
#ifndef ROUTEPIK_OPENWITH_TEACH_FORMAT_H_
#define ROUTEPIK_OPENWITH_TEACH_FORMAT_H_

namespace routepik {

// Reads OpenPaths. On both answers first deletes the file-manager
// directory's NEXT.BAT through the command interpreter, so this open starts
// no program. "Y": passes until an empty program name or the twentieth
// entry, then the thanks box and the association file. "N": the "Ok! Try
// again..." box, the bell and a key. Failures are raised.
//
// The association file is written under its AssociationLock. One that
// another run wrote meanwhile is never replaced: read under the lock, a
// well-formed one keeps its entries and gets the new ones after them (20
// in all, written whole); a malformed one stays as it is and its reading
// failure is raised.
void TeachFormat();

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_TEACH_FORMAT_H_
