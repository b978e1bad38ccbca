#include "console/dos_command.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "base/failure.h"
#include "base/host_error.h"
#include "console/timer_event.h"
#include "host/drive_map.h"
#include "host/process.h"
#include "testing/program_test.h"
#include "testing/recording_process_starter.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

int ticks = 0;
void CountTick() { ++ticks; }

class RunCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    drive_ = drive_root();
    ticks = 0;
  }

  // The failure code RunCommand raised, or 0.
  static int FailureOf(std::string_view command) {
    try {
      RunCommand(command);
    } catch (const Failure& failure) {
      return failure.code();
    }
    return 0;
  }

  fs::path drive_;
  RecordingProcessStarter starter_;
};

TEST_F(RunCommandTest, OverLongCommandFailsAndRunsNothing) {
  std::string at_limit = "MD X" + std::string(120, ' ');
  std::string over_limit = "MD Y" + std::string(121, ' ');
  ASSERT_EQ(at_limit.size(), 124u);
  ASSERT_EQ(over_limit.size(), 125u);
  EXPECT_EQ(FailureOf(over_limit), kIllegalFunctionCall);
  EXPECT_FALSE(fs::exists(drive_ / "Y"));
  EXPECT_EQ(FailureOf(at_limit), 0);
  EXPECT_TRUE(fs::exists(drive_ / "X"));

  host().UseProcessStarter(&starter_);
  host().SetEnv("COMSPEC", "/bin/dosshell");
  EXPECT_EQ(FailureOf(over_limit), kIllegalFunctionCall);
  EXPECT_TRUE(starter_.requests.empty());
}

TEST_F(RunCommandTest, ComspecIsStartedWithSlashCAndTheCommand) {
  host().UseProcessStarter(&starter_);
  host().SetEnv("COMSPEC", "/opt/shell/dosshell");
  RunCommand("MD C:\\OPENER>NUL");
  RunCommand("");
  host().SetEnv("COMSPEC", "C:\\SHELL\\COMMAND.COM");
  RunCommand("CD \\");
  ASSERT_EQ(starter_.requests.size(), 3u);
  EXPECT_EQ(starter_.requests[0].program, "/opt/shell/dosshell");
  EXPECT_EQ(starter_.requests[0].arguments,
            (std::vector<std::string>{"/C", "MD C:\\OPENER>NUL"}));
  EXPECT_TRUE(starter_.requests[1].arguments.empty());
  EXPECT_EQ(starter_.requests[2].program,
            (drive_ / "SHELL" / "COMMAND.COM").string());
  EXPECT_EQ(display().suspends(), 3);
  EXPECT_EQ(display().resumes(), 3);
  EXPECT_FALSE(fs::exists(drive_ / "OPENER"));  // the built-in one never ran

  // Only an entry spelt exactly COMSPEC names the interpreter.
  host().SetEnv("COMSPEC", std::nullopt);
  host().SetEnv("comspec", "/opt/shell/dosshell");
  RunCommand("MD MADE");
  EXPECT_EQ(starter_.requests.size(), 3u);
  EXPECT_TRUE(fs::exists(drive_ / "MADE"));
}

TEST_F(RunCommandTest, InterpreterThatCannotStartFails) {
  host().SetEnv("COMSPEC", (drive_ / "missing" / "dosshell").string());
  EXPECT_EQ(FailureOf("MD X"), kIllegalFunctionCall);
  host().SetEnv("COMSPEC", "Q:\\COMMAND.COM");  // a drive that does not exist
  EXPECT_EQ(FailureOf("MD X"), kIllegalFunctionCall);

  host().UseProcessStarter(&starter_);
  host().SetEnv("COMSPEC", "/bin/dosshell");
  struct Case {
    HostError error;
    int code;
  };
  const Case kCases[] = {{HostError::kOutOfMemory, kOutOfMemory},
                         {HostError::kBusy, kOutOfMemory},
                         {HostError::kAccessDenied, kIllegalFunctionCall},
                         {HostError::kNotExecutable, kIllegalFunctionCall}};
  for (const Case& c : kCases) {
    starter_.result.start_error = c.error;
    EXPECT_EQ(FailureOf("MD X"), c.code) << static_cast<int>(c.error);
  }
  // The command's own result is never a failure.
  starter_.result = {HostError::kNone, 1};
  EXPECT_EQ(FailureOf("MD X"), 0);
}

TEST_F(RunCommandTest, WithoutAnInstalledInterpreterNothingCanStart) {
  InstallCommandRunner(nullptr);
  EXPECT_EQ(FailureOf("MD X"), kIllegalFunctionCall);
  EXPECT_EQ(FailureOf(""), kIllegalFunctionCall);
  EXPECT_FALSE(fs::exists(drive_ / "X"));
  // COMSPEC names an interpreter of its own and needs none installed.
  host().UseProcessStarter(&starter_);
  host().SetEnv("COMSPEC", "/bin/dosshell");
  EXPECT_EQ(FailureOf("MD X"), 0);
  EXPECT_EQ(starter_.requests.size(), 1u);
}

