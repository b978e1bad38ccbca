#include "host/process/signals_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/endings.h"
#include "host/file_system.h"
#include "testing/faulty_file_system.h"

namespace routepik {
namespace {

// Where standard output goes, and what a failed write to it does there:
// only a pipe whose reader has gone ends the process, by SIGPIPE, and only
// when that ending is on. A write to another descriptor of such a pipe (a
// file being written) fails with its own error and the process goes on.
TEST(OutputReaderGoneTest, OnlyStandardOutputsGoneReaderEndsTheProcess) {
  enum Output { kClosedPipe, kOpenPipe, kFile };
  struct Case {
    const char* what;
    Output output;
    bool on;
    bool ends;
  } cases[] = {
      {"a pipe whose reader has gone", kClosedPipe, true, true},
      {"the same, the ending off", kClosedPipe, false, false},
      {"a pipe still read", kOpenPipe, true, false},
      {"a file", kFile, true, false},
  };
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("reader-gone-" + std::to_string(getpid())))
                               .string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = [&] {
      InstallEndingTable();
      EndWhenOutputReaderGoes(c.on);
      int ends[2];
      if (pipe(ends) != 0) std::_Exit(3);
      if (c.output != kOpenPipe) close(ends[0]);
      // A write to the pipe as a file: its own error, no ending.
      char byte = 'x';
      if (c.output == kClosedPipe &&
          RealFileSystem().Write(ends[1], &byte, 1) >= 0) {
        std::_Exit(4);
      }
      const int out =
          c.output == kFile
              ? open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
              : ends[1];
      if (out < 0 || dup2(out, STDOUT_FILENO) < 0) std::_Exit(5);
      OutputWriteFailed();
      std::_Exit(0);
    };
    if (c.ends) {
      EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGPIPE), "");
    } else {
      EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    }
  }
  std::remove(file.c_str());
}

}  // namespace
}  // namespace routepik
