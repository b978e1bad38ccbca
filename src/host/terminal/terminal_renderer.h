// The terminal renderer: frames of the screen model turned into the bytes
// that show them on a terminal addressed through terminfo. It does no I/O
// (terminal_display.h sends what it gives); only TermCaps::Load reads the
// terminal database.
//
// - CP437 codes show as their Unicode glyphs in a UTF-8 locale; elsewhere
//   line drawing goes through the terminal's alternate character set and
//   other glyphs become the nearest ASCII. No byte of the model ever
//   reaches the terminal as itself unless it is a printable ASCII glyph.
// - Colours: the 16 foregrounds (the bright ones as bright colours, or bold
//   on an 8-colour terminal), the 8 backgrounds, blink.
// - Only cells that changed since the last frame are sent; the cursor
//   stands at the model's cursor (the pending column in column 80).
// - The cursor is made visible with ESC [ ? 25 h alone where cnorm holds
//   it (and hidden with ESC [ ? 25 l where civis does), so that its shape
//   and blinking stay the user's; a terminal whose cnorm shows it some
//   other way gets the whole capability.
// - A frame drawn from scratch, or one that changed mostly into blanks of
//   one colour pair, starts with the terminal's clear in that pair where
//   the terminal clears in the current background (bce); then only the
//   cells that are not such blanks are sent. What lies beyond the screen's
//   80 x 25 cells on a larger terminal stays black: a coloured clear is
//   erased there again (el), and without el, or without bce, blanks are
//   written as blanks.
#ifndef ROUTEPIK_HOST_TERMINAL_TERMINAL_RENDERER_H_
#define ROUTEPIK_HOST_TERMINAL_TERMINAL_RENDERER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/terminal/frame.h"

namespace routepik {

// The terminfo strings and numbers the renderer uses. Strings are terminfo
// templates (parameters expanded with tiparm); an empty one is missing.
struct TermCaps {
  std::string cup, sgr0, setaf, setab, setf, setb, bold, blink, rev;
  std::string civis, cnorm, clear, el, smacs, rmacs, acsc, enacs, bel, flash;
  int colors = 0;
  bool am = false, xenl = false, bce = false;

  // Reads the capabilities of the terminal type; padding is dropped. On
  // failure (unknown type, no cursor addressing) returns nothing and sets
  // *error to a one-line reason.
  static std::optional<TermCaps> Load(const std::string& term, int fd,
                                      std::string* error);
};

// How the glyphs of the model are written.
enum class GlyphSet { kUtf8, kLineDrawing, kAscii };

// Where giving the terminal back leaves its cursor.
enum class CursorAtRelease {
  kInPlace,      // where it stands (a child program takes over)
  kModelCursor,  // at the cursor of the last frame (the program's end)
  kBelowScreen,  // on the first column below the screen (signals, crashes)
};

// Turns frames into terminal bytes. Pure: it keeps what it believes the
// terminal shows and appends bytes to a string.
class TerminalRenderer {
 public:
  TerminalRenderer(TermCaps caps, GlyphSet glyphs);

  // The terminal's size in cells (what lies outside 80 x 25 is not used).
  // On a terminal of 24 rows, Render shows rows 1 to 24 of a frame whose
  // row 25 holds no character (blanks of any colour), and rows 2 to 25 of
  // any other, the cursor one row up; each change between the two draws
  // everything again. Smaller terminals get the notice, not frames.
  void SetTerminalSize(int rows, int cols);
  // The terminal shows nothing known any more: the next Render clears it
  // and draws every cell.
  void Invalidate();
  // Appends what brings the terminal from the last frame to this one.
  void Render(const Frame& frame, std::string* out);
  // Appends a cleared terminal with the words from its first row on,
  // wrapped to lines that leave the terminal's last column free (a word
  // wider than that is cut), as many lines as it has rows.
  void RenderNotice(const std::vector<std::string>& words, std::string* out);
  // Appends the bytes that leave the terminal in its plain state: default
  // attributes, normal characters, visible cursor, placed as `where` says.
  // Below the screen on a terminal of 25 rows is row 25 itself when it
  // shows nothing, so that nothing above scrolls out of sight.
  void RenderRelease(CursorAtRelease where, std::string* out);
  // Appends the bell.
  void RenderBell(std::string* out) const;
  // The text of one model row as this glyph set writes it (no attributes,
  // trailing blanks dropped), for the plain copy written on a terminal too
  // small for the screen.
  std::string PlainRow(const Frame& frame, int row) const;

  // The screen's row that a terminal row shows: one more on a terminal of
  // 24 rows that shows rows 2 to 25.
  int ScreenRowOf(int terminal_row) const {
    return terminal_row + first_row_ - 1;
  }

  const TermCaps& caps() const { return caps_; }

 private:
  struct Glyph {
    std::string text;
    bool line_drawing = false;
  };

  // Whether the terminal's clear can leave blanks that look as blanks in
  // attr would, and nothing else changed beyond the screen's cells.
  bool CanClearIn(uint8_t attr) const;
  // The terminal has cells beyond the screen's 80 x 25.
  bool Larger() const;
  // The colour pair of the most blanks of the frame that a clear can make.
  std::optional<uint8_t> ClearingAttribute(const Frame& frame) const;
  // Clears the terminal in attr; every cell of the screen then shows as a
  // blank in it, and what lies beyond them is black.
  void ClearIn(uint8_t attr, std::string* out);
  void SetAttribute(uint8_t attr, std::string* out);
  void SetLineDrawing(bool on, std::string* out);
  void MoveTo(int row, int col, std::string* out);  // 1-based
  // The terminal row that shows a row of the screen (kept on the terminal).
  int TerminalRowOf(int row) const;

  TermCaps caps_;
  std::array<Glyph, 256> glyphs_;
  int rows_ = Frame::kRows;
  int cols_ = Frame::kCols;
  int view_rows_ = Frame::kRows;  // rows of the screen shown: 24 or 25
  int first_row_ = 1;             // the screen's row on terminal row 1
  std::optional<Frame> shown_;
  int attr_ = -1;  // -1: not known
  bool line_drawing_ = false;
  bool draws_lines_ = false;     // some glyph goes through the line-drawing set
  int at_row_ = 0, at_col_ = 0;  // the terminal's cursor, 0: not known
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_TERMINAL_RENDERER_H_
