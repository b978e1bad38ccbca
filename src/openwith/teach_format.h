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
void TeachFormat();

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_TEACH_FORMAT_H_
