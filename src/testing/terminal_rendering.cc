#include "testing/terminal_rendering.h"

#include "host/terminal/frame.h"
#include "host/terminal/terminal_renderer.h"

namespace routepik {
namespace {

// The capabilities of an ANSI terminal. The clear is ESC [ H ESC [ J, so
// that an ESC [ 2 J coming from a file cannot pass for the renderer's own.
TermCaps AnsiCaps() {
  TermCaps caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.sgr0 = "\x1b[m";
  caps.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  caps.setab = "\x1b[4%p1%dm";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.civis = "\x1b[?25l";
  caps.cnorm = "\x1b[?25h";
  caps.clear = "\x1b[H\x1b[J";
  caps.bel = "\a";
  caps.colors = 256;
  caps.am = true;
  caps.xenl = true;
  caps.bce = true;
  return caps;
}

}  // namespace

std::string RenderOnAnsiTerminal(const CellBuffer& cells, Glyphs glyphs) {
  TerminalRenderer renderer(
      AnsiCaps(), glyphs == Glyphs::kUtf8 ? GlyphSet::kUtf8 : GlyphSet::kAscii);
  std::string out;
  renderer.Render(Frame::Of(cells), &out);
  return out;
}

}  // namespace routepik
