// The platform's own error numbers (errno on POSIX, GetLastError on
// Windows) as host error kinds: the one table of each platform's backend.
#ifndef ROUTEPIK_HOST_SYSTEM_ERROR_H_
#define ROUTEPIK_HOST_SYSTEM_ERROR_H_

#include "base/host_error.h"

namespace routepik {

// The kind of an error number (0 is kNone); numbers the table does not
// name are kOther.
HostError HostErrorOfSystemError(int err);
// The negated kind of an error number, as the host's calls return it.
inline int ResultOfSystemError(int err) {
  return HostErrorResult(HostErrorOfSystemError(err));
}

}  // namespace routepik

#endif  // ROUTEPIK_HOST_SYSTEM_ERROR_H_
