#include "screens/box.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "screens/expected_screen.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

struct BoxCase {
  const char* name;
  int16_t left, top, right, bottom;
  bool shadow;
  int fg, bg;  // colour pair when called
};

// Every cell holds a letter in 2 on 4, so that any cell a box writes, or
// fails to leave alone, shows.
void PaintPattern() {
  SetColor(2, 4);
  for (int r = 1; r <= 25; ++r) {
    std::string row;
    for (int c = 1; c <= 80; ++c) row += static_cast<char>('a' + (r + c) % 26);
    MoveCursor(r, 1);
    PrintText(row);
  }
}

bool OnScreen(int row, int col) {
  return row >= 1 && row <= 25 && col >= 1 && col <= 80;
}

void Expect(ExpectedScreen& e, int row, int col, uint8_t code, int fg, int bg) {
  if (OnScreen(row, col)) e.Set(row, col, code, fg, bg);
}

// The box as it must look: corners on the four edges, 196 along the top and
// bottom, 179 down both sides, and for a shadow box the 219 shadow in 0 on
// 11 on row bottom + 1 from column left + 3 to right + 2 and in columns
// right + 1 and right + 2 from row top + 1 to bottom. Cells off the screen
// are left out.
void ExpectBox(ExpectedScreen& e, const BoxCase& b) {
  Expect(e, b.top, b.left, 218, b.fg, b.bg);
  Expect(e, b.top, b.right, 191, b.fg, b.bg);
  Expect(e, b.bottom, b.left, 192, b.fg, b.bg);
  Expect(e, b.bottom, b.right, 217, b.fg, b.bg);
  for (int c = b.left + 1; c < b.right; ++c) {
    Expect(e, b.top, c, 196, b.fg, b.bg);
    Expect(e, b.bottom, c, 196, b.fg, b.bg);
  }
  for (int r = b.top + 1; r < b.bottom; ++r) {
    Expect(e, r, b.left, 179, b.fg, b.bg);
    Expect(e, r, b.right, 179, b.fg, b.bg);
  }
  if (!b.shadow) return;
  for (int c = b.left + 3; c <= b.right + 2; ++c) {
    Expect(e, b.bottom + 1, c, 219, 0, 11);
  }
  for (int r = b.top + 1; r <= b.bottom; ++r) {
    Expect(e, r, b.right + 1, 219, 0, 11);
    Expect(e, r, b.right + 2, 219, 0, 11);
  }
}

void Draw(const BoxCase& b) {
  SetColor(b.fg, b.bg);
  if (b.shadow) {
    DrawShadowBox(b.left, b.top, b.right, b.bottom);
  } else {
    DrawFrame(b.left, b.top, b.right, b.bottom);
  }
}

using BoxTest = ProgramTest;

// Every box the program draws, over a screen full of text: the edges and
// the shadow land exactly where they belong, everything else keeps its
// character and colours, the pair left behind is the caller's for a frame
// and 1 on 11 for a shadow box, and the cursor stands behind the last write
// (the last right-side bar, or the last side shadow).
TEST_F(BoxTest, DrawsEveryBoxOfTheProgramOverText) {
  const BoxCase kCases[] = {
      {"title frame", 1, 2, 80, 24, false, 11, 1},
      {"sorry question", 8, 10, 71, 14, true, 1, 11},
      {"program and options", 14, 10, 63, 13, true, 1, 11},
      {"placement question", 14, 10, 65, 12, true, 1, 11},
      {"thanks", 14, 10, 62, 13, true, 1, 11},
      {"try again", 32, 10, 49, 12, true, 1, 11},
      {"chooser options", 20, 10, 60, 12, true, 1, 11},
      {"installer directories", 9, 10, 70, 13, true, 1, 11},
      {"narrowest box", 30, 5, 32, 7, true, 7, 0},
  };
  for (const BoxCase& b : kCases) {
    SCOPED_TRACE(b.name);
    PaintPattern();
    ExpectedScreen want = ExpectedScreen::CopyOf(Screen());
    ExpectBox(want, b);
    Draw(b);
    EXPECT_TRUE(ScreenIs(want));
    if (b.shadow) {
      EXPECT_EQ(screen().fg(), 1);
      EXPECT_EQ(screen().bg(), 11);
      EXPECT_EQ(screen().cursor_row(), b.bottom);
      EXPECT_EQ(screen().cursor_col(), b.right + 3);
    } else {
      EXPECT_EQ(screen().fg(), b.fg);
      EXPECT_EQ(screen().bg(), b.bg);
      EXPECT_EQ(screen().cursor_row(), b.bottom - 1);
      EXPECT_EQ(screen().cursor_col(), b.right + 1);
    }
  }
}

