#include <term.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/terminal_renderer.h"

namespace routepik {
namespace {

// PC colour numbers (blue is 1, red 4) to the ANSI numbers of setaf and
// setab (red is 1, blue 4). setf and setb take the PC numbers themselves.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The nearest ASCII of every CP437 glyph, for terminals that can show
// neither Unicode nor line drawing. Printable ASCII stays itself.
constexpr std::string_view kAsciiLow = " oo******oooodd*><|!PS-|^v><L-^v";
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--%%!<>"   // A0
    "###||||++||+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBgpSsutFTOd8fen"   // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(kAsciiLow.size() == 32 && kAsciiHigh.size() == 128);

// CP437 codes drawn with the terminal's line-drawing set, by the VT100
// character that stands for them in acsc. Double lines share the single
// lines' shapes.
struct LineDrawing {
  unsigned char code;
  char vt100;
};
constexpr LineDrawing kLineDrawing[] = {
    {179, 'x'}, {180, 'u'}, {181, 'u'}, {182, 'u'}, {183, 'k'}, {184, 'k'},
    {185, 'u'}, {186, 'x'}, {187, 'k'}, {188, 'j'}, {189, 'j'}, {190, 'j'},
    {191, 'k'}, {192, 'm'}, {193, 'v'}, {194, 'w'}, {195, 't'}, {196, 'q'},
    {197, 'n'}, {198, 't'}, {199, 't'}, {200, 'm'}, {201, 'l'}, {202, 'v'},
    {203, 'w'}, {204, 't'}, {205, 'q'}, {206, 'n'}, {207, 'v'}, {208, 'v'},
    {209, 'w'}, {210, 'w'}, {211, 'm'}, {212, 'm'}, {213, 'l'}, {214, 'l'},
    {215, 'n'}, {216, 'n'}, {217, 'j'}, {218, 'l'}, {219, '0'}, {176, 'a'},
    {177, 'a'}, {178, 'a'}, {248, 'f'}, {241, 'g'}, {242, 'z'}, {243, 'y'},
    {227, '{'}, {156, '}'}, {249, '~'}, {250, '~'}, {4, '`'},
};

char AsciiOf(unsigned char code) {
  if (code < 32) return kAsciiLow[code];
  if (code == 127) return '^';
  if (code < 127) return static_cast<char>(code);
  return kAsciiHigh[code - 128];
}

std::string StripPadding(const char* s) {
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// Whether a terminfo string holds a private mode sequence (ESC [ ? ... h
// or l, with `final`) that sets DECTCEM, the cursor's visibility (mode
// 25), alone or among other modes.
bool HoldsDectcem(std::string_view cap, char final) {
  for (size_t at = cap.find("\x1b[?"); at != std::string_view::npos;
       at = cap.find("\x1b[?", at + 1)) {
    size_t end = at + 3;
    while (end < cap.size() &&
           ((cap[end] >= '0' && cap[end] <= '9') || cap[end] == ';')) {
      ++end;
    }
    if (end == cap.size() || cap[end] != final) continue;
    const std::string_view modes = cap.substr(at + 3, end - at - 3);
    for (size_t start = 0; start <= modes.size();) {
      const size_t semicolon = std::min(modes.find(';', start), modes.size());
      if (modes.substr(start, semicolon - start) == "25") return true;
      start = semicolon + 1;
    }
  }
  return false;
}

// What shows (or hides) the cursor and nothing else: DECTCEM alone where
// the capability holds it, whatever else it does (xterm's ESC [ ? 12 l
// stops the blinking, screen's and tmux's ESC [ 34 h changes the shape,
// the Linux console's ESC [ ? 0 c resets it); the whole capability only on
// a terminal that shows its cursor some other way.
std::string CursorVisibilityOnly(const std::string& cap, bool shown) {
  const char final = shown ? 'h' : 'l';
  if (HoldsDectcem(cap, final)) return shown ? "\x1b[?25h" : "\x1b[?25l";
  return cap;
}

std::string Param(const std::string& tmpl, int a) {
  if (tmpl.empty()) return "";
  const char* s = tiparm(tmpl.c_str(), a);
  return s != nullptr ? s : "";
}

std::string Param(const std::string& tmpl, int a, int b) {
  if (tmpl.empty()) return "";
  const char* s = tiparm(tmpl.c_str(), a, b);
  return s != nullptr ? s : "";
}

bool IsBlank(const Cell& cell) { return cell.ch == 32 || cell.ch == 0; }

// Blank cells on a black background: nothing that a prompt would hide.
bool RowIsEmpty(const Frame& frame, int row) {
  for (int col = 1; col <= Frame::kCols; ++col) {
    const Cell& cell = frame.At(row, col);
    if (!IsBlank(cell) || (cell.attr & 0x70) != 0) return false;
  }
  return true;
}

// Up to this many unchanged cells between two changed ones on a row are
// written again rather than jumped over: a cursor move costs about as much.
constexpr int kMaxGap = 6;

}  // namespace

std::optional<TermCaps> TermCaps::Load(const std::string& term, int fd,
                                       std::string* error) {
  if (term.empty()) {
    *error = "TERM is not set, so the terminal cannot be addressed";
    return std::nullopt;
  }
  int err = 0;
  if (setupterm(term.c_str(), fd, &err) != 0) {
    *error = err == -1 ? "no terminal database to look up TERM=" + term
                       : "unknown terminal type TERM=" + term;
    return std::nullopt;
  }
  auto str = [](const char* name) -> std::string {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
    return StripPadding(s);
  };
  auto flag = [](const char* name) { return tigetflag(name) > 0; };
  TermCaps caps;
  caps.cup = str("cup");
  if (caps.cup.empty() || flag("hc") || flag("gn")) {
    del_curterm(cur_term);
    *error = "the terminal type TERM=" + term +
             " cannot place the cursor; a full-screen terminal is needed";
    return std::nullopt;
  }
  caps.sgr0 = str("sgr0");
  caps.setaf = str("setaf");
  caps.setab = str("setab");
  caps.setf = str("setf");
  caps.setb = str("setb");
  caps.bold = str("bold");
  caps.blink = str("blink");
  caps.rev = str("rev");
  caps.civis = str("civis");
  caps.cnorm = str("cnorm");
  caps.clear = str("clear");
  caps.el = str("el");
  caps.smacs = str("smacs");
  caps.rmacs = str("rmacs");
  caps.acsc = str("acsc");
  caps.enacs = str("enacs");
  caps.bel = str("bel");
  caps.flash = str("flash");
  caps.colors = std::max(0, tigetnum("colors"));
  caps.am = flag("am");
  caps.xenl = flag("xenl");
  caps.bce = flag("bce");
  // Everything needed is copied out; tiparm needs no terminal loaded.
  del_curterm(cur_term);
  return caps;
}

TerminalRenderer::TerminalRenderer(TermCaps caps, GlyphSet glyphs)
    : caps_(std::move(caps)) {
  caps_.cnorm = CursorVisibilityOnly(caps_.cnorm, /*shown=*/true);
  caps_.civis = CursorVisibilityOnly(caps_.civis, /*shown=*/false);
  std::string acs_of(128, '\0');
  for (size_t i = 0; i + 1 < caps_.acsc.size(); i += 2) {
    auto vt100 = static_cast<unsigned char>(caps_.acsc[i]);
    if (vt100 < 128) acs_of[vt100] = caps_.acsc[i + 1];
  }
  bool can_draw_lines = !caps_.smacs.empty() && !caps_.rmacs.empty();
  for (int code = 0; code < 256; ++code) {
    Glyph& glyph = glyphs_[static_cast<size_t>(code)];
    if (glyphs == GlyphSet::kUtf8) {
      AppendUtf8(GlyphOf(static_cast<unsigned char>(code)), &glyph.text);
      continue;
    }
    glyph.text = std::string(1, AsciiOf(static_cast<unsigned char>(code)));
    if (glyphs != GlyphSet::kLineDrawing || !can_draw_lines) continue;
    for (const LineDrawing& entry : kLineDrawing) {
      char term_char = acs_of[static_cast<unsigned char>(entry.vt100)];
      // A line-drawing character that would be a control byte is not
      // trusted: the ASCII stays.
      if (entry.code == code && term_char > 32 && term_char < 127) {
        glyph.text = std::string(1, term_char);
        glyph.line_drawing = true;
        draws_lines_ = true;
      }
    }
  }
}

void TerminalRenderer::SetTerminalSize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  view_rows_ = std::min(rows, static_cast<int>(Frame::kRows));
  if (view_rows_ == Frame::kRows) first_row_ = 1;
}

int TerminalRenderer::TerminalRowOf(int row) const {
  return std::clamp(row - first_row_ + 1, 1, view_rows_);
}

void TerminalRenderer::Invalidate() {
  shown_.reset();
  attr_ = -1;
  line_drawing_ = false;
  at_row_ = at_col_ = 0;
}

void TerminalRenderer::SetLineDrawing(bool on, std::string* out) {
  if (on == line_drawing_) return;
  *out += on ? caps_.smacs : caps_.rmacs;
  line_drawing_ = on;
}

void TerminalRenderer::SetAttribute(uint8_t attr, std::string* out) {
  if (attr == attr_) return;
  // Some terminals leave the line-drawing set on across sgr0, others not:
  // leave it first so that the state stays known.
  SetLineDrawing(false, out);
  *out += caps_.sgr0;
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;
  bool have_colors =
      caps_.colors >= 8 && (!caps_.setaf.empty() || !caps_.setf.empty());
  if (have_colors) {
    bool ansi = !caps_.setaf.empty();
    auto color = [&](int pc) { return ansi ? kAnsiOfPc[pc & 7] : pc & 7; };
    if (fg >= 8 && caps_.colors >= 16) {
      *out += Param(ansi ? caps_.setaf : caps_.setf, color(fg) + 8);
    } else {
      if (fg >= 8) *out += caps_.bold;
      *out += Param(ansi ? caps_.setaf : caps_.setf, color(fg));
    }
    *out += Param(ansi ? caps_.setab : caps_.setb, color(bg));
  } else {
    if (fg >= 8) *out += caps_.bold;
    if (bg != 0) *out += caps_.rev;
  }
  if (attr & 0x80) *out += caps_.blink;
  attr_ = attr;
}

void TerminalRenderer::MoveTo(int row, int col, std::string* out) {
  *out += Param(caps_.cup, row - 1, col - 1);
  at_row_ = row;
  at_col_ = col;
}

bool TerminalRenderer::CanClearIn(uint8_t attr) const {
  if (!caps_.bce || caps_.clear.empty()) return false;
  if ((attr & 0x70) == 0) return true;
  // A coloured background is a colour only where colours are set. Beyond
  // the screen's 80 x 25 cells a larger terminal stays black, so there the
  // clear's colour must be erased again, line by line.
  const bool have_colors =
      caps_.colors >= 8 && (!caps_.setab.empty() || !caps_.setb.empty());
  return have_colors && (!Larger() || !caps_.el.empty());
}

bool TerminalRenderer::Larger() const {
  return rows_ > Frame::kRows || cols_ > Frame::kCols;
}

std::optional<uint8_t> TerminalRenderer::ClearingAttribute(
    const Frame& frame) const {
  std::array<int, 256> blanks{};
  for (const Cell& cell : frame.cells) {
    if (cell.ch == 32) ++blanks[cell.attr];
  }
  std::optional<uint8_t> best;
  for (int attr = 0; attr < 256; ++attr) {
    const auto a = static_cast<uint8_t>(attr);
    if (blanks[a] == 0 || !CanClearIn(a)) continue;
    if (!best || blanks[a] > blanks[*best]) best = a;
  }
  return best;
}

void TerminalRenderer::ClearIn(uint8_t attr, std::string* out) {
  SetAttribute(attr, out);
  *out += caps_.clear;
  shown_->cells.fill(Cell{32, attr});
  at_row_ = at_col_ = 1;
  if ((attr & 0x70) == 0 || !Larger()) return;
  SetAttribute(0x07, out);
  if (cols_ > Frame::kCols) {
    for (int row = 1; row <= view_rows_; ++row) {
      MoveTo(row, Frame::kCols + 1, out);
      *out += caps_.el;
    }
  }
  for (int row = view_rows_ + 1; row <= rows_; ++row) {
    MoveTo(row, 1, out);
    *out += caps_.el;
  }
}

void TerminalRenderer::Render(const Frame& frame, std::string* out) {
  if (view_rows_ < Frame::kRows) {
    // One row short: the status row when it holds anything, else the
    // title row, is what the terminal leaves out. Every row moves when
    // that changes.
    const int first = frame.RowHoldsNoCharacter(Frame::kRows) ? 1 : 2;
    if (first != first_row_) {
      first_row_ = first;
      shown_.reset();
    }
  }
  bool all = false;
  if (!shown_) {
    // Terminals whose line-drawing set must first be designated (screen,
    // tmux: smacs only shifts to it) show plain letters without this.
    if (draws_lines_) *out += caps_.enacs;
    *out += caps_.sgr0;
    *out += caps_.cnorm;
    attr_ = -1;
    line_drawing_ = false;
    shown_.emplace();
    if (caps_.bce) {
      // A terminal that clears in the current background paints every
      // cell blank in one go, best in the colours most blanks have.
      ClearIn(ClearingAttribute(frame).value_or(0x07), out);
    } else {
      *out += caps_.clear;
      at_row_ = at_col_ = 1;
      all = true;
    }
  } else if (const std::optional<uint8_t> blank = ClearingAttribute(frame)) {
    // A screen changed mostly into blanks of one colour pair (one cleared
    // whole) is cleared in that pair, and only what else it shows is sent.
    int changed = 0;
    int rest = 0;
    for (size_t i = 0; i < frame.cells.size(); ++i) {
      if (frame.cells[i] != shown_->cells[i]) ++changed;
      if (frame.cells[i] != Cell{32, *blank}) ++rest;
    }
    if (changed > Frame::kCols && 2 * rest < changed) ClearIn(*blank, out);
  }
  Frame& shown = *shown_;
  const int last_row = first_row_ + view_rows_ - 1;
  for (int row = first_row_; row <= last_row; ++row) {
    const int at = TerminalRowOf(row);
    for (int col = 1; col <= Frame::kCols; ++col) {
      const Cell& cell = frame.At(row, col);
      if (!all && shown.At(row, col) == cell) continue;
      shown.At(row, col) = cell;
      // Writing the bottom-right cell of a terminal that wraps at once
      // would scroll it.
      if (at == rows_ && col == cols_ && caps_.am && !caps_.xenl) continue;
      if (at == at_row_ && col > at_col_ && col - at_col_ <= kMaxGap) {
        // Writing a few unchanged cells again is shorter than a move.
        for (int gap = at_col_; gap < col; ++gap) {
          const Cell& same = shown.At(row, gap);
          const Glyph& g = glyphs_[same.ch];
          if (same.attr != attr_ || g.line_drawing != line_drawing_) break;
          *out += g.text;
          ++at_col_;
        }
      }
      if (at != at_row_ || col != at_col_) MoveTo(at, col, out);
      SetAttribute(cell.attr, out);
      const Glyph& glyph = glyphs_[cell.ch];
      SetLineDrawing(glyph.line_drawing, out);
      *out += glyph.text;
      ++at_col_;
      if (at_col_ > cols_) at_row_ = at_col_ = 0;  // pending wrap: unknown
    }
  }
  int row = TerminalRowOf(frame.cursor_row);
  int col = std::min(frame.cursor_col, static_cast<int>(Frame::kCols));
  shown.cursor_row = frame.cursor_row;
  shown.cursor_col = col;
  if (row != at_row_ || col != at_col_) MoveTo(row, col, out);
}

void TerminalRenderer::RenderNotice(const std::vector<std::string>& words,
                                    std::string* out) {
  SetLineDrawing(false, out);
  *out += caps_.sgr0;
  *out += caps_.clear;
  attr_ = -1;
  at_row_ = at_col_ = 1;
  // The last column stays free: writing it may wrap, and on the last row
  // scroll.
  std::vector<std::string> wrapped = WrapWords(words, cols_ - 1);
  for (int row = 1; row <= static_cast<int>(wrapped.size()) && row <= rows_;
       ++row) {
    if (row > 1) MoveTo(row, 1, out);
    *out += wrapped[static_cast<size_t>(row - 1)];
  }
  shown_.reset();
  at_row_ = at_col_ = 0;
}

void TerminalRenderer::RenderRelease(CursorAtRelease where, std::string* out) {
  SetLineDrawing(false, out);
  *out += caps_.sgr0;
  attr_ = -1;
  *out += caps_.cnorm;
  if (where == CursorAtRelease::kInPlace) return;
  if (where == CursorAtRelease::kModelCursor) {
    if (!shown_) return;
    // Always sent, even when the cursor is believed there: what follows
    // must not depend on a pending wrap of the last cell written.
    MoveTo(TerminalRowOf(shown_->cursor_row), shown_->cursor_col, out);
    return;
  }
  if (rows_ > Frame::kRows) {
    MoveTo(Frame::kRows + 1, 1, out);
  } else if (shown_ && RowIsEmpty(*shown_, first_row_ + view_rows_ - 1)) {
    // A terminal of just 25 (or 24) rows: a line end would push its first
    // row out of sight (the usage screen's title, the first closing line
    // of the installer, the first error line); an empty last row can take
    // the prompt instead.
    MoveTo(view_rows_, 1, out);
  } else {
    MoveTo(rows_, 1, out);
    *out += "\r\n";
    at_row_ = at_col_ = 0;
  }
}

void TerminalRenderer::RenderBell(std::string* out) const {
  *out += !caps_.bel.empty() ? caps_.bel : caps_.flash;
}

std::string TerminalRenderer::PlainRow(const Frame& frame, int row) const {
  int last = Frame::kCols;
  while (last > 0 && IsBlank(frame.At(row, last))) --last;
  std::string text;
  for (int col = 1; col <= last; ++col) {
    const Glyph& glyph = glyphs_[frame.At(row, col).ch];
    if (glyph.line_drawing) {
      text += AsciiOf(frame.At(row, col).ch);
    } else {
      text += glyph.text;
    }
  }
  return text;
}

}  // namespace routepik
