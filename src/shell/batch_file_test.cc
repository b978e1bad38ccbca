#include "shell/batch_file.h"

#include <gtest/gtest.h>

#include <map>

namespace routepik {
namespace {

TEST(BatchFile, ExpandsBatchParameters) {
  const std::vector<std::string> params = {"RUN.BAT", "C:\\SONG.MOD", "X"};
  const std::map<std::string, std::string> env = {{"HOME", "C:\\ANN"}};
  auto lookup = [&](const std::string& name) {
    auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
  };
  struct Case {
    const char* line;
    const char* expanded;
  };
  const Case kCases[] = {
      {"PLAY %1 /V", "PLAY C:\\SONG.MOD /V"},
      {"%0 %2 [%3] [%9]", "RUN.BAT X [] []"},
      {"100%% sure", "100% sure"},
      {"CD %HOME%\\X", "CD C:\\ANN\\X"},
      {"[%UNSET%]", "[]"},
      {"50% off", "50 off"},  // no closing %: the % goes
      {"end %", "end "},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ExpandBatchLine(c.line, params, lookup), c.expanded) << c.line;
  }
}

}  // namespace
}  // namespace routepik
