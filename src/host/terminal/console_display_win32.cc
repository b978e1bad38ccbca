#include "host/terminal/console_display_win32.h"

#include <atomic>
#include <utility>

#include "base/cp437.h"
#include "host/endings.h"
#include "host/terminal/console_keys_win32.h"
#include "host/terminal/size_notice.h"

namespace routepik {
namespace {

// What an ending gives back: the console's modes as the display found
// them. Read by the ending on a thread of its own.
std::atomic<HANDLE> restore_input{nullptr};
std::atomic<DWORD> restore_input_mode{0};

void GiveConsoleBack() {
  const HANDLE input = restore_input.load();
  if (input != nullptr) SetConsoleMode(input, restore_input_mode.load());
}

void ArmRestore(HANDLE input, DWORD mode) {
  restore_input_mode.store(mode);
  restore_input.store(input);
  SetEndingHook(EndingStep::kGiveTerminalBack, GiveConsoleBack);
}

void ClearRestore() { restore_input.store(nullptr); }

constexpr WORD kPlainAttribute = 7;

}  // namespace

ConsoleLayout ConsoleLayoutOf(int rows, int cols, const Frame& frame) {
  ConsoleLayout layout;
  if (cols < Frame::kCols || rows < Frame::kRows - 1) {
    layout.too_small = true;
    return layout;
  }
  if (rows == Frame::kRows - 1) {
    // The status line's row is left out when blank, else the title row.
    layout.shown_rows = Frame::kRows - 1;
    layout.first_row = frame.RowHoldsNoCharacter(Frame::kRows) ? 1 : 2;
  }
  return layout;
}

Display::CursorPosition ModelCursorOf(const ConsoleLayout& layout, COORD cursor,
                                      SMALL_RECT window) {
  return Display::CursorPosition{cursor.Y - window.Top + layout.first_row,
                                 cursor.X - window.Left + 1};
}

CHAR_INFO ConsoleCellOf(const Cell& cell) {
  CHAR_INFO info;
  info.Char.UnicodeChar = static_cast<WCHAR>(GlyphOf(cell.ch));
  info.Attributes = static_cast<WORD>(cell.attr & 0x7F);
  return info;
}

std::vector<std::string> ConsoleNoticeLines(int rows, int cols) {
  // Writing the last column of a console window does not scroll it: the
  // whole width is the notice's.
  return WrapWords(SmallTerminalNotice(rows, cols), cols);
}

bool TakeInputRecords(const INPUT_RECORD* records, size_t count, bool at_notice,
                      std::deque<std::string>* keys, bool* leave_asked) {
  bool resized = false;
  for (size_t i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == KEY_EVENT) {
      std::vector<std::string> texts;
      AppendKeyTexts(record.Event.KeyEvent, &texts);
      for (std::string& text : texts) {
        // A key typed at the notice was aimed at nothing the user could
        // see.
        if (!at_notice) {
          keys->push_back(std::move(text));
        } else if (LeavesNotice(text)) {
          *leave_asked = true;
        }
      }
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      resized = true;
    }
  }
  return resized;
}

std::unique_ptr<ConsoleDisplay> ConsoleDisplay::Open(std::string* error) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD input_mode = 0, output_mode = 0;
  if (!GetConsoleMode(input, &input_mode) ||
      !GetConsoleMode(output, &output_mode)) {
    *error = "standard input and output are not a console";
    return nullptr;
  }
  std::unique_ptr<ConsoleDisplay> display(
      new ConsoleDisplay(input, output, input_mode, output_mode));
  InstallEndingTable();
  // Armed before the modes change: an ending in between still finds them.
  ArmRestore(input, input_mode);
  display->EnterKeyMode();
  display->UpdateSize();
  return display;
}

ConsoleDisplay::ConsoleDisplay(HANDLE input, HANDLE output, DWORD input_mode,
                               DWORD output_mode)
    : input_(input),
      output_(output),
      saved_input_mode_(input_mode),
      saved_output_mode_(output_mode) {}

ConsoleDisplay::~ConsoleDisplay() {
  if (!finished_ && !suspended_) GiveBack();
}

void ConsoleDisplay::EnterKeyMode() {
  // No processed input (Ctrl+C is a key), no line input, no echo, no
  // quick edit (a click would hold the program); resizes come as records.
  const DWORD mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
  SetConsoleMode(input_, mode);
}

void ConsoleDisplay::GiveBack() {
  SetConsoleMode(input_, saved_input_mode_);
  SetConsoleMode(output_, saved_output_mode_);
  ClearRestore();
}

void ConsoleDisplay::UpdateSize() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output_, &info)) {
    rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
    cols_ = info.srWindow.Right - info.srWindow.Left + 1;
    left_ = info.srWindow.Left;
    top_ = info.srWindow.Top;
  }
  layout_ = ConsoleLayoutOf(rows_, cols_, last_);
  drawn_valid_ = false;
}

void ConsoleDisplay::ReadEvents() {
  for (int rounds = 0; rounds < 64; ++rounds) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) {
      return;
    }
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, records, 64, &got) || got == 0) return;
    const bool resized = TakeInputRecords(records, got, layout_.too_small,
                                          &keys_, &leave_asked_);
    if (resized && !suspended_ && !finished_) {
      UpdateSize();
      if (have_frame_) Draw(true);
    }
  }
}

