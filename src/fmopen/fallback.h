// The host opener that gets a file fm-open does not route: the one
// ROUTEPIK_FALLBACK names, or else one picked at the time of the open.
#ifndef ROUTEPIK_FMOPEN_FALLBACK_H_
#define ROUTEPIK_FMOPEN_FALLBACK_H_

#include <string>
#include <string_view>
#include <vector>

namespace routepik {

// The words of ROUTEPIK_FALLBACK's text, split at blanks (no quoting).
std::vector<std::string> FallbackWords(std::string_view text);

// Whether a file reads as text: its first 4 KiB hold no NUL byte and are
// UTF-8 (a character cut at that end counts as whole). An empty file is
// text; one that cannot be read is not.
bool IsTextFile(const std::string& host_path);

// The opener's words for a file (its host path last is not among them):
// ROUTEPIK_FALLBACK's when the variable is set (none when it holds no
// word); when it is unset, the first of
// 1. xdg-open, when DISPLAY or WAYLAND_DISPLAY is set and not empty and
//    xdg-open is on PATH;
// 2. mailcap's see, when run-mailcap and see are on PATH and
//    "run-mailcap --action=view --norun FILE" (its output and errors
//    dropped) finds a rule, ending with 0;
// 3. for a text file (IsTextFile), PAGER's words when it holds any, else
//    less when it is on PATH.
// Empty when there is none.
std::vector<std::string> FallbackFor(const std::string& host_path);

// What fm-open says when a file it does not route has no opener: the
// setting that would have opened it.
std::string NoFallbackReason();

// Whether the opener is a batch file that cmd.exe runs (HostRunsBatchFiles):
// its program, as the host's search finds it, ends in .bat or .cmd, in any
// case.
bool OpenerIsBatchFile(const std::vector<std::string>& words);

// Starts the opener's words with the host path as its last argument (a
// relative path that begins with "-" made "./-..."), ROUTEPIK_FALLBACK
// set empty in its environment so that an opener that comes back to
// fm-open ends there instead of going round. In place of fm-open when
// in_place: then it returns only when the opener cannot be started.
// Otherwise as a child, which the endings that end fm-open are passed on
// to. Gives the opener's exit code; when it cannot be started, says why
// (EndWithReason) and gives kExitFallbackNotStarted. cmd.exe reads a batch
// file's command line as a shell does: a batch-file opener (OpenerIsBatchFile)
// is not started on a path holding a sign cmd.exe acts on (CmdActsOnPath,
// openwith/launch_script.h); fm-open says so and gives kExitFailed.
int RunFallback(const std::vector<std::string>& words,
                const std::string& host_path, bool in_place);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_FALLBACK_H_
