#include "console/text_file.h"

#include <array>
#include <memory>

#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_name.h"
#include "console/screen.h"
#include "console/text.h"
#include "host/file_replacement.h"
#include "host/file_system.h"
#include "host/host_path.h"

namespace routepik {
namespace {

constexpr int kFirstNumber = 1;
constexpr int kLastNumber = 255;
constexpr size_t kBufferSize = 512;
constexpr char kEndOfData = 26;

enum class Mode { kReading, kWriting };

struct OpenFile {
  Mode mode = Mode::kReading;
  // Reading: the descriptor of the file.
  int fd = -1;
  // Writing: the file's new version until CloseFile puts it in place.
  std::unique_ptr<FileReplacement> replacement;
  // The file itself, links followed, to find it open under another name.
  std::string identity;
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

bool InRange(int number) {
  return number >= kFirstNumber && number <= kLastNumber;
}

std::unique_ptr<OpenFile>& SlotOf(int number) {
  return Files()[static_cast<size_t>(number)];
}

OpenFile& FileOf(int number) {
  if (!InRange(number) || !SlotOf(number)) {
    RaiseFailure(kBadFileNameOrNumber);
  }
  return *SlotOf(number);
}

// Which of "File not found" and "Path not found" a missing name is.
MissingName WhatIsMissing(const std::string& host_path) {
  HostStat parent;
  if (CurrentFileSystem().Stat(HostDirectoryOf(host_path), &parent) == 0 &&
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
  if (SlotOf(number)) RaiseFailure(kFileAlreadyOpen);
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

// Writing failed: nothing of the new data may reach the file.
[[noreturn]] void FailWriting(OpenFile& file, int err) {
  file.replacement->Abandon();
  file.failed_code = FailureOfHostResult(err);
  RaiseFailure(file.failed_code);
}

void WriteOut(OpenFile& file) {
  const int rc = file.replacement->Write(file.buffer.data(), file.end);
  if (rc < 0) FailWriting(file, rc);
  file.end = 0;
}

// Reading: makes the next byte available; false at the end of the data.
bool FillBuffer(OpenFile& file) {
  if (file.start < file.end) return true;
  if (file.at_end) return false;
  const int64_t got =
      CurrentFileSystem().Read(file.fd, file.buffer.data(), kBufferSize);
  if (got < 0) RaiseHostError(got);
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

// Writes out the buffer, syncs (a durable file), and puts the new data in
// place of the old.
void FinishWriting(OpenFile& file) {
  if (file.failed_code != 0) return;
  WriteOut(file);
  const int rc = file.replacement->Commit();
  if (rc < 0) FailWriting(file, rc);
}

}  // namespace

void OpenForReading(std::string_view name, int number) {
  std::string host = PrepareOpen(name, number, Mode::kReading);
  FileSystem& fs = CurrentFileSystem();
  HostStat st;
  int rc = fs.Stat(host, &st);
  if (rc < 0) RaiseHostError(rc, WhatIsMissing(host));
  if (!st.exists) RaiseHostError(HostError::kNotFound, WhatIsMissing(host));
  if (st.directory) RaiseFailure(kPathFileAccessError);
  int fd = fs.Open(host, OpenMode::kRead);
  if (fd < 0) RaiseHostError(fd, WhatIsMissing(host));
  auto file = std::make_unique<OpenFile>();
  file->mode = Mode::kReading;
  file->fd = fd;
  file->identity = IdentityOf(host);
  SlotOf(number) = std::move(file);
}

void OpenForWriting(std::string_view name, int number, Durability durability) {
  // Writing takes its time on a slow disk, and a screen drawn just before
  // (the teaching dialog's thanks box) is meant to be seen meanwhile.
  PresentScreen();
  std::string host = PrepareOpen(name, number, Mode::kWriting);
  if (!host.empty() && host.back() == '/') RaiseFailure(kPathFileAccessError);
  auto file = std::make_unique<OpenFile>();
  file->mode = Mode::kWriting;
  file->identity = IdentityOf(host);
  file->replacement = std::make_unique<FileReplacement>(CurrentFileSystem());
  file->replacement->set_durable(durability == Durability::kDurable);
  // A device (/dev/null) takes the data itself.
  const int rc = file->replacement->Begin(host, /*allow_devices=*/true);
  if (rc < 0) RaiseHostError(rc, MissingName::kDirectory);
  SlotOf(number) = std::move(file);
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
  if (!InRange(number) || !SlotOf(number)) return;
  std::unique_ptr<OpenFile> file = std::move(SlotOf(number));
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
      file->replacement->Abandon();
    } else {
      CloseQuietly(file->fd);
    }
    file.reset();
  }
}

}  // namespace routepik
