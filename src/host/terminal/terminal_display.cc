#include "host/terminal/terminal_display.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "host/endings.h"
#include "host/terminal/terminal_restore.h"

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

int64_t MonotonicMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

bool LocaleIsUtf8() {
  std::string codeset = nl_langinfo(CODESET);
  for (char& c : codeset) c = static_cast<char>(std::tolower(c));
  return codeset == "utf-8" || codeset == "utf8";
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

// Words on lines of at most width characters, one blank between them.
std::vector<std::string> WrapWords(const std::vector<std::string>& words,
                                   int width) {
  const size_t limit = static_cast<size_t>(std::max(1, width));
  std::vector<std::string> wrapped;
  for (const std::string& word : words) {
    if (!wrapped.empty() && wrapped.back().size() + 1 + word.size() <= limit) {
      wrapped.back() += ' ';
      wrapped.back() += word;
    } else {
      wrapped.push_back(word.substr(0, limit));
    }
  }
  return wrapped;
}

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
  return caps;
}

std::vector<std::string> SmallTerminalNotice(int rows, int cols) {
  // Each size stays on one line.
  return {"This",     "program",
          "needs",    "a",
          "terminal", "of",
          "80 x 25;", "this",
          "one",      "is",
          std::to_string(cols) + " x " + std::to_string(rows) + ".",
          "Please",   "enlarge",
          "it."};
}

TerminalRenderer::TerminalRenderer(TermCaps caps, GlyphSet glyphs)
    : caps_(std::move(caps)) {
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

void TerminalRenderer::Render(const Frame& frame, std::string* out) {
  bool all = !shown_.has_value();
  if (all) {
    // Terminals whose line-drawing set must first be designated (screen,
    // tmux: smacs only shifts to it) show plain letters without this.
    if (draws_lines_) *out += caps_.enacs;
    *out += caps_.sgr0;
    *out += caps_.cnorm;
    attr_ = -1;
    line_drawing_ = false;
    shown_.emplace();
    if (caps_.bce) {
      // A terminal that clears in the current background paints every cell
      // blank light grey on black in one go.
      SetAttribute(0x07, out);
      *out += caps_.clear;
      all = false;
    } else {
      *out += caps_.clear;
    }
    at_row_ = at_col_ = 1;
  }
  Frame& shown = *shown_;
  for (int row = 1; row <= Frame::kRows; ++row) {
    for (int col = 1; col <= Frame::kCols; ++col) {
      const Cell& cell = frame.At(row, col);
      if (!all && shown.At(row, col) == cell) continue;
      shown.At(row, col) = cell;
      // Writing the bottom-right cell of a terminal that wraps at once
      // would scroll it.
      if (row == rows_ && col == cols_ && caps_.am && !caps_.xenl) continue;
      if (row == at_row_ && col > at_col_ && col - at_col_ <= kMaxGap) {
        // Writing a few unchanged cells again is shorter than a move.
        for (int gap = at_col_; gap < col; ++gap) {
          const Cell& same = shown.At(row, gap);
          const Glyph& g = glyphs_[same.ch];
          if (same.attr != attr_ || g.line_drawing != line_drawing_) break;
          *out += g.text;
          ++at_col_;
        }
      }
      if (row != at_row_ || col != at_col_) MoveTo(row, col, out);
      SetAttribute(cell.attr, out);
      const Glyph& glyph = glyphs_[cell.ch];
      SetLineDrawing(glyph.line_drawing, out);
      *out += glyph.text;
      ++at_col_;
      if (at_col_ > cols_) at_row_ = at_col_ = 0;  // pending wrap: unknown
    }
  }
  int row = frame.cursor_row;
  int col = std::min(frame.cursor_col, static_cast<int>(Frame::kCols));
  shown.cursor_row = row;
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
    MoveTo(shown_->cursor_row, shown_->cursor_col, out);
    return;
  }
  if (rows_ > Frame::kRows) {
    MoveTo(Frame::kRows + 1, 1, out);
  } else if (shown_ && RowIsEmpty(*shown_, Frame::kRows)) {
    // A terminal of just 25 rows: a line end would push row 1 out of
    // sight (the usage screen's title, the first closing line of the
    // installer, the first error line); an empty status row can take the
    // prompt instead.
    MoveTo(Frame::kRows, 1, out);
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

// ---------------------------------------------------------------------------

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(std::string* error) {
  const char* term = std::getenv("TERM");
  std::optional<TermCaps> caps =
      TermCaps::Load(term != nullptr ? term : "", STDOUT_FILENO, error);
  if (!caps) return nullptr;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    *error = std::string("cannot read the terminal's modes: ") +
             std::strerror(errno);
    return nullptr;
  }
  GlyphSet glyphs = LocaleIsUtf8() ? GlyphSet::kUtf8 : GlyphSet::kLineDrawing;
  std::unique_ptr<TerminalDisplay> display(
      new TerminalDisplay(std::move(*caps), glyphs, saved));
  InstallEndingTable();
  TakeTerminalChanged();
  // The restore is armed before the modes change, so that no signal finds
  // the terminal raw with nothing to give it back.
  display->UpdateSize();
  display->ArmRestore();
  display->EnterRawMode();
  return display;
}

TerminalDisplay::TerminalDisplay(TermCaps caps, GlyphSet glyphs,
                                 const termios& saved)
    : renderer_(std::move(caps), glyphs),
      decoder_(glyphs == GlyphSet::kUtf8 ? KeyDecoder::Charset::kUtf8
                                         : KeyDecoder::Charset::kLatin1),
      saved_modes_(saved) {}

TerminalDisplay::~TerminalDisplay() {
  if (!finished_ && !suspended_) Release(CursorAtRelease::kBelowScreen);
}

void TerminalDisplay::EnterRawMode() {
  termios raw = saved_modes_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                        INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // TCSANOW: keys typed before the start are kept, not flushed.
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void TerminalDisplay::UpdateSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 &&
      ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  }
  renderer_.SetTerminalSize(rows_, cols_);
  too_small_ = rows_ < Frame::kRows || cols_ < Frame::kCols;
}

