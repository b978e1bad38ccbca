#include "shell/program_directory_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "host/directory_times.h"
#include "host/host_path.h"
#include "host/process.h"
#include "host/runtime_directory.h"

namespace routepik {
namespace {

// Records of the first version may stand for directories whose file
// system was not asked about.
constexpr std::string_view kHeader = "routepik program directories 2\n";
// A PATH holds a handful of directories; the bounds keep a damaged or
// foreign file from costing more than a listing would.
constexpr size_t kMostDirectories = 32;
constexpr size_t kMostNamesPerDirectory = 4096;
constexpr int64_t kMostRecordBytes = 1 << 20;

struct Record {
  std::string host_dir;
  uint64_t volume = 0;
  uint64_t file_index = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  std::vector<std::string> cased_names;
};

struct Records {
  bool read = false;
  std::vector<Record> records;
};

Records& Kept() {
  static Records kept;
  return kept;
}

// The record file's path, in the session's own directory.
std::optional<std::string> RecordPath(FileSystem& fs) {
  const std::optional<std::string> dir = PrivateRuntimeDirectory(fs);
  if (!dir) return std::nullopt;
  return JoinHostPath(*dir, "program-directories");
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool Literal(std::string_view s) {
    if (text_.substr(at_, s.size()) != s) return false;
    at_ += s.size();
    return true;
  }
  bool Number(uint64_t* value) {
    size_t start = at_;
    *value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' &&
           at_ - start < 19) {
      *value = *value * 10 + static_cast<uint64_t>(text_[at_] - '0');
      ++at_;
    }
    return at_ > start;
  }
  // A number that int64_t holds; any other is no record of ours.
  bool Signed(int64_t* value) {
    const bool negative = Literal("-");
    uint64_t magnitude;
    if (!Number(&magnitude)) return false;
    constexpr uint64_t kMost = std::numeric_limits<int64_t>::max();
    if (magnitude > kMost + (negative ? 1 : 0)) return false;
    // The most negative value has no positive twin to negate.
    *value = !negative        ? static_cast<int64_t>(magnitude)
             : magnitude == 0 ? 0
                              : -static_cast<int64_t>(magnitude - 1) - 1;
    return true;
  }
  // A length, a line end, that many bytes and a line end.
  bool Counted(std::string* out) {
    uint64_t size;
    if (!Number(&size) || !Literal("\n") || size > text_.size() - at_) {
      return false;
    }
    *out = std::string(text_.substr(at_, size));
    at_ += size;
    return Literal("\n");
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// The records of the file; none when it is missing or not whole.
std::vector<Record> Parse(std::string_view text) {
  std::vector<Record> records;
  Reader in(text);
  if (!in.Literal(kHeader)) return {};
  while (!in.AtEnd()) {
    Record r;
    uint64_t count;
    if (records.size() >= kMostDirectories || !in.Number(&r.volume) ||
        !in.Literal(" ") || !in.Number(&r.file_index) || !in.Literal(" ") ||
        !in.Signed(&r.modified) || !in.Literal(" ") || !in.Signed(&r.changed) ||
        !in.Literal(" ") || !in.Number(&count) || !in.Literal(" ") ||
        !in.Counted(&r.host_dir) || count > kMostNamesPerDirectory) {
      return {};
    }
    r.cased_names.resize(count);
    for (std::string& name : r.cased_names) {
      if (!in.Counted(&name)) return {};
    }
    records.push_back(std::move(r));
  }
  return records;
}

void AppendCounted(std::string* out, std::string_view s) {
  *out += std::to_string(s.size());
  *out += '\n';
  *out += s;
  *out += '\n';
}

std::string Format(const std::vector<Record>& records) {
  std::string out(kHeader);
  for (const Record& r : records) {
    out += std::to_string(r.volume) + ' ' + std::to_string(r.file_index) + ' ' +
           std::to_string(r.modified) + ' ' + std::to_string(r.changed) + ' ' +
           std::to_string(r.cased_names.size()) + ' ';
    AppendCounted(&out, r.host_dir);
    for (const std::string& name : r.cased_names) AppendCounted(&out, name);
  }
  return out;
}

void ReadRecords(FileSystem& fs) {
  Records& kept = Kept();
  if (kept.read) return;
  kept.read = true;
  const std::optional<std::string> path = RecordPath(fs);
  if (!path) return;
  HostStat st;
  if (fs.Stat(*path, &st) != 0 || !st.regular || st.size > kMostRecordBytes) {
    return;
  }
  const int fd = fs.Open(*path, OpenMode::kRead, 0);
  if (fd < 0) return;
  std::string text;
  char buffer[8192];
  int64_t n;
  while ((n = fs.Read(fd, buffer, sizeof buffer)) > 0 &&
         static_cast<int64_t>(text.size()) <= kMostRecordBytes) {
    text.append(buffer, static_cast<size_t>(n));
  }
  fs.Close(fd);
  if (n == 0) kept.records = Parse(text);
}

bool WriteWhole(FileSystem& fs, int fd, std::string_view text) {
  while (!text.empty()) {
    const int64_t n = fs.Write(fd, text.data(), text.size());
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool IsCasedName(std::string_view host_name) {
  return std::any_of(host_name.begin(), host_name.end(),
                     [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<std::vector<std::string>> RecordedCasedNames(
    FileSystem& fs, const std::string& host_dir, const HostStat& status) {
  ReadRecords(fs);
  for (const Record& r : Kept().records) {
    if (r.host_dir != host_dir) continue;
    HostStat recorded;
    recorded.volume = r.volume;
    recorded.file_index = r.file_index;
    recorded.modified_nanoseconds = r.modified;
    recorded.changed_nanoseconds = r.changed;
    if (!SameDirectoryState(recorded, status)) return std::nullopt;
    return r.cased_names;
  }
  return std::nullopt;
}

void RecordCasedNames(FileSystem& fs, const std::string& host_dir,
                      const HostStat& status,
                      const std::vector<std::string>& cased_names) {
  if (cased_names.size() > kMostNamesPerDirectory) return;
  // Only times that change with every change of names, read well after
  // the last change, can stand for the names in another process.
  if (!KeepsDirectoryTimes(fs, host_dir) ||
      !ChangesSettled(status, fs.NowNanoseconds())) {
    return;
  }
  ReadRecords(fs);
  const std::optional<std::string> path = RecordPath(fs);
  if (!path) return;
  const std::string temporary =
      *path + "." + std::to_string(CurrentProcessId());
  const int fd = CreateRuntimeFile(fs, temporary);
  if (fd < 0) return;
  std::vector<Record> records;
  records.push_back(Record{host_dir, status.volume, status.file_index,
                           status.modified_nanoseconds,
                           status.changed_nanoseconds, cased_names});
  for (const Record& r : Kept().records) {
    if (r.host_dir != host_dir && records.size() < kMostDirectories) {
      records.push_back(r);
    }
  }
  const bool written = WriteWhole(fs, fd, Format(records));
  if (fs.Close(fd) != 0 || !written || fs.Rename(temporary, *path) != 0) {
    fs.Unlink(temporary);
    return;
  }
  Kept().records = std::move(records);
}

void ForgetProgramDirectoryRecord() { Kept() = Records{}; }

}  // namespace routepik
