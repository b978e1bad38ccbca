/*
 * Checks the two halves of batch reading apart from the interpreter: parameter expansion on plain
 * strings, and line splitting on real files in a temporary directory. Both tests walk a table of
 * cases, and the reader test writes each case's bytes to the same path before reading them back to
 * the end.
 */
#include "shell/batch_file.h"

#include "testing/faulty_file_system.h"
#include "testing/host_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace routepik {
namespace {

TEST(BatchFile, ExpandsBatchParameters) {
  const std::vector<std::string> params = {"RUN.BAT", "C:\\SONG.MOD", "X"};
  const std::map<std::string, std::string> env = {{"HOME", "C:\\ANN"}};
  // An unset name gives an empty text, which is why "[%UNSET%]" becomes "[]".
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

TEST(BatchFile, ReadsLinesOneAtATimeUpToTheLongestLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Exactly the limit, so all of it is kept and the "yyyy" put behind it is the part that must
  // vanish.
  const std::string kLong(kMaxBatchLineLength, 'x');
  // In "A\r\r\nB" the first CR ends "A"; the second is given back and, with its LF, ends an empty
  // line. The 10000 characters need three fills of the reader's 4096-byte buffer.
  const Case kCases[] = {
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"lone CR and LF", "A\rB\nC", {"A", "B", "C"}},
      {"empty lines", "\r\n\n\r", {"", "", ""}},
      {"CR CR LF", "A\r\r\nB", {"A", "", "B"}},
      {"character 26", "A\r\n\x1a" "B\r\n", {"A"}},
      {"nothing", "", {}},
      // Past the longest line the rest of the line is skipped; the next
      // line runs as written.
      {"a line past the longest", kLong + "yyyy\r\nECHO after\r\n",
       {kLong, "ECHO after"}},
      {"a line across buffers", std::string(10000, 'z') + "\r\nB",
       {std::string(10000, 'z'), "B"}},
  };
  const std::string dir = MakeTemporaryDirectory("routepik-batch");
  ASSERT_FALSE(dir.empty());
  const std::string path = dir + "/RUN.BAT";
  FileSystem& fs = RealFileSystem();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the reader opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    BatchLineReader reader(fs);
    ASSERT_TRUE(reader.Open(path));
    std::vector<std::string> lines;
    std::string line;
    while (reader.NextLine(&line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
  }
  // Removing the directory first makes the same path serve as the missing file below.
  std::filesystem::remove_all(dir);
  BatchLineReader missing(fs);
  EXPECT_FALSE(missing.Open(path));
}

}  // namespace
}  // namespace routepik
