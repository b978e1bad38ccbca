/*
 * Translates errno values into the host error kinds by a linear search of a constant table. Zero
 * means no error, and a value the table lacks becomes the catch-all kind, so a caller gets a kind
 * for a failure even when its errno is not listed.
 */
#include "host/system_error.h"

#include <errno.h>

namespace routepik {
namespace {

struct ErrnoKind {
  int err;
  HostError kind;
};

// Several errno values share a kind, so the errno cannot be recovered from the result. No errno is
// listed twice; with a duplicate, the earlier row would win.
constexpr ErrnoKind kErrnoKinds[] = {
    {ENOENT, HostError::kNotFound},
    {ENOTDIR, HostError::kNotADirectory},
    {ELOOP, HostError::kNotADirectory},
    {ENAMETOOLONG, HostError::kBadName},
    {EINVAL, HostError::kBadName},
    {EILSEQ, HostError::kBadName},
    {EACCES, HostError::kAccessDenied},
    {EPERM, HostError::kAccessDenied},
    {ENOTEMPTY, HostError::kAccessDenied},
    {EXDEV, HostError::kAccessDenied},
    {EISDIR, HostError::kIsADirectory},
    {EEXIST, HostError::kExists},
    {EROFS, HostError::kReadOnlyVolume},
    {ETXTBSY, HostError::kProgramRunning},
    {EBUSY, HostError::kBusy},
    {EAGAIN, HostError::kBusy},
    {ENOSPC, HostError::kDiskFull},
    {EDQUOT, HostError::kDiskFull},
    {EFBIG, HostError::kFileTooLarge},
    {EMFILE, HostError::kTooManyFiles},
    {ENFILE, HostError::kTooManyFiles},
    {EMLINK, HostError::kTooManyFiles},
    {EIO, HostError::kIoError},
    {ENXIO, HostError::kNotReady},
    {ENODEV, HostError::kNotReady},
    {ENOMEDIUM, HostError::kNotReady},
    {ESTALE, HostError::kNotReady},
    {ENOTCONN, HostError::kNotReady},
    {ETIMEDOUT, HostError::kNotReady},
    {EHOSTDOWN, HostError::kNotReady},
    {EMEDIUMTYPE, HostError::kMediaError},
    {EUCLEAN, HostError::kMediaError},
    {EBADMSG, HostError::kMediaError},
    {ENOMEM, HostError::kOutOfMemory},
    {ENOEXEC, HostError::kNotExecutable},
};

}  // namespace

HostError HostErrorOfSystemError(int err) {
  // Takes errno in either sign: -ENOSPC becomes ENOSPC and gives kDiskFull. The rows hold positive
  // values, so this must precede the search.
  if (err < 0) err = -err;
  if (err == 0) return HostError::kNone;
  for (const ErrnoKind& entry : kErrnoKinds) {
    if (entry.err == err) return entry.kind;
  }
  return HostError::kOther;
}

}  // namespace routepik
