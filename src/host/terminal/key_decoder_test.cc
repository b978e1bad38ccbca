/*
 * Checks the terminal key decoder against tables of byte strings and the keys they must give. Both
 * tables are run through DecodeKeys in one piece and then through a KeyDecoder fed in two pieces,
 * cut at each possible place, so a result may not depend on how reads divide the input. The later
 * tests drive KeyDecoder by hand, where the order of calls matters: Feed the bytes, Flush what is
 * still pending, then take keys until HasKey is false. Expected keys are either one character or
 * the two-byte form built by Ext.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace routepik {
namespace {

using Keys = std::vector<std::string>;

// A key with no character is two bytes, NUL and then its scan code: Ext(72), the up arrow, is NUL
// and 'H'. The NUL is made with the count constructor because a string made from the literal "\0"
// would be empty.
std::string Ext(int scan) {
  std::string key(1, '\0');
  key += static_cast<char>(scan);
  return key;
}

struct Case {
  const char* name;
  // A literal put here ends at its first NUL, so the Ctrl+@ row builds its single NUL byte with
  // std::string(1, '\0').
  std::string bytes;
  // The whole expected result in order. Bytes that must be swallowed simply have no entry, as in
  // the row where an unknown CSI before X leaves just "X".
  Keys keys;
};

// Every key of the PC key table in the forms the common terminals send.
const Case kCases[] = {
    // xterm and vt220 CSI forms.
    {"csi up", "\x1b[A", {Ext(72)}},
    {"csi down", "\x1b[B", {Ext(80)}},
    {"csi right", "\x1b[C", {Ext(77)}},
    {"csi left", "\x1b[D", {Ext(75)}},
    {"csi home", "\x1b[H", {Ext(71)}},
    {"csi end", "\x1b[F", {Ext(79)}},
    {"vt220 home", "\x1b[1~", {Ext(71)}},
    {"vt220 insert", "\x1b[2~", {Ext(82)}},
    {"vt220 delete", "\x1b[3~", {Ext(83)}},
    {"vt220 end", "\x1b[4~", {Ext(79)}},
    {"vt220 pgup", "\x1b[5~", {Ext(73)}},
    {"vt220 pgdn", "\x1b[6~", {Ext(81)}},
    {"csi f1 to f4",
     "\x1b[P\x1b[Q\x1b[R\x1b[S",
     {Ext(59), Ext(60), Ext(61), Ext(62)}},
    {"vt220 f1 to f5",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
    {"vt220 f6 to f12",
     "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     {Ext(64), Ext(65), Ext(66), Ext(67), Ext(68), Ext(133), Ext(134)}},
    // SS3 forms (application cursor mode, xterm F1 to F4).
    {"ss3 arrows",
     "\x1bOA\x1bOB\x1bOC\x1bOD",
     {Ext(72), Ext(80), Ext(77), Ext(75)}},
    {"ss3 home end", "\x1bOH\x1bOF", {Ext(71), Ext(79)}},
    {"ss3 f1 to f4",
     "\x1bOP\x1bOQ\x1bOR\x1bOS",
     {Ext(59), Ext(60), Ext(61), Ext(62)}},
    {"ss3 keypad", "\x1bOM\x1bOq\x1bOk", {"\r", "1", "+"}},
    // Linux console and rxvt.
    {"linux f1 to f5",
     "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
    {"rxvt home end", "\x1b[7~\x1b[8~", {Ext(71), Ext(79)}},
    {"rxvt shifted keys are the keys", "\x1b[2$\x1b[a", {Ext(82), Ext(72)}},
    {"shift tab", "\x1b[Z", {Ext(15)}},
    // Ordinary keys.
    {"enter cr", "\r", {"\r"}},
    {"enter lf", "\n", {"\r"}},
    {"cr lf is one enter", "a\r\nb\n\n", {"a", "\r", "b", "\r", "\r"}},
    {"tab", "\t", {"\t"}},
    {"backspace del and bs", "\x7f\b", {"\b", "\b"}},
    {"control keys", "\x01\x03\x1a", {"\x01", "\x03", "\x1a"}},
    {"ctrl at", std::string(1, '\0'), {Ext(3)}},
    {"letters keep case", "aZ?", {"a", "Z", "?"}},
    {"alt letters and digits",
     "\x1bq\x1b"
     "A\x1bm\x1b"
     "1\x1b"
     "0",
     {Ext(16), Ext(30), Ext(50), Ext(120), Ext(129)}},
    // Escape.
    {"lone esc", "\x1b", {"\x1b"}},
    {"two escs", "\x1b\x1b", {"\x1b", "\x1b"}},
    {"esc then a control key", "\x1b\x01", {"\x1b", "\x01"}},
    {"esc then space", "\x1b ", {"\x1b", " "}},
    {"esc bracket alone is alt bracket", "\x1b[", {Ext(26)}},
    // UTF-8 and CP437.
    {"utf8 two bytes", "\xc3\xa9\xc3\x87", {"\x82", "\x80"}},
    {"utf8 three bytes", "\xe2\x94\x82\xe2\x96\x88", {"\xb3", "\xdb"}},
    {"utf8 glyph of a control code", "\xe2\x98\xba", {"\x01"}},
    {"no cp437 code dropped",
     "a\xe2\x82\xac"
     "b\xf0\x9f\x98\x80"
     "c",
     {"a", "b", "c"}},
    {"malformed utf8 dropped",
     "\xc3x\x80\xff\xc0\xaf\xed\xa0\x80y",
     {"x", "y"}},
    {"unfinished utf8 dropped", "a\xe2\x94", {"a"}},
    // Unknown sequences are swallowed whole.
    {"unknown csi", "\x1b[?1;2cX", {"X"}},
    {"unknown csi number", "\x1b[99~\x1b[200~x", {"x"}},
    {"csi with intermediate", "\x1b[1 qY", {"Y"}},
    {"long csi", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14~z", {"z"}},
    {"cursor report unasked", "\x1b[12;40Rk", {"k"}},
    {"unknown ss3", "\x1bOzw", {"w"}},
    {"no pc code for the combination",
     "\x1b[1;5Z\x1b[1;3Zv\x1b[27;5;13~w",
     {"v", "w"}},
    {"unknown linux", "\x1b[[Zt", {"t"}},
    {"broken off csi keeps the next key", "\x1b[1\r", {"\r"}},
    {"esc inside csi starts anew", "\x1b[1\x1b[B", {Ext(80)}},
};

TEST(KeyDecoderTest, DecodesTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << c.name;
  }
}

// The PC keyboard's codes of modified keys, each in the forms the
// terminals send for it: xterm (and tmux, and everything xterm-like) with
// its modifier parameter, rxvt with its finals and ESC prefix, the Linux
// console with its shifted function keys.
struct ModifiedCase {
  const char* name;
  // Each form is a separate input that must give this one key by itself.
  std::vector<std::string> forms;
  // The scan code after the NUL. Function keys run in rows of ten by modifier: F1 to F10 are 84 to
  // 93 with Shift, 94 to 103 with Ctrl and 104 to 113 with Alt, while F11 and F12 have codes
  // outside these rows.
  int code;
};
// The xterm parameter is 1 plus the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So "1;5D" is
// Ctrl+Left, and "1;7D" is 1 + 2 + 4, Ctrl and Alt together, which gives the Alt code 155.
// Literals such as "\x1b" "a" are split because a hex escape takes in every hex digit after it;
// joined, the a would become part of the number.
const ModifiedCase kModifiedCases[] = {
    {"ctrl left", {"\x1b[1;5D", "\x1bOd", "\x1bO5D"}, 115},
    {"ctrl right", {"\x1b[1;5C", "\x1bOc"}, 116},
    {"ctrl end", {"\x1b[1;5F", "\x1b[4;5~", "\x1b[8^"}, 117},
    {"ctrl pgdn", {"\x1b[6;5~", "\x1b[6^"}, 118},
    {"ctrl home", {"\x1b[1;5H", "\x1b[1;5~", "\x1b[7^"}, 119},
    {"ctrl pgup", {"\x1b[5;5~", "\x1b[5^"}, 132},
    {"ctrl up", {"\x1b[1;5A", "\x1bOa"}, 141},
    {"ctrl down", {"\x1b[1;5B", "\x1bOb"}, 145},
    {"ctrl insert", {"\x1b[2;5~", "\x1b[2^"}, 146},
    {"ctrl delete", {"\x1b[3;5~", "\x1b[3^"}, 147},
    {"alt home", {"\x1b[1;3H", "\x1b\x1b[7~"}, 151},
    {"alt up", {"\x1b[1;3A", "\x1b\x1b[A", "\x1b\x1bOA"}, 152},
    {"alt pgup", {"\x1b[5;3~", "\x1b\x1b[5~"}, 153},
    {"alt left", {"\x1b[1;3D", "\x1b\x1b[D"}, 155},
    {"alt right", {"\x1b[1;3C", "\x1b\x1b[C"}, 157},
    {"alt end", {"\x1b[1;3F", "\x1b\x1b[8~"}, 159},
    {"alt down", {"\x1b[1;3B", "\x1b\x1b[B"}, 160},
    {"alt pgdn", {"\x1b[6;3~", "\x1b\x1b[6~"}, 161},
    {"alt insert", {"\x1b[2;3~", "\x1b\x1b[2~"}, 162},
    {"alt delete", {"\x1b[3;3~", "\x1b\x1b[3~"}, 163},
    {"shift f1", {"\x1b[1;2P", "\x1bO2P"}, 84},
    {"shift f3", {"\x1b[1;2R", "\x1b[25~"}, 86},
    {"shift f4", {"\x1b[1;2S", "\x1b[26~"}, 87},
    {"shift f5", {"\x1b[15;2~", "\x1b[28~"}, 88},
    {"shift f10", {"\x1b[21;2~", "\x1b[34~"}, 93},
    {"ctrl f1", {"\x1b[1;5P", "\x1bO5P", "\x1b[11^"}, 94},
    {"ctrl f3", {"\x1b[1;5R", "\x1b[13^", "\x1b[25^"}, 96},
    {"ctrl f10", {"\x1b[21;5~", "\x1b[21^"}, 103},
    {"alt f1", {"\x1b[1;3P", "\x1b\x1b[11~"}, 104},
    {"alt f10", {"\x1b[21;3~", "\x1b\x1b[21~"}, 113},
    {"shift f11", {"\x1b[23;2~", "\x1b[23$"}, 135},
    {"shift f12", {"\x1b[24;2~", "\x1b[24$"}, 136},
    {"ctrl f11", {"\x1b[23;5~", "\x1b[23^"}, 137},
    {"ctrl f12", {"\x1b[24;5~", "\x1b[24^"}, 138},
    {"alt f11", {"\x1b[23;3~", "\x1b\x1b[23~"}, 139},
    {"alt f12", {"\x1b[24;3~", "\x1b\x1b[24~"}, 140},
    // Alt wins over Ctrl, Ctrl over Shift; Meta counts as Alt.
    {"ctrl alt left", {"\x1b[1;7D", "\x1b\x1bOd"}, 155},
    {"ctrl shift left", {"\x1b[1;6D"}, 115},
    {"ctrl shift f1", {"\x1b[1;6P", "\x1b[11@"}, 94},
    {"meta left", {"\x1b[1;9D"}, 155},
    // Shift with a cursor or editing key is the key itself.
    {"shift left", {"\x1b[1;2D", "\x1b[d"}, 75},
    {"shift home", {"\x1b[1;2H", "\x1b[7$"}, 71},
    {"shift delete", {"\x1b[3;2~", "\x1b[3$"}, 83},
    // Alt with a character: its scan code.
    {"alt q", {"\x1bq", "\x1bQ"}, 16},
    {"alt p", {"\x1bp"}, 25},
    {"alt a", {"\x1b" "a"}, 30},
    {"alt l", {"\x1bl"}, 38},
    {"alt z", {"\x1bz"}, 44},
    {"alt m", {"\x1bm"}, 50},
    {"alt 1", {"\x1b" "1", "\x1b!"}, 120},
    {"alt 0", {"\x1b" "0", "\x1b)"}, 129},
    {"alt minus", {"\x1b-", "\x1b_"}, 130},
    {"alt equals", {"\x1b=", "\x1b+"}, 131},
    {"alt right bracket", {"\x1b]", "\x1b}"}, 27},
    {"alt left brace", {"\x1b{"}, 26},
    {"alt semicolon", {"\x1b;", "\x1b:"}, 39},
    {"alt quote", {"\x1b'", "\x1b\""}, 40},
    {"alt backquote", {"\x1b`", "\x1b~"}, 41},
    {"alt backslash", {"\x1b\\", "\x1b|"}, 43},
    {"alt comma", {"\x1b,", "\x1b<"}, 51},
    {"alt dot", {"\x1b.", "\x1b>"}, 52},
    {"alt slash", {"\x1b/", "\x1b?"}, 53},
    {"alt backspace", {"\x1b\x7f", "\x1b\b"}, 14},
    {"alt enter", {"\x1b\r", "\x1b\n", "\x1b\r\n"}, 28},
    {"alt tab", {"\x1b\t"}, 165},
};

TEST(KeyDecoderTest, ModifiedKeysGiveThePcCodes) {
  for (const ModifiedCase& c : kModifiedCases) {
    for (const std::string& form : c.forms) {
      // Comparing the whole vector also fails on an extra key, such as a stray Escape before the
      // right code.
      EXPECT_EQ(DecodeKeys(form), Keys{Ext(c.code)})
          << c.name << " as " << form.substr(1);
      // In pieces, as reads may split it.
      for (size_t cut = 1; cut < form.size(); ++cut) {
        // A new decoder for each cut, so nothing pending from one split can help or spoil the
        // next.
        KeyDecoder decoder;
        decoder.Feed(std::string_view(form).substr(0, cut));
        decoder.Feed(std::string_view(form).substr(cut));
        decoder.Flush();
        // NextKey gives "" on an empty queue, so a lost key shows up here as a mismatch, and the
        // HasKey check after it catches a surplus one.
        EXPECT_EQ(decoder.NextKey(), Ext(c.code)) << c.name << " cut " << cut;
        EXPECT_FALSE(decoder.HasKey()) << c.name << " cut " << cut;
      }
    }
  }
}

// ESC ESC means Alt only when a complete key sequence follows, as in the Alt+Up form ESC ESC [ A.
// Otherwise the first ESC is the Escape key and the second starts afresh.
TEST(KeyDecoderTest, TwoEscapesBeforeOtherBytesStayEscapes) {
  // The second ESC joins the x as Alt+X, scan code 45. The parentheses around Keys keep the macro
  // from taking the comma inside the braces as one between its arguments.
  EXPECT_EQ(DecodeKeys("\x1b\x1bx"), (Keys{"\x1b", Ext(45)}));
  EXPECT_EQ(DecodeKeys("\x1b\x1b\x1b"), (Keys{"\x1b", "\x1b", "\x1b"}));
  // The unfinished "[" is read as Alt+[, code 26, just as it is after a single ESC.
  EXPECT_EQ(DecodeKeys("\x1b\x1b["), (Keys{"\x1b", Ext(26)}));
  EXPECT_EQ(DecodeKeys("\x1b\x1b\r"), (Keys{"\x1b", Ext(28)}));
}

TEST(KeyDecoderTest, CursorReportOnlyWhileExpected) {
  KeyDecoder decoder;
  // ESC [ 1;5R is both a report of row 1, column 5 and xterm's Ctrl+F3. The bytes can't tell
  // which, so this has to be set before they are fed.
  decoder.set_expect_cursor_report(true);
  decoder.Feed("a\x1b[12;40R\x1b[1;5Rb");
  std::optional<KeyDecoder::CursorReport> report = decoder.TakeCursorReport();
  // An assertion that ends the test, since the lines below dereference the optional.
  ASSERT_TRUE(report.has_value());
  // The last report counts; the keys around it are kept in order.
  EXPECT_EQ(report->row, 1);
  EXPECT_EQ(report->col, 5);
  // Taking a report also clears it, so an old position is not returned twice.
  EXPECT_FALSE(decoder.TakeCursorReport().has_value());
  EXPECT_EQ(decoder.NextKey(), "a");
  EXPECT_EQ(decoder.NextKey(), "b");
  EXPECT_FALSE(decoder.HasKey());
  // Not expected: the same bytes are Ctrl+F3, or nothing.
  decoder.set_expect_cursor_report(false);
  decoder.Feed("\x1b[1;5R\x1b[12;40R");
  EXPECT_FALSE(decoder.TakeCursorReport().has_value());
  // 1;5R is now Ctrl+F3, code 96, while 12;40R matches no key and is swallowed.
  EXPECT_EQ(decoder.NextKey(), Ext(96));
  EXPECT_FALSE(decoder.HasKey());
}

TEST(KeyDecoderTest, SameKeysWhateverTheChunks) {
  // A terminal may hand over a sequence in pieces; every split point must
  // give the same keys as the whole.
  for (const Case& c : kCases) {
    // The three bytes of ESC [ A are cut after 1 and after 2. A row of one byte has no cut, so
    // only DecodesTable covers it.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.Feed(std::string_view(c.bytes).substr(0, cut));
      decoder.Feed(std::string_view(c.bytes).substr(cut));
      // Needed by rows that end inside a sequence: ESC [ alone stays pending and becomes Alt+[
      // only when flushed.
      decoder.Flush();
      Keys keys;
      while (decoder.HasKey()) keys.push_back(decoder.NextKey());
      EXPECT_EQ(keys, c.keys) << c.name << " cut at " << cut;
    }
  }
}

TEST(KeyDecoderTest, EscWaitsUntilFlushed) {
  KeyDecoder decoder;
  decoder.Feed("x\x1b");
  // The held ESC does not hold back the x before it, which can be taken at once.
  EXPECT_TRUE(decoder.EscPending());
  EXPECT_EQ(decoder.NextKey(), "x");
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("[");
  // The "[" extends the sequence without finishing it; the final B then completes it as Down with
  // no Flush.
  EXPECT_TRUE(decoder.EscPending());
  decoder.Feed("B");
  EXPECT_FALSE(decoder.EscPending());
  EXPECT_EQ(decoder.NextKey(), Ext(80));

  decoder.Feed("\x1b");
  decoder.Flush();
  EXPECT_FALSE(decoder.EscPending());
  EXPECT_EQ(decoder.NextKey(), "\x1b");
  EXPECT_EQ(decoder.NextKey(), "");

  // The first byte of a three-byte UTF-8 character is pending in the same way as an ESC.
  decoder.Feed("\xe2");
  EXPECT_TRUE(decoder.EscPending());
}

// Each byte is a character of its own here: 0xe9 and 0xc7 give the CP437 codes 0x82 and 0x80,
// which the UTF-8 table reaches from two bytes each. Byte 0x80, a control code in Latin-1, gives
// no key.
TEST(KeyDecoderTest, Latin1Mode) {
  EXPECT_EQ(DecodeKeys("\xe9\xc7\x80z", KeyDecoder::Charset::kLatin1),
            (Keys{"\x82", "\x80", "z"}));
}

TEST(KeyDecoderTest, NoByteOfAnEscapeSequenceLeaks) {
  // A sequence that starts with a parameter byte is one key or nothing,
  // whatever ends it: none of its bytes comes out as a character.
  for (int a = 0x30; a < 0x40; ++a) {
    // The second byte runs over intermediates, further parameters and finals, so many of these
    // sequences are still unfinished when the input stops.
    for (int b = 0x20; b < 0x7f; ++b) {
      std::string bytes = "\x1b[";
      bytes += static_cast<char>(a);
      bytes += static_cast<char>(b);
      for (const std::string& key : DecodeKeys(bytes)) {
        // Only the Ext form may appear, as when ESC [ 1 ~ gives Home. A sequence that gives no key
        // passes without reaching this line.
        ASSERT_TRUE(key.size() == 2 && key[0] == '\0') << bytes.substr(1);
      }
    }
  }
}

}  // namespace
}  // namespace routepik
