/*
 * Runs the chooser on association files written by each test, with the keys queued in advance,
 * then checks the painted screen and the launch script. In the file bytes, the control character
 * between program and options is the placement code: \x10 lists and launches options after the
 * file, \x11 before it, and \x12 lists them before but launches them after. A test must queue
 * every key its path needs, because an exhausted queue ends the chooser with a failure.
 */
#include "openwith/chooser.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "openwith/openwith_test.h"

namespace routepik {
namespace {

// The length is passed because the leading NUL would otherwise end the string and leave it empty.
const std::string kUp("\0H", 2);
const std::string kTarget = "C:\\MUSIC\\SONG.MOD";

class ChooserTest : public OpenWithTest {
 protected:
  // Writes MOD.DAT, queues the keys, runs the chooser and returns the
  // launch script it wrote.
  std::optional<std::string> Choose(const std::string& association_bytes,
                                    const std::string& keys = "") {
    WriteHost("UTIL/MOD.DAT", association_bytes);
    for (char key : keys) display().PushKey(std::string(1, key));
    ChooseProgram(kTarget);
    return ReadHost("XTG/NEXT.BAT");
  }
  std::string Blank(int n) { return std::string(static_cast<size_t>(n), ' '); }
};

TEST_F(ChooserTest, TwoEntriesListedInAlternatingColours) {
  // A hex escape takes in every hex digit that follows it, so options beginning with 0-9 or a-f
  // would need a split literal; "/V" and "-q" do not.
  const auto script = Choose("PLAY\x10/V\r\nVIEW\x11-q\r\n", "b");
  ExpectSpan(3, 5, "A) PLAY [File] /V", 7, 1);
  ExpectSpan(4, 5, "B) VIEW -q [File] ", 11, 1);
  ExpectSpan(3, 2, Blank(3), 11, 1);
  ExpectSpan(5, 2, Blank(78), 11, 1);
  // The prompt has 35 characters, so 45 blanks complete the 80-column row and show that nothing
  // else is left on it.
  ExpectRow(25, "Please, choose the program [A to B]" + Blank(45), 11, 1);
  EXPECT_EQ(script, LaunchScript("VIEW -q C:\\MUSIC\\SONG.MOD"));
}

TEST_F(ChooserTest, KeyRuleAcceptsListedLettersInEitherCase) {
  const std::string file = "PLAY\x10/V\r\nVIEW\x11-q\r\n";
  const std::string play = LaunchScript("PLAY C:\\MUSIC\\SONG.MOD /V");
  const std::string view = LaunchScript("VIEW -q C:\\MUSIC\\SONG.MOD");
  struct Case {
    std::string keys;
    std::string script;
  } cases[] = {
      {"a", play},
      {"A", play},
      {"b", view},
      {"B", view},
      // Letters past the list, Escape, Enter, Tab, digits, "@" (64), "["
      // (91), "`" (96) and an extended key are all ignored.
      {"cC\x1b\r\t1@[`zb", view},
      {kUp + "a", play},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The old text is put back for each case; otherwise "A" could pass on the script that "a" had
    // left behind.
    WriteHost("XTG/NEXT.BAT", "old\r\n");
    EXPECT_EQ(Choose(file, c.keys), c.script);
    // An empty queue shows that the ignored keys were really read and refused, not left waiting
    // behind the accepted one.
    EXPECT_EQ(display().PendingSteps(), 0u);
  }
}

// With two entries, Escape, Enter and "c" are all refused, so the wait goes on until the queue is
// empty. The failure raised there is the test's way out of an otherwise endless loop, and the old
// script must survive it.
TEST_F(ChooserTest, NoKeyLeavesTheChooser) {
  WriteHost("XTG/NEXT.BAT", "old\r\n");
  try {
    Choose("PLAY\x10/V\r\nVIEW\x11-q\r\n", "\x1b\rc");
    ADD_FAILURE() << "the chooser returned";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kInputPastEndOfFile);
  }
  EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), "old\r\n");
}

TEST_F(ChooserTest, TwentyEntriesAtMostAreOffered) {
  std::string file;
  for (int i = 1; i <= 25; ++i) file += "P" + std::to_string(i) + "\x10\r\n";
  // "u" and "U" give 85, one past the limit of 64 + 20, and are ignored; "t" gives 84 and picks
  // entry 20.
  const auto script = Choose(file, "uUt");
  for (int i = 1; i <= 20; ++i) {
    const std::string line =
        std::string(1, char(64 + i)) + ") P" + std::to_string(i) + " [File] ";
    ExpectSpan(i + 2, 5, line, i % 2 ? 7 : 11, 1);
  }
  // Entry 20 stands on row 22, so a blank row 23 shows that entry 21 was not drawn.
  ExpectSpan(23, 2, Blank(78), 11, 1);
  ExpectSpan(25, 1, "Please, choose the program [A to T]", 11, 1);
  EXPECT_EQ(script, LaunchScript("P20 C:\\MUSIC\\SONG.MOD "));
}

// Entry 1 is kept although its program is empty, while the empty entry 2 ends the list and hides
// P3. A key is still awaited because more than one entry was read, so "b", "B" and Enter are
// refused before "A" is taken. The empty program leaves the command's leading blank.
TEST_F(ChooserTest, ListEndsAtFirstEmptyProgramFromEntryTwo) {
  const auto script = Choose("\x12one\r\n\x10two\r\nP3\x10three\r\n", "bB\rA");
  ExpectSpan(3, 5, "A)  one [File] ", 7, 1);
  ExpectSpan(4, 2, Blank(78), 11, 1);
  ExpectSpan(25, 1, "Please, choose the program [A to A]", 11, 1);
  EXPECT_EQ(script, LaunchScript(" C:\\MUSIC\\SONG.MOD one"));
}

