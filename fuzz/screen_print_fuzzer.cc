// Arbitrary bytes printed on the screen model: the cursor always stays on
// the screen and nothing outside the 25 x 80 cells is touched.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/failure.h"
#include "console/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  routepik::ScreenModel screen;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Texts are cut at byte 255; the byte after a cut picks the operation.
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\xff', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(start, end - start);
    int op =
        end + 1 < bytes.size() ? static_cast<unsigned char>(bytes[end + 1]) : 0;
    try {
      switch (op % 5) {
        case 0: screen.Print(text); break;
        case 1: screen.PrintLine(text); break;
        case 2: screen.WriteConsoleText(text); break;
        case 3: screen.MoveCursor(op % 27, (op * 7) % 83); break;
        case 4: screen.SetColor(op % 33, op % 17); break;
      }
    } catch (const routepik::Failure&) {
    }
    int row = screen.cursor_row(), col = screen.cursor_col();
    if (row < 1 || row > 25 || col < 1 || col > 81) std::abort();
    start = end + 1;
  }
  return 0;
}
