#include "host/fd_text_out.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace routepik {
namespace {

// A pipe whose reading end the test reads without waiting.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int write_end() const { return fds_[1]; }
  std::string Taken() {
    std::string got;
    char buf[8192];
    ssize_t n;
    while ((n = read(fds_[0], buf, sizeof buf)) > 0)
      got.append(buf, static_cast<size_t>(n));
    return got;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(FdTextOut, HoldsBackAsItsHoldingSays) {
  struct Case {
    Holding holding;
    const char* after_piece;  // what the pipe holds after "ab"
    const char* after_line;   // ... then after "c\nd" (a line ended)
    const char* after_flush;  // ... then after Flush
  } cases[] = {
      {Holding::kNothing, "ab", "c\nd", ""},
      {Holding::kLines, "", "abc\nd", ""},
      {Holding::kBlocks, "", "", "abc\nd"},
  };
  for (const Case& c : cases) {
    Pipe pipe;
    {
      FdTextOut out(pipe.write_end(), c.holding);
      out << "ab";
      EXPECT_EQ(pipe.Taken(), c.after_piece);
      out << "c\nd";
      EXPECT_EQ(pipe.Taken(), c.after_line);
      out.Flush();
      EXPECT_EQ(out.error(), 0);
      EXPECT_EQ(pipe.Taken(), c.after_flush);
      out << "e";
    }
    EXPECT_EQ(pipe.Taken(), "e") << "flushed at the end";
  }
}

TEST(FdTextOut, ABlockIsWrittenOnceItIsFull) {
  Pipe pipe;
  FdTextOut out(pipe.write_end(), Holding::kBlocks);
  const std::string line(99, 'x');
  for (int i = 0; i < 100; ++i) out << line << "\n";
  EXPECT_GE(pipe.Taken().size(), 4096u);
}

TEST(FdTextOut, TheTiedOutputGoesFirst) {
  Pipe pipe;
  FdTextOut out(pipe.write_end(), Holding::kBlocks);
  FdTextOut err(pipe.write_end(), Holding::kNothing, &out);
  out << "listed\n";
  err << "warning\n";
  out << "more\n";
  out.Flush();
  EXPECT_EQ(pipe.Taken(), "listed\nwarning\nmore\n");
}

TEST(FdTextOut, AFailedWriteIsRememberedAndTheRestDropped) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "SKIPPED: no /dev/full";
  FdTextOut out(full, Holding::kBlocks);
  out << "held";
  EXPECT_EQ(out.error(), 0);
  out.Flush();
  EXPECT_EQ(out.error(), ENOSPC);
  out << "dropped";
  out.Flush();
  EXPECT_EQ(out.error(), ENOSPC);
  close(full);
}

}  // namespace
}  // namespace routepik
