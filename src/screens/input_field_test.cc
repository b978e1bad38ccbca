#include "screens/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "console/timer_event.h"
#include "screens/box.h"
#include "screens/expected_screen.h"
#include "screens/title_screen.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

const std::string kTab = "\t";
const std::string kBackspace = "\b";
const std::string kEscape = "\x1b";
const std::string kEnter = "\r";
std::string Extended(int scan) { return std::string{'\0', char(scan)}; }
const std::string kHome = Extended(71), kUp = Extended(72),
                  kPgUp = Extended(73), kLeft = Extended(75),
                  kRight = Extended(77), kEnd = Extended(79),
                  kDown = Extended(80), kPgDn = Extended(81);

std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> keys;
  for (char ch : text) keys.emplace_back(1, ch);
  return keys;
}

std::vector<std::string> Concat(
    std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> keys;
  for (const auto& part : parts)
    keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

struct FieldCase {
  const char* name;
  int16_t row, column, width;
  std::string initial;
  std::vector<std::string> keys;
  std::string result;
  std::string shown;  // the field's text; fill characters follow it
  int bells;
};

using InputFieldTest = ProgramTest;

// Each case runs the field over a screen in 7 on 0 holding a mark on
// either side of the field, with the keys queued, and checks the text
// returned, the field's cells (the shown text, then 250 to the width, all
// in 1 on 11), that nothing outside the field changed, the bells, and the
// pair left behind. Keys queued after the ending one stay unread.
TEST_F(InputFieldTest, KeysOfTheField) {
  const FieldCase kCases[] = {
      {"empty text, Enter at once", 11, 33, 30, "", {kEnter}, "", "", 0},
      {"initial text, Enter at once",
       11,
       38,
       32,
       "C:\\XTGOLD",
       {kEnter},
       "C:\\XTGOLD",
       "C:\\XTGOLD",
       0},
      {"one Backspace",
       11,
       38,
       32,
       "C:\\XTGOLD",
       {kBackspace, kEnter},
       "C:\\XTGOL",
       "C:\\XTGOL",
       0},
      {"Backspace past the start", 11, 38, 32, "C:\\XTGOLD",
       Concat({std::vector<std::string>(12, kBackspace), {kEnter}}), "", "", 0},
      {"Left deletes like Backspace", 12, 33, 30, "",
       Concat({Typed("abc"), {kLeft, kLeft}, Typed("x"), {kEnter}}), "ax", "ax",
       0},
      {"movement keys change nothing", 11, 30, 30, "",
       Concat({Typed("abc"),
               {kRight, kUp, kDown, kHome, kEnd, kPgUp, kPgDn, kEnter}}),
       "abc", "abc", 0},
      {"a full field ignores more", 11, 33, 30, "",
       Concat({Typed("abcdefghijklmnopqrstuvwxyz0123456789"), {kEnter}}),
       "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0123", 0},
      {"Tab returns empty whatever was typed", 11, 33, 30, "",
       Concat({Typed("abc"), {kTab}}), "", "abc", 0},
      {"Tab with an initial text",
       11,
       38,
       32,
       "C:\\XTGOLD",
       {kTab},
       "",
       "C:\\XTGOLD",
       0},
      {"Escape only rings", 11, 33, 30, "",
       Concat({Typed("ab"), {kEscape, kEscape}, Typed("c"), {kEnter}}), "abc",
       "abc", 2},
      {"control characters are typed",
       11,
       33,
       30,
       "",
       {std::string(1, '\x01'), std::string(1, '\x02'), kEnter},
       "\x01\x02",
       "\x01\x02",
       0},
      // 26 ends a text file's data: in an association file it would hide
      // the entry's placement code and every entry behind it.
      {"Ctrl+Z is not typed",
       12,
       33,
       30,
       "",
       {"a", std::string(1, '\x1a'), "b", kEnter},
       "ab",
       "ab",
       0},
      {"other extended keys are ignored",
       11,
       33,
       30,
       "ab",
       {Extended(59), Extended(82), Extended(83), Extended(134),
        std::string(2, '\0'), Extended('Y'), kEnter},
       "ab",
       "ab",
       0},
      // The PC's codes of modified keys: Ctrl+Left is not Left.
      {"modified keys are ignored",
       11,
       33,
       30,
       "ab",
       {Extended(115), Extended(116), Extended(155), Extended(84),
        Extended(14), Extended(28), Extended(52), kEnter},
       "ab",
       "ab",
       0},
      {"characters 128 to 255 are typed",
       12,
       38,
       32,
       "",
       {"\x82", "\xFE", kEnter},
       "\x82\xFE",
       "\x82\xFE",
       0},
      {"field ending in column 80", 23, 61, 20, "",
       Concat({Typed("xyz"), {kBackspace, kEnter}}), "xy", "xy", 0},
      {"initial text longer than the field", 11, 33, 5, "abcdefgh",
       Concat({Typed("z"), {kEnter}}), "abcde", "abcde", 0},
  };
  for (const FieldCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SetColor(7, 0);
    ClearScreen();
    MoveCursor(c.row, c.column - 1);
    PrintText("[");
    if (c.column + c.width <= 80) {
      MoveCursor(c.row, c.column + c.width);
      PrintText("]");
    }
    ExpectedScreen want = ExpectedScreen::CopyOf(Screen());
    want.PutRun(c.row, c.column, c.width, 250, 1, 11);
    want.Put(c.row, c.column, c.shown, 1, 11);
    const int bells_before = screen().bell_count();
    for (const std::string& key : c.keys) keys().PushKey(key);
    keys().PushKeys("q");  // must stay unread

    const std::string initial = c.initial;
    EXPECT_EQ(InputField(c.row, c.column, c.width, initial), c.result);

    EXPECT_EQ(initial, c.initial);
    EXPECT_TRUE(ScreenIs(want));
    EXPECT_EQ(screen().bell_count() - bells_before, c.bells);
    EXPECT_EQ(screen().fg(), 1);
    EXPECT_EQ(screen().bg(), 11);
    EXPECT_EQ(keys().PendingSteps(), 1u);
    while (!ReadKey().empty()) {
    }
  }
}

// The clock goes on while the field waits: the title bar shows the new
// time, and the field, typed into after the update, is as it would be
// without it.
TEST_F(InputFieldTest, ClockTicksWhileTheFieldWaits) {
  SetTime({1994, 3, 9, 10, 30, 0, 0});
  DrawTitleScreen();
  StartClock();
  SetColor(1, 11);
  DrawShadowBox(9, 10, 70, 13);
  MoveCursor(11, 10);
  PrintText("XtreeGold directory:");
  keys().PushKeys("ab");
  keys().PushPause(1000);
  keys().PushKeys("c\r");

  ExpectedScreen want = ExpectedScreen::CopyOf(Screen());
  want.PutRun(11, 38, 32, 250, 1, 11);
  want.Put(11, 38, "C:\\XTGOLDabc", 1, 11);
  want.Put(1, 69, " 10:30:01 am", 1, 11);

  EXPECT_EQ(InputField(11, 38, 32, "C:\\XTGOLD"), "C:\\XTGOLDabc");
  EXPECT_TRUE(ScreenIs(want));
  EXPECT_EQ(ClockTimeText, "10:30:01");
}

}  // namespace
}  // namespace routepik