TEST_F(ChooserTest, EmptyOptionsWithEachCode) {
  Choose("P\x10\r\nQ\x11\r\nR\x12\r\n", "a");
  ExpectSpan(3, 5, "A) P [File] ", 7, 1);
  // Two blanks stand before [File]: one precedes the empty options and one begins " [File] ".
  ExpectSpan(4, 5, "B) Q  [File] ", 11, 1);
  ExpectSpan(5, 5, "C) R  [File] ", 7, 1);
  // Code 18 lists its options before " [File] " but launches them after.
  Choose("P\x12/V\r\nQ\x10\r\n", "a");
  ExpectSpan(3, 5, "A) P /V [File] ", 7, 1);
  EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), LaunchScript("P C:\\MUSIC\\SONG.MOD /V"));
}

TEST_F(ChooserTest, OneEntryIsTakenAtOnce) {
  struct Case {
    std::string file;
    std::string command;
  } cases[] = {
      {"PLAY\x11/V\r\n", "PLAY /V C:\\MUSIC\\SONG.MOD"},
      {"\x10\r\n", " C:\\MUSIC\\SONG.MOD "},
      // Lower case is no request for options.
      {"PLAY\x10variable\r\n", "PLAY C:\\MUSIC\\SONG.MOD variable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Choose(c.file), LaunchScript(c.command));
    // Blank rows 3 and 25 show that neither the list nor the prompt was painted for a single
    // entry.
    ExpectSpan(3, 2, Blank(78), 11, 1);
    ExpectRow(25, Blank(80), 11, 1);
    // No key is waited for, yet the title screen was shown before the
    // launch script was written.
    ASSERT_NE(display().last_presented(), nullptr);
    // Offset 24 counts from zero, so the 27-character title starts at column 25.
    EXPECT_EQ(display().last_presented()->RowText(1).substr(24, 27),
              "RoutePICK for XtreeGold(tm)");
  }
}

TEST_F(ChooserTest, VariableOptionsAreAskedForThisOpenOnly) {
  const std::string file = "PLAY\x10VARIABLE\r\n";
  const auto script = Choose(file, "-z\r");
  EXPECT_EQ(script, LaunchScript("PLAY C:\\MUSIC\\SONG.MOD -z"));
  // The typed options go into the script only; the association file keeps its VARIABLE.
  EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), file);
  // The box 20,10,60,12 with its shadow, the label and the field.
  ExpectSpan(10, 20, "\xDA" + std::string(39, '\xC4') + "\xBF", 1, 11);
  ExpectSpan(11, 20, "\xB3", 1, 11);
  ExpectSpan(11, 21, "Options: ", 1, 11);
  // The field is 30 wide, so two typed characters leave 28 fill characters.
  ExpectSpan(11, 30, "-z" + std::string(28, '\xFA'), 1, 11);
  ExpectSpan(11, 60, "\xB3", 1, 11);
  ExpectSpan(11, 61, "\xDB\xDB", 0, 11);
  ExpectSpan(12, 20, "\xC0" + std::string(39, '\xC4') + "\xD9", 1, 11);
  // The shadow's bottom edge covers columns 23 to 62, ending under the two shadow columns that
  // start at 61.
  ExpectSpan(13, 23, std::string(40, '\xDB'), 0, 11);
  ExpectRow(25, "Enter the command line for this file" + Blank(44), 11, 1);
}

// Enter with nothing typed and Tab after "abc" both give empty options. The joining blanks remain:
// two before the target when options go first, one after it when they go last.
TEST_F(ChooserTest, VariableOptionsLeftEmpty) {
  EXPECT_EQ(Choose("PLAY\x11VARIABLE\r\n", "\r"),
            LaunchScript("PLAY  C:\\MUSIC\\SONG.MOD"));
  EXPECT_EQ(Choose("PLAY\x10VARIABLE\r\n", "abc\t"),
            LaunchScript("PLAY C:\\MUSIC\\SONG.MOD "));
}

TEST_F(ChooserTest, VariableOnlyMattersForTheChosenEntry) {
  const auto script = Choose("PLAY\x10VARIABLE\r\nVIEW\x10/X\r\n", "b");
  EXPECT_EQ(script, LaunchScript("VIEW C:\\MUSIC\\SONG.MOD /X"));
  ExpectSpan(3, 5, "A) PLAY [File] VARIABLE", 7, 1);
  // "a" picks the entry, and the remaining keys go to the options field that opens next.
  const auto asked = Choose("PLAY\x10VARIABLE\r\nVIEW\x10/X\r\n", "a/Y\r");
  EXPECT_EQ(asked, LaunchScript("PLAY C:\\MUSIC\\SONG.MOD /Y"));
}

// The empty second line makes the read fail after the title screen is drawn but before the list
// is, so the queued "a" picks nothing and the old script stays.
TEST_F(ChooserTest, MalformedFileFailsBeforeAnythingIsListed) {
  WriteHost("XTG/NEXT.BAT", "old\r\n");
  try {
    Choose("PLAY\x10/V\r\n\r\n", "a");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kIllegalFunctionCall);
  }
  ExpectSpan(3, 2, Blank(78), 11, 1);
  EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), "old\r\n");
}

}  // namespace
}  // namespace routepik
