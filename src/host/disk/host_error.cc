/*
 * Turns a host errno into a failure code and raises it. RaiseHostError gets the code from
 * FailureOfErrno, which settles a missing name by what the caller was looking for and takes other
 * errors from a fixed table.
 */
#include "host/host_error.h"

#include <errno.h>

#include "base/failure.h"

namespace routepik {
namespace {

struct ErrnoKind {
  int err;
  int code;
};

// ENOENT is left out because its code depends on the caller's MissingName.
constexpr ErrnoKind kErrnoKinds[] = {
    {ENOTDIR, kPathNotFound},
    {ELOOP, kPathNotFound},
    {ENAMETOOLONG, kBadFileName},
    {EINVAL, kBadFileName},
    {EILSEQ, kBadFileName},
    {EACCES, kPathFileAccessError},
    {EPERM, kPathFileAccessError},
    {EISDIR, kPathFileAccessError},
    {EEXIST, kPathFileAccessError},
    {ENOTEMPTY, kPathFileAccessError},
    {EXDEV, kPathFileAccessError},
    {EROFS, kPermissionDenied},
    {ETXTBSY, kPermissionDenied},
    {EBUSY, kPermissionDenied},
    {EAGAIN, kPermissionDenied},
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},
    {EMFILE, kTooManyFiles},
    {ENFILE, kTooManyFiles},
    {EMLINK, kTooManyFiles},
    {EIO, kDeviceIoError},
    {ENXIO, kDiskNotReady},
    {ENODEV, kDiskNotReady},
    {ENOMEDIUM, kDiskNotReady},
    {ESTALE, kDiskNotReady},
    {ENOTCONN, kDiskNotReady},
    {ETIMEDOUT, kDiskNotReady},
    {EHOSTDOWN, kDiskNotReady},
    {EMEDIUMTYPE, kDiskMediaError},
    {EUCLEAN, kDiskMediaError},
    {EBADMSG, kDiskMediaError},
    {ENOMEM, kOutOfMemory},
};

}  // namespace

int FailureOfErrno(int err, MissingName missing) {
  // Either sign is accepted, so a negative result can be passed on unchanged: -EACCES and EACCES
  // both give kPathFileAccessError.
  if (err < 0) err = -err;
  if (err == ENOENT) {
    return missing == MissingName::kFile ? kFileNotFound : kPathNotFound;
  }
  for (const ErrnoKind& kind : kErrnoKinds) {
    if (kind.err == err) return kind.code;
  }
  // An errno without an entry ends here, and so does 0, so call this only after a failure.
  return kDeviceIoError;
}

void RaiseHostError(int err, MissingName missing) {
  RaiseFailure(FailureOfErrno(err, missing));
}

}  // namespace routepik
