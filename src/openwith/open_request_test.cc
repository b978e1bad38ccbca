#include "openwith/open_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/command_text.h"
#include "console/dos_command.h"
#include "openwith/openwith_test.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

const std::string kOldScript = "@ECHO OFF\r\nOLD C:\\MUSIC\\OLD.MOD\r\n";

class OpenRequestTest : public OpenWithTest {
 protected:
  enum class Outcome { kReturned, kNotFound, kErrorExit, kOther };

  void SetUp() override {
    OpenWithTest::SetUp();
    WriteHost("MUSIC/SONG.MOD", "tune");
    // One entry: the chooser takes it at once and writes the script.
    WriteHost("UTIL/MOD.DAT", "PLAY\x10/V\r\n");
    WriteHost("XTG/NEXT.BAT", kOldScript);
    OpenPaths = {};
  }

  // Runs an open request on the screen as start-up leaves it.
  Outcome Open(std::string command_text) {
    SetColor(7, 0);
    ClearScreen();
    // As the program's entry does first of all.
    ClearEarlierLaunchScript(command_text);
    const End end = Run([&] { RunOpenRequest(command_text); });
    if (end == End::kReturned) return Outcome::kReturned;
    EXPECT_EQ(exit_code_, 0);
    if (Row(2).starts_with("File not found...")) return Outcome::kNotFound;
    if (Row(2).starts_with("Error in the command line")) {
      return Outcome::kErrorExit;
    }
    return Outcome::kOther;
  }

  // Rows 1 to 5 of an end's lines, the messages in 7 on 0, the cursor on
  // row 6. (The error exit clears in the pair current at the failure, so
  // only the messages are sure to be in 7 on 0.)
  void ExpectEndLines(const std::string& first_message) {
    const std::string lines[] = {"", first_message,
                                 "Please, check the spelling.",
                                 "Type ROUTEPIK /H to get help.", ""};
    for (int row = 1; row <= 5; ++row) {
      const std::string& text = lines[row - 1];
      EXPECT_EQ(Row(row), text + std::string(80 - text.size(), ' '));
      ExpectSpan(row, 1, text, 7, 0);
    }
    EXPECT_EQ(screen().cursor_row(), 6);
    EXPECT_EQ(screen().cursor_col(), 1);
  }
};

