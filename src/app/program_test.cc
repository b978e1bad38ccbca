#include "app/program.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/text_file.h"
#include "screens/expected_screen.h"
#include "testing/host_files.h"
#include "testing/program_test.h"
#include "testing/test_display.h"

namespace routepik {
namespace {

enum class Mode { kNone, kUsage, kHelp, kInstaller, kErrorExit };

const char* NameOf(Mode mode) {
  switch (mode) {
    case Mode::kNone:
      return "none";
    case Mode::kUsage:
      return "usage screen";
    case Mode::kHelp:
      return "help screen";
    case Mode::kInstaller:
      return "installer";
    case Mode::kErrorExit:
      return "error exit";
  }
  return "";
}

// What each mode leaves on the screen, told apart by rows the Parts fix.
Mode ModeShown() {
  const ScreenModel& s = Screen();
  if (s.RowText(2).starts_with("Error in the command line ") &&
      s.RowText(3).starts_with("Please, check the spelling. ") &&
      s.RowText(4).starts_with("Type ROUTEPIK /H to get help. ")) {
    return Mode::kErrorExit;
  }
  if (s.RowText(1).starts_with("RoutePICK for XtreeGold(tm), 10/04/93")) {
    return Mode::kUsage;
  }
  if (s.RowText(24).starts_with("troubles to install RoutePICK")) {
    return Mode::kHelp;
  }
  for (int r = 1; r <= 25; ++r) {
    if (s.RowText(r).find("Welcome to RoutePICK v1.0 intallation!") !=
        std::string::npos) {
      return Mode::kInstaller;  // its first screen, wherever the report
                                // that followed has scrolled it
    }
  }
  return Mode::kNone;
}

using RunProgramTest = ProgramTest;

// Each kind of command text chooses its mode. The installer, given no
// keys, ends through the failure report (no handler is armed there); a
// help switch with a trailing blank, or two words, is an open request that
// the split refuses, so it ends at the error exit.
TEST_F(RunProgramTest, DispatchesOnTheCommandText) {
  struct Case {
    std::vector<std::string> arguments;
    Mode mode;
    int exit_code;
  };
  const Case kCases[] = {
      {{}, Mode::kUsage, 0},
      {{"   "}, Mode::kUsage, 0},
      {{"/config"}, Mode::kInstaller, 255},
      {{"/CoNfIg"}, Mode::kInstaller, 255},
      {{"/h"}, Mode::kHelp, 0},
      {{"-h"}, Mode::kHelp, 0},
      {{"/?"}, Mode::kHelp, 0},
      {{"-?"}, Mode::kHelp, 0},
      {{"?"}, Mode::kHelp, 0},
      {{"h"}, Mode::kHelp, 0},
      {{"  /H"}, Mode::kHelp, 0},
      {{"/H "}, Mode::kErrorExit, 0},
      {{"/HELP"}, Mode::kErrorExit, 0},
      {{"ONE", "TWO"}, Mode::kErrorExit, 0},
  };
  for (const Case& c : kCases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    TestDisplay run_display;  // a fresh one: finished() must come from this run
    run_display.AttachClock(&clock());
    host().UseDisplay(&run_display);
    ResetTimerEvent();
    const bool needs_key = c.mode == Mode::kUsage || c.mode == Mode::kHelp;
    if (needs_key) run_display.PushKeys("x");
    EXPECT_EQ(RunProgram(c.arguments), c.exit_code);
    EXPECT_EQ(ModeShown(), c.mode) << NameOf(c.mode) << " expected";
    EXPECT_TRUE(run_display.finished());
    EXPECT_EQ(run_display.PendingSteps(), 0u);
    if (c.exit_code == 0) {
      EXPECT_EQ(screen().fg(), 7);
      EXPECT_EQ(screen().bg(), 0);
    }
    host().UseDisplay(nullptr);
  }
}

// The start-up clears whatever the screen held to 7 on 0 before the mode
// draws; a help screen is left as drawn, the cursor behind its last line.
TEST_F(RunProgramTest, StartsFromAClearedScreenAndLeavesTheHelpText) {
  SetColor(14, 4);
  for (int r = 1; r <= 24; ++r) PrintLine(std::string(80, '#'));
  keys().PushKeys("x");
  EXPECT_EQ(RunProgram({"/?"}), 0);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(screen().At(r, c).attr, ExpectedAttribute(7, 0))
          << "row " << r << ", column " << c;
    }
  }
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(screen().cursor_row(), 24);
  EXPECT_EQ(screen().cursor_col(), 68);
  EXPECT_EQ(display().final_screen().RowText(2), screen().RowText(2));
}

