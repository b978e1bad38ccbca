#include "host/terminal/stream_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testing/test_cells.h"

namespace routepik {
namespace {

TEST(ScreenTextTest, TrailingBlanksAndEmptyRowsDropped) {
  Frame frame;
  EXPECT_EQ(ScreenText(frame), "");
  auto put = [&](int row, int col, std::string_view text, uint8_t attr = 7) {
    for (const char ch : text) {
      frame.At(row, col++) = {static_cast<unsigned char>(ch), attr};
    }
  };
  put(1, 1, "Usage:   ");
  put(3, 5, "x");
  put(4, 80, std::string(1, '\0'));  // code 0 shows as a blank
  put(5, 1, "   ", 0x17);            // blanks in colour are still blanks
  put(6, 1, "\x1b[2J\x07\x0d");      // controls show as their pictures
  put(7, 1, "\xb3\xc4\xdb\xfa");
  EXPECT_EQ(ScreenText(frame),
            "Usage:\n"
            "\n"
            "    x\n"
            "\n"
            "\n"
            "\xe2\x86\x90[2J\xe2\x80\xa2\xe2\x99\xaa\n"
            "\xe2\x94\x82\xe2\x94\x80\xe2\x96\x88\xc2\xb7\n");
  put(25, 80, "!");
  std::string text = ScreenText(frame);
  EXPECT_EQ(text.substr(text.size() - 81), std::string(79, ' ') + "!\n");
}

class StreamDisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(in_), 0);
    ASSERT_EQ(pipe(out_), 0);
  }
  void TearDown() override {
    for (int fd : {in_[0], in_[1], out_[0], out_[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  void Send(std::string_view bytes) {
    ASSERT_EQ(write(in_[1], bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(in_[1]);
    in_[1] = -1;
  }
  std::vector<std::string> Keys(StreamDisplay* display) {
    std::vector<std::string> keys;
    for (std::string key = display->PollKey(); !key.empty();
         key = display->PollKey()) {
      keys.push_back(key);
    }
    return keys;
  }
  int in_[2] = {-1, -1};
  int out_[2] = {-1, -1};
};

TEST_F(StreamDisplayTest, KeysThenEndOfInput) {
  StreamDisplay display(in_[0], out_[1]);
  EXPECT_TRUE(display.Redirected());
  EXPECT_EQ(display.PollKey(), "");
  EXPECT_FALSE(display.InputEnded());
  Send("h\x1b[A\r\n");
  EXPECT_EQ(Keys(&display), (std::vector<std::string>{"h", {'\0', 72}, "\r"}));
  EXPECT_FALSE(display.InputEnded());
  // An ESC at the very end of the input is the Escape key, at once.
  Send("q\x1b");
  EndInput();
  EXPECT_FALSE(display.InputEnded());  // keys are still waiting
  EXPECT_EQ(Keys(&display), (std::vector<std::string>{"q", "\x1b"}));
  EXPECT_TRUE(display.InputEnded());
  display.WaitForInput(-1);  // must not block at the end
}

TEST_F(StreamDisplayTest, WaitReturnsWhenInputArrives) {
  StreamDisplay display(in_[0], out_[1]);
  Send("k");
  display.WaitForInput(-1);
  EXPECT_EQ(display.PollKey(), "k");
}

TEST_F(StreamDisplayTest, ClosedInputHasEnded) {
  StreamDisplay display(-1, out_[1]);
  EXPECT_EQ(display.PollKey(), "");
  EXPECT_TRUE(display.InputEnded());
}

TEST_F(StreamDisplayTest, FinishWritesTheScreenOnce) {
  StreamDisplay display(in_[0], out_[1]);
  TestCells screen;
  screen.Put(1, 1, "RoutePICK   ").Put(2, 1, "\x10 end", AttributeOf(11, 1));
  display.Finish(screen);
  display.Finish(screen);
  close(out_[1]);
  out_[1] = -1;
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(out_[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  EXPECT_EQ(text, "RoutePICK\n\xe2\x96\xba end\n");
}

// A quarter megabyte of keys waits in the kernel, not in the program: no
// more is read than the key queue holds, and every key still arrives, in
// order.
TEST_F(StreamDisplayTest, InputWaitsInTheKernelAndNoKeyIsLost) {
  char name[] = "/tmp/routepik-keys-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  unlink(name);
  const size_t kBytes = 1 << 18;
  std::string bytes(kBytes, 'z');
  for (size_t i = 0; i < kBytes; i += 4096) bytes[i] = 'a';
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
  StreamDisplay display(fd, out_[1]);
  std::string got;
  for (int i = 0; i < 100; ++i) got += display.PollKey();
  EXPECT_LE(lseek(fd, 0, SEEK_CUR),
            static_cast<off_t>(100 + KeyDecoder::kMaxQueuedKeys));
  for (std::string key = display.PollKey(); !key.empty();
       key = display.PollKey()) {
    got += key;
  }
  EXPECT_EQ(got.size(), kBytes);
  EXPECT_TRUE(got == bytes);
  EXPECT_TRUE(display.InputEnded());
  close(fd);
}

// A keyboard on a terminal: single keys without echo while the output goes
// to a file, and the terminal as it was afterwards; the terminal's modes
// untouched while the output goes into a pipe, where the reader (a pager
// on the same terminal) owns them.
TEST(StreamDisplayKeyboardTest, TerminalModesByOutput) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int keyboard = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(keyboard, 0);
  termios before;
  ASSERT_EQ(tcgetattr(keyboard, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  auto modes = [&] {
    termios now;
    EXPECT_EQ(tcgetattr(keyboard, &now), 0);
    return now;
  };
  auto same = [](const termios& a, const termios& b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag;
  };
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    StreamDisplay display(keyboard, fileno(file));
    EXPECT_FALSE(modes().c_lflag & (ICANON | ECHO));
  }
  EXPECT_TRUE(same(modes(), before));
  std::fclose(file);

  int pager[2];
  ASSERT_EQ(pipe(pager), 0);
  {
    StreamDisplay display(keyboard, pager[1]);
    EXPECT_TRUE(same(modes(), before));
    // What the pager sets stays while and after this program runs.
    termios raw = before;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ASSERT_EQ(tcsetattr(keyboard, TCSANOW, &raw), 0);
    display.Finish(TestCells());
    EXPECT_TRUE(same(modes(), raw));
  }
  EXPECT_FALSE(modes().c_lflag & (ICANON | ECHO));
  for (int fd : {pager[0], pager[1], keyboard, master}) close(fd);
}

}  // namespace
}  // namespace routepik
