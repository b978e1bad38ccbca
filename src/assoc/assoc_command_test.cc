#include "assoc/assoc_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "openwith/association_lock.h"
#include "openwith/openwith_test.h"

namespace routepik {
namespace {

// Runs routepik-assoc in process on the fixture's drive C, with C:\UTIL as
// the install directory unless the words name another.
class AssocCommandTest : public OpenWithTest {
 protected:
  void SetUp() override {
    OpenWithTest::SetUp();
    host().SetEnv("ROUTEPIK_INSTDIR", std::nullopt);
    host().SetEnv("ROUTEPIK_FMDIR", std::nullopt);
  }

  int Run(std::vector<std::string> words, bool with_dir = true) {
    if (with_dir) words.insert(words.begin(), {"--dir", "C:\\UTIL"});
    out_.str("");
    err_.str("");
    AssocIo io{&out_, &err_,
               [this]() -> std::optional<std::string> {
                 if (answers_.empty()) return std::nullopt;
                 std::string answer = answers_.front();
                 answers_.pop_front();
                 return answer;
               },
               [this](const std::string& path) {
                 ++editor_runs_;
                 if (!editor_) return 0;
                 std::ifstream in(path, std::ios::binary);
                 std::string form((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
                 in.close();
                 std::optional<std::string> saved = editor_(form);
                 if (saved) {
                   std::ofstream(path, std::ios::binary | std::ios::trunc)
                       << *saved;
                 }
                 return 0;
               }};
    return RunAssocCommand(words, io);
  }

  std::string Dat(const std::string& kind) {
    return ReadHost("UTIL/" + kind + ".DAT").value_or("<none>");
  }

  std::ostringstream out_, err_;
  std::deque<std::string> answers_;
  // The editor: gets the form, gives what it saves (nullopt: nothing).
  std::function<std::optional<std::string>(const std::string&)> editor_;
  int editor_runs_ = 0;
};

TEST_F(AssocCommandTest, AddWritesTheExactFormatAndKeepsUntouchedBytes) {
  struct Case {
    std::vector<std::string> words;
    std::string before, after;
  } cases[] = {
      {{"add", "TXT", "less"}, "<none>", "less\x12\r\n"},
      {{"add", "readme.txt", "C:\\BIN\\VIEW.EXE", "--after", "--options",
        "/V"},
       "<none>", "C:\\BIN\\VIEW.EXE\x10/V\r\n"},
      {{"add", "txt", "vi", "--before", "--options=-R -x"}, "<none>",
       "vi\x11-R -x\r\n"},
      {{"add", "TXT", "mpv", "--after"}, "<none>", "mpv\x10\r\n"},
      {{"add", "TXT", "new", "--at", "b"},
       "a\x12\r\nb\x10 x \r\n",
       "a\x12\r\nnew\x12\r\nb\x10 x \r\n"},
      // A hand-written entry (18 with options) keeps its bytes; lines
      // ended by LF alone get CR LF.
      {{"add", "TXT", "z"}, "a\x12opt\nb\x11\n", "a\x12opt\r\nb\x11\r\nz\x12\r\n"},
      {{"add", "TXT", "caf\xc3\xa9"}, "<none>", "caf\x82\x12\r\n"},
  };
  for (const Case& c : cases) {
    if (c.before == "<none>") {
      ::unlink(HostPath("UTIL/TXT.DAT").c_str());
    } else {
      WriteHost("UTIL/TXT.DAT", c.before);
    }
    EXPECT_EQ(Run(c.words), 0) << c.words[2] << err_.str();
    EXPECT_EQ(Dat("TXT"), c.after) << c.words[2];
  }
  // Every change took the lock a teaching routepik takes.
  EXPECT_TRUE(Exists("UTIL/.TXT.DAT.lock"));
}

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
      {{"add", "main.c", "a"}, "", 1},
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
      {{"list", "TXT"}, "", 2},
      {{"check", "--after"}, "", 2},
      {{"frobnicate"}, "", 2},
      {{}, "", 2},
      {{"list", "--dir"}, "", 2},
  };
  for (const Case& c : cases) {
    if (c.file.empty()) {
      ::unlink(HostPath("UTIL/TXT.DAT").c_str());
    } else {
      WriteHost("UTIL/TXT.DAT", c.file);
    }
    const std::string what = c.words.empty() ? "(nothing)" : c.words.back();
    EXPECT_EQ(Run(c.words), c.status) << what;
    EXPECT_NE(err_.str(), "") << what;
    EXPECT_EQ(Dat("TXT"), c.file.empty() ? "<none>" : c.file) << what;
  }
}

TEST_F(AssocCommandTest, RemoveTakesOneEntryAndTheLastOneTakesTheFile) {
  WriteHost("UTIL/TXT.DAT", "a\x12\r\nb\x10-x\r\nc\x11\r\n");
  EXPECT_EQ(Run({"remove", "TXT", "b"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), "a\x12\r\nc\x11\r\n");
  EXPECT_EQ(Run({"remove", "TXT", "A"}), 0);
  EXPECT_EQ(Run({"remove", "TXT", "A"}), 0);
  EXPECT_FALSE(Exists("UTIL/TXT.DAT"));
  // A read-only file is the user's own: never changed, never removed.
  WriteHost("UTIL/MOD.DAT", "mpv\x12\r\n");
  ::chmod(HostPath("UTIL/MOD.DAT").c_str(), 0444);
  EXPECT_EQ(Run({"remove", "MOD", "A"}), 1);
  EXPECT_NE(err_.str().find("Path/File access error"), std::string::npos)
      << err_.str();
  EXPECT_EQ(Dat("MOD"), "mpv\x12\r\n");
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
            "found neither on the drives nor on PATH: opening with entry C "
            "ends at \"Bad command or file name\"\n");
  EXPECT_EQ(Run({"show", "readme.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "TXT  C:\\UTIL\\TXT.DAT\n"
            "  A) echo      after   --after x\n"
            "       opens as: echo C:\\DOCS\\EXAMPLE.TXT --after x\n"
            "  B) cd        before  VARIABLE (asked at each open)\n"
            "       opens as: cd [options typed at the open] "
            "C:\\DOCS\\EXAMPLE.TXT\n"
            "  C) ec\xe2\x86\x90[2Jho  none\n"
            "       opens as: ec\xe2\x86\x90[2Jho C:\\DOCS\\EXAMPLE.TXT \n"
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

TEST_F(AssocCommandTest, CheckExitsByTheWorstItFinds) {
  struct Case {
    std::string file;
    int status;
    const char* says;
  } cases[] = {
      {"echo\x12\r\n", 0, "TXT.DAT: no problems (1 entry)\n"},
      {"echo\x12\r\nC:\\NOWHERE\\X\x12\r\n", 0, "TXT.DAT:2: warning: "},
      {"echo\x12\r\nmcedit\r\n", 1,
       "TXT.DAT:2: error: no placement character"},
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
  ::unlink(HostPath("UTIL/TXT.DAT").c_str());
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

TEST_F(AssocCommandTest, EditChecksTheFormAndOffersToEditAgain) {
  WriteHost("UTIL/TXT.DAT", "echo\x12\r\nmcedit\r\nb\x10-x\r\n");
  // The form shows the mend of the broken line; saved as it is, it is
  // written.
  editor_ = [](const std::string& form) {
    EXPECT_NE(form.find("TXT.DAT:2 has no placement character"),
              std::string::npos);
    EXPECT_NE(form.find("\nmcedit\tnone\t\n"), std::string::npos);
    return form;
  };
  EXPECT_EQ(Run({"edit", "TXT"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), "echo\x12\r\nmcedit\x12\r\nb\x10-x\r\n");

  // Not saved: nothing changes.
  editor_ = [](const std::string&) { return std::nullopt; };
  EXPECT_EQ(Run({"edit", "TXT"}), 0);
  EXPECT_NE(out_.str().find("No change"), std::string::npos);

  // A wrong line: the line and the cause, then again (y) or give up (n).
  int round = 0;
  editor_ = [&round](const std::string& form) -> std::optional<std::string> {
    ++round;
    return round == 1 ? form + "vim -R none\n" : "vim\tbefore\t-R^I-x\n";
  };
  answers_ = {"y"};
  EXPECT_EQ(Run({"edit", "TXT"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("form line 12: no tab after the program"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Dat("TXT"), "vim\x11-R\t-x\r\n");
  round = 0;
  answers_ = {"n"};
  EXPECT_EQ(Run({"edit", "TXT"}), 1);
  EXPECT_EQ(Dat("TXT"), "vim\x11-R\t-x\r\n");

  // Another change while the editor ran is never overwritten.
  editor_ = [this](const std::string&) -> std::optional<std::string> {
    WriteHost("UTIL/TXT.DAT", "other\x12\r\n");
    return "mine\tnone\t\n";
  };
  answers_ = {};
  EXPECT_EQ(Run({"edit", "TXT"}), 1);
  EXPECT_NE(err_.str().find("changed by someone else"), std::string::npos);
  EXPECT_EQ(Dat("TXT"), "other\x12\r\n");

  // No entry left removes the file; a new kind starts from an empty form.
  editor_ = [](const std::string&) { return std::string("# nothing\n"); };
  EXPECT_EQ(Run({"edit", "TXT"}), 0);
  EXPECT_FALSE(Exists("UTIL/TXT.DAT"));
  editor_ = [](const std::string& form) { return form + "nano\tnone\n"; };
  EXPECT_EQ(Run({"edit", "new.xyz"}), 0);
  EXPECT_EQ(Dat("XYZ"), "nano\x12\r\n");
}

// The chooser letters entries A to T: a saved form of 20 entries is
// written, one of 21 is refused (and given up, the file stays as it was).
TEST_F(AssocCommandTest, EditTakesTwentyEntriesAndRefusesTwentyOne) {
  struct Case {
    int entries;
    int status;
  };
  const Case kCases[] = {{20, 0}, {21, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entries);
    WriteHost("UTIL/TXT.DAT", "old\x12\r\n");
    std::string form, file;
    for (int i = 0; i < c.entries; ++i) {
      const std::string program = "p" + std::to_string(i + 1);
      form += program + "\tnone\t\n";
      file += program + "\x12\r\n";
    }
    editor_ = [&form](const std::string&) { return form; };
    answers_ = {"n"};
    EXPECT_EQ(Run({"edit", "TXT"}), c.status) << err_.str();
    if (c.status == 0) {
      EXPECT_EQ(Dat("TXT"), file);
    } else {
      EXPECT_NE(err_.str().find("21 entries"), std::string::npos) << err_.str();
      EXPECT_EQ(Dat("TXT"), "old\x12\r\n");
    }
  }
}

TEST_F(AssocCommandTest, FindsTheInstallDirectory) {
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
