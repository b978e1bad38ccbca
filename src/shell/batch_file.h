// Batch files: their lines, and the parameters put into each line before
// it runs. Texts are CP437.
#ifndef ROUTEPIK_SHELL_BATCH_FILE_H_
#define ROUTEPIK_SHELL_BATCH_FILE_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/file_system.h"
#include "shell/interpreter.h"

namespace routepik {

class FileSystem;

// A batch line with its parameters put in: %0 to %9 from `parameters` (an
// absent one is empty), %% as one %, %NAME% as the value `lookup` gives
// (empty when unset), and a lone % dropped.
std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& parameters,
    const std::function<std::string(const std::string&)>& lookup);

// The longest batch line kept: longer than any command the program writes
// (a launch command is at most the longest text, 32,767 characters). What
// a line holds past it is skipped up to the line's end, so a line of any
// length costs no more memory than this.
inline constexpr size_t kMaxBatchLineLength = 64 * 1024;

// The lines of a batch file, read one at a time as the file is run (the
// data waits on the disk, not in memory): CR LF, a lone CR or a lone LF
// ends a line, and a character 26 ends the data.
class BatchLineReader {
 public:
  explicit BatchLineReader(FileSystem& fs) : fs_(fs), fd_(fs) {}
  // False when the file cannot be opened.
  bool Open(const std::string& host_path);
  // The next line, without its end; false at the end of the data (or a
  // read error).
  bool NextLine(std::string* line);

 private:
  int NextByte();  // -1 at the end of the data

  FileSystem& fs_;
  ScopedFd fd_;
  char buffer_[4096];
  size_t start_ = 0;
  size_t end_ = 0;
  bool at_end_ = true;
};

// A batch file being run.
struct Interpreter::BatchState {
  explicit BatchState(FileSystem& fs) : reader(fs) {}
  BatchLineReader reader;
  std::vector<std::string> parameters;
  // A line named another batch file without CALL: it takes over.
  std::optional<std::pair<std::string, std::vector<std::string>>> chain;
};

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_BATCH_FILE_H_
