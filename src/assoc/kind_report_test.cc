#include "assoc/kind_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assoc/assoc_command_test.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"

namespace routepik {
namespace {

TEST_F(AssocCommandTest, ListAndShowSayWhatTheChooserShows) {
  WriteHost("UTIL/TXT.DAT",
            "echo\x10--after x\r\ncd\x11VARIABLE\r\n"
            "ec\x1b[2Jho\x12\r\n");
  WriteHost("UTIL/MOD.DAT", "echo\x12\r\nmcedit\r\n");
  EXPECT_EQ(Run({"list", "--long"}), 0) << err_.str();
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
            "found neither on the drives nor on PATH: opening with entry C "
            "ends at \"Bad command or file name\"\n");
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
            "found neither on the drives nor on PATH: opening with entry C "
            "ends at \"Bad command or file name\"\n");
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
           {"list", "--long"}, {"show", "TXT"}, {"check", "TXT"}}) {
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
  // The one line of the kind marks the entries that hold it.
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_NE(out_.str().find("TXT  .txt  rec (batch syntax), view (batch "
                            "syntax), less  ("),
            std::string::npos)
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

// list: one line a kind, its extensions (the MIME data's globs and the
// hook copies, else its own letters) and the programs of the entries the
// chooser shows, in order; the details of the kinds named, and of every
// kind with --long.
TEST_F(AssocCommandTest, ListGivesOneLineAKindAndDetailsOnRequest) {
  const std::string kHook =
      "@ECHO OFF\r\nC:\\UTIL\\routepik.exe %1 C:\\XTG C:\\UTIL\r\n"
      "call C:\\XTG\\next.bat\r\n";
  for (const char* dir : {"xdg", "xdg/mime", "bin"}) MakeDir(dir);
  // The programs on PATH; nowhere-zcat is not.
  host().SetEnv("PATH", HostPath("bin"));
  for (const char* program : {"vim", "less", "more", "view", "glow", "feh"}) {
    WriteHost(std::string("bin/") + program, "#!/bin/sh\n");
    std::filesystem::permissions(HostPath(std::string("bin/") + program),
                                 std::filesystem::perms::owner_all);
  }
  WriteHost("xdg/mime/globs2",
            "50:text/plain:*.txt\n"
            "50:text/markdown:*.markdown\n"
            "50:text/markdown:*.md\n"
            "10:image/jpeg:*.jpeg\n"
            "10:video/mpeg:*.mpeg\n"
            "10:application/x-tar:*.tar.gz\n");
  WriteHost("UTIL/EXT.BAT", kHook);
  WriteHost("XTG/HTML.BAT", kHook);
  host().SetEnv("ROUTEPIK_FMDIR", "C:\\XTG");
  WriteHost("UTIL/TXT.DAT",
            "vim\x10\r\nless\x10\r\nmore\x10\r\nview\x10-R\r\n");
  WriteHost("UTIL/OWN.DAT", "glow\x12\r\n");
  WriteHost("UTIL/PEG.DAT", "feh\x12\r\n\x12\r\ngimp\x12\r\n");
  WriteHost("UTIL/MD.DAT", "mcedit\r\n");
  WriteHost("UTIL/TML.DAT", "echo\x12\r\n");
  WriteHost("UTIL/Z.DAT", "nowhere-zcat\x12\r\n");
  EXPECT_EQ(Run({"list"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "MD   .md          (routepik refuses this file: routepik-assoc "
            "check MD)\n"
            "OWN  .markdown    glow\n"
            "PEG  .jpeg .mpeg  feh  (1 warning: routepik-assoc check PEG)\n"
            "TML  .html        echo\n"
            "TXT  .txt         vim, less, more, view\n"
            "Z    .z           nowhere-zcat  (1 warning: routepik-assoc "
            "check Z)\n");
  // Cut at the terminal's width, only where out is a terminal.
  out_columns_ = 24;
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_NE(out_.str().find("TXT  .txt         vim, \xe2\x80\xa6\n"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("OWN  .markdown    glow\n"), std::string::npos)
      << out_.str();
  out_columns_ = 0;
  // The kinds named, in detail, and every kind with --long.
  EXPECT_EQ(Run({"list", "readme.txt", "OWN"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "TXT  C:\\UTIL\\TXT.DAT\n"
            "  A) vim   after\n"
            "  B) less  after\n"
            "  C) more  after\n"
            "  D) view  after   -R\n"
            "\n"
            "OWN  C:\\UTIL\\OWN.DAT\n"
            "  A) glow  none\n");
  EXPECT_EQ(Run({"list", "--long"}), 0);
  EXPECT_NE(out_.str().find("PEG  C:\\UTIL\\PEG.DAT\n  A) feh   none\n"),
            std::string::npos)
      << out_.str();
}

// fm-open routes every extension through routepik: no message says it
// does not, and a kind without a program is given the command that adds
// one.
TEST_F(AssocCommandTest, AKindWithoutProgramIsGivenTheCommandThatAddsOne) {
  const std::string kHook =
      "@ECHO OFF\r\nC:\\UTIL\\routepik.exe %1 C:\\XTG C:\\UTIL\r\n"
      "call C:\\XTG\\next.bat\r\n";
  WriteHost("UTIL/EXT.BAT", kHook);
  WriteHost("UTIL/CSV.DAT", "less\x12\r\n");
  WriteHost("XTG/TXT.BAT", kHook);
  WriteHost("XTG/MOD.BAT", "@ECHO OFF\r\nmpv %1\r\n");
  host().SetEnv("ROUTEPIK_FMDIR", "C:\\XTG");
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* says;  // on out or err
  } cases[] = {
      {{"show", "notes.json"}, 1, "routepik-assoc add .json PROGRAM adds one"},
      {{"show", "TXT"}, 1, "routepik-assoc add .txt PROGRAM adds one"},
      {{"show", "xmod"}, 1, "routepik-assoc add MOD PROGRAM adds one"},
      {{"show", "song.mod"}, 1, "routepik-assoc add .mod PROGRAM adds one"},
      {{"list", "notes.json"}, 1, "routepik-assoc add .json PROGRAM adds one"},
      {{"check", "notes.json"}, 0, "routepik-assoc add .json PROGRAM adds one"},
      {{"check"},
       0,
       "TXT.BAT: TXT: taught at the next open (no TXT.DAT "
       "yet), or routepik-assoc add .txt PROGRAM adds one"},
      {{"show", "CSV"}, 0, "A) less"},
      {{"check", "CSV"}, 0, "CSV.DAT: no problems"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    EXPECT_EQ(Run(c.words), c.status);
    const std::string said = out_.str() + err_.str();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.find("fm-open"), std::string::npos) << said;
    EXPECT_EQ(said.find("not routed"), std::string::npos) << said;
  }
  RemoveHost("UTIL/CSV.DAT");
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_NE(out_.str().find("routepik-assoc add .EXT PROGRAM adds one now"),
            std::string::npos)
      << out_.str();
}

// What list and check cost the disk: each association file is opened
// once, and a program that several kinds name is looked for once a run.
TEST_F(AssocCommandTest, ListAndCheckReadEachFileOnceAndSeekEachProgramOnce) {
  MakeDir("bin");
  host().SetEnv("PATH", HostPath("bin"));
  auto lookups_of_missing = [](const CountingFileSystem& fs) {
    int n = 0;
    for (const auto& [path, count] : fs.stats()) {
      if (path.find("issing") != std::string::npos) n += count;
    }
    return n;
  };
  CountingFileSystem counting(RealFileSystem());
  host().UseFileSystem(&counting);
  WriteHost("UTIL/AAA.DAT", "missing\x12\r\n");
  ASSERT_EQ(Run({"list"}), 0);
  const int one_kind = lookups_of_missing(counting);
  EXPECT_GT(one_kind, 0);
  for (const char* kind : {"BBB", "CCC", "DDD", "EEE"}) {
    WriteHost(std::string("UTIL/") + kind + ".DAT",
              "missing\x12\r\nMISSING -x\x12\r\n");
  }
  for (const char* command : {"list", "check"}) {
    SCOPED_TRACE(command);
    counting.Reset();
    Run({command});
    EXPECT_NE(out_.str().find("EEE"), std::string::npos) << out_.str();
    // MISSING is another word for the lookups, looked for once too.
    EXPECT_LE(lookups_of_missing(counting), 2 * one_kind);
    for (const char* kind : {"AAA", "BBB", "CCC", "DDD", "EEE"}) {
      EXPECT_EQ(
          counting.opens().at(HostPath(std::string("UTIL/") + kind + ".DAT")),
          1)
          << kind;
    }
  }
  host().UseFileSystem(nullptr);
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
