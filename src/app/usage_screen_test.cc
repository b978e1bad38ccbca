#include "app/usage_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/dos_command.h"
#include "console/screen.h"
#include "screens/expected_screen.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Rows 1 to 7 of the usage screen, blank padding included.
const std::vector<std::string> kUsageHead = {
    "RoutePICK for XtreeGold(tm), 10/04/93, release v1.1" + Blanks(19),
    std::string(79, '-'),
    Blanks(70),
    "Usage: [Read the file 'READ.ME' for informations]" + Blanks(21),
    Blanks(7) + "Type ROUTEPIK /CONFIG to install RoutePICK" + Blanks(21),
    Blanks(7) + "type ROUTEPIK /H" + Blanks(6) + "to get some help" +
        Blanks(24),
    "",
};
const std::string kUsagePrompt =
    "<Press H for immediate help or any other key to exit.>";

// The 24 lines of the help text. The first is 70 blanks long: it does not
// fit behind the usage prompt.
const std::vector<std::string> kHelpText = {
    Blanks(70),
    std::string(79, '-'),
    Blanks(70),
    Blanks(8) +
        "This program uses one of the special abilities of XtreeGold (tm)",
    "(v2.0 to 3.0): the function 'Open'.",
    "This will help experienced users to easily set up this option without",
    "editing the batch files. For example, if you usualy play your Modules",
    "(.MOD files, Amiga musics) with the option 'Open' from XtreeGold(tm), "
    "you might",
    "want to have more flexibility (i.e. to have a list of your Modules "
    "Players)",
    "to play the music files **whithout** shelling to DOS. Other examples",
    "are given in the intallation section.",
    "",
    "First of all, you MUST type ROUTEPIK /CONFIG to correctly install "
    "RoutePICK.",
    "A batch file called EXT.BAT will be created. Make a backup of your "
    "batch files",
    "in the XtreeGold directory. Then, you will have to copy EXT.BAT to all "
    "your ",
    "custom batch files in the XtreeGold directory. (not on EXE.BAT, COM.BAT "
    "and ",
    "BAT.BAT: this may bug XtreeGold.)",
    "Go back to Xtree and try to use the function Open. RoutePICK will be "
    "loaded and",
    "then will ask you some questions: you will be able to enter more than "
    "one",
    "program if you want. Type VARIABLE in upper case for the options if you "
    "want to",
    "enter each time a new parameter for the chosen program. Press 2 times "
    "ENTER to",
    "end the program(s) list. For more information about the function "
    "'Open', try to",
    "get some help from XtreeGold manual and/or XtreeGold help. If you have "
    "some",
    "troubles to install RoutePICK, read the file READ.ME or contact me.",
};

// The lengths the lines have always had.
TEST(UsageTextsTest, LinesHaveTheirLengths) {
  const std::vector<size_t> kUsageLengths = {70, 79, 70, 70, 70, 69, 0};
  const std::vector<size_t> kHelpLengths = {70, 79, 70, 72, 35, 69, 69, 79,
                                            75, 68, 37, 0,  76, 78, 76, 76,
                                            33, 79, 73, 79, 78, 79, 75, 67};
  ASSERT_EQ(kUsageHead.size(), kUsageLengths.size());
  for (size_t i = 0; i < kUsageHead.size(); ++i) {
    EXPECT_EQ(kUsageHead[i].size(), kUsageLengths[i]) << "usage row " << i + 1;
  }
  EXPECT_EQ(kUsagePrompt.size(), 54u);
  ASSERT_EQ(kHelpText.size(), kHelpLengths.size());
  for (size_t i = 0; i < kHelpText.size(); ++i) {
    EXPECT_EQ(kHelpText[i].size(), kHelpLengths[i]) << "help line " << i + 1;
  }
}

// The texts are printed in a pair other than the cleared screen's, so that
// every blank they write, padding included, shows in the attributes.
class UsageScreenTest : public ProgramTest {
 protected:
  static constexpr int kFg = 15, kBg = 1;
  void SetUp() override {
    ProgramTest::SetUp();
    Begin();
  }
  static void Begin() {
    while (!ReadKey().empty()) {
    }
    SetColor(7, 0);
    ClearScreen();
    SetColor(kFg, kBg);
  }
};

// The usage screen as printed from a cleared screen: rows 1 to 7 as
// listed, the sixteen information lines on rows 8 to 23 (each at most 70
// characters, nothing written past column 70), the prompt on row 24.
ExpectedScreen UsageScreen(int fg, int bg) {
  ExpectedScreen e;
  for (size_t i = 0; i < kUsageHead.size(); ++i) {
    e.Put(static_cast<int>(i) + 1, 1, kUsageHead[i], fg, bg);
  }
  e.Put(24, 1, kUsagePrompt, fg, bg);
  return e;
}

