#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace routepik {
namespace {

using Keys = std::vector<std::string>;

std::string Ext(int scan) {
  std::string key(1, '\0');
  key += static_cast<char>(scan);
  return key;
}

struct Case {
  const char* name;
  std::string bytes;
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
    {"rxvt shifted and ctrl keys",
     "\x1b[2$\x1b[3^\x1b[11@\x1b[a\x1bOd",
     {Ext(82), Ext(83), Ext(59), Ext(72), Ext(75)}},
    // Modifiers are ignored.
    {"modified keys",
     "\x1b[1;5A\x1b[1;2H\x1b[3;5~\x1b[1;3P\x1b[24;2~\x1bO5P",
     {Ext(72), Ext(71), Ext(83), Ext(59), Ext(134), Ext(59)}},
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
    {"esc then enter", "\x1b\r", {"\x1b", "\r"}},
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
    {"cursor report", "\x1b[12;40Rk", {"k"}},
    {"unknown ss3", "\x1bOzw", {"w"}},
    {"unknown alt punctuation", "\x1b]\x1b,v", {"v"}},
    {"unknown linux", "\x1b[[Zt", {"t"}},
    {"broken off csi keeps the next key", "\x1b[1\r", {"\r"}},
    {"esc inside csi starts anew", "\x1b[1\x1b[B", {Ext(80)}},
};

TEST(KeyDecoderTest, DecodesTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoderTest, SameKeysWhateverTheChunks) {
  // A terminal may hand over a sequence in pieces; every split point must
  // give the same keys as the whole.
  for (const Case& c : kCases) {
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.Feed(std::string_view(c.bytes).substr(0, cut));
      decoder.Feed(std::string_view(c.bytes).substr(cut));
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
  EXPECT_TRUE(decoder.EscPending());
  EXPECT_EQ(decoder.NextKey(), "x");
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("[");
  EXPECT_TRUE(decoder.EscPending());
  decoder.Feed("B");
  EXPECT_FALSE(decoder.EscPending());
  EXPECT_EQ(decoder.NextKey(), Ext(80));

  decoder.Feed("\x1b");
  decoder.Flush();
  EXPECT_FALSE(decoder.EscPending());
  EXPECT_EQ(decoder.NextKey(), "\x1b");
  EXPECT_EQ(decoder.NextKey(), "");

  decoder.Feed("\xe2");
  EXPECT_TRUE(decoder.EscPending());
}

TEST(KeyDecoderTest, Latin1Mode) {
  EXPECT_EQ(DecodeKeys("\xe9\xc7\x80z", KeyDecoder::Charset::kLatin1),
            (Keys{"\x82", "\x80", "z"}));
}

TEST(KeyDecoderTest, NoByteOfAnEscapeSequenceLeaks) {
  // A sequence that starts with a parameter byte is one key or nothing,
  // whatever ends it: none of its bytes comes out as a character.
  for (int a = 0x30; a < 0x40; ++a) {
    for (int b = 0x20; b < 0x7f; ++b) {
      std::string bytes = "\x1b[";
      bytes += static_cast<char>(a);
      bytes += static_cast<char>(b);
      for (const std::string& key : DecodeKeys(bytes)) {
        ASSERT_TRUE(key.size() == 2 && key[0] == '\0') << bytes.substr(1);
      }
    }
  }
}

}  // namespace
}  // namespace routepik
