#include "openwith/teach_format.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/failure.h"
#include "openwith/openwith_test.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

const std::string kQuestion[] = {
    "Sorry, RoutePICK doesn't know this file format for the moment.",
    "       Would you like to add this format to the list?         ",
    "                             [Y/N]                            ",
};
const std::string kProgramStatus =
    "Please, enter the program which reads this file (i.e "
    "C:\\PLAYERS\\MODPLAY.EXE)";
const std::string kOptionsStatus =
    "Enter the command line options OR type VARIABLE OR nothing for no "
    "options   ";
const std::string kPlacementStatus =
    "Select A or B (A: [Prog] [FileName] [Options]    B: [Prog] [Options] "
    "[FileName])";

class TeachFormatTest : public OpenWithTest {
 protected:
  void SetUp() override {
    OpenWithTest::SetUp();
    // The DEL runs through the built-in interpreter: the test host has
    // COMSPEC unset, whatever the machine has set.
    WriteHost("XTG/NEXT.BAT", "@ECHO OFF\r\nOLD C:\\MUSIC\\OLD.MOD\r\n");
  }

  // Runs the dialog on the keys; false when it was still waiting for a key
  // when they ran out.
  bool Teach(const std::string& keys) {
    display().PushKeys(keys);
    try {
      TeachFormat();
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kInputPastEndOfFile);
      return false;
    }
    EXPECT_EQ(display().PendingSteps(), 0u) << "keys left over";
    return true;
  }

  static std::string Fill(int n) {
    return std::string(static_cast<size_t>(n), '\xFA');
  }
  static std::string Blank(int n) {
    return std::string(static_cast<size_t>(n), ' ');
  }
};

TEST_F(TeachFormatTest, QuestionBox) {
  EXPECT_FALSE(Teach("x\r\x1b"));
  ExpectSpan(10, 8, "\xDA" + std::string(62, '\xC4') + "\xBF", 1, 11);
  for (int i = 0; i < 3; ++i) {
    ExpectSpan(11 + i, 8, "\xB3" + kQuestion[i] + "\xB3", 1, 11);
    ExpectSpan(11 + i, 72, "\xDB\xDB", 0, 11);
  }
  ExpectSpan(15, 11, std::string(63, '\xDB'), 0, 11);
  // Nothing is deleted before the answer.
  EXPECT_TRUE(Exists("XTG/NEXT.BAT"));
}

TEST_F(TeachFormatTest, DeclinedDeletesLaunchScriptRingsAndTakesOneKey) {
  for (const char* keys : {"Nq", "xnq"}) {
    SCOPED_TRACE(keys);
    WriteHost("XTG/NEXT.BAT", "old\r\n");
    const int bells = screen().bell_count();
    EXPECT_TRUE(Teach(keys));
    EXPECT_EQ(screen().bell_count() - bells, 1);
    EXPECT_FALSE(Exists("XTG/NEXT.BAT"));
    EXPECT_FALSE(Exists("UTIL/MOD.DAT"));
    ExpectSpan(10, 32, "\xDA" + std::string(16, '\xC4') + "\xBF", 1, 11);
    ExpectSpan(11, 32, "\xB3Ok! Try again...\xB3", 1, 11);
    ExpectSpan(11, 50, "\xDB\xDB", 0, 11);
    ExpectSpan(13, 35, std::string(17, '\xDB'), 0, 11);
    ExpectRow(25, Blank(80), 11, 1);
  }
  // An extended key counts as any key.
  display().PushKeys("n");
  display().PushKey(std::string("\0H", 2));
  EXPECT_TRUE(Teach(""));
}

TEST_F(TeachFormatTest, EnterTwiceWritesOneEmptyEntry) {
  EXPECT_TRUE(Teach("y\r\r"));
  EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), "\x12\r\n");
  EXPECT_FALSE(Exists("XTG/NEXT.BAT"));
  ExpectSpan(10, 14, "\xDA" + std::string(47, '\xC4') + "\xBF", 1, 11);
  ExpectSpan(11, 15, "Thank you! Now, I know how to handle this file!", 1, 11);
  ExpectSpan(12, 15, "        Try again to see if it works.          ", 1, 11);
  ExpectSpan(11, 63, "\xDB\xDB", 0, 11);
  ExpectSpan(14, 17, std::string(48, '\xDB'), 0, 11);
}

// No key wait follows the thanks box: it reaches the terminal because the
// screen is shown before the association file is opened for writing.
TEST_F(TeachFormatTest, ThanksBoxIsShownWhileTheFileIsWritten) {
  EXPECT_TRUE(Teach("y\r\r"));
  const CellBuffer* shown = display().last_presented();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->RowText(11).substr(14, 47),
            "Thank you! Now, I know how to handle this file!");
  EXPECT_EQ(shown->RowText(12).substr(14, 47),
            "        Try again to see if it works.          ");
}

