#include "console/end_status.h"

#include <optional>
#include <utility>

#include "host/environment.h"
#include "host/file_system.h"

namespace routepik {
namespace {

std::vector<std::string>& RecordedEnd() {
  static std::vector<std::string> fields;
  return fields;
}

}  // namespace

void NoteErrorEnd(const Failure& failure) {
  if (failure.use() == FailedUse::kLocked) {
    NoteEnd({kEndLocked, failure.file()});
    return;
  }
  struct UseWord {
    FailedUse use;
    const char* word;
  };
  constexpr UseWord kUseWords[] = {
      {FailedUse::kFinding, kUseFind},
      {FailedUse::kReading, kUseRead},
      {FailedUse::kWriting, kUseWrite},
  };
  for (const UseWord& use : kUseWords) {
    if (use.use == failure.use()) {
      NoteEnd({kEndError, use.word, failure.file(), failure.message()});
      return;
    }
  }
  NoteEnd({kEndError, "", "", failure.message()});
}

void NoteEnd(std::vector<std::string> fields) {
  RecordedEnd() = std::move(fields);
}

void ForgetEnd() { RecordedEnd().clear(); }

std::string EndStatusLine() {
  const std::vector<std::string>& fields = RecordedEnd();
  if (fields.empty()) return std::string(kEndEnded) + "\n";
  std::string line;
  for (const std::string& field : fields) {
    if (!line.empty()) line += '\t';
    line += field;
  }
  // A program text read from a file may hold a line feed of its own.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line + "\n";
}

void WriteEndStatus() {
  const std::optional<std::string> path = GetEnvironment(kEndStatusVariable);
  if (!path || path->empty()) return;
  FileSystem& fs = CurrentFileSystem();
  const int fd = fs.Open(*path, OpenMode::kCreateOrTruncate, 0600);
  if (fd < 0) return;
  const std::string line = EndStatusLine();
  fs.Write(fd, line.data(), line.size());
  fs.Close(fd);
}

std::vector<std::string> EndStatusFields(std::string_view line,
                                         size_t max_fields) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  std::vector<std::string> fields;
  while (fields.size() + 1 < max_fields) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) break;
    fields.emplace_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  fields.emplace_back(line);
  return fields;
}

}  // namespace routepik
