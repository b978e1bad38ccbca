/*
 * Follows errno values through the host error kind to the failure code that a program finally
 * sees. A table of cases checks two routes to that code, one from the kind and one from the result
 * form, and they must agree. The remaining checks cover zero, an unlisted errno and the exception
 * that a failed result raises.
 */
#include "host/system_error.h"

#include <errno.h>
#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/host_error.h"

namespace routepik {
namespace {

// From errno through the kind to the failure the disk operations raise.
TEST(HostErrorTest, ErrnoBecomesTheFailureKind) {
  struct Case {
    int err;
    // Decides what ENOENT becomes: kFileNotFound for a file, kPathNotFound for a directory.
    MissingName missing;
    // A failure code, not a HostError: EFBIG has the kind kFileTooLarge but ends as kDiskFull
    // here.
    int code;
  };
  const Case kCases[] = {
      {ENOENT, MissingName::kFile, kFileNotFound},
      {ENOENT, MissingName::kDirectory, kPathNotFound},
      {ENOTDIR, MissingName::kFile, kPathNotFound},
      {ELOOP, MissingName::kFile, kPathNotFound},
      {EACCES, MissingName::kFile, kPathFileAccessError},
      {EPERM, MissingName::kFile, kPathFileAccessError},
      {EISDIR, MissingName::kFile, kPathFileAccessError},
      {EEXIST, MissingName::kFile, kPathFileAccessError},
      {EROFS, MissingName::kFile, kPermissionDenied},
      {ETXTBSY, MissingName::kFile, kPermissionDenied},
      {EBUSY, MissingName::kFile, kPermissionDenied},
      {ENOSPC, MissingName::kFile, kDiskFull},
      {EDQUOT, MissingName::kFile, kDiskFull},
      {EFBIG, MissingName::kFile, kDiskFull},
      {EMFILE, MissingName::kFile, kTooManyFiles},
      {ENFILE, MissingName::kFile, kTooManyFiles},
      {EIO, MissingName::kFile, kDeviceIoError},
      {ENXIO, MissingName::kFile, kDiskNotReady},
      {ENOMEDIUM, MissingName::kFile, kDiskNotReady},
      {EMEDIUMTYPE, MissingName::kFile, kDiskMediaError},
      {ENAMETOOLONG, MissingName::kFile, kBadFileName},
      {ENOMEM, MissingName::kFile, kOutOfMemory},
      {EPROTO, MissingName::kFile, kDeviceIoError},  // not in the table
  };
  for (const Case& c : kCases) {
    // Names the errno in a failure message, since the cases share the same expectation lines.
    SCOPED_TRACE(c.err);
    EXPECT_EQ(FailureOfHostError(HostErrorOfSystemError(c.err), c.missing), c.code);
    EXPECT_EQ(FailureOfHostResult(ResultOfSystemError(c.err), c.missing), c.code);
  }
  EXPECT_EQ(HostErrorOfSystemError(0), HostError::kNone);
  EXPECT_EQ(HostErrorOfSystemError(EPROTO), HostError::kOther);
  try {
    RaiseHostError(ResultOfSystemError(ENOSPC));
    // Reached only when nothing was thrown; without it, a call that simply returned would pass the
    // test.
    ADD_FAILURE() << "nothing raised";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), kDiskFull);
    EXPECT_EQ(failure.message(), "Disk full");
  }
}

}  // namespace
}  // namespace routepik
