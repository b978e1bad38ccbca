#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "host/endings.h"
#include "host/terminal/fd_output.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/terminal_display.h"
#include "host/terminal/terminal_restore.h"

namespace routepik {
namespace {

bool LocaleIsUtf8() {
  std::string codeset = nl_langinfo(CODESET);
  for (char& c : codeset) c = static_cast<char>(std::tolower(c));
  return codeset == "utf-8" || codeset == "utf8";
}

}  // namespace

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
      input_(STDIN_FILENO, glyphs == GlyphSet::kUtf8
                               ? KeyDecoder::Charset::kUtf8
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
  too_small_ = rows_ < kSmallestRows || cols_ < Frame::kCols;
  // A key typed while the notice hides the screen was aimed at nothing the
  // user could see: a blind letter must not start a program.
  input_.set_dropping_keys(too_small_);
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
  if (too_small_) input_.Read();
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

std::string TerminalDisplay::PollKey() {
  if (!suspended_) {
    ServiceSignals();
    input_.Read();
  }
  input_.FlushLoneEsc();
  return input_.NextKey();
}

void TerminalDisplay::WaitForInput(int timeout_ms) {
  const KeyInput::Ready ready =
      input_.Wait(timeout_ms, TerminalChangeWakeHandle());
  if (ready.wake) ServiceSignals();
  if (ready.input) input_.Read();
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
  // Asked before the screen is drawn again, which moves the cursor; the
  // terminal's row is the screen's row that it showed.
  std::optional<CursorPosition> cursor;
  if (ask_cursor) cursor = AskCursor();
  if (cursor) cursor->row = renderer_.ScreenRowOf(cursor->row);
  Draw();
  return cursor;
}

std::optional<Display::CursorPosition> TerminalDisplay::AskCursor() {
  // The cursor position report; the answer is "ESC [ row ; col R". Keys
  // that come meanwhile stay queued in order.
  Send("\x1b[6n");
  KeyDecoder& decoder = input_.decoder();
  decoder.set_expect_cursor_report(true);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(kCursorReportWaitMs);
  std::optional<KeyDecoder::CursorReport> report;
  for (;;) {
    input_.Read();
    report = decoder.TakeCursorReport();
    if (report || input_.Ended()) break;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
  // A late answer is no key either: its row is above 1 (dropped), or it is
  // taken for what the same bytes mean as a key.
  decoder.set_expect_cursor_report(false);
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
  if (too_small_ && input_.leave_asked()) {
    // Left at the notice: none of the program's screens was seen, and
    // none is left; what follows starts on the first row of an empty
    // terminal.
    renderer_.RenderNotice({}, &out);
    renderer_.RenderRelease(CursorAtRelease::kInPlace, &out);
  } else if (too_small_) {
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
  // A terminal that is gone shows nothing more; there is no one to tell.
  WriteWholly(STDOUT_FILENO, bytes);
}

}  // namespace routepik
