#include "assoc/kind_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assoc/assoc_command_test.h"
#include "host/process.h"

namespace routepik {
namespace {

// What an open with a program found nowhere comes to: the project's
// interpreter says "Bad command or file name"; cmd.exe, which runs the
// launch script on Windows, has no such message.
std::string NotFoundEnd() {
  return HostRunsBatchFiles()
             ? "starts nothing: cmd.exe, which runs the launch script, does "
               "not find it either\n"
             : "ends at \"Bad command or file name\"\n";
}

TEST_F(AssocCommandTest, ListAndShowSayWhatTheChooserShows) {
  WriteHost("UTIL/TXT.DAT",
            "echo\x10--after x\r\ncd\x11VARIABLE\r\n"
            "ec\x1b[2Jho\x12\r\n");
  WriteHost("UTIL/MOD.DAT", "echo\x12\r\nmcedit\r\n");
  EXPECT_EQ(Run({"list"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "MOD  C:\\UTIL\\MOD.DAT  (routepik refuses this file)\n"
            "  A) echo  none\n"
            "  MOD.DAT:2: error: no placement character (16, 17 or 18) in "
            "this line: every open of a file of this kind ends at \"Error in "
            "the command line\"\n"
            "\n"
            "TXT  C:\\UTIL\\TXT.DAT\n"
            "  A) echo      after   --after x\n"
            "  B) cd        before  VARIABLE (asked at each open)\n"
            "  C) ec\xe2\x86\x90[2Jho  none\n"
            "  TXT.DAT:3: warning: the program \"ec\xe2\x86\x90[2Jho\" is "
            "found neither on the drives nor on PATH: opening with entry C " +
                NotFoundEnd());
  EXPECT_EQ(Run({"show", "readme.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "TXT  C:\\UTIL\\TXT.DAT\n"
            "  A) echo      after   --after x\n"
            "       opens as: echo FILE --after x\n"
            "  B) cd        before  VARIABLE (asked at each open)\n"
            "       opens as: cd [options typed at the open] FILE\n"
            "  C) ec\xe2\x86\x90[2Jho  none\n"
            "       opens as: ec\xe2\x86\x90[2Jho FILE\n"
            "  TXT.DAT:3: warning: the program \"ec\xe2\x86\x90[2Jho\" is "
            "found neither on the drives nor on PATH: opening with entry C " +
                NotFoundEnd());
  EXPECT_EQ(Run({"show", "TXT", "--tsv"}), 0);
  EXPECT_EQ(out_.str(),
            "TXT\tA\techo\tafter\t--after x\n"
            "TXT\tB\tcd\tbefore\tVARIABLE\n"
            "TXT\tC\tec^[[2Jho\tnone\t\n");
  EXPECT_EQ(Run({"list", "--tsv"}), 0);
  EXPECT_EQ(out_.str(),
            "MOD\tA\techo\tnone\t\n"
            "TXT\tA\techo\tafter\t--after x\n"
            "TXT\tB\tcd\tbefore\tVARIABLE\n"
            "TXT\tC\tec^[[2Jho\tnone\t\n");
  EXPECT_NE(err_.str().find("MOD.DAT:2: error"), std::string::npos);
}

// Every sign of batch syntax in an entry is said in words by list, show and
// check, with what comes of it; check counts it as a warning.
TEST_F(AssocCommandTest, BatchSyntaxIsSaidInWords) {
  WriteHost("UTIL/TXT.DAT",
            "rec\x11-d>\r\nview\x10| more %HOME%\r\nless\x11-N\r\n");
  const char* const kSaid[] = {
      "TXT.DAT:1: warning: entry A: its options hold batch syntax, which the "
      "launch script acts on: >FILE (output replaces FILE); the interpreter "
      "refuses a redirection onto the file being opened, and starts nothing; "
      "it fails on Windows",
      "TXT.DAT:2: warning: entry B: its options hold batch syntax, which the "
      "launch script acts on: | (a pipe (cmd.exe only)), %HOME% (the "
      "variable HOME at the time of the open); it fails on Windows",
  };
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{
           {"list"}, {"show", "TXT"}, {"check", "TXT"}}) {
    SCOPED_TRACE(words[0]);
    EXPECT_EQ(Run(words), 0) << err_.str();
    for (const char* said : kSaid) {
      EXPECT_NE(out_.str().find(said), std::string::npos) << out_.str();
    }
    EXPECT_EQ(out_.str().find("TXT.DAT:3: warning: entry C"), std::string::npos)
        << out_.str();
  }
  EXPECT_EQ(Run({"show", "TXT"}), 0);
  EXPECT_NE(out_.str().find("opens as: rec -d> FILE\n"), std::string::npos)
      << out_.str();
}

// show names the file a program gets: the host path of a file that is
// there, else FILE.
TEST_F(AssocCommandTest, ShowNamesTheFileByItsHostPath) {
  WriteHost("UTIL/TXT.DAT", "echo\x10-x\r\nvi\x11-R\r\n");
  MakeDir("DOCS");
  WriteHost("DOCS/notes.txt", "x");
  const std::string host = HostPath("DOCS/notes.txt");
  for (const std::string& word : {std::string("DOCS/notes.txt"), host,
                                  std::string("C:\\DOCS\\NOTES.TXT")}) {
    EXPECT_EQ(Run({"show", word}), 0) << err_.str();
    EXPECT_NE(out_.str().find("opens as: echo " + host + " -x\n"),
              std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("opens as: vi -R " + host + "\n"),
              std::string::npos)
        << out_.str();
  }
  EXPECT_EQ(Run({"show", "DOCS/gone.txt"}), 0);
  EXPECT_NE(out_.str().find("opens as: echo FILE -x\n"), std::string::npos)
      << out_.str();
}

// With a file-manager directory to look in, show says what fm-open does
// with a kind that no batch file, or one without routepik, hands over. A
// kind without a batch file of its own goes through the install
// directory's hook script, and is taught at its next open.
TEST_F(AssocCommandTest, ShowSaysWhatFmOpenDoesWithAKindNotWired) {
  const std::string kHook =
      "@ECHO OFF\r\nC:\\UTIL\\routepik.exe %1 C:\\XTG C:\\UTIL\r\n"
      "call C:\\XTG\\next.bat\r\n";
  WriteHost("UTIL/TXT.DAT", "less\x12\r\n");
  WriteHost("UTIL/EXT.BAT", kHook);
  WriteHost("XTG/TXT.BAT", kHook);
  WriteHost("XTG/MOD.BAT", "@ECHO OFF\r\nmpv %1\r\n");
  host().SetEnv("ROUTEPIK_FMDIR", "C:\\XTG");
  host().SetEnv("ROUTEPIK_FALLBACK", "");
  struct Case {
    const char* word;
    int status;
    const char* says;  // in out, or err when refused; "" for no note
  } cases[] = {
      {"TXT", 0, ""},
      {"notes.xyz", 1, "routepik teaches this kind at the next open"},
      {"song.mod", 1,
       "MOD.BAT in C:\\XTG does not start routepik: fm-open runs it for .mod "
       "files, and routepik is not asked"},
      {"tool.exe", 1,
       "fm-open never hands .exe files to routepik; it says so and opens "
       "nothing"},
      {"README", 1,
       "fm-open does not hand files without an extension to routepik; it "
       "says so and opens nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Run({"show", c.word}), c.status);
    const std::string said = out_.str() + err_.str();
    if (*c.says == '\0') {
      EXPECT_EQ(said.find("fm-open"), std::string::npos) << said;
    } else {
      EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
  }
  // Without the hook script, a kind with a file but no batch file: its
  // entries, then the note.
  std::filesystem::remove(HostPath("UTIL/EXT.BAT"));
  WriteHost("UTIL/CSV.DAT", "less\x12\r\n");
  EXPECT_EQ(Run({"show", "CSV"}), 0);
  EXPECT_NE(out_.str().find("  fm-open does not hand .csv files to routepik: "
                            "C:\\XTG has no CSV.BAT, and C:\\UTIL no EXT.BAT "
                            "to run in its place; it says so and opens "
                            "nothing"),
            std::string::npos)
      << out_.str();
  host().SetEnv("ROUTEPIK_FALLBACK", "xdg-open");
  EXPECT_EQ(Run({"show", "CSV"}), 0);
  EXPECT_NE(out_.str().find("it hands them to ROUTEPIK_FALLBACK (xdg-open)"),
            std::string::npos)
      << out_.str();
  host().SetEnv("ROUTEPIK_FALLBACK", std::nullopt);
  EXPECT_EQ(Run({"show", "CSV"}), 0);
  EXPECT_NE(out_.str().find("it hands them to the opener it picks at the open"),
            std::string::npos)
      << out_.str();
}

// The manual road: hook copies in the file-manager directory, where the
// launch script runs and where the interpreter looks first. An entry whose
// program word a batch file or a program there would answer, in place of
// the host program of that name, is named by check, and add warns of it.
TEST_F(AssocCommandTest, CheckNamesProgramsThatTheFileManagerDirectoryHides) {
  const std::string kHook =
      "@ECHO OFF\r\nC:\\UTIL\\routepik.exe %1 C:\\XTG C:\\UTIL\r\n"
      "call C:\\XTG\\next.bat\r\n";
  MakeDir("bin");
  for (const char* name : {"sh", "awk", "man", "ps", "tr", "ls", "rpview"}) {
    WriteHost(std::string("bin/") + name, "#!/bin/sh\n");
    std::filesystem::permissions(HostPath(std::string("bin/") + name),
                                 std::filesystem::perms::owner_all);
  }
  host().SetEnv("PATH", HostPath("bin"));
  for (const char* bat :
       {"SH.BAT", "AWK.BAT", "MAN.BAT", "PS.BAT", "TR.BAT", "TXT.BAT"}) {
    WriteHost(std::string("XTG/") + bat, kHook);
  }
  WriteHost("XTG/ls", "#!/bin/sh\n");
  std::filesystem::permissions(HostPath("XTG/ls"),
                               std::filesystem::perms::owner_all);
  WriteHost("XTG/xtg.exe", "stand-in");
  host().SetEnv("ROUTEPIK_FMDIR", "C:\\XTG");
  WriteHost("UTIL/TXT.DAT",
            "sh\x12\r\nawk\x11-f\r\nMAN\x12\r\nps\x12\r\ntr\x12\r\n"
            "ls\x12\r\n" +
                HostPath("bin/sh") + "\x12\r\nrpview\x12\r\nxtg\x12\r\n");
  struct Case {
    int line;
    const char* found;  // as what the directory answers; nullptr: nothing
    const char* host;   // the host program it hides
  } const cases[] = {
      {1, "SH.BAT, a copy of the hook script", "sh"},
      {2, "AWK.BAT, a copy of the hook script", "awk"},
      {3, "MAN.BAT, a copy of the hook script", "man"},
      {4, "PS.BAT, a copy of the hook script", "ps"},
      {5, "TR.BAT, a copy of the hook script", "tr"},
      {6, "ls, not", "ls"},
      // A path, a program only PATH has, and one only the directory has.
      {7, nullptr, nullptr},
      {8, nullptr, nullptr},
      {9, nullptr, nullptr},
  };
  EXPECT_EQ(Run({"check", "TXT"}), 0) << err_.str();
  const std::string said = out_.str();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string where =
        "TXT.DAT:" + std::to_string(c.line) + ": warning: entry " +
        static_cast<char>('A' + c.line - 1) + ": the program \"";
    if (c.found == nullptr) {
      EXPECT_EQ(said.find(where), std::string::npos) << said;
      continue;
    }
    const size_t at = said.find(where);
    ASSERT_NE(at, std::string::npos) << said;
    const std::string line = said.substr(at, said.find('\n', at) - at);
    EXPECT_NE(line.find("is found in the file-manager directory, where the "
                        "launch script runs, as " +
                        std::string(c.found)),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("not as the host program " +
                        HostPath(std::string("bin/") + c.host)),
              std::string::npos)
        << line;
  }
  EXPECT_EQ(Run({"add", ".sh", "sh"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("routepik-assoc: warning: the program \"sh\" is "
                            "found in the file-manager directory"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Run({"add", ".sh", HostPath("bin/sh"), "--after"}), 0);
  EXPECT_EQ(err_.str().find("file-manager directory"), std::string::npos)
      << err_.str();
}

TEST_F(AssocCommandTest, CheckExitsByTheWorstItFinds) {
  struct Case {
    std::string file;
    int status;
    const char* says;
  } cases[] = {
      {"echo\x12\r\n", 0, "TXT.DAT: no problems (1 entry)\n"},
      {"echo\x12\r\nC:\\NOWHERE\\X\x12\r\n", 0, "TXT.DAT:2: warning: "},
      {"echo\x12\r\nmcedit\r\n", 1, "TXT.DAT:2: error: no placement character"},
      {"", 1, "TXT.DAT: error: the file is empty"},
  };
  for (const Case& c : cases) {
    WriteHost("UTIL/TXT.DAT", c.file);
    EXPECT_EQ(Run({"check", "TXT"}), c.status) << c.says;
    EXPECT_NE(out_.str().find(c.says), std::string::npos) << out_.str();
  }
  // Every kind when none is named; a kind without a file is taught.
  WriteHost("UTIL/MOD.DAT", "echo\x12\r\n");
  EXPECT_EQ(Run({"check"}), 1);
  EXPECT_NE(out_.str().find("MOD.DAT: no problems"), std::string::npos);
  EXPECT_EQ(Run({"check", "MOD", "song.xyz"}), 0);
  EXPECT_NE(out_.str().find("XYZ.DAT: no such file"), std::string::npos);
}

}  // namespace
}  // namespace routepik
