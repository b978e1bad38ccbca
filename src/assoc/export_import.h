// The commands that carry every kind at once: export, which writes the
// readable form with the kind as first column, and import, which reads it
// back. export then import gives the same bytes for files whose lines end
// in CR LF.
#ifndef ROUTEPIK_ASSOC_EXPORT_IMPORT_H_
#define ROUTEPIK_ASSOC_EXPORT_IMPORT_H_

#include "assoc/command_context.h"

namespace routepik {

// export: every kind of the install directory to out(). A kind that cannot
// be given back exactly (a file routepik refuses or a rewrite would split,
// more than 20 lines, an entry without a program) is left out and named on
// the error stream, with kRefused.
int ExportKinds(CommandContext& c);

// import FILE: reads the export form from FILE ("-": standard input) and
// replaces the kinds it names, leaving the others. Every line is checked
// before anything is written; on any problem nothing is.
int ImportKinds(CommandContext& c);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_EXPORT_IMPORT_H_