void TerminalDisplay::ArmRestore() {
  TerminalRenderer copy = renderer_;
  std::string bytes;
  copy.RenderRelease(CursorAtRelease::kBelowScreen, &bytes);
  SetTerminalRestore(STDIN_FILENO, saved_modes_, bytes);
}

void TerminalDisplay::Draw() {
  std::string out;
  notice_shown_ = too_small_;
  if (too_small_) {
    renderer_.RenderNotice(SmallTerminalNotice(rows_, cols_), &out);
  } else {
    renderer_.Render(last_, &out);
  }
  Send(out);
}

void TerminalDisplay::ServiceSignals() {
  if (!TakeTerminalChanged() || suspended_ || finished_) return;
  // Keys still unread were typed at the notice, if it was up: they go
  // before the screen comes back.
  if (too_small_) ReadInput();
  // A resize, or a continue after a stop (when the modes were given back).
  UpdateSize();
  renderer_.Invalidate();
  ArmRestore();
  EnterRawMode();
  Draw();
}

void TerminalDisplay::Present(const CellBuffer& screen) {
  if (suspended_ || finished_) return;
  ServiceSignals();
  last_ = Frame::Of(screen);
  std::string out;
  if (!too_small_) {
    renderer_.Render(last_, &out);
  } else if (!notice_shown_) {
    Draw();
  }
  int bells = screen.bell_count();
  // Before the first frame no ring has been sounded: counting from -1
  // would beep once at every start.
  if (bells_seen_ < 0) bells_seen_ = 0;
  if (bells < bells_seen_) bells_seen_ = bells;
  // Every ring is a bell of its own, however many came since the last frame.
  for (int i = bells_seen_; i < bells; ++i) {
    renderer_.RenderBell(&out);
  }
  bells_seen_ = bells;
  Send(out);
}

void TerminalDisplay::ReadInput() {
  for (int rounds = 0; rounds < 64 && !input_ended_; ++rounds) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) return;
    if (!(fd.revents & POLLIN)) {
      if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) input_ended_ = true;
      return;
    }
    char buf[4096];
    const size_t room = std::min(sizeof buf, decoder_.Room());
    if (room == 0) return;
    ssize_t n = read(STDIN_FILENO, buf, room);
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)));
      last_byte_us_ = MonotonicMicros();
      DropKeysAtTheNotice();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      input_ended_ = true;  // readable with nothing to read: hung up
    }
  }
}

void TerminalDisplay::FlushLoneEsc() {
  if (!decoder_.EscPending()) return;
  if (input_ended_ ||
      MonotonicMicros() - last_byte_us_ >= KeyDecoder::kEscDelayMs * 1000) {
    decoder_.Flush();
    DropKeysAtTheNotice();
  }
}