void ConsoleDisplay::Draw(bool whole) {
  if (layout_.too_small) {
    DrawNotice();
    return;
  }
  if (!whole && drawn_valid_ && drawn_ == last_) return;
  notice_shown_ = false;
  CHAR_INFO cells[Frame::kRows * Frame::kCols];
  for (int row = 0; row < layout_.shown_rows; ++row) {
    for (int col = 1; col <= Frame::kCols; ++col) {
      cells[row * Frame::kCols + col - 1] =
          ConsoleCellOf(last_.At(layout_.first_row + row, col));
    }
  }
  const COORD size = {Frame::kCols, static_cast<SHORT>(layout_.shown_rows)};
  SMALL_RECT region = {left_, top_,
                       static_cast<SHORT>(left_ + Frame::kCols - 1),
                       static_cast<SHORT>(top_ + layout_.shown_rows - 1)};
  WriteConsoleOutputW(output_, cells, size, COORD{0, 0}, &region);
  PlaceCursor();
  drawn_ = last_;
  drawn_valid_ = true;
}

void ConsoleDisplay::DrawNotice() {
  if (notice_shown_ && drawn_valid_) return;
  notice_shown_ = true;
  drawn_valid_ = true;
  WriteWindow(ConsoleNoticeLines(rows_, cols_));
}

void ConsoleDisplay::WriteWindow(const std::vector<std::string>& lines) {
  const int width = cols_ > 0 ? cols_ : 1;
  const int height = rows_ > 0 ? rows_ : 1;
  std::vector<CHAR_INFO> cells(static_cast<size_t>(width * height));
  for (CHAR_INFO& cell : cells) {
    cell.Char.UnicodeChar = L' ';
    cell.Attributes = kPlainAttribute;
  }
  for (size_t row = 0; row < lines.size() && row < static_cast<size_t>(height);
       ++row) {
    for (size_t col = 0; col < lines[row].size(); ++col) {
      cells[row * static_cast<size_t>(width) + col].Char.UnicodeChar =
          static_cast<WCHAR>(static_cast<unsigned char>(lines[row][col]));
    }
  }
  const COORD size = {static_cast<SHORT>(width), static_cast<SHORT>(height)};
  SMALL_RECT region = {left_, top_, static_cast<SHORT>(left_ + width - 1),
                       static_cast<SHORT>(top_ + height - 1)};
  WriteConsoleOutputW(output_, cells.data(), size, COORD{0, 0}, &region);
  SetConsoleCursorPosition(output_, COORD{left_, top_});
}

void ConsoleDisplay::PlaceCursor() {
  const int col =
      last_.cursor_col > Frame::kCols ? Frame::kCols : last_.cursor_col;
  int row = last_.cursor_row - layout_.first_row;
  if (row < 0) row = 0;
  if (row >= layout_.shown_rows) row = layout_.shown_rows - 1;
  SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(left_ + col - 1),
                                          static_cast<SHORT>(top_ + row)});
}

void ConsoleDisplay::Present(const CellBuffer& screen) {
  if (suspended_ || finished_) return;
  ReadEvents();
  last_ = Frame::Of(screen);
  have_frame_ = true;
  const ConsoleLayout layout = ConsoleLayoutOf(rows_, cols_, last_);
  const bool moved = layout.first_row != layout_.first_row ||
                     layout.too_small != layout_.too_small;
  layout_ = layout;
  Draw(moved);
  const int bells = screen.bell_count();
  if (bells_seen_ < 0) bells_seen_ = 0;
  if (bells < bells_seen_) bells_seen_ = bells;
  for (int i = bells_seen_; i < bells; ++i) {
    DWORD written = 0;
    WriteConsoleW(output_, L"\a", 1, &written, nullptr);
  }
  bells_seen_ = bells;
}

void ConsoleDisplay::CheckSize() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output_, &info)) return;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int cols = info.srWindow.Right - info.srWindow.Left + 1;
  if (rows == rows_ && cols == cols_ && info.srWindow.Left == left_ &&
      info.srWindow.Top == top_) {
    return;
  }
  UpdateSize();
  if (have_frame_) Draw(true);
}

std::string ConsoleDisplay::PollKey() {
  if (!suspended_ && !finished_) {
    ReadEvents();
    // Not every console reports a resize (wine's in a terminal does not).
    CheckSize();
  }
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void ConsoleDisplay::WaitForInput(int timeout_ms) {
  if (!keys_.empty()) return;
  // While the notice shows, the size is looked at again now and then.
  if (layout_.too_small && (timeout_ms < 0 || timeout_ms > kSizeLookMs)) {
    timeout_ms = kSizeLookMs;
  }
  WaitForSingleObject(
      input_, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
}

void ConsoleDisplay::Suspend() {
  if (suspended_ || finished_) return;
  GiveBack();
  suspended_ = true;
}

void ConsoleDisplay::Resume() { ResumeAskingCursor(); }

std::optional<Display::CursorPosition> ConsoleDisplay::ResumeAskingCursor() {
  if (!suspended_ || finished_) return std::nullopt;
  suspended_ = false;
  // Where the program left the cursor, before the model is drawn again, as
  // the model's row that the window's row showed.
  std::optional<CursorPosition> cursor;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output_, &info)) {
    cursor = ModelCursorOf(layout_, info.dwCursorPosition, info.srWindow);
  }
  ArmRestore(input_, saved_input_mode_);
  EnterKeyMode();
  UpdateSize();
  if (have_frame_) Draw(true);
  return cursor;
}

void ConsoleDisplay::Finish(const CellBuffer& screen) {
  if (finished_) return;
  if (suspended_) Resume();
  Present(screen);
  if (layout_.too_small && leave_asked_) {
    // Left at the notice: none of the program's screens was seen, and
    // none is left; what follows starts at the window's first row.
    WriteWindow({});
  } else {
    PlaceCursor();
  }
  GiveBack();
  finished_ = true;
}

}  // namespace routepik
