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

#include "shell/interpreter.h"

namespace routepik {

class FileSystem;

// A batch line with its parameters put in: %0 to %9 from `parameters` (an
// absent one is empty), %% as one %, %NAME% as the value `lookup` gives
// (empty when unset), and a lone % dropped.
std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& parameters,
    const std::function<std::string(const std::string&)>& lookup);

// The lines of a batch file: CR LF, a lone CR or a lone LF ends a line, and
// a character 26 ends the data. False when the file cannot be read.
bool LoadBatchLines(FileSystem& fs, const std::string& host_path,
                    std::vector<std::string>* lines);

// A batch file being run.
struct Interpreter::BatchState {
  std::vector<std::string> lines;
  size_t next = 0;
  std::vector<std::string> parameters;
  // A line named another batch file without CALL: it takes over.
  std::optional<std::pair<std::string, std::vector<std::string>>> chain;
};

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_BATCH_FILE_H_
