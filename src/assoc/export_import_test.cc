#include "assoc/export_import.h"

#include <gtest/gtest.h>

#include "assoc/assoc_command_test.h"

namespace routepik {
namespace {

TEST_F(AssocCommandTest, ExportThenImportGivesTheSameBytes) {
  const std::string txt =
      "C:\\PLAYERS\\MODPLAY.EXE\x10/V\r\n a\tb^\x1e\x7f\x01\x11x\x12\x1b[m\r\n"
      "#x\x12VARIABLE\r\n\x82\xb3\xff\x12 /A,B \r\n";
  const std::string mod = "mpv\x12\r\n";
  WriteHost("UTIL/TXT.DAT", txt);
  WriteHost("UTIL/MOD.DAT", mod);
  WriteHost("UTIL/LFS.DAT", "a\x12\nb\x10-x\n");
  ASSERT_EQ(Run({"export"}), 0) << err_.str();
  const std::string exported = out_.str();
  for (char c : exported) {
    ASSERT_TRUE(c == '\t' || c == '\n' || static_cast<unsigned char>(c) >= 32);
  }
  WriteHost("exported.txt", exported);
  RemoveHost("UTIL/TXT.DAT");
  WriteHost("UTIL/MOD.DAT", "something else\x12\r\n");
  WriteHost("UTIL/OTH.DAT", "left alone\x12\n");
  ASSERT_EQ(Run({"import", "exported.txt"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), txt);
  EXPECT_EQ(Dat("MOD"), mod);
  EXPECT_EQ(Dat("LFS"), "a\x12\r\nb\x10-x\r\n");
  EXPECT_EQ(Dat("OTH"), "left alone\x12\n");
}

TEST_F(AssocCommandTest, ImportWritesNothingWhenALineIsWrong) {
  WriteHost("UTIL/TXT.DAT", "old\x12\r\n");
  struct Case {
    const char* what;
    std::string form;
  } cases[] = {
      {"a placement that is no word", "TXT\tnew\tnone\t\nMOD\tx\tsoon\t\n"},
      {"a kind that is no kind", "TXT\tnew\tnone\t\nN.C\tx\tnone\t\n"},
      {"a file name for a kind", "TXT\tnew\tnone\t\nreadme.mod\tx\tnone\t\n"},
      {"21 entries", [] {
         std::string s;
         for (int i = 0; i < 21; ++i) s += "TXT\tp\tnone\t\n";
         return s;
       }()},
  };
  for (const Case& c : cases) {
    WriteHost("form.txt", c.form);
    EXPECT_EQ(Run({"import", "form.txt"}), 1) << c.what;
    EXPECT_NE(err_.str().find("form.txt:"), std::string::npos) << err_.str();
    EXPECT_EQ(Dat("TXT"), "old\x12\r\n") << c.what;
    EXPECT_FALSE(Exists("UTIL/MOD.DAT")) << c.what;
  }
  // Export refuses a file it could not give back.
  WriteHost("UTIL/TXT.DAT", "old\x12\r\nmcedit\r\n");
  EXPECT_EQ(Run({"export"}), 1);
  EXPECT_NE(err_.str().find("TXT.DAT is not exported"), std::string::npos);
}

}  // namespace
}  // namespace routepik
