#include "host/terminal/terminal_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "testing/test_cells.h"

namespace routepik {
namespace {

// After a child program the terminal is asked where the cursor is; keys
// around the answer stay in order. A pseudo-terminal stands in for the
// terminal: the display runs in a child process with it as standard input
// and output, and this side answers (or not) and reads what it reports.
std::string AskedCursorAndKeys(const std::string& answer) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "";
  int report[2];
  if (pipe(report) != 0) return "";
  pid_t pid = fork();
  if (pid == 0) {
    int slave = open(ptsname(master), O_RDWR);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    setenv("TERM", "xterm", 1);
    std::string error, out;
    std::unique_ptr<TerminalDisplay> display = TerminalDisplay::Open(&error);
    if (display == nullptr) _exit(2);
    display->Suspend();
    std::optional<Display::CursorPosition> cursor =
        display->ResumeAskingCursor();
    out = cursor
              ? std::to_string(cursor->row) + ";" + std::to_string(cursor->col)
              : "none";
    // The keys that came with the answer, and the end mark.
    for (std::string key; key != "."; out += " " + key) {
      while ((key = display->PollKey()).empty()) display->WaitForInput(-1);
    }
    if (write(report[1], out.data(), out.size()) < 0) _exit(3);
    _exit(0);
  }
  close(report[1]);
  std::string seen, reported;
  bool answered = false;
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
    if (poll(fds, 2, 10'000) <= 0) break;
    if (fds[0].revents & POLLIN) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) seen.append(buf, static_cast<size_t>(n));
      if (!answered && seen.find("\x1b[6n") != std::string::npos) {
        answered = true;
        if (write(master, answer.data(), answer.size()) < 0) break;
        // The end mark comes after the wait, whatever it gave.
        for (int i = 0;
             i < 50 && seen.find("\x1b[H\x1b[2J", seen.find("\x1b[6n")) ==
                           std::string::npos;
             ++i) {
          pollfd fd{master, POLLIN, 0};
          if (poll(&fd, 1, 200) <= 0) continue;
          n = read(master, buf, sizeof buf);
          if (n > 0) seen.append(buf, static_cast<size_t>(n));
        }
        if (write(master, ".", 1) < 0) break;
      }
    }
    if (fds[1].revents) {
      char buf[256];
      ssize_t n = read(report[0], buf, sizeof buf);
      if (n <= 0) break;
      reported.append(buf, static_cast<size_t>(n));
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(report[0]);
  close(master);
  return reported;
}

TEST(TerminalDisplayTest, CursorIsAskedAfterAChildProgram) {
  EXPECT_EQ(AskedCursorAndKeys("a\x1b[7;12Rb"), "7;12 a b .");
  // Without an answer: nothing, after the wait; keys are still keys.
  EXPECT_EQ(AskedCursorAndKeys("q"), "none q .");
}

// The cursor a child program left, read back on a terminal of 24 rows
// after the screen `cells` was shown: the display runs in a child process
// on a pseudo-terminal of 80 x 24, and this side answers the question for
// the cursor with terminal row 7, column 12. Gives "row;col" as the
// display reports it, or "none".
std::string CursorReadBackAt24Rows(const TestCells& cells) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "";
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  if (ioctl(master, TIOCSWINSZ, &size) != 0) return "";
  int report[2];
  if (pipe(report) != 0) return "";
  pid_t pid = fork();
  if (pid == 0) {
    int slave = open(ptsname(master), O_RDWR);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    setenv("TERM", "xterm", 1);
    std::string error;
    std::unique_ptr<TerminalDisplay> display = TerminalDisplay::Open(&error);
    if (display == nullptr) _exit(2);
    display->Present(cells);
    display->Suspend();
    std::optional<Display::CursorPosition> cursor =
        display->ResumeAskingCursor();
    const std::string out =
        cursor ? std::to_string(cursor->row) + ";" + std::to_string(cursor->col)
               : "none";
    if (write(report[1], out.data(), out.size()) < 0) _exit(3);
    display->Finish(cells);
    _exit(0);
  }
  close(report[1]);
  std::string seen, reported;
  bool answered = false;
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
    if (poll(fds, 2, 10'000) <= 0) break;
    if (fds[0].revents & POLLIN) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) seen.append(buf, static_cast<size_t>(n));
      if (!answered && seen.find("\x1b[6n") != std::string::npos) {
        answered = true;
        if (write(master, "\x1b[7;12R", 7) < 0) break;
      }
    }
    if (fds[1].revents) {
      char buf[256];
      ssize_t n = read(report[0], buf, sizeof buf);
      if (n <= 0) break;
      reported.append(buf, static_cast<size_t>(n));
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(report[0]);
  close(master);
  return reported;
}

// A terminal of 24 rows shows rows 2 to 25 of a screen whose status line
// holds text, and rows 1 to 24 of any other: the cursor read back after a
// child program is the screen's row that the terminal's row showed.
TEST(TerminalDisplayTest, CursorReadBackKeepsTheViewOf24Rows) {
  TestCells with_status;
  with_status.Put(25, 1, "Please, choose the program [A to B]");
  TestCells without_status;
  without_status.Put(6, 1, "");
  EXPECT_EQ(CursorReadBackAt24Rows(with_status), "8;12") << "rows 2 to 25";
  EXPECT_EQ(CursorReadBackAt24Rows(without_status), "7;12") << "rows 1 to 24";
}

}  // namespace
}  // namespace routepik
