// src/base/ holds what every room stands on and that uses nothing of
// ours: code page 437 and the text written to a terminal, the DOS
// character rules, failures and their kinds, and the cell buffer that a
// display presents.
//
// Failures: every operation of the console and system layer either succeeds
// or raises one Failure carrying a code and its fixed message. Failures are
// never returned. A routine "arms a handler" by catching Failure around its
// body (try/catch); with no handler, the failure report ends the program.
#ifndef ROUTEPIK_BASE_FAILURE_H_
#define ROUTEPIK_BASE_FAILURE_H_

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace routepik {

// The failure kinds, by their codes.
enum FailureCode : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The fixed message of a code ("Illegal function call" for 5, ...). Unknown
// codes give "Unprintable error".
const char* FailureMessage(int code);

// What the code that met a failure was doing with the file it names.
enum class FailedUse {
  kNone,     // no file named
  kFinding,  // searching for it
  kReading,
  kWriting,
  kLocked,  // another program kept its lock
};

class Failure : public std::exception {
 public:
  explicit Failure(int code, const char* where = __builtin_FUNCTION());
  int code() const { return code_; }
  const std::string& message() const { return message_; }
  // Where the failure was raised; the failure report shows a value derived
  // from it as its address.
  const std::string& where() const { return where_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The file the failure was about, as the code working on it names it
  // (AboutFile), and what it did with it; empty and kNone when none did.
  FailedUse use() const { return use_; }
  const std::string& file() const { return file_; }
  // Names the file, unless one is named already: the code nearest to the
  // failure knows best what it was about.
  void NameFile(FailedUse use, std::string_view file) {
    if (use_ != FailedUse::kNone) return;
    use_ = use;
    file_ = std::string(file);
  }

 private:
  int code_;
  std::string message_;
  std::string where_;
  FailedUse use_ = FailedUse::kNone;
  std::string file_;
};

// Runs work; a failure it raises is about `file`, used so, unless a file
// is named already.
template <typename Work>
decltype(auto) AboutFile(FailedUse use, std::string_view file, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (Failure& failure) {
    failure.NameFile(use, file);
    throw;
  }
}

// Raises Failure(code).
[[noreturn]] void RaiseFailure(int code,
                               const char* where = __builtin_FUNCTION());

}  // namespace routepik

#endif  // ROUTEPIK_BASE_FAILURE_H_
