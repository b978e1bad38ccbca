// The commands that only read: list, show and check, which say what
// routepik makes of each kind's association file.
#ifndef ROUTEPIK_ASSOC_KIND_REPORT_H_
#define ROUTEPIK_ASSOC_KIND_REPORT_H_

#include "assoc/command_context.h"

namespace routepik {

// list [--tsv]: every kind of the install directory with its entries,
// lettered as the chooser letters them, and the problems of each file.
int ListKinds(CommandContext& c);

// show KIND [--tsv]: one kind as list shows it, and the launch command that
// each entry gives an example file (without --tsv).
int ShowKind(CommandContext& c);

// check [KIND...]: every problem of each file (every kind when none is
// named), one a line; kRefused when routepik would fail at an open of one.
int CheckKinds(CommandContext& c);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_KIND_REPORT_H_
