#include "assoc/kind.h"

#include <gtest/gtest.h>

namespace routepik {
namespace {

// One to three characters without a dot are the kind; a file name gives
// its extension of one or two letters, or else its last three characters.
TEST(KindTest, AKindIsItselfOrWhatAFileNameGivesIt) {
  struct Case {
    const char* word;
    std::optional<std::string> kind;
  } cases[] = {
      {"TXT", "TXT"},
      {"txt", "TXT"},
      {"Mod", "MOD"},
      {"readme.txt", "TXT"},
      {"/home/ann/song.mod", "MOD"},
      {"C:\\MUSIC\\XMOD", "MOD"},
      {"README", "DME"},
      {"x.txt", "TXT"},
      {"\xc3\xa9t\xc3\xa9", "\x82T\x82"},  // "été": CP437 130, T, 130
      {"C", "C"},
      {"md", "MD"},
      {"main.c", "C"},
      {"README.md", "MD"},
      {"/home/ann/run.sh", "SH"},
      {".c", "C"},
      {"notes.v2.gz", "GZ"},
      {"setup.py", "PY"},
      // Names whose association file routepik can never read.
      {"notes.", std::nullopt},  // .DAT
      {"a/b", std::nullopt},
      {"/c", std::nullopt},
      {"c:", std::nullopt},
      {"T*T", std::nullopt},
      {"a+b", std::nullopt},
      {"", std::nullopt},
      {"\xe2\x98\x83xy", std::nullopt},  // a snowman has no CP437 form
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(KindOfWord(c.word, &why), c.kind) << c.word;
    EXPECT_EQ(why.empty(), c.kind.has_value()) << c.word;
  }
}

TEST(KindTest, OneToThreeCharactersAndDatNameTheFileOfAKind) {
  EXPECT_EQ(KindOfFileName("TXT.DAT"), "TXT");
  EXPECT_EQ(KindOfFileName("mod.dat"), "MOD");
  EXPECT_EQ(KindOfFileName("AB.DAT"), "AB");
  EXPECT_EQ(KindOfFileName("C.DAT"), "C");
  EXPECT_EQ(KindOfFileName(".DAT"), std::nullopt);
  EXPECT_EQ(KindOfFileName("A.B.DAT"), std::nullopt);
  EXPECT_EQ(KindOfFileName("ABCD.DAT"), std::nullopt);
  EXPECT_EQ(KindOfFileName("TXT.BAT"), std::nullopt);
}

}  // namespace
}  // namespace routepik