// Rows 8 to 23 are ours and left blank above: here they must be written in
// the pair from column 1 with nothing beyond column 70, and the expected
// screen takes their characters as they stand.
void ExpectInformationLines(ExpectedScreen& want, int fg, int bg) {
  for (int r = 8; r <= 23; ++r) {
    int length = 0;
    for (int c = 1; c <= 80; ++c) {
      if (Screen().At(r, c).attr == ExpectedAttribute(fg, bg)) length = c;
    }
    EXPECT_LE(length, 70) << "row " << r;
    for (int c = 1; c <= length; ++c) {
      want.Set(r, c, Screen().At(r, c).ch, fg, bg);
    }
  }
}

// The information lines speak of the platform's drives and documents: on
// Windows, of its own drive letters and short names, without POSIX's
// drive map, its paths and "man".
TEST_F(UsageScreenTest, InformationSpeaksOfThePlatformsDrives) {
  const bool windows = HostInterpreterRunsBatchFiles();
  keys().PushKeys("x");
  ShowUsage();
  std::string information;
  for (int row = 8; row <= 23; ++row) information += Row(row) + "\n";
  struct Word {
    const char* text;
    bool on_windows;
    bool on_posix;
  } words[] = {
      {"What it does: when you open a file in XtreeGold", true, true},
      {"C=/", false, true},
      {"/home/ann", false, true},
      {"man routepik", false, true},
      {"drive letters are this machine's own", true, false},
      {"C:\\Users\\ann\\my song.mod is C:\\USERS\\ANN\\MYSONG~1.MOD", true,
       false},
      {"README.md", true, false},
  };
  for (const Word& w : words) {
    EXPECT_EQ(information.find(w.text) != std::string::npos,
              windows ? w.on_windows : w.on_posix)
        << w.text << " in\n"
        << information;
  }
}

// Any key but h or H ends the usage screen at once, the screen as printed;
// an extended key does too, even one whose second character is H or the
// scan code of the H key.
TEST_F(UsageScreenTest, OtherKeysEndTheUsageScreen) {
  const std::vector<std::string> kKeys = {"x",
                                          "\r",
                                          "\x1b",
                                          " ",
                                          "1",
                                          std::string("\0H", 2),
                                          std::string("\0#", 2),
                                          std::string("\0h", 2)};
  for (const std::string& key : kKeys) {
    SCOPED_TRACE(::testing::Message() << "key code " << int(key.back()));
    Begin();
    keys().PushKey(key);
    keys().PushKeys("z");  // must stay unread
    ShowUsage();
    ExpectedScreen want = UsageScreen(kFg, kBg);
    ExpectInformationLines(want, kFg, kBg);
    EXPECT_TRUE(ScreenIs(want));
    EXPECT_EQ(screen().cursor_row(), 24);
    EXPECT_EQ(screen().cursor_col(), 55);
    EXPECT_EQ(keys().PendingSteps(), 1u);
  }
}

// h or H: the help text is printed behind the prompt. Its first line does
// not fit there, so every line scrolls in on row 24: at the end rows 1 to
// 24 hold the help lines, each row blanked by its scroll in the current
// pair, row 25 is untouched, and one more key ends it.
TEST_F(UsageScreenTest, HScrollsTheHelpTextInBelowTheUsageScreen) {
  for (const char* key : {"h", "H"}) {
    SCOPED_TRACE(key);
    Begin();
    MoveCursor(25, 1);
    PrintText("row 25");
    MoveCursor(1, 1);
    keys().PushKeys(key);
    keys().PushKeys("xz");  // x ends the help text, z stays unread
    ShowUsage();
    ExpectedScreen want;
    for (int r = 1; r <= 24; ++r) {
      want.PutRun(r, 1, 80, ' ', kFg, kBg);
      want.Put(r, 1, kHelpText[static_cast<size_t>(r - 1)], kFg, kBg);
    }
    want.Put(25, 1, "row 25", kFg, kBg);
    EXPECT_TRUE(ScreenIs(want));
    EXPECT_EQ(screen().cursor_row(), 24);
    EXPECT_EQ(screen().cursor_col(), 68);
    EXPECT_EQ(keys().PendingSteps(), 1u);
  }
}

// From a cleared screen the help text fills rows 1 to 24 without
// scrolling; row 25 stays blank and the cursor ends at row 24, column 68.
TEST_F(UsageScreenTest, HelpTextFillsTheClearedScreen) {
  keys().PushKeys("\r");
  ShowHelp();
  ExpectedScreen want;
  for (int r = 1; r <= 24; ++r) {
    want.Put(r, 1, kHelpText[static_cast<size_t>(r - 1)], kFg, kBg);
  }
  EXPECT_TRUE(ScreenIs(want));
  EXPECT_EQ(screen().cursor_row(), 24);
  EXPECT_EQ(screen().cursor_col(), 68);
  EXPECT_EQ(keys().PendingSteps(), 0u);
}

}  // namespace
}  // namespace routepik
