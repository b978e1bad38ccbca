/*
 * Turns failure codes into their fixed messages and throws them. RaiseFailure builds a Failure,
 * whose constructor looks up the message once and keeps it, so that what() only hands out stored
 * text.
 */
#include "base/failure.h"

#include <iterator>

namespace routepik {
namespace {

struct FailureKind {
  int code;
  const char* message;
};

constexpr FailureKind kFailureKinds[] = {
    {kIllegalFunctionCall, "Illegal function call"},
    {kOutOfMemory, "Out of memory"},
    {kBadFileNameOrNumber, "Bad file name or number"},
    {kFileNotFound, "File not found"},
    {kBadFileMode, "Bad file mode"},
    {kFileAlreadyOpen, "File already open"},
    {kDeviceIoError, "Device I/O error"},
    {kDiskFull, "Disk full"},
    {kInputPastEndOfFile, "Input past end of file"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kDeviceUnavailable, "Device unavailable"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kDiskMediaError, "Disk-media error"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
};

}  // namespace

const char* FailureMessage(int code) {
  for (const FailureKind& kind : kFailureKinds) {
    if (kind.code == code) return kind.message;
  }
  // Reached by every code that the table does not list, 0 included.
  return "Unprintable error";
}

// A null where becomes an empty text, since a std::string must not be built from a null pointer.
Failure::Failure(int code, const char* where)
    : code_(code),
      message_(FailureMessage(code)),
      where_(where != nullptr ? where : "") {}

// where is passed on explicitly; otherwise the constructor's default would name this function
// instead of its caller.
void RaiseFailure(int code, const char* where) { throw Failure(code, where); }

}  // namespace routepik
