// Batch and command lines taken apart: the command word never holds a blank
// or a redirection, and expansion never grows without bound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/batch_file.h"
#include "shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parameters = {"X.BAT", "C:\\A B", "%1", ""};
  std::string expanded = routepik::ExpandBatchLine(
      bytes, parameters, [](const std::string& name) { return name + name; });
  if (expanded.size() > 3 * size + 64 * (size / 2 + 1)) std::abort();
  for (std::string_view line : {bytes, std::string_view(expanded)}) {
    routepik::CommandLine cl = routepik::ParseCommandLine(line);
    if (cl.word.find_first_of(" \t<>") != std::string::npos) std::abort();
    for (const auto& r : cl.redirections) {
      if (r.target.find_first_of(" \t<>") != std::string::npos) std::abort();
    }
    for (const auto& w : routepik::SplitWords(cl.tail)) {
      if (w.empty() || w.find_first_of(" \t") != std::string::npos) std::abort();
    }
  }
  return 0;
}
