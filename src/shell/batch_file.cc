#include "shell/batch_file.h"

#include <errno.h>
#include <fcntl.h>

#include "host/disk/file_system.h"
#include "shell/messages.h"

namespace routepik {
namespace {

// CALL nesting stops here rather than at the end of the stack.
constexpr int kMaxBatchDepth = 64;

}  // namespace

std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& parameters,
    const std::function<std::string(const std::string&)>& lookup) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= line.size()) break;  // a lone % at the end
    char next = line[i + 1];
    if (next == '%') {
      out += '%';
      i += 2;
    } else if (next >= '0' && next <= '9') {
      size_t n = static_cast<size_t>(next - '0');
      if (n < parameters.size()) out += parameters[n];
      i += 2;
    } else {
      size_t close = line.find('%', i + 1);
      if (close == std::string_view::npos) {
        ++i;  // no closing %: the % itself goes
      } else {
        out += lookup(std::string(line.substr(i + 1, close - i - 1)));
        i = close + 1;
      }
    }
  }
  return out;
}

bool LoadBatchLines(FileSystem& fs, const std::string& host_path,
                    std::vector<std::string>* lines) {
  int fd = fs.Open(host_path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  std::string data;
  char buf[4096];
  while (true) {
    ssize_t n = fs.Read(fd, buf, sizeof buf);
    if (n == -EINTR) continue;
    if (n < 0) {
      fs.Close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  fs.Close(fd);
  size_t eof = data.find('\x1a');
  if (eof != std::string::npos) data.resize(eof);
  lines->clear();
  std::string line;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n') {
      lines->push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines->push_back(line);
  return true;
}

void Interpreter::RunBatchFile(const std::string& host_path,
                               const std::vector<std::string>& parameters) {
  bool outermost = batch_depth_ == 0;
  bool echo_before = echo_;
  RunBatchFrom(host_path, parameters);
  if (outermost) echo_ = echo_before;
}


void Interpreter::RunBatchFrom(const std::string& host_path,
                               std::vector<std::string> parameters) {
  if (exit_requested_) return;
  if (batch_depth_ >= kMaxBatchDepth) {
    WriteLine(kInsufficientMemoryMessage);
    return;
  }
  BatchState state;
  state.parameters = std::move(parameters);
  if (!LoadBatchLines(fs_, host_path, &state.lines)) {
    WriteLine(kBatchFileMissingMessage);
    return;
  }
  ++batch_depth_;
  while (!exit_requested_ && state.next < state.lines.size()) {
    std::string line = state.lines[state.next++];
    Execute(line, &state);
    if (state.chain) {
      auto [next_path, next_parameters] = std::move(*state.chain);
      state.chain.reset();
      state.parameters = std::move(next_parameters);
      state.next = 0;
      if (!LoadBatchLines(fs_, next_path, &state.lines)) {
        WriteLine(kBatchFileMissingMessage);
        break;
      }
    }
  }
  --batch_depth_;
}

}  // namespace routepik
