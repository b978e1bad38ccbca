// The edit command: the kind's entries in the readable form, in a temporary
// file that the user's editor changes, read back and checked; on a problem
// the user edits again or gives up, and a file that someone else changed
// meanwhile is never overwritten.
#ifndef ROUTEPIK_ASSOC_EDITOR_SESSION_H_
#define ROUTEPIK_ASSOC_EDITOR_SESSION_H_

#include <string>

#include "assoc/command_context.h"
#include "base/text_out.h"

namespace routepik {

// edit KIND: runs io().run_editor on the form (in $TMPDIR, else /tmp,
// removed at the end and by an ending signal). Written when the form was
// saved with a change. Nothing is written, with kRefused, when the editor
// fails, removes the form or leaves it empty, and when the form holds no
// entry where the file has some (remove --all takes them away). A form
// larger than the bounds of form_input.h is a problem of the form. A line
// of the file without a placement character shows in the form taken as
// none, so that saving mends it.
int EditKind(CommandContext& c);

// The editor of edit: $VISUAL, else $EDITOR, else editor, else vi (on
// Windows %EDITOR%, else notepad), split into words at blanks, found on PATH (a
// word with a slash as it stands), started with the file as its last argument;
// no shell sees the words. Gives its exit code, or -1 when it cannot be
// started, having said why on err.
int RunEditor(const std::string& host_path, TextOut& err);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_EDITOR_SESSION_H_