// The shadow of the "Sorry" box, cell by cell as it was laid out: row 15
// from column 11 to 73, and columns 72 and 73 of rows 11 to 14, with column
// 10 of row 15 and row 10 beside the box left alone.
TEST_F(BoxTest, ShadowOfTheSorryBox) {
  SetColor(7, 0);
  ClearScreen();
  SetColor(1, 11);
  DrawShadowBox(8, 10, 71, 14);
  const uint8_t shadow_attr = ExpectedAttribute(0, 11);
  for (int c = 11; c <= 73; ++c) {
    EXPECT_EQ(screen().At(15, c), (Cell{219, shadow_attr})) << "column " << c;
  }
  for (int r = 11; r <= 14; ++r) {
    for (int c : {72, 73}) {
      EXPECT_EQ(screen().At(r, c), (Cell{219, shadow_attr}))
          << "row " << r << ", column " << c;
    }
  }
  EXPECT_EQ(screen().At(15, 10), (Cell{32, 7}));
  EXPECT_EQ(screen().At(15, 74), (Cell{32, 7}));
  EXPECT_EQ(screen().At(10, 72), (Cell{32, 7}));
  EXPECT_EQ(screen().At(16, 11), (Cell{32, 7}));
  // The frame itself is in the caller's 1 on 11.
  EXPECT_EQ(screen().At(10, 8), (Cell{218, ExpectedAttribute(1, 11)}));
  EXPECT_EQ(screen().At(14, 71), (Cell{217, ExpectedAttribute(1, 11)}));
}

// A top edge of one 196 between the corners, and a bottom shadow of two
// characters starting three columns right of the left edge.
TEST_F(BoxTest, NarrowestBoxHasOneEdgeCharacterAndAShortShadow) {
  SetColor(7, 0);
  ClearScreen();
  SetColor(1, 11);
  DrawShadowBox(10, 3, 12, 5);
  EXPECT_EQ(Row(3).substr(9, 3), "\xDA\xC4\xBF");
  EXPECT_EQ(Row(6).substr(9, 6), "   \xDB\xDB ");
}

// Boxes the program never draws: what falls off the screen is left out,
// nothing wraps or scrolls, and nothing fails.
TEST_F(BoxTest, ClipsBoxesOutsideTheScreen) {
  const BoxCase kCases[] = {
      {"shadow below row 25 and right of column 80", 74, 20, 79, 25, true, 1,
       11},
      {"frame in column 80 and on row 25", 60, 22, 80, 25, false, 11, 1},
      {"frame above and left of the screen", -2, 0, 5, 3, false, 11, 1},
      {"box wholly off the screen", 90, 30, 100, 40, true, 1, 11},
      {"box over the whole 16-bit range", -32768, -32768, 32767, 32767, true, 1,
       11},
      {"corners only, no interior", 40, 5, 41, 6, true, 1, 11},
  };
  for (const BoxCase& b : kCases) {
    SCOPED_TRACE(b.name);
    PaintPattern();
    ExpectedScreen want = ExpectedScreen::CopyOf(Screen());
    ExpectBox(want, b);
    Draw(b);
    EXPECT_TRUE(ScreenIs(want));
    if (b.shadow) {
      EXPECT_EQ(screen().fg(), 1);
      EXPECT_EQ(screen().bg(), 11);
    }
  }
}

TEST_F(BoxTest, DegenerateBoxDrawsNothing) {
  const BoxCase kCases[] = {
      {"no width", 10, 5, 10, 9, true, 7, 0},
      {"no height", 10, 5, 20, 5, true, 7, 0},
      {"turned inside out", 20, 9, 10, 5, false, 7, 0},
  };
  for (const BoxCase& b : kCases) {
    SCOPED_TRACE(b.name);
    PaintPattern();
    ExpectedScreen want = ExpectedScreen::CopyOf(Screen());
    Draw(b);
    EXPECT_TRUE(ScreenIs(want));
    EXPECT_EQ(screen().fg(), b.shadow ? 1 : b.fg);
  }
}

}  // namespace
}  // namespace routepik