TEST_F(OpenRequestTest, SplitsAtTheFirstTwoBlanksOnly) {
  struct Case {
    const char* command;
    Outcome outcome;
    OpenPathsRecord paths;  // when the split succeeded
  } cases[] = {
      {"C:\\NONE.MOD C:\\XTG C:\\UTIL",
       Outcome::kNotFound,
       {"C:\\NONE.MOD", "C:\\XTG", "C:\\UTIL"}},
      {"C:\\NONE.MOD  C:\\XTG C:\\UTIL",
       Outcome::kNotFound,
       {"C:\\NONE.MOD", "", "C:\\XTG C:\\UTIL"}},
      {"C:\\NONE.MOD C:\\XTG  C:\\UTIL",
       Outcome::kNotFound,
       {"C:\\NONE.MOD", "C:\\XTG", " C:\\UTIL"}},
      {"C:\\NONE.MOD C:\\XTG C:\\UTIL  ",
       Outcome::kNotFound,
       {"C:\\NONE.MOD", "C:\\XTG", "C:\\UTIL  "}},
      {"C:\\NONE.MOD C:\\XTG C:\\UTIL D:\\X",
       Outcome::kNotFound,
       {"C:\\NONE.MOD", "C:\\XTG", "C:\\UTIL D:\\X"}},
      {"C:\\NONE.MOD C:\\XTG ",
       Outcome::kNotFound,
       {"C:\\NONE.MOD", "C:\\XTG", ""}},
      // A tab belongs to its word; the name rules then refuse the target.
      {"C:\\NONE.MOD\tX C:\\XTG C:\\UTIL",
       Outcome::kErrorExit,
       {"C:\\NONE.MOD\tX", "C:\\XTG", "C:\\UTIL"}},
      // No second blank: the error exit, even though no such file exists.
      {"C:\\NONE.MOD", Outcome::kErrorExit, {}},
      {"C:\\NONE.MOD C:\\XTG", Outcome::kErrorExit, {}},
      {"C:\\NONE.MOD\tC:\\XTG C:\\UTIL", Outcome::kErrorExit, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    OpenPaths = {};
    ASSERT_EQ(Open(c.command), c.outcome);
    EXPECT_EQ(OpenPaths.target_file, c.paths.target_file);
    EXPECT_EQ(OpenPaths.file_manager_directory, c.paths.file_manager_directory);
    EXPECT_EQ(OpenPaths.install_directory, c.paths.install_directory);
  }
}

TEST_F(OpenRequestTest, TargetCheck) {
  MakeDir("MUSIC/DIR.MOD");
  MakeDir("HIDDEN");
  WriteHost("HIDDEN/.SECRET.MOD", "x");
  struct Case {
    const char* target;
    Outcome outcome;
  } cases[] = {
      {"C:\\MUSIC\\SONG.MOD", Outcome::kReturned},
      {"C:\\MUSIC\\S?NG.MOD", Outcome::kReturned},
      {"C:\\MUSIC\\*.MOD", Outcome::kReturned},
      {"\\MUSIC\\SONG.MOD", Outcome::kReturned},
      {"C:\\MUSIC\\DIR.MOD", Outcome::kNotFound},
      {"C:\\HIDDEN\\*.MOD", Outcome::kNotFound},
      {"C:\\NOPE\\SONG.MOD", Outcome::kNotFound},
      {"Q:\\SONG.MOD", Outcome::kErrorExit},
      // Extensions of one and two letters have kinds of their own.
      {"C:\\MUSIC\\SONG.C", Outcome::kReturned},
      {"C:\\MUSIC\\SONG.AB", Outcome::kReturned},
  };
  WriteHost("MUSIC/SONG.C", "x");
  WriteHost("MUSIC/SONG.AB", "x");
  WriteHost("UTIL/C.DAT", "PLAY\x10/V\r\n");
  WriteHost("UTIL/AB.DAT", "PLAY\x10/V\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Open(std::string(c.target) + " C:\\XTG C:\\UTIL"), c.outcome);
  }
}

TEST_F(OpenRequestTest, FoundTargetLeavesOnlyTheTargetInTheCommandText) {
  std::string command = "C:\\MUSIC\\SONG.MOD C:\\XTG C:\\UTIL";
  RunOpenRequest(command);
  EXPECT_EQ(command, "C:\\MUSIC\\SONG.MOD");
  EXPECT_EQ(ReadHost("XTG/NEXT.BAT"),
            LaunchScript("PLAY C:\\MUSIC\\SONG.MOD /V"));
  // The chooser ran on the title screen.
  EXPECT_NE(Row(1).find("RoutePICK for XtreeGold(tm)"), std::string::npos);
}

TEST_F(OpenRequestTest, NotFoundEndShowsItsLinesAndLeavesNoScript) {
  ASSERT_EQ(Open("C:\\MUSIC\\NONE.MOD C:\\XTG C:\\UTIL"), Outcome::kNotFound);
  ExpectEndLines("File not found...");
  // Printed in the pair start-up left, on its cleared screen; the removal
  // of the script shows nothing.
  for (int row = 1; row <= 25; ++row) ExpectRow(row, Row(row), 7, 0);
  for (int row = 6; row <= 25; ++row) EXPECT_EQ(Row(row), std::string(80, ' '));
  EXPECT_FALSE(Exists("XTG/NEXT.BAT"));
}

TEST_F(OpenRequestTest, ErrorExitLeavesNoScript) {
  struct Case {
    const char* what;
    std::string association;
    const char* keys;
    bool locked = false;  // another program keeps the association lock
  } cases[] = {
      {"a blank line in the association file", "PLAY\x10/V\r\n\r\n", ""},
      {"the keys run out in the chooser", "PLAY\x10/V\r\nVIEW\x10\r\n", "z"},
      {"the keys run out at the teaching question", "", ""},
      {"the lock kept while it teaches", "", "yP1\r\r\r\r", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<FileLockHolder> other;
    if (c.locked) other.emplace(HostPath("UTIL/.MOD.DAT.lock"));
    WriteHost("XTG/NEXT.BAT", kOldScript);
    if (c.association.empty()) {
      ::unlink(HostPath("UTIL/MOD.DAT").c_str());
    } else {
      WriteHost("UTIL/MOD.DAT", c.association);
    }
    display().PushKeys(c.keys);
    ASSERT_EQ(Open("C:\\MUSIC\\SONG.MOD C:\\XTG C:\\UTIL"),
              Outcome::kErrorExit);
    ExpectEndLines("Error in the command line");
    EXPECT_FALSE(Exists("XTG/NEXT.BAT"));
    if (c.locked) {
      EXPECT_FALSE(Exists("UTIL/MOD.DAT"));
    }
  }
}

// Where cmd.exe runs the hook script and the launch script, what it would
// misread ends at the error exit before anything is shown: a target with a
// sign it acts on in the launch script's line (a name "A&ECHO.MOD" would
// run ECHO.MOD), and a long name the hook quoted, which the split would cut
// in two; the argument after the target is then the file-manager
// directory whose NEXT.BAT the hook calls, and it holds none any more. The
// project's interpreter takes both as DOS does: it hands a DOS program its
// tail as one argument, blanks and all.
TEST_F(OpenRequestTest, WhatCmdExeWouldMisreadEndsAtTheErrorExitThere) {
  const bool cmd = HostInterpreterRunsBatchFiles();
  struct Case {
    const char* target;
    const char* install_directory;
    Outcome outcome;       // with the project's interpreter
    bool cmd_acts = true;  // cmd.exe would misread it
  } cases[] = {
      {"C:\\MUSIC\\A&ECHO.MOD", "C:\\UTIL", Outcome::kReturned},
      {"C:\\MUSIC\\A^B.MOD", "C:\\UTIL", Outcome::kReturned},
      {"C:\\MUSIC\\(A).MOD", "C:\\UTIL", Outcome::kReturned},
      {"C:\\MUSIC\\100%.MOD", "C:\\UTIL", Outcome::kReturned},
      {"C:\\MUSIC\\A!B.MOD", "C:\\UTIL", Outcome::kReturned},
      // The split takes C:\MUSIC\MY for the target and SONG.MOD for the
      // file-manager directory.
      {"C:\\MUSIC\\MY SONG.MOD", "C:\\UTIL", Outcome::kNotFound},
      {"C:\\MUSIC\\SONG.MOD", "C:\\MY UTIL", Outcome::kReturned},
      {"C:\\MUSIC\\SONG.MOD", "C:\\UTIL", Outcome::kReturned, false},
  };
  MakeDir("MY UTIL");
  WriteHost("MY UTIL/MOD.DAT", "PLAY\x10/V\r\n");
  for (const Case& c : cases) {
    const std::string target = c.target;
    SCOPED_TRACE(target + " C:\\XTG " + c.install_directory);
    const std::string name = target.substr(target.rfind('\\') + 1);
    WriteHost("MUSIC/" + name, "tune");
    WriteHost("XTG/NEXT.BAT", kOldScript);
    SetCommandLine({target, "C:\\XTG", c.install_directory});
    const bool refused = cmd && c.cmd_acts;
    EXPECT_EQ(Open(GetCommandText()),
              refused ? Outcome::kErrorExit : c.outcome);
    if (refused) {
      ExpectEndLines("Error in the command line");
      EXPECT_FALSE(Exists("XTG/NEXT.BAT"));
    } else if (c.outcome == Outcome::kReturned) {
      EXPECT_EQ(ReadHost("XTG/NEXT.BAT"),
                LaunchScript("PLAY " + target + " /V"));
    } else {
      EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), kOldScript);
    }
    if (name != "SONG.MOD") RemoveHost("MUSIC/" + name);
  }
}

TEST_F(OpenRequestTest, FailedSplitTouchesNoScript) {
  // An earlier run in the same process knew its file-manager directory.
  ASSERT_EQ(Open("C:\\MUSIC\\NONE.MOD C:\\XTG C:\\UTIL"), Outcome::kNotFound);
  WriteHost("XTG/NEXT.BAT", kOldScript);
  WriteHost("NEXT.BAT", kOldScript);
  ASSERT_EQ(Open("C:\\MUSIC\\SONG.MOD C:\\XTG"), Outcome::kErrorExit);
  EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), kOldScript);
  EXPECT_EQ(ReadHost("NEXT.BAT"), kOldScript);
}

}  // namespace
}  // namespace routepik
