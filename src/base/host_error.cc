/*
 * Turns a failure reported by the host into the failure code that is raised. A raw call result is
 * first decoded to its kind, and the kind is then looked up in one table. Both raising overloads
 * go through that lookup, so a result and its kind raise the same code.
 */
#include "base/host_error.h"

#include "base/failure.h"

namespace routepik {
namespace {

struct KindFailure {
  HostError kind;
  int code;
};

// kNotFound has no row, because its code also depends on what was missing.
constexpr KindFailure kKindFailures[] = {
    {HostError::kNotADirectory, kPathNotFound},
    {HostError::kBadName, kBadFileName},
    {HostError::kAccessDenied, kPathFileAccessError},
    {HostError::kIsADirectory, kPathFileAccessError},
    {HostError::kExists, kPathFileAccessError},
    {HostError::kReadOnlyVolume, kPermissionDenied},
    {HostError::kProgramRunning, kPermissionDenied},
    {HostError::kBusy, kPermissionDenied},
    {HostError::kDiskFull, kDiskFull},
    {HostError::kFileTooLarge, kDiskFull},
    {HostError::kTooManyFiles, kTooManyFiles},
    {HostError::kIoError, kDeviceIoError},
    {HostError::kNotReady, kDiskNotReady},
    {HostError::kMediaError, kDiskMediaError},
    {HostError::kOutOfMemory, kOutOfMemory},
    {HostError::kNotExecutable, kPathFileAccessError},
};

}  // namespace

int FailureOfHostError(HostError kind, MissingName missing) {
  if (kind == HostError::kNotFound) {
    return missing == MissingName::kFile ? kFileNotFound : kPathNotFound;
  }
  for (const KindFailure& entry : kKindFailures) {
    if (entry.kind == kind) return entry.code;
  }
  // Kinds without a row end here: a result of 5, for example, decodes to kNone and gives
  // kDeviceIoError.
  return kDeviceIoError;
}

int FailureOfHostResult(long long result, MissingName missing) {
  return FailureOfHostError(HostErrorOf(result), missing);
}

void RaiseHostError(long long result, MissingName missing) {
  RaiseFailure(FailureOfHostResult(result, missing));
}

void RaiseHostError(HostError kind, MissingName missing) {
  RaiseFailure(FailureOfHostError(kind, missing));
}

}  // namespace routepik
