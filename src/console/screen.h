// src/console/ holds the operations the program's parts are written
// against: the 80 x 25 text screen and the keyboard (this file), the
// command text, the clock and the timer event, the end of the program and
// the error exit, text files, file patterns, the directory search and DOS
// commands. It does no host work of its own: it uses base/ and reaches the
// machine only through host/'s interfaces (the file system, the process
// starter, the display it presents to), and never uses the parts, screens/
// or shell/.
//
// The text screen: a 25 x 80 model of character and attribute cells, the
// cursor (with its pending column 81) and the colour pair, with every rule by
// which printed text lands on it. The model does no I/O: a Display
// (host/display.h) presents its cells and delivers keys.
//
// The nine screen operations of the program (SelectTextMode ... ReadKey) are
// plain functions on the one program-wide console: the model returned by
// Screen() and the display installed with InstallDisplay().
#ifndef ROUTEPIK_CONSOLE_SCREEN_H_
#define ROUTEPIK_CONSOLE_SCREEN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/cell_buffer.h"

namespace routepik {

class Display;

class ScreenModel : public CellBuffer {
 public:
  ScreenModel();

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
// The program ends: the display leaves the model's screen visible and
// gives the terminal back as it was found.
void FinishScreen();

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