TEST_F(RunCommandTest, TimerCountdownStandsStillWhileACommandRuns) {
  host().UseProcessStarter(&starter_);
  starter_.on_run = [this](const ProcessRequest&) {
    clock().Advance(5'000'000);
  };
  host().SetEnv("COMSPEC", "/bin/dosshell");
  SetTimerEvent(1, CountTick);
  EnableTimerEvent();
  clock().Advance(500'000);
  RunCommand("MD X");
  ServiceEvents();
  EXPECT_EQ(ticks, 0);
  // The countdown goes on from where it stood: half a second was left of
  // the interval of 18 ticks (about 0.989 s).
  clock().Advance(400'000);
  ServiceEvents();
  EXPECT_EQ(ticks, 0);
  clock().Advance(200'000);
  ServiceEvents();
  EXPECT_EQ(ticks, 1);
}

TEST_F(RunCommandTest, BuiltInInterpreterWritesAtTheCursor) {
  SetColor(11, 1);
  ClearScreen();
  SetColor(7, 0);
  MoveCursor(3, 5);
  RunCommand("ECHO hi");
  // The text takes the colours already on the screen; the pair stays.
  ExpectSpan(3, 5, "hi", 11, 1);
  EXPECT_EQ(screen().cursor_row(), 4);
  EXPECT_EQ(screen().cursor_col(), 1);
  EXPECT_EQ(screen().fg(), 7);
  EXPECT_EQ(screen().bg(), 0);

  // Output that ends on row 25 is followed by the line-end step: rows 1 to
  // 24 scroll up and the cursor goes to row 24, column 1.
  MoveCursor(24, 1);
  RunCommand("ECHO x");
  EXPECT_EQ(Row(23).substr(0, 2), "x ");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(screen().cursor_row(), 24);
  EXPECT_EQ(screen().cursor_col(), 1);

  MoveCursor(25, 7);
  RunCommand("MD SILENT>NUL");
  EXPECT_EQ(screen().cursor_row(), 24);
  EXPECT_EQ(screen().cursor_col(), 1);
  EXPECT_EQ(Row(22).substr(0, 2), "x ");
}

// With COMSPEC set the interpreter writes to the display itself: the
// cursor is taken from the display's answer, within the screen; without an
// answer it stays.
TEST_F(RunCommandTest, ComspecLeavesTheCursorWhereTheDisplayHasIt) {
  host().UseProcessStarter(&starter_);
  host().SetEnv("COMSPEC", "/bin/dosshell");
  struct Case {
    const char* name;
    std::optional<Display::CursorPosition> answer;
    int row, col;
  };
  const Case kCases[] = {
      {"answered", Display::CursorPosition{12, 40}, 12, 40},
      {"no answer", std::nullopt, 3, 5},
      {"status line", Display::CursorPosition{25, 10}, 24, 1},
      {"beyond the screen", Display::CursorPosition{40, 120}, 24, 1},
      {"right edge", Display::CursorPosition{7, 100}, 7, 80},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MoveCursor(3, 5);
    display().set_cursor_answer(c.answer);
    RunCommand("MD X");
    EXPECT_EQ(screen().cursor_row(), c.row);
    EXPECT_EQ(screen().cursor_col(), c.col);
  }
}

TEST_F(RunCommandTest, BuiltInInterpreterHandsTheTerminalToPrograms) {
  host().UseProcessStarter(&starter_);
  fs::create_directory(drive_ / "BIN");
  std::ofstream(drive_ / "BIN" / "less") << "stand-in";
  fs::permissions(drive_ / "BIN" / "less", fs::perms::owner_all);
  RunCommand("C:\\BIN\\LESS C:\\BIN\\LESS");
  ASSERT_EQ(starter_.requests.size(), 1u);
  EXPECT_EQ(starter_.requests[0].arguments,
            (std::vector<std::string>{(drive_ / "BIN" / "less").string()}));
  EXPECT_EQ(display().suspends(), 1);
  EXPECT_EQ(display().resumes(), 1);
}

TEST_F(RunCommandTest, EmptyCommandOffersAPromptUntilExit) {
  MoveCursor(1, 1);
  display().PushKeys("ECHO hx\bi\rEXIT\r");
  RunCommand("");
  EXPECT_EQ(Row(1).substr(0, 12), "C:\\>ECHO hi ");
  EXPECT_EQ(Row(2).substr(0, 3), "hi ");
  EXPECT_EQ(Row(3).substr(0, 9), "C:\\>EXIT ");
  EXPECT_EQ(screen().cursor_row(), 4);

  // The end of the input ends the prompt as well.
  display().PushKeys("MD TYPED\r");
  RunCommand("");
  EXPECT_TRUE(fs::exists(drive_ / "TYPED"));
}

}  // namespace
}  // namespace routepik
