// The desktop programs of a POSIX desktop, from its desktop entries
// through GLib's GIO, which is loaded (dlopen) at the first question, so
// that only the commands that seed kinds map it. Linked into
// routepik-assoc alone, which installs it (host/desktop_programs.h).
// Without the library it has no database.
#ifndef ROUTEPIK_HOST_DESKTOP_DESKTOP_PROGRAMS_POSIX_H_
#define ROUTEPIK_HOST_DESKTOP_DESKTOP_PROGRAMS_POSIX_H_

#include "host/desktop_programs.h"

namespace routepik {

DesktopPrograms& GioDesktopPrograms();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DESKTOP_DESKTOP_PROGRAMS_POSIX_H_