// An open request that runs to its end leaves an empty screen, cleared in
// the pair current when the workflow returned: the chooser's status line
// sets 11 on 1 last, unless a clock update ran during its key wait and
// left 1 on 11. The normal exit then sets 7 on 0; the cursor is at row 1,
// column 1.
TEST_F(RunProgramTest, CompletedOpenRequestEndsOnAClearedScreen) {
  struct Case {
    const char* name;
    int64_t pause_ms;  // before the letter is pressed
    int fg, bg;        // of the cleared screen
  };
  const Case kCases[] = {
      {"no clock update", 0, 11, 1},
      {"a clock update while choosing", 1500, 1, 11},
  };
  WriteHostFile("MUSIC/SONG.MOD", "tune");
  WriteHostFile("UTIL/MOD.DAT", "PLAY\x10\r\nVIEW\x10\r\n");
  MakeHostDirectory("XTG");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    keys().PushPause(c.pause_ms);
    keys().PushKeys("b");
    EXPECT_EQ(RunProgram({"C:\\MUSIC\\SONG.MOD", "C:\\XTG", "C:\\UTIL"}), 0);
    EXPECT_TRUE(ScreenIs(ExpectedScreen(c.fg, c.bg)));
    EXPECT_EQ(screen().cursor_row(), 1);
    EXPECT_EQ(screen().cursor_col(), 1);
    EXPECT_EQ(screen().fg(), 7);
    EXPECT_EQ(screen().bg(), 0);
    EXPECT_EQ(keys().PendingSteps(), 0u);
    EXPECT_TRUE(HostFileExists("XTG/NEXT.BAT"));
  }
}

// No end of an open request but a completed choice leaves the earlier
// open's launch script for the hook script to run again: it is removed
// before the display opens. A read-only NEXT.BAT is the user's own and
// stays; writing it fails at the error exit. A character the command line
// cannot carry ends at the error exit and never shortens a path into
// another one (C:\XTG<FF> is not C:\XTG).
TEST_F(RunProgramTest, NoEndButACompletedChoiceLeavesAnEarlierScript) {
  const std::string kOld = "@ECHO OFF\r\ncat C:\\DOCS\\A.TXT\r\n";
  enum class End { kChoice, kNotFound, kErrorExit, kNoDisplay, kOther };
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string association;  // of MOD.DAT
    bool read_only;           // NEXT.BAT
    bool display_opens;
    End end;
    bool script_stays;  // the old script is there, unchanged
  };
  const std::vector<std::string> kSong = {"C:\\MUSIC\\SONG.MOD", "C:\\XTG",
                                          "C:\\UTIL"};
  const Case kCases[] = {
      {"a completed choice", kSong, "PLAY\x10\r\n", false, true, End::kChoice,
       false},
      {"the not-found end",
       {"C:\\MUSIC\\NONE.MOD", "C:\\XTG", "C:\\UTIL"},
       "PLAY\x10\r\n",
       false,
       true,
       End::kNotFound,
       false},
      {"a failure", kSong, "PLAY\x10\r\n\r\n", false, true, End::kErrorExit,
       false},
      {"a terminal that cannot be used", kSong, "PLAY\x10\r\n", false, false,
       End::kNoDisplay, false},
      {"a target that is not UTF-8",
       {"C:\\MUSIC\\SONG\xff.MOD", "C:\\XTG", "C:\\UTIL"},
       "PLAY\x10\r\n",
       false,
       true,
       End::kErrorExit,
       false},
      {"a target with no CP437 form",
       {"C:\\MUSIC\\SONG\xe2\x82\xac.MOD", "C:\\XTG", "C:\\UTIL"},
       "PLAY\x10\r\n",
       false,
       true,
       End::kErrorExit,
       false},
      {"a directory that is not UTF-8",
       {"C:\\MUSIC\\SONG.MOD", "C:\\XTG\xff", "C:\\UTIL"},
       "PLAY\x10\r\n",
       false,
       true,
       End::kErrorExit,
       true},
      {"a read-only script and a choice", kSong, "PLAY\x10\r\n", true, true,
       End::kErrorExit, true},
      {"a read-only script and the not-found end",
       {"C:\\MUSIC\\NONE.MOD", "C:\\XTG", "C:\\UTIL"},
       "PLAY\x10\r\n",
       true,
       true,
       End::kNotFound,
       true},
      // The help screen, given no key, ends with the failure report.
      {"no open request",
       {"/h"},
       "PLAY\x10\r\n",
       false,
       true,
       End::kOther,
       true},
  };
  WriteHostFile("MUSIC/SONG.MOD", "tune");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteHostFile("UTIL/MOD.DAT", c.association);
    SetFilePermissions(HostPath("XTG/NEXT.BAT"), 0644);
    WriteHostFile("XTG/NEXT.BAT", kOld);
    if (c.read_only) SetFilePermissions(HostPath("XTG/NEXT.BAT"), 0444);
    bool script_at_open = true;
    const int exit_code = RunProgram(c.arguments, [&] {
      script_at_open = HostFileExists("XTG/NEXT.BAT");
      return c.display_opens;
    });
    EXPECT_EQ(exit_code, c.end == End::kNoDisplay ? 1
                         : c.end == End::kOther   ? 255
                                                  : 0);
    EXPECT_EQ(script_at_open, c.script_stays);
    if (c.end == End::kNotFound) {
      EXPECT_EQ(Row(2).substr(0, 17), "File not found...");
    }
    if (c.end == End::kErrorExit) {
      EXPECT_EQ(Row(2).substr(0, 25), "Error in the command line");
    }
    if (c.script_stays) {
      EXPECT_EQ(ReadHostFile("XTG/NEXT.BAT"), kOld);
    } else if (c.end == End::kChoice) {
      EXPECT_NE(ReadHostFile("XTG/NEXT.BAT").find("PLAY C:\\MUSIC\\SONG.MOD"),
                std::string::npos);
    } else {
      EXPECT_FALSE(HostFileExists("XTG/NEXT.BAT"));
    }
  }
}

