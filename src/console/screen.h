// src/console/ holds the operations the program's parts are written
// against: the 80 x 25 text screen and the keyboard (this file), the
// command text, the clock and the timer event, failures and the end of the
// program, text files, the directory search and DOS commands. It does no
// host work of its own: it reaches the machine only through host/'s
// interfaces (the file system, the process starter, the display it
// presents to) and never uses the parts, screens/ or shell/.
//
// The text screen: a 25 x 80 model of character and attribute cells, the
// cursor (with its pending column 81) and the colour pair, with every rule by
// which printed text lands on it. The model does no I/O: a Display
// (display.h) presents it and delivers keys.
//
// The nine screen operations of the program (SelectTextMode ... ReadKey) are
// plain functions on the one program-wide console: the model returned by
// Screen() and the display installed with InstallDisplay().
#ifndef ROUTEPIK_CONSOLE_SCREEN_H_
#define ROUTEPIK_CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace routepik {

class Display;

struct Cell {
  uint8_t ch = 32;
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// Attribute byte of a colour pair: fg mod 16 in bits 0-3, bg mod 8 in bits
// 4-6, bit 7 (blink) when fg >= 16.
uint8_t AttributeOf(int fg, int bg);

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kPendingColumn = 81;

  ScreenModel();

  // Cells are addressed 1-based, row first.
  const Cell& At(int row, int col) const {
    return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
  }
  // The characters of one row as a text of 80 bytes.
  std::string RowText(int row) const;

  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }  // 1 to 81
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  uint8_t attribute() const { return AttributeOf(fg_, bg_); }
  // How many times the bell was sounded, through SoundBell or character 7.
  int bell_count() const { return bell_count_; }
  // Grows on every change of a cell or the cursor; displays compare it.
  uint64_t version() const { return version_; }

  // Operations with range checks raise Failure(kIllegalFunctionCall) and
  // leave the model unchanged.
  void SetColor(int fg, int bg);
  void MoveCursor(int row, int col);
  void Clear();
  void Print(std::string_view text);      // placement rules, no line end
  void PrintLine(std::string_view text);  // Print, then the line-end step
  void LineEnd();
  void Bell();

  // Plain console output, as the failure report and the built-in command
  // interpreter write it: characters keep the attribute already in their
  // cell, 13 goes to column 1, 10 one row down (on row 25 all 25 rows
  // scroll), 7 rings, 8 moves one left; everything else is written and the
  // cursor wraps at column 80.
  void WriteConsoleText(std::string_view text);

 private:
  void ScrollWindow();  // rows 1 to 24 up by one
  void PutPrintable(uint8_t ch);
  void Touch() { ++version_; }
  Cell& MutableAt(int row, int col) {
    return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
  }

  std::array<std::array<Cell, kCols>, kRows> cells_;
  int row_ = 1;
  int col_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  int bell_count_ = 0;
  uint64_t version_ = 0;
};

// The program-wide console.
ScreenModel& Screen();
// Installs the display that presents Screen() and delivers keys, and resets
// the model to its initial state (blank, 7 on 0, cursor 1,1). The display
// must outlive its use; nullptr installs a display that shows nothing and
// never has a key.
void InstallDisplay(Display* display);
Display& CurrentDisplay();
// Shows the model on the display now (only what changed is sent).
void PresentScreen();

void SelectTextMode();
void SetScreenSize(int columns, int rows);
void SetColor(int fg, int bg);
void MoveCursor(int row, int col);
void ClearScreen();
void PrintText(std::string_view text);
void PrintLine(std::string_view text);
void SoundBell();
// The next key text: "" when none is waiting, one character, or character 0
// and a scan code. Never waits.
std::string ReadKey();

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_SCREEN_H_
