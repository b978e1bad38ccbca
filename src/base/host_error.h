// Host errors: the kinds of failure the host reports (each platform maps
// its own error numbers to them, in one table of its backend), and the one
// table that turns a kind into the failure the disk operations raise.
//
// The host's calls give a value >= 0 on success and the negated kind on
// failure (-static_cast<int>(HostError::kNotFound)); HostErrorOf turns
// such a result back into its kind.
#ifndef ROUTEPIK_BASE_HOST_ERROR_H_
#define ROUTEPIK_BASE_HOST_ERROR_H_

namespace routepik {

enum class HostError : int {
  kNone = 0,
  kNotFound,          // no such file or directory
  kNotADirectory,     // a part of the path is no directory, or a link loop
  kBadName,           // a name the host cannot take (too long, invalid)
  kAccessDenied,      // not allowed, or not possible on this entry
  kIsADirectory,      // a file was wanted and this is a directory
  kExists,            // the name is taken
  kReadOnlyVolume,    // the volume is mounted read-only
  kProgramRunning,    // the file is a program that is running
  kBusy,              // in use, or would block
  kDiskFull,          // no space, or the quota is used up
  kFileTooLarge,      // past the file size limit
  kTooManyFiles,      // too many files open, or too many links
  kIoError,           // the device failed
  kNotReady,          // the device or the volume is not there
  kMediaError,        // the medium is damaged or of the wrong type
  kOutOfMemory,       // the host has no memory for it
  kNotExecutable,     // not a program the host can start
  kOther,             // anything else
};

// The negated kind, as the host's calls return it.
constexpr int HostErrorResult(HostError kind) {
  return -static_cast<int>(kind);
}
// The kind of a call's result: kNone for a value >= 0.
constexpr HostError HostErrorOf(long long result) {
  return result >= 0 ? HostError::kNone : static_cast<HostError>(-result);
}

// What a missing name was: the file itself ("File not found") or a
// directory, of the path or the one being worked on ("Path not found").
enum class MissingName { kFile, kDirectory };

// The failure code of a kind. kNone and kOther are "Device I/O error".
int FailureOfHostError(HostError kind,
                       MissingName missing = MissingName::kFile);
// The same of a call's negative result.
int FailureOfHostResult(long long result,
                        MissingName missing = MissingName::kFile);

// Raises Failure(FailureOfHostResult(result, missing)).
[[noreturn]] void RaiseHostError(long long result,
                                 MissingName missing = MissingName::kFile);
[[noreturn]] void RaiseHostError(HostError kind,
                                 MissingName missing = MissingName::kFile);

}  // namespace routepik

#endif  // ROUTEPIK_BASE_HOST_ERROR_H_