// A failure outside the open-with workflow has no handler: the usage
// screen finds no key, and the failure report ends the run with 255.
// Each end of a run, written as one line into the file ROUTEPIK_STATUS
// names; the exit codes stay as they are.
TEST_F(RunProgramTest, TellsHowItEndedWhereRoutepikStatusSays) {
  WriteHostFile("MUSIC/SONG.MOD", "tune");
  WriteHostFile("MUSIC/ONE.MOD", "tune");
  WriteHostFile("MUSIC/BAD.AB", "tune");
  WriteHostFile("MUSIC/NEW.TXT", "x");
  WriteHostFile("UTIL/MOD.DAT", "PLAY\x10\r\nVIEW\x10/V\r\n");
  WriteHostFile("UTIL/AB.DAT", "PLAY\x10\r\nnano -v\r\n");
  MakeHostDirectory("XTG");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    const char* keys;
    int leave_at;  // set_leave_at, or -1
    bool display_opens;
    int exit_code;
    std::string line;
  };
  const std::vector<std::string> kSong = {"C:\\MUSIC\\SONG.MOD", "C:\\XTG",
                                          "C:\\UTIL"};
  const Case kCases[] = {
      {"an entry chosen", kSong, "b", -1, true, 0,
       "chosen\tB\tC:\\UTIL\\MOD.DAT\tVIEW\n"},
      {"the not-found end",
       {"C:\\MUSIC\\NONE.MOD", "C:\\XTG", "C:\\UTIL"},
       "",
       -1,
       true,
       0,
       "not-found\n"},
      {"the error exit, a bad line",
       {"C:\\MUSIC\\BAD.AB", "C:\\XTG", "C:\\UTIL"},
       "",
       -1,
       true,
       0,
       "error\tread\tC:\\UTIL\\AB.DAT\tIllegal function call\n"},
      {"the error exit, before the split",
       {"C:\\MUSIC\\SONG.MOD"},
       "",
       -1,
       true,
       0,
       "error\t\t\tIllegal function call\n"},
      {"a teaching declined",
       {"C:\\MUSIC\\NEW.TXT", "C:\\XTG", "C:\\UTIL"},
       "nx",
       -1,
       true,
       0,
       "declined\tC:\\UTIL\\TXT.DAT\n"},
      {"a kind taught",
       {"C:\\MUSIC\\NEW.TXT", "C:\\XTG", "C:\\UTIL"},
       "y\r\r",
       -1,
       true,
       0,
       "taught\tC:\\UTIL\\TXT.DAT\n"},
      {"the size notice left at the chooser", kSong, "b", 1, true, 1,
       "terminal\tsmall\n"},
      {"no terminal to use", kSong, "", -1, false, 1, "terminal\tunusable\n"},
      {"the usage screen", {}, "x", -1, true, 0, "ended\n"},
      {"the failure report",
       {"/CONFIG"},
       "",
       -1,
       true,
       255,
       "failure\tInput past end of file\n"},
  };
  const std::string status = HostPath("status");
  host().SetEnv("ROUTEPIK_STATUS", status);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteHostFile("status", "earlier\n");
    TestDisplay run_display;
    run_display.AttachClock(&clock());
    run_display.PushKeys(c.keys);
    run_display.set_leave_at(c.leave_at);
    host().UseDisplay(&run_display);
    ResetTimerEvent();
    const bool opens = c.display_opens;
    EXPECT_EQ(RunProgram(c.arguments, [opens] { return opens; }), c.exit_code);
    EXPECT_EQ(ReadHostFile("status"), c.line);
    host().UseDisplay(nullptr);
  }
  // The notice left: no launch script, none half written.
  EXPECT_FALSE(HostFileExists("XTG/NEXT.BAT"));
  // Unset or empty, no file is written.
  std::filesystem::remove(status);
  host().SetEnv("ROUTEPIK_STATUS", "");
  keys().PushKeys("x");
  EXPECT_EQ(RunProgram({}), 0);
  EXPECT_FALSE(HostFileExists("status"));
}

