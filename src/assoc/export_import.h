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
// more than 20 lines, an entry without a program, a row longer than import
// takes) is left out and named on the error stream, with kRefused.
int ExportKinds(CommandContext& c);

// import FILE: reads the export form from FILE ("-": standard input),
// within the bounds of form_input.h, and replaces the kinds it names,
// leaving the others. Every line is checked before anything is written; on
// any problem nothing is. Then every kind's lock is taken and every new
// file written beside its target before the first is renamed into place,
// so that a failure on the way, named with the file it was at, leaves
// every kind as it was.
int ImportKinds(CommandContext& c);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_EXPORT_IMPORT_H_
