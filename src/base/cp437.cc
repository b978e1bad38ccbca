#include "base/cp437.h"

#include <array>
#include <cstddef>

namespace routepik {
namespace {

// The standard CP437 glyph table, including the pictures the PC shows for
// codes 1 to 31 and 127.
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Unicode to CP437 for the characters beyond ASCII, in two levels: each
// 256 code points (a page) that hold a glyph have a block of codes, 0 where
// a code point has none (no glyph beyond ASCII is code 0's).
constexpr size_t kPages = 0x27;  // every glyph lies below U+2700
constexpr size_t kMostBlocks = 16;

struct ReverseTable {
  std::array<unsigned char, kPages> block_of_page{};  // 1-based, 0: none
  std::array<std::array<unsigned char, 256>, kMostBlocks> blocks{};
};

constexpr ReverseTable MakeReverseTable() {
  ReverseTable table;
  size_t used = 0;
  const auto put = [&](char32_t glyph, size_t code) {
    const size_t page = glyph >> 8;
    if (table.block_of_page[page] == 0) {
      table.block_of_page[page] = static_cast<unsigned char>(++used);
    }
    table.blocks[table.block_of_page[page] - 1][glyph & 0xFF] =
        static_cast<unsigned char>(code);
  };
  // The pictures of codes 1 to 31 and 127 read back as those codes, unless
  // a code from 128 on has the same glyph.
  for (size_t code = 1; code < 32; ++code) put(kGlyphs[code], code);
  put(kGlyphs[127], 127);
  for (size_t code = 128; code < 256; ++code) put(kGlyphs[code], code);
  return table;
}

constexpr ReverseTable kReverse = MakeReverseTable();

}  // namespace

char32_t GlyphOf(unsigned char code) { return kGlyphs[code]; }

int Cp437CodeOf(char32_t ch) {
  if (ch < 128) return static_cast<int>(ch);
  const size_t page = ch >> 8;
  if (page >= kPages || kReverse.block_of_page[page] == 0) return -1;
  const unsigned char code =
      kReverse.blocks[kReverse.block_of_page[page] - 1][ch & 0xFF];
  return code == 0 ? -1 : code;
}

// Picks the shortest form by the size of ch: the first byte carries the length mark and the top
// bits, each further byte 0x80 and six bits. The value is not checked, so the caller must pass a
// real code point.
void AppendUtf8(char32_t ch, std::string* out) {
  if (ch < 0x80) {
    out->push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out->push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    // U+2190 takes this branch: 0xE0 | 2, 0x80 | 6 and 0x80 | 0x10 give E2 86 90.
    out->push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out->push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out->push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view text, bool keep_controls) {
  std::string out;
  out.reserve(text.size());
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    // Codes from 128 up go through the table whatever keep_controls says, since such a byte copied
    // alone would not be valid UTF-8.
    if (c < 128 && (keep_controls || (c >= 32 && c != 127))) {
      out.push_back(static_cast<char>(c));
    } else {
      AppendUtf8(kGlyphs[c], &out);
    }
  }
  return out;
}

// Reads the length from the first byte, gathers six bits from each continuation byte and checks
// the finished value last. *at moves by at least one byte on every path, which lets callers loop
// on failure; *ch is written only on success.
bool DecodeUtf8(std::string_view text, size_t* at, char32_t* ch) {
  const size_t i = *at;
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t len;
  char32_t value;
  char32_t least;  // the smallest value of this length: below is overlong
  if (c < 0x80) {
    *ch = c;
    *at = i + 1;
    return true;
  } else if (c >= 0xC2 && c <= 0xDF) {
    // 0xC0 and 0xC1 are kept out because they could begin only overlong forms: C1 9C would come to
    // 0x5C, a backslash.
    len = 2, value = c & 0x1F, least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, value = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    // 0xF4 can still lead past U+10FFFF, as in F4 90 80 80, so the value is tested again at the
    // end.
    len = 4, value = c & 0x07, least = 0x10000;
  } else {
    *at = i + 1;
    return false;
  }
  size_t k = 1;
  // Stops early at the end of the text or at a byte that is no continuation; k then counts the
  // bytes that belong together.
  for (; k < len && i + k < text.size(); ++k) {
    const unsigned char cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) break;
    value = (value << 6) | (cc & 0x3F);
  }
  if (k < len) {
    // A broken sequence costs its lead byte and the continuation bytes
    // read so far, never the byte that broke it.
    *at = i + k;
    return false;
  }
  *at = i + len;
  // *at is already past the whole sequence here, so a complete but refused form costs one failure.
  // E0 80 AF comes to 0x2F, below the 0x800 that three bytes must reach.
  if (value < least || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  *ch = value;
  return true;
}

std::string Utf8ToCp437(std::string_view text, bool* lossless) {
  std::string out;
  out.reserve(text.size());
  // Starts as true and is only ever turned false, so one dropped character anywhere decides it.
  if (lossless) *lossless = true;
  size_t i = 0;
  while (i < text.size()) {
    char32_t ch;
    if (!DecodeUtf8(text, &i, &ch)) {
      if (lossless) *lossless = false;
      // i has already moved past the bad bytes, so this cannot loop forever.
      continue;
    }
    // An ASCII byte is itself; only characters beyond ASCII look up the
    // table, so control codes and the glyph pictures stay apart.
    int code = ch < 0x80 ? static_cast<int>(ch) : Cp437CodeOf(ch);
    if (code < 0) {
      if (lossless) *lossless = false;
      continue;
    }
    out.push_back(static_cast<char>(code));
  }
  return out;
}

}  // namespace routepik