TEST_F(RunProgramTest, UnhandledFailureEndsWith255) {
  EXPECT_EQ(RunProgram({}), 255);
  EXPECT_TRUE(display().finished());
  bool reported = false;
  for (int r = 1; r <= 25; ++r) {
    if (Row(r).starts_with("Input past end of file in line No line number "
                           "in module ROUTEPIK at address ")) {
      reported = true;
    }
  }
  EXPECT_TRUE(reported);
}

// The error exit, entered as the workflow's handler would enter it.
class ErrorExitTest : public RunProgramTest {
 protected:
  // Runs ErrorExit and returns its exit code.
  static int EnterErrorExit() {
    try {
      ErrorExit();
    } catch (const ProgramEnd& end) {
      return end.exit_code;
    }
    return -1;
  }

  std::string HostFile(const std::string& name) { return HostPath(name); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Cleared in the pair current at the failure, the three lines in 7 on 0 on
// rows 2 to 4, the rest of every row in the old pair's background, the
// cursor at row 6, column 1, exit code 0.
TEST_F(ErrorExitTest, ShowsItsLinesWhateverTheColours) {
  for (const auto& [fg, bg] : {std::pair{11, 1}, {1, 11}, {7, 0}, {30, 1}}) {
    SCOPED_TRACE(::testing::Message() << fg << " on " << bg);
    SetColor(fg, bg);
    MoveCursor(12, 30);
    PrintText("a dialog that was open");
    EXPECT_EQ(EnterErrorExit(), 0);
    ExpectedScreen want(fg, bg);
    want.Put(2, 1, "Error in the command line", 7, 0);
    want.Put(3, 1, "Please, check the spelling.", 7, 0);
    want.Put(4, 1, "Type ROUTEPIK /H to get help.", 7, 0);
    EXPECT_TRUE(ScreenIs(want));
    EXPECT_EQ(screen().cursor_row(), 6);
    EXPECT_EQ(screen().cursor_col(), 1);
    EXPECT_EQ(screen().fg(), 7);
    EXPECT_EQ(screen().bg(), 0);
  }
}

// A file half written when the failure comes is not left behind: a new
// file never appears and an old one keeps its contents.
TEST_F(ErrorExitTest, LeavesNoFilePartlyWritten) {
  {
    std::ofstream old(HostFile("OLD.DAT"), std::ios::binary);
    old << "old line\r\n";
  }
  OpenForWriting("C:\\NEW.BAT", 1);
  WriteLine(1, "@ECHO OFF");
  OpenForWriting("C:\\OLD.DAT", 2);
  WriteLine(2, "half");

  EXPECT_EQ(EnterErrorExit(), 0);

  EXPECT_FALSE(std::filesystem::exists(HostFile("NEW.BAT")));
  EXPECT_EQ(Contents(HostFile("OLD.DAT")), "old line\r\n");
  // Only the old file is left in the directory: no temporary beside it.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(drive_root())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace routepik
