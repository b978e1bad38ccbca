// The console display's keys from synthesized input records (what wine's
// console drops when tmux sends it is tested here), its layout in small
// windows, and its cells.
#include "host/terminal/console_display_win32.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/terminal/console_keys_win32.h"
#include "testing/test_cells.h"

namespace routepik {
namespace {

KEY_EVENT_RECORD Key(WORD virtual_key, wchar_t ch, DWORD state = 0,
                     bool down = true, WORD repeats = 1) {
  KEY_EVENT_RECORD event = {};
  event.bKeyDown = down;
  event.wRepeatCount = repeats;
  event.wVirtualKeyCode = virtual_key;
  event.uChar.UnicodeChar = ch;
  event.dwControlKeyState = state;
  return event;
}

std::vector<std::string> Texts(const KEY_EVENT_RECORD& event) {
  std::vector<std::string> keys;
  AppendKeyTexts(event, &keys);
  return keys;
}

std::string Extended(int scan) { return std::string(1, '\0') + char(scan); }

TEST(ConsoleKeysTest, KeyEventsGiveThePcKeyTexts) {
  struct Case {
    const char* what;
    KEY_EVENT_RECORD event;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"Home", Key(VK_HOME, 0), {Extended(71)}},
      {"End", Key(VK_END, 0), {Extended(79)}},
      {"Up", Key(VK_UP, 0), {Extended(72)}},
      {"Shift+Up is Up", Key(VK_UP, 0, SHIFT_PRESSED), {Extended(72)}},
      {"Ctrl+Left", Key(VK_LEFT, 0, LEFT_CTRL_PRESSED), {Extended(115)}},
      {"Alt+PgDn", Key(VK_NEXT, 0, LEFT_ALT_PRESSED), {Extended(161)}},
      {"Delete", Key(VK_DELETE, 0), {Extended(83)}},
      {"F1", Key(VK_F1, 0), {Extended(59)}},
      {"Shift+F1", Key(VK_F1, 0, SHIFT_PRESSED), {Extended(84)}},
      {"Ctrl+F1", Key(VK_F1, 0, RIGHT_CTRL_PRESSED), {Extended(94)}},
      {"F12", Key(VK_F12, 0), {Extended(134)}},
      {"Shift+Tab", Key(VK_TAB, L'\t', SHIFT_PRESSED), {Extended(15)}},
      {"Tab", Key(VK_TAB, L'\t'), {"\t"}},
      {"Alt+X", Key('X', L'x', LEFT_ALT_PRESSED), {Extended(45)}},
      {"Alt+X without its character",
       Key('X', 0, LEFT_ALT_PRESSED),
       {Extended(45)}},
      {"Alt+1", Key('1', L'1', RIGHT_ALT_PRESSED), {Extended(120)}},
      {"Alt+Backspace", Key(VK_BACK, 8, LEFT_ALT_PRESSED), {Extended(14)}},
      {"Escape", Key(VK_ESCAPE, 27), {"\x1b"}},
      {"Enter", Key(VK_RETURN, L'\r'), {"\r"}},
      {"Backspace", Key(VK_BACK, 8), {"\x08"}},
      {"Backspace sent as DEL", Key(VK_BACK, 127), {"\x08"}},
      {"Ctrl+C is a key", Key('C', 3, LEFT_CTRL_PRESSED), {"\x03"}},
      {"Ctrl+Z", Key('Z', 26, LEFT_CTRL_PRESSED), {"\x1a"}},
      {"Ctrl+@", Key('2', 0, LEFT_CTRL_PRESSED), {Extended(3)}},
      {"a letter", Key('A', L'a'), {"a"}},
      {"e acute in CP437", Key('E', L'\u00e9'), {"\x82"}},
      {"AltGr types its character",
       Key('Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED),
       {"@"}},
      {"a character without CP437 form", Key('A', L'\u0100'), {}},
      {"a held key repeats", Key('B', L'b', 0, true, 3), {"b", "b", "b"}},
      {"key up", Key('A', L'a', 0, false), {}},
      {"Shift alone", Key(VK_SHIFT, 0, SHIFT_PRESSED), {}},
      {"Ctrl alone", Key(VK_CONTROL, 0, LEFT_CTRL_PRESSED), {}},
      {"Alt alone", Key(VK_MENU, 0, LEFT_ALT_PRESSED), {}},
      {"Ctrl+Tab has no PC code", Key(VK_TAB, 0, LEFT_CTRL_PRESSED), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Texts(c.event), c.keys);
  }
}

INPUT_RECORD KeyRecord(const KEY_EVENT_RECORD& event) {
  INPUT_RECORD record = {};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent = event;
  return record;
}

INPUT_RECORD ResizeRecord() {
  INPUT_RECORD record = {};
  record.EventType = WINDOW_BUFFER_SIZE_EVENT;
  record.Event.WindowBufferSizeEvent.dwSize = COORD{70, 20};
  return record;
}

// Keys typed while the notice hides the screen are dropped; Escape, q, Q
// and Ctrl+C among them ask to leave, other keys (Alt+Q, key-up events of
// the leaving keys) do not. Without the notice every key is queued and
// none asks to leave.
TEST(ConsoleInputTest, KeysAtTheNoticeAreDroppedAndSomeAskToLeave) {
  struct Case {
    const char* what;
    std::vector<INPUT_RECORD> records;
    bool leave;
  };
  const Case cases[] = {
      {"Escape", {KeyRecord(Key(VK_ESCAPE, 27))}, true},
      {"q after others",
       {KeyRecord(Key('A', L'a')), KeyRecord(Key(VK_UP, 0)),
        KeyRecord(Key('Q', L'q'))},
       true},
      {"Q", {KeyRecord(Key('Q', L'Q', SHIFT_PRESSED))}, true},
      {"Ctrl+C", {KeyRecord(Key('C', 3, LEFT_CTRL_PRESSED))}, true},
      {"Alt+Q", {KeyRecord(Key('Q', L'q', LEFT_ALT_PRESSED))}, false},
      {"Escape and q let go",
       {KeyRecord(Key(VK_ESCAPE, 27, 0, false)),
        KeyRecord(Key('Q', L'q', 0, false))},
       false},
      {"Enter, a letter and a resize",
       {KeyRecord(Key(VK_RETURN, L'\r')), KeyRecord(Key('X', L'x')),
        ResizeRecord()},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::deque<std::string> keys;
    bool leave = false;
    TakeInputRecords(c.records.data(), c.records.size(), true, &keys, &leave);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(leave, c.leave);

    std::deque<std::string> queued;
    bool left = false;
    TakeInputRecords(c.records.data(), c.records.size(), false, &queued, &left);
    EXPECT_FALSE(left);
  }
}

TEST(ConsoleInputTest, KeysAreQueuedInOrderAndResizesReported) {
  const INPUT_RECORD records[] = {KeyRecord(Key('Q', L'q')),
                                  KeyRecord(Key(VK_HOME, 0)), ResizeRecord(),
                                  KeyRecord(Key(VK_ESCAPE, 27))};
  std::deque<std::string> keys;
  bool leave = false;
  EXPECT_TRUE(TakeInputRecords(records, 4, false, &keys, &leave));
  EXPECT_EQ(keys, (std::deque<std::string>{"q", Extended(71), "\x1b"}));
  EXPECT_FALSE(leave);
  EXPECT_FALSE(TakeInputRecords(records, 2, false, &keys, &leave));
}

Frame FrameWithStatusLine(bool blank_row_25) {
  Frame frame;
  frame.At(1, 1).ch = 'T';
  if (!blank_row_25) frame.At(25, 1).ch = 'S';
  // Blanks of any colour, and CP437's other blank, hold no character.
  frame.At(25, 2) = Cell{255, 0x1F};
  frame.At(25, 3) = Cell{' ', 0x70};
  return frame;
}

TEST(ConsoleLayoutTest, ShowsTwentyFourRowsAsTheTerminalDoes) {
  struct Case {
    int rows, cols;
    bool blank_row_25;
    bool too_small;
    int first_row, shown_rows;
  };
  const Case cases[] = {
      {25, 80, false, false, 1, 25}, {50, 120, false, false, 1, 25},
      {24, 80, true, false, 1, 24},  {24, 80, false, false, 2, 24},
      {23, 80, true, true, 1, 25},   {25, 79, true, true, 1, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    const ConsoleLayout layout =
        ConsoleLayoutOf(c.rows, c.cols, FrameWithStatusLine(c.blank_row_25));
    EXPECT_EQ(layout.too_small, c.too_small);
    if (c.too_small) continue;
    EXPECT_EQ(layout.first_row, c.first_row);
    EXPECT_EQ(layout.shown_rows, c.shown_rows);
  }
}

// The cursor a program left in a window of 80 x 24 is the model's row
// that the window's row showed: one more where rows 2 to 25 are shown.
TEST(ConsoleLayoutTest, TheCursorReadBackKeepsTheView) {
  struct Case {
    bool blank_row_25;
    SMALL_RECT window;
    COORD cursor;
    int row, col;
  };
  const Case cases[] = {
      {false, {0, 0, 79, 23}, {11, 6}, 8, 12},
      {true, {0, 0, 79, 23}, {11, 6}, 7, 12},
      {false, {0, 100, 79, 123}, {0, 123}, 25, 1},
      {true, {0, 100, 79, 123}, {79, 100}, 1, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursor.Y) + " of a window from " +
                 std::to_string(c.window.Top) +
                 (c.blank_row_25 ? ", row 25 blank" : ", row 25 written"));
    const ConsoleLayout layout =
        ConsoleLayoutOf(24, 80, FrameWithStatusLine(c.blank_row_25));
    const Display::CursorPosition cursor =
        ModelCursorOf(layout, c.cursor, c.window);
    EXPECT_EQ(cursor.row, c.row);
    EXPECT_EQ(cursor.col, c.col);
  }
}

TEST(ConsoleLayoutTest, TheNoticeFitsTheWindow) {
  for (int cols : {10, 40, 79}) {
    for (const std::string& line : ConsoleNoticeLines(20, cols)) {
      EXPECT_LE(line.size(), static_cast<size_t>(cols)) << line;
    }
  }
  std::string all;
  for (const std::string& line : ConsoleNoticeLines(20, 79)) all += line + " ";
  EXPECT_NE(all.find("80 x 24"), std::string::npos) << all;
  EXPECT_NE(all.find("79 x 20"), std::string::npos) << all;
}

TEST(ConsoleCellTest, GlyphsAndColoursWithoutBlink) {
  struct Case {
    uint8_t ch, attr;
    wchar_t glyph;
    WORD attributes;
  };
  const Case cases[] = {
      {'A', 0x07, L'A', 0x07},
      {0x01, 0x1E, L'\u263A', 0x1E},  // yellow on blue
      {0xC4, 0xB1, L'\u2500', 0x31},  // blinking: shown without blink
      {0xDB, 0xFF, L'\u2588', 0x7F},
      {0x00, 0x00, L' ', 0x00},
  };
  for (const Case& c : cases) {
    const CHAR_INFO info = ConsoleCellOf(Cell{c.ch, c.attr});
    EXPECT_EQ(info.Char.UnicodeChar, c.glyph) << int{c.ch};
    EXPECT_EQ(info.Attributes, c.attributes) << int{c.ch};
  }
}

// The console display itself in a console window of 80 x 24 (which ctest
// gives it through a terminal of its own): after a program has left the
// cursor on the window's row 7, column 12, the cursor read back is row 8
// of a screen whose status line holds text (rows 2 to 25 shown) and row 7
// of one whose row 25 is blank.
TEST(ConsoleWindowTest, CursorReadBackKeepsTheViewOf24Rows) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  ASSERT_TRUE(GetConsoleMode(out, &mode)) << "no console to run in";
  const SMALL_RECT window = {0, 0, 79, 23};
  SetConsoleWindowInfo(out, TRUE, &window);
  ASSERT_TRUE(SetConsoleScreenBufferSize(out, COORD{80, 24}));
  SetConsoleWindowInfo(out, TRUE, &window);
  struct Case {
    const char* what;
    bool status_line;
    int row;
  };
  const Case cases[] = {
      {"rows 2 to 25", true, 8},
      {"rows 1 to 24", false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    std::unique_ptr<ConsoleDisplay> display = ConsoleDisplay::Open(&error);
    ASSERT_NE(display, nullptr) << error;
    TestCells cells;
    cells.Put(3, 5, "A) PLAY [File] ");
    if (c.status_line) cells.Put(25, 1, "Please, choose the program [A to B]");
    display->Present(cells);
    display->Suspend();
    // What a program run meanwhile does with the cursor.
    CONSOLE_SCREEN_BUFFER_INFO info;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
    ASSERT_EQ(info.srWindow.Bottom - info.srWindow.Top + 1, 24);
    SetConsoleCursorPosition(out,
                             COORD{static_cast<SHORT>(info.srWindow.Left + 11),
                                   static_cast<SHORT>(info.srWindow.Top + 6)});
    const std::optional<Display::CursorPosition> cursor =
        display->ResumeAskingCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->row, c.row);
    EXPECT_EQ(cursor->col, 12);
    display->Finish(cells);
  }
}

}  // namespace
}  // namespace routepik
