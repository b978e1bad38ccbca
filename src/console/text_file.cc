#include "console/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>

#include "console/dos_name.h"
#include "console/failure.h"
#include "console/screen.h"
#include "console/text.h"
#include "host/disk/file_system.h"
#include "host/disk/host_error.h"
#include "host/terminal/signals.h"

namespace routepik {
namespace {

constexpr int kFirstNumber = 1;
constexpr int kLastNumber = 255;
constexpr size_t kBufferSize = 512;
constexpr char kEndOfData = 26;

enum class Mode { kReading, kWriting };

struct OpenFile {
  Mode mode = Mode::kReading;
  int fd = -1;
  // The file as the host names it (links followed, for writing).
  std::string host_path;
  // The file itself, links followed, to find it open under another name.
  std::string identity;
  // Where the data goes until CloseFile puts it in place; empty when the
  // file is written directly (a device such as /dev/null).
  std::string temp_path;
  // The temporary's entry in the table an ending signal clears, or -1.
  int temp_slot = -1;
  // The permission bits the replaced file had, kept for the new one.
  bool keep_mode = false;
  mode_t mode_bits = 0;
  std::array<char, kBufferSize> buffer{};
  size_t start = 0;  // reading: next byte in the buffer
  size_t end = 0;    // bytes in the buffer
  bool at_end = false;
  // Set when writing failed: the data is gone, the number stays in use
  // and writing fails again until CloseFile releases it.
  int failed_code = 0;
};

std::array<std::unique_ptr<OpenFile>, kLastNumber + 1>& Files() {
  static std::array<std::unique_ptr<OpenFile>, kLastNumber + 1> files;
  return files;
}

PosixFileSystem& RealFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

FileSystem*& InstalledFileSystem() {
  static FileSystem* fs = nullptr;
  return fs;
}

bool InRange(int number) {
  return number >= kFirstNumber && number <= kLastNumber;
}

OpenFile& FileOf(int number) {
  if (!InRange(number) || !Files()[number]) {
    RaiseFailure(kBadFileNameOrNumber);
  }
  return *Files()[number];
}

std::string ParentOf(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host_path.substr(0, slash);
}

// Which of "File not found" and "Path not found" a missing name is.
MissingName WhatIsMissing(const std::string& host_path) {
  HostStat parent;
  if (CurrentFileSystem().Stat(ParentOf(host_path), &parent) == 0 &&
      parent.directory) {
    return MissingName::kFile;
  }
  return MissingName::kDirectory;
}

std::string IdentityOf(const std::string& host) {
  std::string resolved;
  if (CurrentFileSystem().ResolveLinks(host, &resolved) == 0) return resolved;
  return host;
}

// Checks the number and the name and gives the host path of the file.
std::string PrepareOpen(std::string_view name, int number, Mode mode) {
  if (!InRange(number)) RaiseFailure(kBadFileNameOrNumber);
  if (Files()[number]) RaiseFailure(kFileAlreadyOpen);
  DosPath path = FullDosPath(name);
  if (HasWildcards(path)) RaiseFailure(kBadFileName);
  std::string host = HostPathOf(path);
  // A file may be open for reading under several numbers, but one being
  // written is open under its number only.
  const std::string identity = IdentityOf(host);
  for (const auto& file : Files()) {
    if (file && (mode == Mode::kWriting || file->mode == Mode::kWriting) &&
        file->identity == identity) {
      RaiseFailure(kFileAlreadyOpen);
    }
  }
  return host;
}

void CloseQuietly(int fd) {
  if (fd >= 0) CurrentFileSystem().Close(fd);
}

void DropTemporary(OpenFile& file) {
  CloseQuietly(file.fd);
  file.fd = -1;
  if (!file.temp_path.empty()) CurrentFileSystem().Unlink(file.temp_path);
  file.temp_path.clear();
  ForgetTemporaryFile(file.temp_slot);
  file.temp_slot = -1;
}

// Writing failed: nothing of the new data may reach the file.
[[noreturn]] void FailWriting(OpenFile& file, int err) {
  DropTemporary(file);
  file.failed_code = FailureOfErrno(err);
  RaiseFailure(file.failed_code);
}

void WriteOut(OpenFile& file) {
  size_t done = 0;
  while (done < file.end) {
    ssize_t put = CurrentFileSystem().Write(file.fd, file.buffer.data() + done,
                                            file.end - done);
    if (put < 0) FailWriting(file, static_cast<int>(put));
    if (put == 0) FailWriting(file, ENOSPC);
    done += static_cast<size_t>(put);
  }
  file.end = 0;
}

// Reading: makes the next byte available; false at the end of the data.
bool FillBuffer(OpenFile& file) {
  if (file.start < file.end) return true;
  if (file.at_end) return false;
  ssize_t got =
      CurrentFileSystem().Read(file.fd, file.buffer.data(), kBufferSize);
  if (got < 0) RaiseHostError(static_cast<int>(got));
  file.start = 0;
  file.end = static_cast<size_t>(got);
  if (got == 0) file.at_end = true;
  return got > 0;
}

// The next byte without taking it, or -1 at the end of the data.
int PeekByte(OpenFile& file) {
  if (!FillBuffer(file)) return -1;
  char c = file.buffer[file.start];
  if (c == kEndOfData) {
    // Nothing behind a 26 is ever read.
    file.at_end = true;
    file.start = file.end = 0;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

// Gives back what CloseFile must do with a file being written: write out
// the buffer, sync, and put the new data in place of the old.
void FinishWriting(OpenFile& file) {
  if (file.failed_code != 0) return;
  WriteOut(file);
  FileSystem& fs = CurrentFileSystem();
  int rc = fs.Fsync(file.fd);
  if (rc < 0) FailWriting(file, rc);
  rc = fs.Close(file.fd);
  file.fd = -1;
  if (rc < 0) FailWriting(file, rc);
  if (file.temp_path.empty()) return;
  if (file.keep_mode) {
    rc = fs.Chmod(file.temp_path, file.mode_bits & 07777);
    if (rc < 0) FailWriting(file, rc);
  }
  rc = fs.Rename(file.temp_path, file.host_path);
  if (rc < 0) FailWriting(file, rc);
  // Only once the name is gone may a signal stop looking for it.
  file.temp_path.clear();
  ForgetTemporaryFile(file.temp_slot);
  file.temp_slot = -1;
}

// A name beside the target that nothing else uses and that the directory
// search never shows (a leading dot). The name is noted for the ending
// signals before the file exists, so that no moment is left in which a
// signal would leave it behind.
int CreateTemporary(const std::string& dir, std::string* temp_path,
                    int* temp_slot) {
  static unsigned counter = 0;
  const std::string prefix = (dir == "/" ? "/" : dir + "/") + ".routepik-" +
                             std::to_string(static_cast<long>(::getpid())) +
                             "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = prefix + std::to_string(++counter) + ".tmp";
    const int slot = RegisterTemporaryFile(candidate);
    int fd = CurrentFileSystem().Open(
        candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      *temp_path = candidate;
      *temp_slot = slot;
      return fd;
    }
    // The name is taken by a file that is not ours: no signal may remove it.
    ForgetTemporaryFile(slot);
    if (fd != -EEXIST) return fd;
  }
  return -EEXIST;
}

}  // namespace

void InstallFileSystem(FileSystem* fs) { InstalledFileSystem() = fs; }

FileSystem& CurrentFileSystem() {
  FileSystem* fs = InstalledFileSystem();
  return fs != nullptr ? *fs : RealFileSystem();
}

void OpenForReading(std::string_view name, int number) {
  std::string host = PrepareOpen(name, number, Mode::kReading);
  FileSystem& fs = CurrentFileSystem();
  HostStat st;
  int rc = fs.Stat(host, &st);
  if (rc < 0) RaiseHostError(rc, WhatIsMissing(host));
  if (!st.exists) RaiseHostError(ENOENT, WhatIsMissing(host));
  if (st.directory) RaiseFailure(kPathFileAccessError);
  int fd = fs.Open(host, O_RDONLY | O_NOCTTY, 0);
  if (fd < 0) RaiseHostError(fd, WhatIsMissing(host));
  auto file = std::make_unique<OpenFile>();
  file->mode = Mode::kReading;
  file->fd = fd;
  file->host_path = host;
  file->identity = IdentityOf(host);
  Files()[number] = std::move(file);
}

void OpenForWriting(std::string_view name, int number) {
  // Writing takes its time on a slow disk, and a screen drawn just before
  // (the teaching dialog's thanks box) is meant to be seen meanwhile.
  PresentScreen();
  std::string host = PrepareOpen(name, number, Mode::kWriting);
  FileSystem& fs = CurrentFileSystem();
  if (!host.empty() && host.back() == '/') RaiseFailure(kPathFileAccessError);
  HostStat st;
  int rc = fs.Stat(host, &st);
  if (rc < 0) RaiseHostError(rc, MissingName::kDirectory);
  auto file = std::make_unique<OpenFile>();
  file->mode = Mode::kWriting;
  file->host_path = host;
  file->identity = IdentityOf(host);
  if (st.exists) {
    if (st.directory) RaiseFailure(kPathFileAccessError);
    // Replacing through a link writes the file it stands for.
    std::string resolved;
    if (fs.ResolveLinks(host, &resolved) == 0) file->host_path = resolved;
    if (!st.regular) {
      // A device or pipe cannot be replaced; it takes the data itself.
      int fd = fs.Open(file->host_path, O_WRONLY | O_NOCTTY | O_NONBLOCK, 0);
      if (fd < 0) RaiseHostError(fd, MissingName::kDirectory);
      file->fd = fd;
      Files()[number] = std::move(file);
      return;
    }
    // The old file must be one we may write: a read-only file or a locked
    // one refuses here, as it would refuse being emptied.
    int probe = fs.Open(file->host_path, O_WRONLY | O_NOCTTY, 0);
    if (probe < 0) RaiseHostError(probe, MissingName::kDirectory);
    fs.Close(probe);
    file->keep_mode = true;
    file->mode_bits = st.mode;
  }
  int fd = CreateTemporary(ParentOf(file->host_path), &file->temp_path,
                           &file->temp_slot);
  if (fd < 0) RaiseHostError(fd, MissingName::kDirectory);
  file->fd = fd;
  Files()[number] = std::move(file);
}

void WriteText(int number, std::string_view text) {
  OpenFile& file = FileOf(number);
  if (file.mode != Mode::kWriting) RaiseFailure(kBadFileMode);
  if (file.failed_code != 0) RaiseFailure(file.failed_code);
  for (char c : text) {
    if (file.end == kBufferSize) WriteOut(file);
    file.buffer[file.end++] = c;
  }
  if (file.end == kBufferSize) WriteOut(file);
}

void WriteLine(int number, std::string_view text) {
  WriteText(number, text);
  WriteText(number, "\r\n");
}

std::string ReadLine(int number) {
  OpenFile& file = FileOf(number);
  if (file.mode != Mode::kReading) RaiseFailure(kInputPastEndOfFile);
  int c = PeekByte(file);
  if (c < 0) RaiseFailure(kInputPastEndOfFile);
  std::string line;
  while (c >= 0) {
    ++file.start;
    if (c == '\r') {
      if (PeekByte(file) == '\n') ++file.start;
      break;
    }
    // Files edited on this host end their lines with LF alone.
    if (c == '\n') break;
    line += static_cast<char>(c);
    c = PeekByte(file);
    // A longer line goes on as the next one: no text holds more. A line
    // end right behind the longest text is still that line's own.
    if (line.size() == kMaxTextLength && c != '\r' && c != '\n') break;
  }
  return line;
}

bool AtEndOfFile(int number) {
  OpenFile& file = FileOf(number);
  if (file.mode != Mode::kReading) RaiseFailure(kBadFileMode);
  return PeekByte(file) < 0;
}

void CloseFile(int number) {
  if (!InRange(number) || !Files()[number]) return;
  std::unique_ptr<OpenFile> file = std::move(Files()[number]);
  if (file->mode == Mode::kWriting) {
    FinishWriting(*file);
  } else {
    CloseQuietly(file->fd);
  }
}

void CloseAllFiles() {
  int first_failure = 0;
  for (int number = kFirstNumber; number <= kLastNumber; ++number) {
    try {
      CloseFile(number);
    } catch (const Failure& failure) {
      if (first_failure == 0) first_failure = failure.code();
    }
  }
  if (first_failure != 0) RaiseFailure(first_failure);
}

void DiscardAllFiles() {
  for (auto& file : Files()) {
    if (!file) continue;
    if (file->mode == Mode::kWriting) {
      DropTemporary(*file);
    } else {
      CloseQuietly(file->fd);
    }
    file.reset();
  }
}

}  // namespace routepik
