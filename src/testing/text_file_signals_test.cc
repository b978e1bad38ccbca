// The text files of console/text_file.h when a POSIX signal arrives while
// one is being written: one that ends the program, and one the program was
// started to ignore. Signals are the host's own, so these tests stand in
// src/testing/, the room of tests that may name the platform.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/text_file.h"
#include "host/endings.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

using Lines = std::vector<std::string>;
using TextFileSignalTest = ProgramTest;

// A program killed while writing, with or without a terminal: the files
// closed before stand new, the one being written stays old, and no
// temporary is left beside them.
TEST_F(TextFileSignalTest, EndingSignalWhileWritingLeavesNoTemporary) {
  struct Case {
    int sig;
    bool terminal;  // the terminal's handlers are installed
  };
  const Case kCases[] = {
      {SIGTERM, false}, {SIGHUP, false},  {SIGINT, false},
      {SIGQUIT, false}, {SIGUSR1, false}, {SIGUSR2, false},
      {SIGALRM, false}, {SIGXCPU, false}, {SIGVTALRM, false},
      {SIGPROF, false}, {SIGSYS, false},  {SIGTERM, true},
      {SIGSEGV, true},  {SIGABRT, true},  {SIGSEGV, false},
      // The last real-time signal but one: memcheck keeps the last one for
      // itself.
      {SIGRTMIN, false}, {SIGRTMAX - 1, false},
  };
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) +
                 (c.terminal ? ", terminal" : ""));
    WriteHostFile("DONE.DAT", "old\r\n");
    WriteHostFile("KEEP.DAT", "old\r\n");
    auto killed_while_writing = [&c] {
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (c.terminal) InstallEndingTable();
      OpenForWriting("DONE.DAT", 1);
      WriteLine(1, "new");
      CloseFile(1);
      OpenForWriting("KEEP.DAT", 2);
      // More than a buffer: part of the new data is on the disk.
      WriteText(2, std::string(1100, 'n'));
      raise(c.sig);
    };
    EXPECT_EXIT(killed_while_writing(), ::testing::KilledBySignal(c.sig), "");
    EXPECT_EQ(ReadHostFile("DONE.DAT"), "new\r\n");
    EXPECT_EQ(ReadHostFile("KEEP.DAT"), "old\r\n");
    EXPECT_EQ(HostNames(), (Lines{"DONE.DAT", "KEEP.DAT"}));
  }
}

// A hangup the program was started to ignore (nohup) does not end it while
// it writes: the file is put in place.
TEST_F(TextFileSignalTest, SignalIgnoredAtStartStaysIgnoredWhileWriting) {
  // A fresh process, in which nothing has armed the signals yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto hung_up_while_writing = [this] {
    signal(SIGHUP, SIG_IGN);
    OpenForWriting("KEEP.DAT", 1);
    raise(SIGHUP);
    WriteLine(1, "new");
    CloseFile(1);
    const bool written = ReadHostFile("KEEP.DAT") == "new\r\n";
    // The child ends here: it takes its own drive down.
    TearDown();
    std::exit(written ? 0 : 1);
  };
  EXPECT_EXIT(hung_up_while_writing(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace routepik
