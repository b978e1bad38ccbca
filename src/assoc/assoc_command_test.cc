#include "assoc/assoc_command.h"

#include <gtest/gtest.h>

#include "assoc/assoc_command_test.h"

namespace routepik {
namespace {

TEST_F(AssocCommandTest, RefusesWhatTheFormatCannotHoldAndUsageErrors) {
  const std::string twenty = [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "p\x12\r\n";
    return s;
  }();
  struct Case {
    std::vector<std::string> words;
    std::string file;  // "" for none
    int status;
  } cases[] = {
      {{"add", "TXT", "a\x11"}, "", 1},
      {{"add", "TXT", "a\nb"}, "", 1},
      {{"add", "TXT", "a", "--after", "--options", "x\ry"}, "", 1},
      {{"add", "TXT", "a", "--after", "--options", "x\x1ay"}, "", 1},
      {{"add", "TXT", "\xe2\x98\x83"}, "", 1},
      {{"add", "TXT", ""}, "", 1},
      {{"add", "notes.", "a"}, "", 1},
      {{"add", "TXT", "a"}, twenty, 1},
      {{"add", "TXT", "a"}, "p\x12\r\nmcedit\r\n", 1},
      {{"add", "TXT", "a"}, "p\x12\r\n\x12\r\nq\x12\r\n", 1},
      {{"add", "TXT", "a", "--at", "C"}, "p\x12\r\n", 1},
      {{"add", "TXT", "a", "--options", "x"}, "", 2},
      {{"add", "TXT", "a", "--after", "--before"}, "", 2},
      {{"add", "TXT", "a", "--at", "U"}, "", 2},
      {{"add", "TXT"}, "", 2},
      {{"remove", "TXT", "B"}, "p\x12\r\n", 1},
      {{"remove", "TXT", "AB"}, "p\x12\r\n", 2},
      {{"remove", "TXT", "A"}, "", 1},
      {{"show", "TXT"}, "", 1},
      {{"list", "TXT"}, "", 1},
      {{"list", "--long", "--tsv"}, "", 2},
      {{"show", "TXT", "--long"}, "", 2},
      {{"check", "--after"}, "", 2},
      {{"frobnicate"}, "", 2},
      {{}, "", 2},
      {{"list", "--dir"}, "", 2},
  };
  for (const Case& c : cases) {
    if (c.file.empty()) {
      RemoveHost("UTIL/TXT.DAT");
    } else {
      WriteHost("UTIL/TXT.DAT", c.file);
    }
    const std::string what = c.words.empty() ? "(nothing)" : c.words.back();
    EXPECT_EQ(Run(c.words), c.status) << what;
    EXPECT_NE(err_.str(), "") << what;
    EXPECT_EQ(Dat("TXT"), c.file.empty() ? "<none>" : c.file) << what;
  }
}

TEST_F(AssocCommandTest, FindsTheInstallDirectory) {
  // The two directories hold different programs for TXT, so the program listed tells which one was
  // used: echo for UTIL, cd for OTHER.
  MakeDir("OTHER");
  WriteHost("UTIL/TXT.DAT", "echo\x12\r\n");
  WriteHost("OTHER/TXT.DAT", "cd\x12\r\n");
  auto first_program = [this]() {
    const std::string text = out_.str();
    return text.substr(0, text.find('\n'));
  };
  // --dir, a host path or a DOS path.
  EXPECT_EQ(Run({"--dir", HostPath("OTHER"), "list", "--tsv"}, false), 0);
  EXPECT_EQ(first_program(), "TXT\tA\tcd\tnone\t");
  host().SetEnv("ROUTEPIK_INSTDIR", "C:\\UTIL");
  EXPECT_EQ(Run({"list", "--tsv"}, false), 0);
  EXPECT_EQ(first_program(), "TXT\tA\techo\tnone\t");
  // ROUTEPIK_INSTDIR still names UTIL here, so cd shows that --dir wins over it.
  EXPECT_EQ(Run({"--dir", "c:\\other", "list", "--tsv"}, false), 0);
  EXPECT_EQ(first_program(), "TXT\tA\tcd\tnone\t");
  host().SetEnv("ROUTEPIK_INSTDIR", std::nullopt);

  // Nothing names it.
  EXPECT_EQ(Run({"list"}, false), 2);
  EXPECT_NE(err_.str().find("give --dir DIR"), std::string::npos);

  // The hook scripts of the file-manager directory: the first in byte
  // order wins, a relative directory is taken from the file-manager
  // directory, the others are named in a warning.
  host().SetEnv("ROUTEPIK_FMDIR", "C:\\XTG");
  WriteHost("XTG/A.BAT", "@ECHO OFF\r\nrem not routepik\r\n");
  WriteHost("XTG/MOD.BAT",
            "@ECHO OFF\r\nC:\\OTHER\\ROUTEPIK.EXE %1 C:\\XTG C:\\OTHER\r\n");
  WriteHost("XTG/BAS.BAT",
            "@ECHO OFF\r\n..\\util\\routepik.exe %1 C:\\XTG ..\\util\r\n"
            "call C:\\XTG\\next.bat\r\n");
  EXPECT_EQ(Run({"list", "--tsv"}, false), 0) << err_.str();
  EXPECT_EQ(first_program(), "TXT\tA\techo\tnone\t");
  EXPECT_NE(err_.str().find("warning: MOD.BAT in C:\\XTG names C:\\OTHER, "
                            "not C:\\UTIL"),
            std::string::npos)
      << err_.str();
  host().SetEnv("ROUTEPIK_FMDIR", std::nullopt);

  // A directory that does not exist.
  EXPECT_EQ(Run({"--dir", "C:\\NOWHERE", "list"}, false), 1);
}

}  // namespace
}  // namespace routepik
