// The commands that rewrite a kind's entries as a whole, under the
// AssociationLock of its file: move, which changes their order, and
// reset, which puts in their place those that seeding gives on this
// machine.
#ifndef ROUTEPIK_ASSOC_KIND_REWRITE_H_
#define ROUTEPIK_ASSOC_KIND_REWRITE_H_

#include "assoc/command_context.h"

namespace routepik {

// move KIND FROM --to TO: the entry of letter FROM becomes entry TO, the
// entries between shifting by one; the others keep their letters and
// their bytes. Refuses a letter past the last entry, a move that an entry
// without a program would hide (the moved entry or one shown before), and
// a file that routepik refuses or a rewrite would split.
int MoveEntry(CommandContext& c);

// reset KIND [--yes]: the kind's entries become those that seeding
// (seeding.h) gives it from this machine's MIME data, mailcap and desktop
// entries, as init would seed a new kind. It shows them, and asks first
// when a person types at standard input; elsewhere it needs --yes, or
// refuses with kUsage. When seeding gives the kind nothing, it says so and
// changes nothing (kRefused). A kind file that reset rewrote is no longer
// one init made: init --undo keeps it.
int ResetKind(CommandContext& c);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_KIND_REWRITE_H_
