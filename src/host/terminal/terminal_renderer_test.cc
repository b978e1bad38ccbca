#include "host/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "host/terminal/frame.h"
#include "host/terminal/size_notice.h"

namespace routepik {
namespace {

// The capabilities of an xterm-like terminal, written out here so the
// tests do not depend on the machine's terminal database.
TermCaps XtermCaps(int colors) {
  TermCaps caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.sgr0 = "\x1b[m";
  caps.setaf = colors >= 16 ? "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m"
                            : "\x1b[3%p1%dm";
  caps.setab = "\x1b[4%p1%dm";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.rev = "\x1b[7m";
  caps.cnorm = "\x1b[?25h";
  caps.clear = "\x1b[H\x1b[2J";
  caps.el = "\x1b[K";
  caps.smacs = "\x0e";
  caps.rmacs = "\x0f";
  caps.acsc = "00``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.bel = "\a";
  caps.colors = colors;
  caps.am = true;
  caps.xenl = true;
  caps.bce = true;
  return caps;
}

// Everything up to and including the first full draw.
std::string Draw(TerminalRenderer* renderer, const Frame& frame) {
  std::string out;
  renderer->Render(frame, &out);
  return out;
}

TEST(TerminalRendererTest, FirstDrawClearsInLightGreyOnBlack) {
  TerminalRenderer renderer(XtermCaps(256), GlyphSet::kUtf8);
  Frame blank;
  EXPECT_EQ(Draw(&renderer, blank),
            "\x1b[m\x1b[?25h"         // plain, cursor visible
            "\x1b[m\x1b[37m\x1b[40m"  // 7 on 0
            "\x1b[H\x1b[2J");         // cleared; cursor already home
  // Nothing changed: nothing is sent.
  EXPECT_EQ(Draw(&renderer, blank), "");
}

TEST(TerminalRendererTest, SendsOnlyChangedCellsAndTheCursor) {
  TerminalRenderer renderer(XtermCaps(256), GlyphSet::kUtf8);
  Frame frame;
  Draw(&renderer, frame);

  frame.At(3, 10) = {'A', 0x07};
  frame.At(3, 11) = {'B', 0x07};
  frame.At(20, 1) = {'C', 0x07};
  frame.cursor_row = 20;
  frame.cursor_col = 2;
  // One move for the run on row 3, one for row 20, and the cursor is
  // already where the model has it.
  EXPECT_EQ(Draw(&renderer, frame), "\x1b[3;10HAB\x1b[20;1HC");

  frame.At(3, 11) = {'b', 0x07};
  frame.cursor_row = 1;
  frame.cursor_col = 1;
  EXPECT_EQ(Draw(&renderer, frame), "\x1b[3;11Hb\x1b[1;1H");

  // A short gap of unchanged cells is written again, a long one jumped.
  frame.At(7, 1) = {'a', 0x07};
  frame.At(7, 5) = {'b', 0x07};
  frame.At(7, 30) = {'c', 0x07};
  EXPECT_EQ(Draw(&renderer, frame), "\x1b[7;1Ha   b\x1b[7;30Hc\x1b[1;1H");

  // The pending column shows in column 80.
  frame.cursor_row = 5;
  frame.cursor_col = 81;
  EXPECT_EQ(Draw(&renderer, frame), "\x1b[5;80H");
}

TEST(TerminalRendererTest, ColoursOfTheProgramsPairs) {
  struct ColourCase {
    uint8_t attr;
    int colors;
    std::string sgr;
  };
  const ColourCase cases[] = {
      {0x1B, 256, "\x1b[m\x1b[96m\x1b[44m"},         // 11 on 1
      {0x1B, 8, "\x1b[m\x1b[1m\x1b[36m\x1b[44m"},    // bold on 8
      {0x31, 256, "\x1b[m\x1b[34m\x1b[46m"},         // 1 on 11
      {0x30, 256, "\x1b[m\x1b[30m\x1b[46m"},         // 0 on 11
      {0x9E, 256, "\x1b[m\x1b[93m\x1b[44m\x1b[5m"},  // 30 on 1
      {0x9E, 8, "\x1b[m\x1b[1m\x1b[33m\x1b[44m\x1b[5m"},
      {0x4C, 16, "\x1b[m\x1b[91m\x1b[41m"},  // 12 on 4
  };
  for (const ColourCase& c : cases) {
    TerminalRenderer renderer(XtermCaps(c.colors), GlyphSet::kUtf8);
    Frame frame;
    Draw(&renderer, frame);
    frame.At(1, 1) = {'x', c.attr};
    EXPECT_EQ(Draw(&renderer, frame), c.sgr + "x\x1b[1;1H")
        << int{c.attr} << " on " << c.colors;
  }
}

TEST(TerminalRendererTest, GlyphsOfEachLocale) {
  Frame frame;
  frame.At(1, 1) = {179, 0x07};  // │
  frame.At(1, 2) = {196, 0x07};  // ─
  frame.At(1, 3) = {'a', 0x07};
  frame.At(1, 4) = {27, 0x07};   // the picture of ESC, never ESC itself
  frame.At(1, 5) = {219, 0x07};  // █
  struct GlyphCase {
    GlyphSet set;
    std::string row;
  };
  const GlyphCase cases[] = {
      {GlyphSet::kUtf8,
       "\xe2\x94\x82\xe2\x94\x80"
       "a\xe2\x86\x90\xe2\x96\x88"},
      {GlyphSet::kLineDrawing,
       "\x0exq\x0f"
       "a<\x0e"
       "0"},
      {GlyphSet::kAscii, "|-a<#"},
  };
  for (const GlyphCase& c : cases) {
    TerminalRenderer renderer(XtermCaps(256), c.set);
    std::string out = Draw(&renderer, frame);
    EXPECT_NE(out.find(c.row), std::string::npos)
        << static_cast<int>(c.set) << ": " << out;
  }
}

// screen and tmux shift into the line-drawing set with SO only once it has
// been designated (enacs); without that, frames show as the letters lqqk.
TEST(TerminalRendererTest, LineDrawingSetIsDesignatedBeforeUse) {
  TermCaps caps = XtermCaps(8);
  caps.enacs = "\x1b(B\x1b)0";
  Frame frame;
  frame.At(1, 1) = {218, 0x07};  // ┌
  const struct {
    GlyphSet set;
    bool designated;
  } cases[] = {{GlyphSet::kLineDrawing, true},
               {GlyphSet::kUtf8, false},
               {GlyphSet::kAscii, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    TerminalRenderer renderer(caps, c.set);
    std::string out = Draw(&renderer, frame);
    size_t enacs = out.find(caps.enacs);
    EXPECT_EQ(enacs != std::string::npos, c.designated) << out;
    if (c.designated) {
      EXPECT_LT(enacs, out.find('\x0e')) << out;
    }
    // Drawn again from scratch (a resize, a child program), again first.
    renderer.Invalidate();
    EXPECT_EQ(Draw(&renderer, frame).find(caps.enacs) != std::string::npos,
              c.designated);
  }
}

TEST(TerminalRendererTest, NoCodeReachesTheTerminalAsAControlByte) {
  // With every capability but line drawing empty, the output is glyphs
  // alone.
  Frame frame;
  for (size_t code = 0; code < 256; ++code) {
    frame.cells[code] = {static_cast<uint8_t>(code), 0x07};
  }
  TermCaps caps;
  caps.smacs = "\x0e";
  caps.rmacs = "\x0f";
  caps.acsc = XtermCaps(8).acsc;
  for (GlyphSet set : {GlyphSet::kLineDrawing, GlyphSet::kAscii}) {
    TerminalRenderer renderer(caps, set);
    for (const char byte : Draw(&renderer, frame)) {
      const auto b = static_cast<unsigned char>(byte);
      EXPECT_TRUE((b >= 32 && b < 127) || b == 0x0e || b == 0x0f)
          << static_cast<int>(set) << " byte " << int{b};
    }
  }
  TerminalRenderer renderer(TermCaps{}, GlyphSet::kUtf8);
  std::string expected;
  for (int code = 0; code < 256; ++code) {
    AppendUtf8(GlyphOf(static_cast<unsigned char>(code)), &expected);
  }
  // Rows of 80 wrap at the edge of an 80-column terminal by themselves.
  std::string out = Draw(&renderer, frame);
  EXPECT_EQ(out.substr(0, expected.size()), expected);
}

TEST(TerminalRendererTest, BottomRightCellOfAWrappingTerminalIsNotWritten) {
  TermCaps caps = XtermCaps(8);
  caps.xenl = false;
  Frame frame;
  frame.At(25, 80) = {'Z', 0x07};
  frame.At(25, 79) = {'Y', 0x07};
  TerminalRenderer exact(caps, GlyphSet::kAscii);
  Draw(&exact, Frame{});
  EXPECT_EQ(Draw(&exact, frame), "\x1b[25;79HY\x1b[1;1H");
  // A larger terminal has room for it.
  TerminalRenderer larger(caps, GlyphSet::kAscii);
  larger.SetTerminalSize(30, 100);
  Draw(&larger, Frame{});
  EXPECT_EQ(Draw(&larger, frame), "\x1b[25;79HYZ\x1b[1;1H");
}

TEST(TerminalRendererTest, NoticeAndRelease) {
  TerminalRenderer renderer(XtermCaps(256), GlyphSet::kUtf8);
  renderer.SetTerminalSize(20, 12);
  std::string out;
  renderer.RenderNotice({"Needs", "80 x 25", "here"}, &out);
  EXPECT_EQ(out, "\x1b[m\x1b[H\x1b[2JNeeds\x1b[2;1H80 x 25\x1b[3;1Hhere");
  // After the notice everything is drawn again from a cleared terminal.
  renderer.SetTerminalSize(30, 100);
  EXPECT_NE(Draw(&renderer, Frame{}).find("\x1b[H\x1b[2J"), std::string::npos);

  out.clear();
  renderer.RenderRelease(CursorAtRelease::kBelowScreen, &out);
  EXPECT_EQ(out, "\x1b[m\x1b[?25h\x1b[26;1H");
}

// The notice fits every width from 20 columns on, whole, without touching
// the last column; a size is never split.
TEST(TerminalRendererTest, SmallTerminalNoticeFitsItsWidth) {
  const std::string kWhole =
      "This program needs a terminal of 80 x 24; this one is ";
  for (int cols = 20; cols <= 100; ++cols) {
    for (int rows : {6, 20, 23, 24}) {
      if (cols >= 80 && rows >= 24) continue;
      SCOPED_TRACE(::testing::Message() << cols << " x " << rows);
      TerminalRenderer renderer(XtermCaps(256), GlyphSet::kUtf8);
      renderer.SetTerminalSize(rows, cols);
      std::string out;
      renderer.RenderNotice(SmallTerminalNotice(rows, cols), &out);
      const std::string prefix = "\x1b[m\x1b[H\x1b[2J";
      ASSERT_EQ(out.substr(0, prefix.size()), prefix);
      std::string joined;
      size_t pos = prefix.size();
      for (int row = 1; pos < out.size(); ++row) {
        std::string move = "\x1b[" + std::to_string(row + 1) + ";1H";
        size_t next = out.find(move, pos);
        std::string line = out.substr(pos, next - pos);
        EXPECT_LE(line.size(), static_cast<size_t>(cols - 1)) << line;
        EXPECT_LE(row, rows);
        joined += (joined.empty() ? "" : " ") + line;
        pos = next == std::string::npos ? out.size() : next + move.size();
      }
      EXPECT_EQ(joined, kWhole + std::to_string(cols) + " x " +
                            std::to_string(rows) +
                            ". Please enlarge it. Escape quits.");
    }
  }
}

// The program's end leaves the cursor where the model has it, on a
// terminal of 25 rows as on a taller one, and sends nothing that scrolls.
TEST(TerminalRendererTest, EndLeavesTheCursorAtTheModelsCursor) {
  struct Case {
    const char* name;
    int rows;
    int cursor_row, cursor_col;
    const char* expected_tail;
  };
  const Case cases[] = {
      {"error exit, 25 rows", 25, 6, 1, "\x1b[6;1H"},
      {"error exit, 40 rows", 40, 6, 1, "\x1b[6;1H"},
      {"completed open", 25, 1, 1, "\x1b[1;1H"},
      {"usage prompt", 25, 24, 55, "\x1b[24;55H"},
      {"status line, pending column", 25, 25, 81, "\x1b[25;80H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRenderer renderer(XtermCaps(256), GlyphSet::kAscii);
    renderer.SetTerminalSize(c.rows, 80);
    Frame frame;
    frame.At(2, 1) = Cell{'E', 7};
    frame.At(25, 80) = Cell{'Z', 0x1B};
    frame.cursor_row = c.cursor_row;
    frame.cursor_col = c.cursor_col;
    Draw(&renderer, frame);
    std::string out;
    renderer.RenderRelease(CursorAtRelease::kModelCursor, &out);
    EXPECT_EQ(out, std::string("\x1b[m\x1b[?25h") + c.expected_tail);
  }
}

// On a terminal of exactly 25 rows the prompt that follows a signal must
// not scroll the screen's first row away: an empty row 25 takes it; a row 25 in
// use (text, or a coloured background) is kept by a line end below it.
TEST(TerminalRendererTest, ReleaseOnTwentyFiveRowsKeepsRowOne) {
  struct Case {
    const char* name;
    Cell row25_cell;  // written into column 40 of row 25
    const char* expected_tail;
  };
  const Case cases[] = {
      {"empty row 25", Cell{32, 7}, "\x1b[25;1H"},
      {"text on row 25", Cell{'P', 7}, "\x1b[25;1H\r\n"},
      {"blue row 25", Cell{32, 0x1B}, "\x1b[25;1H\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRenderer renderer(XtermCaps(256), GlyphSet::kAscii);
    renderer.SetTerminalSize(25, 80);
    Frame frame;
    frame.At(1, 1) = Cell{'R', 7};
    frame.At(25, 40) = c.row25_cell;
    Draw(&renderer, frame);
    std::string out;
    renderer.RenderRelease(CursorAtRelease::kBelowScreen, &out);
    EXPECT_EQ(out, std::string("\x1b[m\x1b[?25h") + c.expected_tail);
  }
}

// What an xterm-like terminal shows after the bytes of XtermCaps: its
// cells, each a character and the colours it is shown in. Only what the
// renderer sends with those capabilities is understood; anything else
// fails the test.
class ShownTerminal {
 public:
  struct Shown {
    char ch = ' ';
    int fg = 7, bg = 0;  // PC colours; the terminal's default is 7 on 0
    bool operator==(const Shown&) const = default;
  };

  ShownTerminal(int rows, int cols, bool bce)
      : rows_(rows),
        cols_(cols),
        bce_(bce),
        cells_(static_cast<size_t>(rows * cols)) {}

  void Take(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      if (bytes[i] != '\x1b') {
        Put(bytes[i++]);
        continue;
      }
      const size_t end = bytes.find_first_of("HJKmhl", i);
      ASSERT_NE(end, std::string::npos) << bytes.substr(i);
      Sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
      i = end + 1;
    }
  }
  const Shown& At(int row, int col) const {
    return cells_[static_cast<size_t>((row - 1) * cols_ + col - 1)];
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }

 private:
  static constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

  Shown& Cell(int row, int col) {
    return cells_[static_cast<size_t>((row - 1) * cols_ + col - 1)];
  }
  // What an erase leaves: without bce, the terminal's own colours.
  Shown Erased() const { return {' ', 7, bce_ ? bg_ : 0}; }
  void Put(char c) {
    if (pending_) {
      pending_ = false;
      col_ = 1;
      ++row_;
    }
    ASSERT_LE(row_, rows_);
    Cell(row_, col_) = {c, fg_, bg_};
    if (col_ == cols_) {
      pending_ = true;
    } else {
      ++col_;
    }
  }
  void Sequence(const std::string& params, char final) {
    if (final == 'H') {
      row_ = col_ = 1;
      if (!params.empty()) {
        ASSERT_EQ(std::sscanf(params.c_str(), "%d;%d", &row_, &col_), 2);
      }
      ASSERT_LE(row_, rows_) << "a row below the terminal";
      pending_ = false;
    } else if (final == 'J') {
      ASSERT_EQ(params, "2");
      std::fill(cells_.begin(), cells_.end(), Erased());
    } else if (final == 'K') {
      ASSERT_EQ(params, "");
      for (int col = col_; col <= cols_; ++col) Cell(row_, col) = Erased();
    } else if (final == 'm') {
      const int n = params.empty() ? 0 : std::stoi(params);
      if (n == 0) {
        fg_ = 7;
        bg_ = 0;
      } else if (n >= 30 && n <= 37) {
        fg_ = kPcOfAnsi[n - 30];
      } else if (n >= 90 && n <= 97) {
        fg_ = kPcOfAnsi[n - 90] + 8;
      } else if (n >= 40 && n <= 47) {
        bg_ = kPcOfAnsi[n - 40];
      } else {
        FAIL() << "SGR " << params;
      }
    } else {
      ASSERT_EQ(params, "?25");  // the cursor shown
    }
  }

  int rows_, cols_;
  bool bce_;
  std::vector<Shown> cells_;
  int row_ = 1, col_ = 1;
  bool pending_ = false;
  int fg_ = 7, bg_ = 0;
};

// The model's cells as a terminal must show them: the character and its
// background, and the foreground where there is a character; beyond them
// black blanks.
void ExpectShows(const ShownTerminal& terminal, const Frame& frame) {
  for (int row = 1; row <= terminal.rows(); ++row) {
    for (int col = 1; col <= terminal.cols(); ++col) {
      const ShownTerminal::Shown& shown = terminal.At(row, col);
      SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << col);
      if (row > Frame::kRows || col > Frame::kCols) {
        ASSERT_EQ(shown.ch, ' ');
        ASSERT_EQ(shown.bg, 0);
        continue;
      }
      const Cell& cell = frame.At(row, col);
      ASSERT_EQ(shown.ch, static_cast<char>(cell.ch));
      ASSERT_EQ(shown.bg, (cell.attr >> 4) & 7);
      if (cell.ch != ' ') {
        ASSERT_EQ(shown.fg, cell.attr & 15);
      }
    }
  }
}

// A frame in one colour pair throughout, with a line of text.
Frame Filled(uint8_t attr, const std::string& text, int row, int col) {
  Frame frame;
  for (Cell& cell : frame.cells) cell = {32, attr};
  for (size_t i = 0; i < text.size(); ++i) {
    frame.At(row, col + static_cast<int>(i)) = {static_cast<uint8_t>(text[i]),
                                                attr};
  }
  return frame;
}

// On a terminal of exactly 24 rows: rows 1 to 24 of a screen whose row 25
// holds no character (blue blanks there are none), rows 2 to 25 of any
// other, with the cursor one row up; switching draws everything again, and
// nothing is ever placed below the terminal.
TEST(TerminalRendererTest, TwentyFourRowsShowAllButOneRowOfTheScreen) {
  Frame frame = Filled(0x1B, "", 1, 1);
  for (int row = 1; row <= 24; ++row) {
    const std::string text = "row " + std::to_string(row);
    for (size_t i = 0; i < text.size(); ++i) {
      frame.At(row, 3 + static_cast<int>(i)) = {static_cast<uint8_t>(text[i]),
                                                0x1F};
    }
  }
  Frame with_status = frame;
  for (int col = 1; col <= 6; ++col) {
    with_status.At(25, col) = {static_cast<uint8_t>("STATUS"[col - 1]), 0x1B};
  }
  struct Step {
    const char* name;
    const Frame* frame;
    int cursor_row, cursor_col;
    int first_row;  // the screen's row on terminal row 1
  };
  const Step steps[] = {
      {"row 25 blank, coloured", &frame, 24, 68, 1},
      {"a status line", &with_status, 11, 33, 2},
      {"the cursor on the title row", &with_status, 1, 5, 2},
      {"the status line gone", &frame, 6, 1, 1},
  };
  TerminalRenderer renderer(XtermCaps(256), GlyphSet::kAscii);
  renderer.SetTerminalSize(24, 80);
  ShownTerminal terminal(24, 80, true);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Frame f = *step.frame;
    f.cursor_row = step.cursor_row;
    f.cursor_col = step.cursor_col;
    terminal.Take(Draw(&renderer, f));
    for (int row = 1; row <= 24; ++row) {
      const int model_row = row + step.first_row - 1;
      for (int col = 1; col <= 80; ++col) {
        SCOPED_TRACE(::testing::Message() << "row " << row << ", col " << col);
        ASSERT_EQ(terminal.At(row, col).ch,
                  static_cast<char>(f.At(model_row, col).ch));
        ASSERT_EQ(terminal.At(row, col).bg, 1);
      }
    }
    EXPECT_EQ(terminal.cursor_row(),
              std::max(1, step.cursor_row - step.first_row + 1));
    EXPECT_EQ(terminal.cursor_col(), step.cursor_col);
  }
  // The end leaves the cursor where the terminal shows the model's.
  Frame f = with_status;
  f.cursor_row = 11;
  f.cursor_col = 33;
  terminal.Take(Draw(&renderer, f));
  std::string out;
  renderer.RenderRelease(CursorAtRelease::kModelCursor, &out);
  EXPECT_EQ(out, "\x1b[m\x1b[?25h\x1b[10;33H");
}

// The cursor is shown without touching its blinking or shape: of a cnorm
// that sets DECTCEM, alone or among other modes, only ESC [ ? 25 h is
// sent; a cnorm that shows the cursor some other way is sent whole, and a
// terminal without one gets nothing.
TEST(TerminalRendererTest, TheCursorKeepsItsBlinking) {
  struct Case {
    const char* cnorm;
    const char* sent;
  };
  const Case cases[] = {
      {"\x1b[?12l\x1b[?25h", "\x1b[?25h"},
      {"\x1b[?12;25h", "\x1b[?25h"},
      {"\x1b[?25h\x1b[?0c", "\x1b[?25h"},
      {"\x1b`1", "\x1b`1"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cnorm);
    TermCaps caps = XtermCaps(256);
    caps.cnorm = c.cnorm;
    TerminalRenderer renderer(caps, GlyphSet::kUtf8);
    std::string out;
    renderer.RenderRelease(CursorAtRelease::kInPlace, &out);
    EXPECT_EQ(out, std::string("\x1b[m") + c.sent);
  }
}

// The cursor is only shown (and hidden), on the terminals users have: of
// each terminfo entry's cnorm and civis, only DECTCEM (ESC [ ? 25 h and l)
// is sent where they hold it; no other sequence that touches the cursor's
// shape or blinking (xterm's ESC [ ? 12 l, screen's and tmux's ESC [ 34 h,
// the Linux console's ESC [ ? 0 c) leaves the renderer, from the first
// frame to every way of giving the terminal back.
TEST(TerminalRendererTest, OnlyShowsTheCursorOnEveryTerminal) {
  struct Case {
    const char* term;
    bool shows;  // its cnorm holds ESC [ ? 25 h
  };
  const Case cases[] = {
      {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true},
      {"linux", true},          {"vt100", false},
  };
  // Any set or reset of a mode, private or not, and any cursor style.
  const std::regex cursor_sequence("\x1b\\[\\??[0-9;]*[hlc]|\x1b\\[[0-9]* q");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    std::string error;
    std::optional<TermCaps> caps = TermCaps::Load(c.term, -1, &error);
    ASSERT_TRUE(caps) << error;
    TerminalRenderer renderer(*caps, GlyphSet::kUtf8);
    Frame frame = Filled(0x1B, "A) PLAY [File] /V", 3, 4);
    std::string out = Draw(&renderer, frame);
    renderer.RenderRelease(CursorAtRelease::kInPlace, &out);
    renderer.Invalidate();
    frame.At(4, 4) = {'B', 0x17};
    out += Draw(&renderer, frame);
    renderer.RenderRelease(CursorAtRelease::kModelCursor, &out);
    renderer.RenderRelease(CursorAtRelease::kBelowScreen, &out);
    std::vector<std::string> sent;
    for (auto it =
             std::sregex_iterator(out.begin(), out.end(), cursor_sequence);
         it != std::sregex_iterator(); ++it) {
      sent.push_back(it->str());
    }
    // Shown at each first frame and at each release, with DECTCEM alone.
    const std::vector<std::string> expected(c.shows ? 5 : 0, "\x1b[?25h");
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(renderer.caps().civis, caps->civis.empty() ? "" : "\x1b[?25l");
  }
}

// A screen cleared whole in one colour pair (as after a choice) is sent as
// the terminal's clear in that pair, where it clears in the current
// background, then only what else it shows; beyond the screen on a larger
// terminal the clear's colour is erased again. Where the terminal cannot
// do either, as blanks. Either way the terminal shows the model's cells.
TEST(TerminalRendererTest, ClearedScreenIsSentAsAClear) {
  // The chooser's screen: the title bar 1 on 11, the list 11 on 1.
  Frame chooser = Filled(0x1B, "A) PLAY [File] /V", 3, 4);
  for (int col = 1; col <= Frame::kCols; ++col) chooser.At(1, col) = {32, 0x31};
  chooser.At(1, 25) = {'R', 0x31};
  const std::string kClear = "\x1b[H\x1b[2J";
  const std::string kGrey = "\x1b[m\x1b[37m\x1b[40m";
  std::string beyond_rows = kGrey;
  for (int row = 26; row <= 30; ++row) {
    beyond_rows += "\x1b[" + std::to_string(row) + ";1H\x1b[K";
  }
  std::string beyond_columns = kGrey;
  for (int row = 1; row <= 25; ++row) {
    beyond_columns += "\x1b[" + std::to_string(row) + ";81H\x1b[K";
  }
  struct Case {
    const char* what;
    Frame frame;
    bool bce, el;
    int rows, cols;
    std::string expected;  // empty: not a clear, sent as blanks
  };
  const Case cases[] = {
      {"cleared in 7 on 0", Filled(0x07, "", 1, 1), true, true, 25, 80,
       kGrey + kClear},
      {"cleared in 15 on 1, one word", Filled(0x1F, "Done", 12, 38), true, true,
       25, 80, "\x1b[m\x1b[97m\x1b[44m" + kClear + "\x1b[12;38HDone\x1b[1;1H"},
      {"more rows, 7 on 0", Filled(0x07, "", 1, 1), true, true, 30, 80,
       kGrey + kClear},
      {"more rows, 1 on 11", Filled(0x31, "", 1, 1), true, true, 30, 80,
       "\x1b[m\x1b[34m\x1b[46m" + kClear + beyond_rows + "\x1b[1;1H"},
      {"more columns, 1 on 11", Filled(0x31, "", 1, 1), true, true, 25, 100,
       "\x1b[m\x1b[34m\x1b[46m" + kClear + beyond_columns + "\x1b[1;1H"},
      {"more rows, no el", Filled(0x31, "", 1, 1), true, false, 30, 80, ""},
      {"no bce", Filled(0x07, "", 1, 1), false, true, 25, 80, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TermCaps caps = XtermCaps(256);
    caps.bce = c.bce;
    if (!c.el) caps.el.clear();
    TerminalRenderer renderer(caps, GlyphSet::kAscii);
    renderer.SetTerminalSize(c.rows, c.cols);
    ShownTerminal terminal(c.rows, c.cols, c.bce);
    terminal.Take(Draw(&renderer, chooser));
    ExpectShows(terminal, chooser);
    const std::string out = Draw(&renderer, c.frame);
    if (!c.expected.empty()) {
      EXPECT_EQ(out, c.expected);
    } else {
      EXPECT_EQ(out.find(kClear), std::string::npos);
      EXPECT_GT(out.size(), 2000u) << "every blank sent";
    }
    terminal.Take(out);
    ExpectShows(terminal, c.frame);
  }
}

// A frame that changed in a few cells is sent as those cells, even when
// most of the screen is blanks of one pair: a clear would cost more.
TEST(TerminalRendererTest, FewChangesAreNotAClear) {
  TerminalRenderer renderer(XtermCaps(256), GlyphSet::kAscii);
  ShownTerminal terminal(25, 80, /*bce=*/true);
  Frame frame = Filled(0x1B, "12:00:00", 1, 73);
  terminal.Take(Draw(&renderer, frame));
  for (int col = 73; col <= 80; ++col) frame.At(1, col) = {32, 0x1B};
  frame.At(1, 80) = {'1', 0x1B};
  EXPECT_EQ(Draw(&renderer, frame), "\x1b[1;73H       1\x1b[1;1H");
  frame = Filled(0x1B, "", 1, 1);
  EXPECT_EQ(Draw(&renderer, frame), "\x1b[1;80H \x1b[1;1H");
}

}  // namespace
}  // namespace routepik
