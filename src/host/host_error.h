// Host errors as failure kinds: the one table that turns an errno from the
// host file system into the failure the disk operations raise.
#ifndef ROUTEPIK_HOST_HOST_ERROR_H_
#define ROUTEPIK_HOST_HOST_ERROR_H_

namespace routepik {

// What a missing name (ENOENT) was: the file itself ("File not found") or a
// directory, of the path or the one being worked on ("Path not found").
enum class MissingName { kFile, kDirectory };

// The failure code of an errno (given positive or negative, as the
// FileSystem calls return it). Errors the table does not name are
// "Device I/O error".
int FailureOfErrno(int err, MissingName missing = MissingName::kFile);

// Raises Failure(FailureOfErrno(err, missing)).
[[noreturn]] void RaiseHostError(int err,
                                 MissingName missing = MissingName::kFile);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_HOST_ERROR_H_
