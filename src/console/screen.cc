#include "console/screen.h"

#include <algorithm>

#include "base/failure.h"
#include "console/program_end.h"
#include "host/display.h"

namespace routepik {
namespace {

constexpr int kWindowBottom = 24;  // the last row that line ends reach
constexpr int kTabWidth = 8;

// What a display-less program sees: nothing shown, no key ever.
class NullDisplay : public Display {
 public:
  void Present(const CellBuffer&) override {}
  std::string PollKey() override { return ""; }
  void WaitForInput(int) override {}
  bool InputEnded() override { return true; }
  void Finish(const CellBuffer&) override {}
};

NullDisplay& TheNullDisplay() {
  static NullDisplay display;
  return display;
}

Display* installed_display = nullptr;
// A new model starts above this version, so that a display comparing
// versions never takes a fresh screen for one it has already shown.
uint64_t version_floor = 0;

}  // namespace

ScreenModel::ScreenModel() : CellBuffer(version_floor + 1) {}

void ScreenModel::SetColor(int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) {
    RaiseFailure(kIllegalFunctionCall);
  }
  fg_ = fg;
  bg_ = bg;
}

void ScreenModel::MoveCursor(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    RaiseFailure(kIllegalFunctionCall);
  }
  row_ = row;
  col_ = col;
  Touch();
}

void ScreenModel::Clear() {
  const Cell blank{32, attribute()};
  for (auto& row : cells_) row.fill(blank);
  row_ = 1;
  col_ = 1;
  Touch();
}

void ScreenModel::ScrollWindow() {
  std::copy(cells_.begin() + 1, cells_.begin() + kWindowBottom, cells_.begin());
  cells_[kWindowBottom - 1].fill(Cell{32, attribute()});
  Touch();
}

void ScreenModel::LineEnd() {
  if (row_ < kWindowBottom) {
    ++row_;
  } else {
    // Row 25 is outside the window: a line end there behaves as on row 24.
    ScrollWindow();
    row_ = kWindowBottom;
  }
  col_ = 1;
  Touch();
}

void ScreenModel::Bell() { ++bell_count_; }

void ScreenModel::PutPrintable(uint8_t ch) {
  if (col_ == kPendingColumn) LineEnd();
  MutableAt(row_, col_) = Cell{ch, attribute()};
  ++col_;
  Touch();
}

void ScreenModel::Print(std::string_view text) {
  const size_t n = text.size();
  const bool fits = n < 256 && n <= static_cast<size_t>(81 - col_);
  if (!fits && col_ > 1) LineEnd();
  for (const char c : text) {
    const uint8_t ch = static_cast<uint8_t>(c);
    switch (ch) {
      case 7:
        Bell();
        break;
      case 9:
        do {
          PutPrintable(' ');
        } while ((col_ - 1) % kTabWidth != 0);
        break;
      case 10:
      case 13:
        LineEnd();
        break;
      case 11:
        row_ = 1;
        col_ = 1;
        Touch();
        break;
      case 12:
        Clear();
        break;
      case 28:
        if (col_ < kCols) {
          ++col_;
        } else if (row_ < kWindowBottom) {
          ++row_;
          col_ = 1;
        }
        Touch();
        break;
      case 29:
        if (col_ > 1) {
          --col_;
        } else if (row_ > 1 && row_ < kRows) {
          --row_;
          col_ = kCols;
        }
        Touch();
        break;
      case 30:
        if (row_ >= 2 && row_ <= kWindowBottom) --row_;
        Touch();
        break;
      case 31:
        if (row_ <= kWindowBottom - 1) ++row_;
        Touch();
        break;
      default:
        PutPrintable(ch);
        break;
    }
  }
}

void ScreenModel::PrintLine(std::string_view text) {
  Print(text);
  LineEnd();
}

void ScreenModel::WriteConsoleText(std::string_view text) {
  // Teletype output: a line feed on the last row moves the whole screen up,
  // and the new bottom row is blank in the colours of the cell the cursor
  // stood on.
  auto line_feed = [this] {
    if (row_ < kRows) {
      ++row_;
      return;
    }
    const Cell blank{32, At(row_, std::min(col_, kCols)).attr};
    std::copy(cells_.begin() + 1, cells_.end(), cells_.begin());
    cells_[kRows - 1].fill(blank);
  };
  for (const char c : text) {
    const uint8_t ch = static_cast<uint8_t>(c);
    switch (ch) {
      case 7:
        Bell();
        break;
      case 8:
        if (col_ > 1) --col_;
        break;
      case 10:
        line_feed();
        break;
      case 13:
        col_ = 1;
        break;
      default:
        if (col_ > kCols) {
          col_ = 1;
          line_feed();
        }
        MutableAt(row_, col_).ch = ch;
        if (++col_ > kCols) {
          col_ = 1;
          line_feed();
        }
        break;
    }
    Touch();
  }
}

ScreenModel& Screen() {
  static ScreenModel model;
  return model;
}

void InstallDisplay(Display* display) {
  installed_display = display;
  version_floor = Screen().version();
  Screen() = ScreenModel();
}

Display& CurrentDisplay() {
  return installed_display != nullptr ? *installed_display : TheNullDisplay();
}

void PresentScreen() { CurrentDisplay().Present(Screen()); }

void SelectTextMode() {
  // The model is a colour text screen from the start; the terminal backend
  // prepares the terminal when it is installed.
}

void FinishScreen() { CurrentDisplay().Finish(Screen()); }

void SetScreenSize(int columns, int rows) {
  // The screen is 80 by 25 and cannot become anything else.
  if (columns != ScreenModel::kCols || rows != ScreenModel::kRows) {
    RaiseFailure(kIllegalFunctionCall);
  }
}

void SetColor(int fg, int bg) { Screen().SetColor(fg, bg); }
void MoveCursor(int row, int col) { Screen().MoveCursor(row, col); }
void ClearScreen() { Screen().Clear(); }
void PrintText(std::string_view text) { Screen().Print(text); }
void PrintLine(std::string_view text) { Screen().PrintLine(text); }
void SoundBell() { Screen().Bell(); }
std::string ReadKey() {
  Display& display = CurrentDisplay();
  std::string key = display.PollKey();
  // Asked at a notice that hides the screen: no key of the program's own
  // could get there.
  if (display.LeaveAsked()) EndOnUnusableTerminal();
  return key;
}

}  // namespace routepik