TEST_F(TeachFormatTest, PlacementsAfterBeforeAndNone) {
  // VARIABLE is asked its placement like any other options.
  EXPECT_TRUE(
      Teach("Y"
            "P1\r/a\r"
            "a"
            "P2\rVARIABLE\r"
            "b"
            "P3\r\r"
            "\r\r"));
  EXPECT_EQ(ReadHost("UTIL/MOD.DAT"),
            "P1\x10/a\r\nP2\x11VARIABLE\r\nP3\x12\r\n");
}

// The file written is named after the target's kind: an extension of one
// or two letters is the kind itself, every other target gives its last
// three characters.
TEST_F(TeachFormatTest, WritesTheFileOfTheTargetsKind) {
  struct Case {
    const char* target;
    const char* written;
  } cases[] = {
      {"C:\\SRC\\MAIN.C", "UTIL/C.DAT"},
      {"C:\\DOCS\\README.MD", "UTIL/MD.DAT"},
      {"C:\\MUSIC\\XMOD", "UTIL/MOD.DAT"},
      {"C:\\DOCS\\NOTES.TXT", "UTIL/TXT.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    OpenPaths.target_file = c.target;
    EXPECT_TRUE(Teach("yless\r\r\r\r"));
    EXPECT_EQ(ReadHost(c.written), "less\x12\r\n");
    RemoveHost(c.written);
  }
}

TEST_F(TeachFormatTest, OptionsOnTheEmptyLastPass) {
  // Stored and asked their placement, but written only for entry 1.
  EXPECT_TRUE(
      Teach("y"
            "P1\r\r"
            "\r/x\r"
            "a"));
  EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), "P1\x12\r\n");
  RemoveHost("UTIL/MOD.DAT");
  EXPECT_TRUE(
      Teach("y"
            "\r/x\r"
            "b"));
  EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), "\x11/x\r\n");
}

TEST_F(TeachFormatTest, TwentyProgramsEndTheList) {
  std::string keys = "y";
  std::string bytes;
  for (int i = 1; i <= 20; ++i) {
    const std::string n = std::to_string(i);
    keys += "P" + n + "\r/" + n + "\r" + (i % 2 ? "a" : "b");
    bytes += "P" + n + (i % 2 ? '\x10' : '\x11') + "/" + n + "\r\n";
  }
  // No twenty-first program is asked for: the keys end with the last
  // placement, and the dialog returns.
  EXPECT_TRUE(Teach(keys));
  EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), bytes);
}

