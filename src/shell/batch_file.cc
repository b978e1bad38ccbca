/*
 * Runs batch files line by line and puts parameters into their text. RunBatchFile wraps
 * RunBatchFrom, which pulls lines from a BatchLineReader and hands each to Execute together with
 * the batch's state. When Execute leaves a chain in that state, the same loop goes on with the
 * named file, so chaining adds no depth.
 */
#include "shell/batch_file.h"

#include "host/file_system.h"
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
      // One digit counts: %10 is parameter 1 followed by a 0. Inserted text is not scanned again
      // for %.
      size_t n = static_cast<size_t>(next - '0');
      if (n < parameters.size()) out += parameters[n];
      i += 2;
    } else {
      // Any later % closes the name, blanks included: "5% or 6%" looks up " or 6".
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

bool BatchLineReader::Open(const std::string& host_path) {
  fd_.Reset(fs_.Open(host_path, OpenMode::kRead));
  // Drops bytes still buffered from the file before, as a chain reuses this reader.
  start_ = end_ = 0;
  at_end_ = !fd_.valid();
  return fd_.valid();
}

int BatchLineReader::NextByte() {
  if (start_ == end_) {
    if (at_end_) return -1;
    const int64_t n = fs_.Read(fd_.get(), buffer_, sizeof buffer_);
    if (n <= 0) {
      at_end_ = true;
      return -1;
    }
    start_ = 0;
    end_ = static_cast<size_t>(n);
  }
  // Unsigned, so bytes from 128 up stay apart from the -1 that marks the end.
  const unsigned char c = static_cast<unsigned char>(buffer_[start_]);
  if (c == 0x1a) {
    // Nothing behind a 26 is ever read.
    at_end_ = true;
    start_ = end_ = 0;
    return -1;
  }
  ++start_;
  return c;
}

bool BatchLineReader::NextLine(std::string* line) {
  line->clear();
  int c = NextByte();
  // False only when no byte is left; a last line without an end still counts.
  if (c < 0) return false;
  for (; c >= 0; c = NextByte()) {
    if (c == '\n') break;
    if (c == '\r') {
      // A byte just taken still stands in the buffer: one that is not the
      // LF of this CR is given back to the next line.
      const int after = NextByte();
      // This also holds across a refill: start_ is then 1 and goes back to 0.
      if (after >= 0 && after != '\n') --start_;
      break;
    }
    if (line->size() < kMaxBatchLineLength) {
      line->push_back(static_cast<char>(c));
    }
  }
  return true;
}

void Interpreter::RunBatchFile(const std::string& host_path,
                               const std::vector<std::string>& parameters) {
  bool outermost = batch_depth_ == 0;
  bool echo_before = echo_;
  RunBatchFrom(host_path, parameters);
  // An inner batch leaves both flags alone, so a set batches_ended_ stops every caller's loop
  // before the outermost run clears it.
  if (outermost) {
    echo_ = echo_before;
    batches_ended_ = false;
  }
}


void Interpreter::RunBatchFrom(const std::string& host_path,
                               std::vector<std::string> parameters) {
  if (exit_requested_ || batches_ended_) return;
  if (batch_depth_ >= kMaxBatchDepth) {
    WriteLine(kInsufficientMemoryMessage);
    return;
  }
  BatchState state(fs_);
  state.parameters = std::move(parameters);
  if (!state.reader.Open(host_path)) {
    WriteLine(kBatchFileMissingMessage);
    return;
  }
  ++batch_depth_;
  std::string line;
  while (!exit_requested_ && !batches_ended_ && state.reader.NextLine(&line)) {
    Execute(line, &state);
    if (state.chain) {
      auto [next_path, next_parameters] = std::move(*state.chain);
      // Left set, it would restart the chained file after each of its lines.
      state.chain.reset();
      state.parameters = std::move(next_parameters);
      if (!state.reader.Open(next_path)) {
        WriteLine(kBatchFileMissingMessage);
        break;
      }
    }
  }
  --batch_depth_;
}

}  // namespace routepik
