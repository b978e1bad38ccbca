/*
 * Prints, moves and colours through the console's free functions, then reads characters,
 * attributes and cursor back from the model that Screen() returns. The rules checked are where a
 * text lands, when rows 1 to 24 scroll without row 25, what control characters do, and what
 * reaches the display only on PresentScreen. Several tests rely on the starting state without
 * setting it: a blank screen, cursor at 1, 1 and colours 7 on 0. A test that loops over a case
 * table keeps one screen for the whole loop, so a case must clear or place what it depends on.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

// A text of n distinct-looking characters: "ABC...Z" repeated.
std::string Letters(int n) {
  std::string text;
  // The letters restart after 26, so Letters(80) ends in 'B' (79 % 26 = 1) and its first and last
  // characters differ, which lets a test tell the two ends apart.
  for (int i = 0; i < n; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

// Puts the cursor at (row, col); col 81 is reached the only way there is,
// by writing into column 80.
void PlaceCursor(int row, int col) {
  if (col == ScreenModel::kPendingColumn) {
    MoveCursor(row, 80);
    // MoveCursor refuses column 81, so one character goes into column 80. The '#' stays there, and
    // a test that starts from the pending column must not expect a blank cell in it.
    PrintText("#");
  } else {
    MoveCursor(row, col);
  }
}

void ExpectCursor(int row, int col) {
  EXPECT_EQ(Screen().cursor_row(), row);
  EXPECT_EQ(Screen().cursor_col(), col);
}

class ScreenTest : public ProgramTest {};

TEST_F(ScreenTest, PlacementOfPrintedTexts) {
  // Two rules meet here. A text that does not fit into the rest of its row starts on the next one:
  // 10 letters at column 75 would need columns 75 to 84, so they go to row 6. At column 1 a new
  // row would gain nothing, so a longer text is written in place and wraps: 256 = 3 * 80 + 16 ends
  // in column 16 of the fourth row.
  struct Case {
    const char* name;
    int row, col;  // cursor before
    int length;    // of the text printed with PrintText
    int first_row, first_col, last_row, last_col;  // first and last cell
    int end_row, end_col;                          // cursor after
  } cases[] = {
      {"fills a row, ends pending", 5, 1, 80, 5, 1, 5, 80, 5, 81},
      {"too long at 75: next row first", 5, 75, 10, 6, 1, 6, 10, 6, 11},
      {"fits exactly into 75 to 80", 5, 75, 6, 5, 75, 5, 80, 5, 81},
      {"100 at column 1 wraps, no line end", 3, 1, 100, 3, 1, 4, 20, 4, 21},
      {"256 at column 1 wraps in place", 1, 1, 256, 1, 1, 4, 16, 4, 17},
      {"256 at column 2: next row first", 1, 2, 256, 2, 1, 5, 16, 5, 17},
      {"255 at column 1 fits the test's size", 1, 1, 255, 1, 1, 4, 15, 4, 16},
      {"one character from pending", 5, 81, 1, 6, 1, 6, 1, 6, 2},
      {"81 at column 1 wraps", 7, 1, 81, 7, 1, 8, 1, 8, 2},
      {"status line of 80 ends pending", 25, 1, 80, 25, 1, 25, 80, 25, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    PlaceCursor(c.row, c.col);
    const std::string text = Letters(c.length);
    PrintText(text);
    EXPECT_EQ(Screen().At(c.first_row, c.first_col).ch, text.front());
    EXPECT_EQ(Screen().At(c.last_row, c.last_col).ch, text.back());
    ExpectCursor(c.end_row, c.end_col);
    // Only a case that began on a later row has an old cell to check. From column 81 there is
    // none, since cells end at column 80.
    if (c.first_row > c.row && c.col <= 80) {
      // The line end before the text left the rest of the old row alone.
      EXPECT_EQ(Screen().At(c.row, c.col).ch, ' ');
    }
  }
}

TEST_F(ScreenTest, EmptyTextsAndLineEndsFromThePendingColumn) {
  // Fills row 1 from the starting position. The cursor then waits in column 81 instead of moving
  // on, and the rest of the test depends on that.
  PrintText(Letters(80));
  ExpectCursor(1, 81);
  PrintText("");  // an empty text fits anywhere and writes nothing
  ExpectCursor(1, 81);
  PrintLine("");  // one row down only: no empty row after a full row
  ExpectCursor(2, 1);
  PrintLine("x");
  ExpectCursor(3, 1);
  EXPECT_EQ(Row(2), "x" + std::string(79, ' '));
}

// Rows 1 to 25 hold "Row 1" ... "Row 25" in 7 on 0.
void FillNumberedRows() {
  // The colours come first because ClearScreen fills the cells with the current pair. The pair
  // stays in force for the caller, and the cursor ends behind "Row 25", so callers place it anew.
  SetColor(7, 0);
  ClearScreen();
  for (int r = 1; r <= 25; ++r) {
    MoveCursor(r, 1);
    PrintText("Row " + std::to_string(r));
  }
}

std::string Padded(const std::string& text) {
  // The text may hold at most 80 characters: the subtraction is unsigned, so a longer one would
  // ask for a huge count of blanks.
  return text + std::string(80 - text.size(), ' ');
}

TEST_F(ScreenTest, LineEndOnRow24ScrollsRows1To24Only) {
  FillNumberedRows();
  // A second colour pair tells the row that scrolls in, which must be 11 on 1, from row 25, which
  // must keep its 7 on 0.
  SetColor(11, 1);
  MoveCursor(24, 1);
  PrintLine("new");
  ExpectCursor(24, 1);
  EXPECT_EQ(Row(1), Padded("Row 2"));
  EXPECT_EQ(Row(22), Padded("Row 23"));
  // "new" covers only the first three characters of "Row 24", and the line end then moves the
  // mixed row up by one.
  EXPECT_EQ(Row(23), Padded("new 24"));
  ExpectRow(24, std::string(80, ' '), 11, 1);
  ExpectRow(25, Padded("Row 25"), 7, 0);
}

TEST_F(ScreenTest, LineEndOnRow25ScrollsTheWindowAndKeepsRow25) {
  FillNumberedRows();
  MoveCursor(25, 1);
  PrintLine("status");
  ExpectCursor(24, 1);
  EXPECT_EQ(Row(1), Padded("Row 2"));
  EXPECT_EQ(Row(23), Padded("Row 24"));
  EXPECT_EQ(Row(24), std::string(80, ' '));
  // "status" is as long as "Row 25", so nothing of the old text shows behind it.
  EXPECT_EQ(Row(25), Padded("status"));
}

TEST_F(ScreenTest, TextAfterAFullStatusLineScrollsTheWindow) {
  FillNumberedRows();
  MoveCursor(25, 1);
  const std::string status(80, '=');
  // Filling row 25 scrolls nothing by itself. The line end stays pending until the next text,
  // which then scrolls the window and starts on row 24.
  PrintText(status);
  ExpectCursor(25, 81);
  PrintText("next");
  EXPECT_EQ(Row(25), status);
  EXPECT_EQ(Row(23), Padded("Row 24"));
  EXPECT_EQ(Row(24), Padded("next"));
  ExpectCursor(24, 5);
}

TEST_F(ScreenTest, LongTextWrapsAndScrollsAtTheBottomOfTheWindow) {
  FillNumberedRows();
  MoveCursor(24, 1);
  // The first 80 letters fill row 24, the wrap scrolls them to row 23, and the other five,
  // "CDEFG", start the new row 24, leaving the cursor in column 6.
  PrintText(Letters(85));
  EXPECT_EQ(Row(23), Letters(80));
  EXPECT_EQ(Row(24), Padded(Letters(85).substr(80)));
  EXPECT_EQ(Row(25), Padded("Row 25"));
  ExpectCursor(24, 6);
}

TEST_F(ScreenTest, ControlCharactersMoveTheCursor) {
  // Tab stops lie 8 columns apart (1, 9, 17), and a tab on a stop goes on to the next. Codes 28 to
  // 31 treat rows 1 to 24 and row 25 as separate areas: they do not cross between them and do not
  // scroll, so at an edge the cursor stays.
  struct Case {
    const char* name;
    int row, col;
    char code;
    int end_row, end_col;
  } cases[] = {
      {"bell stays", 5, 5, 7, 5, 5},
      {"tab from 1 to 9", 5, 1, 9, 5, 9},
      {"tab from 8 to 9", 5, 8, 9, 5, 9},
      {"tab from 9 is at least one blank", 5, 9, 9, 5, 17},
      {"tab from 80 ends pending", 5, 80, 9, 5, 81},
      {"line feed", 5, 5, 10, 6, 1},
      {"carriage return is a line end too", 5, 5, 13, 6, 1},
      {"11 homes", 5, 5, 11, 1, 1},
      {"28 right", 5, 5, 28, 5, 6},
      {"28 from 80 to the next row", 5, 80, 28, 6, 1},
      {"28 stays at 80 of row 24", 24, 80, 28, 24, 80},
      {"28 stays at 80 of row 25", 25, 80, 28, 25, 80},
      {"29 left", 5, 5, 29, 5, 4},
      {"29 from 1 to 80 above", 5, 1, 29, 4, 80},
      {"29 stays at 1 of row 1", 1, 1, 29, 1, 1},
      {"29 stays at 1 of row 25", 25, 1, 29, 25, 1},
      {"30 up", 5, 5, 30, 4, 5},
      {"30 from 24", 24, 5, 30, 23, 5},
      {"30 stays on row 1", 1, 5, 30, 1, 5},
      {"30 stays on row 25", 25, 5, 30, 25, 5},
      {"31 down", 5, 5, 31, 6, 5},
      {"31 from 23", 23, 5, 31, 24, 5},
      {"31 stays on row 24", 24, 5, 31, 24, 5},
      {"31 stays on row 25", 25, 5, 31, 25, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    FillNumberedRows();
    const std::string before = Row(c.row);
    MoveCursor(c.row, c.col);
    PrintText(std::string(1, c.code));
    ExpectCursor(c.end_row, c.end_col);
    // Tab is left out because it writes blanks: from column 1 it wipes the "Row 5" printed there.
    if (c.code != 9) {
      EXPECT_EQ(Row(c.row), before) << "nothing is shown";
    }
  }
}

TEST_F(ScreenTest, TabWritesBlanksInTheCurrentColours) {
  PrintText("ab");
  SetColor(11, 1);
  // The tab starts in column 3 and runs to the stop at 9, so six blanks fill columns 3 to 8 and
  // 'c' lands in 9. The blanks take the new pair, while "ab" keeps the old one.
  PrintText("\tc");
  ExpectRow(1, "ab", 7, 0);
  ExpectSpan(1, 3, "      c", 11, 1);
  ExpectCursor(1, 10);
}

TEST_F(ScreenTest, BellRingsWithoutWritingAndIsDeliveredOnPresent) {
  // The count is compared as a difference, so the test does not depend on where it starts. One
  // ring comes from the \a inside the text and one from SoundBell, and the display hears of both
  // only at PresentScreen.
  const int rung = Screen().bell_count();
  PrintText("a\ab");
  SoundBell();
  EXPECT_EQ(Screen().bell_count(), rung + 2);
  EXPECT_EQ(Row(1), Padded("ab"));
  EXPECT_EQ(keys().bells(), 0);
  PresentScreen();
  EXPECT_EQ(keys().bells(), 2);
  EXPECT_EQ(keys().presents(), 1);
}

TEST_F(ScreenTest, FormFeedClearsLikeClearScreen) {
  FillNumberedRows();
  SetColor(1, 11);
  MoveCursor(25, 70);
  PrintText("\fX");
  EXPECT_EQ(Row(1), Padded("X"));
  // Row 25 is included: a form feed clears the status row too. Row 1 is compared above, because
  // the X printed after the clearing stands there.
  for (int r = 2; r <= 25; ++r) ExpectRow(r, std::string(80, ' '), 1, 11);
  ExpectCursor(1, 2);
}

TEST_F(ScreenTest, EveryOtherCodeIsPrintable) {
  std::string codes;
  for (int code = 0; code < 256; ++code) {
    const bool acted_on =
        code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
    if (!acted_on) codes += static_cast<char>(code);
  }
  // Guards the condition above: 1 + 5 + 4 = 10 codes are acted on. A code wrongly kept, such as
  // 12, would clear the screen in the middle of the run.
  ASSERT_EQ(codes.size(), 256u - 10u);
  MoveCursor(1, 1);
  for (const char c : codes) {
    PrintText(std::string(1, c));
  }
  std::string shown;
  for (int r = 1; r <= 4; ++r) shown += Row(r);
  EXPECT_EQ(shown.substr(0, codes.size()), codes);
  // 246 characters fill three rows (240) and six columns of row 4, so the cursor stands in column
  // 7.
  ExpectCursor(4, static_cast<int>(codes.size()) - 240 + 1);
}

TEST_F(ScreenTest, AttributesOfTheColourPairs) {
  // The expected bytes keep the low four bits of fg, the low three of bg shifted by four, and 0x80
  // for fg of 16 or more. For 30 on 1 that is 0x0E + 0x10 + 0x80 = 0x9E.
  struct Case {
    int fg, bg;
    uint8_t attr;
  } cases[] = {
      {7, 0, 0x07},   // light grey on black
      {11, 1, 0x1B},  // light cyan on blue
      {1, 11, 0x31},  // blue on cyan: background 11 shows as 3
      {0, 11, 0x30},  // black on cyan
      {7, 1, 0x17},   // light grey on blue
      {30, 1, 0x9E},  // blinking yellow on blue
      {15, 15, 0x7F}, {16, 0, 0x80}, {31, 8, 0x8F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fg << " on " << c.bg);
    EXPECT_EQ(AttributeOf(c.fg, c.bg), c.attr);
    SetColor(c.fg, c.bg);
    EXPECT_EQ(Screen().fg(), c.fg);  // the pair is stored unchanged
    EXPECT_EQ(Screen().bg(), c.bg);
    ClearScreen();
    PrintText("x");
    // Column 40 is touched by ClearScreen alone, and cell 1, 1 by PrintText, so both ways of
    // writing an attribute are checked.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(AttrAt(r, 40), c.attr) << r;
    EXPECT_EQ(AttrAt(1, 1), c.attr);
  }
}

TEST_F(ScreenTest, SetColorDoesNotChangeTheScreen) {
  PrintText("abc");
  SetColor(11, 1);
  ExpectRow(1, "abc", 7, 0);
  ExpectCursor(1, 4);
}

TEST_F(ScreenTest, OutOfRangeArgumentsFailAndChangeNothing) {
  SetColor(11, 1);
  MoveCursor(3, 4);
  // A copy of the whole model, against which each refused call is compared cell by cell.
  const ScreenModel before = Screen();
  struct Case {
    const char* name;
    void (*call)();
  } cases[] = {
      {"SetColor 32, 1", [] { SetColor(32, 1); }},
      {"SetColor 1, 16", [] { SetColor(1, 16); }},
      {"SetColor -1, 0", [] { SetColor(-1, 0); }},
      {"SetColor 0, -1", [] { SetColor(0, -1); }},
      {"MoveCursor 0, 1", [] { MoveCursor(0, 1); }},
      {"MoveCursor 26, 1", [] { MoveCursor(26, 1); }},
      {"MoveCursor 1, 0", [] { MoveCursor(1, 0); }},
      {"MoveCursor 1, 81", [] { MoveCursor(1, 81); }},
      {"SetScreenSize 40, 25", [] { SetScreenSize(40, 25); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kIllegalFunctionCall);
      EXPECT_EQ(f.message(), "Illegal function call");
    }
    EXPECT_EQ(Screen().fg(), 11);
    EXPECT_EQ(Screen().bg(), 1);
    ExpectCursor(3, 4);
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        // ASSERT stops at the first differing cell, where EXPECT could report up to 2,000 of them
        // per case.
        ASSERT_EQ(Screen().At(r, col), before.At(r, col));
      }
    }
  }
  // The outermost permitted values must pass: a Failure raised here is not caught and fails the
  // test.
  MoveCursor(25, 1);
  MoveCursor(25, 80);
  ExpectCursor(25, 80);
  SetColor(31, 15);
  SetScreenSize(80, 25);
  SelectTextMode();
}

TEST_F(ScreenTest, InstallDisplayStartsABlankScreen) {
  SetColor(11, 1);
  ClearScreen();
  MoveCursor(10, 10);
  PrintText("x");
  const uint64_t version = Screen().version();
  InstallDisplay(&display());
  for (int r = 1; r <= 25; ++r) ExpectRow(r, std::string(80, ' '), 7, 0);
  ExpectCursor(1, 1);
  EXPECT_EQ(Screen().fg(), 7);
  EXPECT_EQ(Screen().bg(), 0);
  // The version must go on rising through a new installation, although colours, cursor and cells
  // start afresh.
  EXPECT_GT(Screen().version(), version);
}

TEST_F(ScreenTest, KeysComeFromTheDisplayWithoutWaiting) {
  EXPECT_EQ(ReadKey(), "");  // nothing queued: at once, empty
  keys().PushKeys("a\r");
  // The length is given because the key begins with a zero byte, at which a plain literal would
  // end. ReadKey hands both bytes back as one key.
  keys().PushKey(std::string("\0H", 2));
  EXPECT_EQ(ReadKey(), "a");
  EXPECT_EQ(ReadKey(), "\r");
  EXPECT_EQ(ReadKey(), std::string("\0H", 2));
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(Row(1), std::string(80, ' '));  // keys are never shown

  InstallDisplay(nullptr);  // no display: no key ever, nothing shown
  EXPECT_EQ(ReadKey(), "");
  EXPECT_TRUE(CurrentDisplay().InputEnded());
  PresentScreen();
}

TEST_F(ScreenTest, ConsoleTextKeepsTheColoursOnTheScreen) {
  SetColor(11, 1);
  ClearScreen();
  SetColor(7, 0);
  MoveCursor(2, 5);
  const int rung = Screen().bell_count();
  // Traced: "ab" goes to columns 5 and 6, CR returns to column 1 for 'c', and LF moves down but
  // keeps column 2 for 'd'. BS then steps back, so X replaces 'd'. PrintText differs in both line
  // characters: there each is a full line end.
  Screen().WriteConsoleText("ab\rc\nd\a\bX");
  ExpectRow(2, "c   ab", 11, 1);
  ExpectSpan(3, 2, "X", 11, 1);
  EXPECT_EQ(Screen().bell_count(), rung + 1);
  ExpectCursor(3, 3);
}

TEST_F(ScreenTest, ConsoleTextWrapsAtColumn80AndScrollsAll25Rows) {
  FillNumberedRows();
  MoveCursor(25, 79);
  // There is no pending column here: the 'y' in column 80 moves the cursor on at once, and this
  // scroll takes row 25 along, unlike PrintText's.
  Screen().WriteConsoleText("xy");  // into 79 and 80, then on to row 25 again
  EXPECT_EQ(Row(1), Padded("Row 2"));
  EXPECT_EQ(Row(24), Padded("Row 25").substr(0, 78) + "xy");
  EXPECT_EQ(Row(25), std::string(80, ' '));
  ExpectCursor(25, 1);
  Screen().WriteConsoleText("\n");
  EXPECT_EQ(Row(1), Padded("Row 3"));
  ExpectCursor(25, 1);
}

}  // namespace
}  // namespace routepik