void TerminalDisplay::DropKeysAtTheNotice() {
  // A key typed while the notice hides the screen was aimed at nothing the
  // user could see: a blind letter must not start a program.
  if (!too_small_) return;
  while (decoder_.HasKey()) decoder_.NextKey();
}

std::string TerminalDisplay::PollKey() {
  if (!suspended_) {
    ServiceSignals();
    ReadInput();
  }
  FlushLoneEsc();
  return decoder_.NextKey();
}

void TerminalDisplay::WaitForInput(int timeout_ms) {
  if (decoder_.HasKey() || input_ended_) return;
  if (decoder_.EscPending()) {
    int64_t left =
        KeyDecoder::kEscDelayMs * 1000 - (MonotonicMicros() - last_byte_us_);
    int left_ms = static_cast<int>(std::max<int64_t>(0, (left + 999) / 1000));
    timeout_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0},
                   {TerminalChangeWakeHandle(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  if (poll(fds, count, timeout_ms) <= 0) return;
  if (count == 2 && fds[1].revents) ServiceSignals();
  if (fds[0].revents) ReadInput();
}

void TerminalDisplay::Suspend() {
  if (suspended_ || finished_) return;
  std::string out;
  renderer_.RenderRelease(CursorAtRelease::kInPlace, &out);
  Send(out);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes_);
  ClearTerminalRestore();
  suspended_ = true;
}

void TerminalDisplay::Resume() { TakeBack(false); }

std::optional<Display::CursorPosition> TerminalDisplay::ResumeAskingCursor() {
  return TakeBack(true);
}

std::optional<Display::CursorPosition> TerminalDisplay::TakeBack(
    bool ask_cursor) {
  if (!suspended_ || finished_) return std::nullopt;
  suspended_ = false;
  TakeTerminalChanged();
  UpdateSize();
  renderer_.Invalidate();
  // Armed before the wait for the answer: a signal meanwhile still gives
  // the terminal back.
  ArmRestore();
  EnterRawMode();
  // Asked before the screen is drawn again, which moves the cursor.
  std::optional<CursorPosition> cursor;
  if (ask_cursor) cursor = AskCursor();
  Draw();
  return cursor;
}

std::optional<Display::CursorPosition> TerminalDisplay::AskCursor() {
  // The cursor position report; the answer is "ESC [ row ; col R". Keys
  // that come meanwhile stay queued in order.
  Send("\x1b[6n");
  decoder_.set_expect_cursor_report(true);
  const int64_t deadline = MonotonicMicros() + kCursorReportWaitMs * 1000;
  std::optional<KeyDecoder::CursorReport> report;
  for (;;) {
    ReadInput();
    report = decoder_.TakeCursorReport();
    if (report || input_ended_) break;
    const int64_t left = deadline - MonotonicMicros();
    if (left <= 0) break;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    poll(&fd, 1, static_cast<int>((left + 999) / 1000));
  }
  // A late answer is no key either: its row is above 1 (dropped), or it is
  // taken for what the same bytes mean as a key.
  decoder_.set_expect_cursor_report(false);
  if (!report) return std::nullopt;
  return CursorPosition{report->row, report->col};
}

void TerminalDisplay::Finish(const CellBuffer& screen) {
  if (finished_) return;
  if (suspended_) Resume();
  Present(screen);
  Release(CursorAtRelease::kModelCursor);
}

void TerminalDisplay::Release(CursorAtRelease where) {
  std::string out;
  if (too_small_) {
    // The screen cannot be shown as it stands: leave its text as lines, so
    // that it can still be read above the prompt.
    renderer_.RenderNotice({}, &out);
    int last = Frame::kRows;
    while (last > 0 && renderer_.PlainRow(last_, last).empty()) --last;
    for (int row = 1; row <= last; ++row) {
      out += renderer_.PlainRow(last_, row);
      out += "\r\n";
    }
    renderer_.RenderRelease(CursorAtRelease::kInPlace, &out);
  } else {
    renderer_.RenderRelease(where, &out);
  }
  Send(out);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes_);
  ClearTerminalRestore();
  finished_ = true;
}

void TerminalDisplay::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd fd{STDOUT_FILENO, POLLOUT, 0};
      if (poll(&fd, 1, 1000) <= 0) return;
    } else {
      return;  // the terminal is gone: nothing more can be shown
    }
  }
}

}  // namespace routepik