TEST_F(TeachFormatTest, EntryBoxWhileTheProgramIsAsked) {
  struct Case {
    int n;
    std::string program_label;  // columns 15 to 32
    std::string options_label;  // columns 15 to 62
  } cases[] = {
      {1, "Program name # 1: ", "Options for  # 1:" + Blank(31)},
      {9, "Program name # 9: ", "Options for  # 9:" + Blank(31)},
      {10, "Program name # 10:", "Options for  # 10:" + Blank(30)},
      {20, "Program name # 20:", "Options for  # 20:" + Blank(30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::string keys = "y";
    for (int i = 1; i < c.n; ++i) keys += "P\r\r";
    EXPECT_FALSE(Teach(keys));
    ExpectSpan(10, 14, "\xDA" + std::string(48, '\xC4') + "\xBF", 1, 11);
    ExpectSpan(11, 14, "\xB3" + c.program_label + Fill(30) + "\xB3", 1, 11);
    ExpectSpan(12, 14, "\xB3" + c.options_label + "\xB3", 1, 11);
    ExpectSpan(12, 64, "\xDB\xDB", 0, 11);
    ExpectSpan(14, 17, std::string(49, '\xDB'), 0, 11);
    ExpectRow(25, kProgramStatus + Blank(4), 11, 1);
  }
}

TEST_F(TeachFormatTest, ProgramNameReplacesTheFillWhileOptionsAreAsked) {
  EXPECT_FALSE(Teach("yC:\\PLAY.EXE\r-v"));
  ExpectSpan(11, 15, "Program name # 1: C:\\PLAY.EXE" + Blank(19), 1, 11);
  ExpectSpan(12, 15, "Options for  # 1: -v" + Fill(28), 1, 11);
  ExpectRow(25, kOptionsStatus + Blank(4), 11, 1);
}

TEST_F(TeachFormatTest, PlacementQuestion) {
  EXPECT_FALSE(Teach("yP\r/v\rx\r"));
  ExpectSpan(10, 14, "\xDA" + std::string(50, '\xC4') + "\xBF", 1, 11);
  ExpectSpan(11, 14,
             "\xB3"
             "Are the options [A]fter or [B]efore the file name?"
             "\xB3",
             1, 11);
  ExpectSpan(12, 14, "\xC0" + std::string(50, '\xC4') + "\xD9", 1, 11);
  ExpectSpan(13, 17, std::string(51, '\xDB'), 0, 11);
  ExpectRow(25, kPlacementStatus, 11, 1);
  EXPECT_EQ(screen().cursor_row(), 25);
  EXPECT_EQ(screen().cursor_col(), 81);
  // The entry box of pass 1 is gone under the title screen.
  ExpectSpan(13, 14, Blank(3), 11, 1);
}

// An association file that another run wrote while this one was teaching
// is never replaced: a well-formed one keeps its programs and gets the new
// ones after them, 20 in all; a malformed one is left as it is and the
// teaching fails (at the error exit, in the workflow).
TEST_F(TeachFormatTest, FileTaughtMeanwhileGetsTheNewProgramsAfterItsOwn) {
  auto lines = [](int from, int to) {
    std::string bytes;
    for (int i = from; i <= to; ++i) {
      bytes += "M" + std::to_string(i) + "\x10/" + std::to_string(i) + "\r\n";
    }
    return bytes;
  };
  struct Case {
    const char* what;
    std::string there;  // MOD.DAT when the teaching writes
    std::string keys;   // of the teaching
    std::string after;  // MOD.DAT afterwards
    int failure;
    bool read_only = false;  // MOD.DAT's owner write bit is clear
  };
  const Case kCases[] = {
      {"one program there", "M1\x11-q\r\n", "yP1\r\rP2\r/o\ra\r\r",
       "M1\x11-q\r\nP1\x12\r\nP2\x10/o\r\n", 0},
      {"all placements kept", "M1\x10/a\r\nM2\x11/b\r\nM3\x12\r\n",
       "yP\r\r\r\r", "M1\x10/a\r\nM2\x11/b\r\nM3\x12\r\nP\x12\r\n", 0},
      {"nineteen there", lines(1, 19), "yP1\r\rP2\r\rP3\r\r\r\r",
       lines(1, 19) + "P1\x12\r\n", 0},
      {"twenty-five there", lines(1, 25), "yP1\r\r\r\r", lines(1, 20), 0},
      {"malformed", "M1\r\n", "yP1\r\r\r\r", "M1\r\n", kIllegalFunctionCall},
      {"empty", "", "yP1\r\r\r\r", "", kInputPastEndOfFile},
      // Read-only for every user, root included.
      {"read-only", "M1\x10\r\n", "yP1\r\r\r\r", "M1\x10\r\n",
       kPathFileAccessError, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    SetFilePermissions(HostPath("UTIL/MOD.DAT"), 0644);
    WriteHost("UTIL/MOD.DAT", c.there);
    if (c.read_only) SetFilePermissions(HostPath("UTIL/MOD.DAT"), 0444);
    display().PushKeys(c.keys);
    int failure = 0;
    try {
      TeachFormat();
    } catch (const Failure& f) {
      failure = f.code();
    }
    DiscardAllFiles();
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), c.after);
  }
}

// Another program keeps the association lock: while the teaching waits,
// the thanks box is what the user sees; after five seconds it fails (the
// workflow ends at the error exit) and nothing is written.
TEST_F(TeachFormatTest, ALockKeptByAnotherProgramEndsTheTeaching) {
  FileLockHolder other(HostPath("UTIL/.MOD.DAT.lock"));
  ASSERT_TRUE(other.held());
  const int64_t start = clock().MonotonicMicros();
  int failure = 0;
  try {
    display().PushKeys("yP1\r\r\r\r");
    TeachFormat();
  } catch (const Failure& f) {
    failure = f.code();
  }
  EXPECT_EQ(failure, kPermissionDenied);
  EXPECT_GE(clock().MonotonicMicros() - start, 5'000'000);
  EXPECT_FALSE(Exists("UTIL/MOD.DAT"));
  const CellBuffer* shown = display().last_presented();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->RowText(11).substr(14, 47),
            "Thank you! Now, I know how to handle this file!");
}

TEST_F(TeachFormatTest, WriteFailureEndsTheDialog) {
  OpenPaths.install_directory = "C:\\NOPE";
  try {
    display().PushKeys("yP\r\r\r\r");
    TeachFormat();
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kPathNotFound);
  }
}

}  // namespace
}  // namespace routepik
