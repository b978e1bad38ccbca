// The commands that change entries: add, and remove of one or of all, each
// under the AssociationLock of the kind's file, on a file that routepik
// reads whole.
#ifndef ROUTEPIK_ASSOC_ENTRY_CHANGE_H_
#define ROUTEPIK_ASSOC_ENTRY_CHANGE_H_

#include <optional>

#include "assoc/command_context.h"

namespace routepik {

// A file that a change must not build on: routepik refuses it, or a
// rewrite would split one of its lines. Says why and gives kRefused;
// nullopt for a file to build on.
std::optional<int> RefuseBrokenFile(CommandContext& c, const KindFile& f);

// add KIND PROGRAM [--after | --before] [--options TEXT] [--at LETTER]: a
// new entry at the end, or before the entry of that letter; creates the
// file of a new kind. Refuses an entry the format cannot hold, a 21st
// entry, one that an entry without a program would hide, and a file that
// routepik refuses or a rewrite would split.
int AddEntry(CommandContext& c);

// remove KIND LETTER: takes one entry out; the last one takes the file.
// remove KIND --all: removes the file with every entry in it, also one
// that routepik refuses (the one way to take every entry away: an edit
// form without entries changes nothing).
int RemoveEntry(CommandContext& c);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_ENTRY_CHANGE_H_
