#include "console/dos_name.h"

#include <filesystem>
#include <optional>

#include "base/failure.h"
#include "console/dir_search.h"
#include "console/text_file.h"
#include "host/drive_map.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

class DosNameTest : public ProgramTest {
 protected:
  void SetUpDrive() override {
    ProgramTest::SetUpDrive();
    MakeHostDirectory("d");
    SetDriveMap("C=" + drive_root() + ";D=" + HostPath("d"));
  }
};

// The failure code FullDosPath raises for a name, or 0.
int FailureOf(std::string_view name) {
  try {
    FullDosPath(name);
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

TEST_F(DosNameTest, FullPathsOfAcceptedNames) {
  struct Case {
    std::string_view name;
    std::string_view full;
  };
  const Case kCases[] = {
      {"a.txt", "C:\\A.TXT"},
      {"C:\\dir\\file.dat", "C:\\DIR\\FILE.DAT"},
      {"c:/dir/sub/x", "C:\\DIR\\SUB\\X"},
      {"/home/ann/song.mod", "C:\\HOME\\ANN\\SONG.MOD"},
      {"dir/sub\\x", "C:\\DIR\\SUB\\X"},
      {"C:x", "C:\\X"},
      {"d:\\x.y", "D:\\X.Y"},
      {"C:", "C:\\"},
      {"C:\\", "C:\\"},
      {"dir\\.\\x", "C:\\DIR\\X"},
      {"dir\\..\\x", "C:\\X"},
      {"dir\\sub\\..\\..\\x", "C:\\X"},
      {".", "C:\\"},
      // No 8 + 3 shortening on this host.
      {"\\readme.text", "C:\\README.TEXT"},
      {"\\abcdefghij", "C:\\ABCDEFGHIJ"},
      // Only a to z are folded.
      {"\\caf\x82.txt", "C:\\CAF\x82.TXT"},
      {"\\a b", "C:\\A B"},
      // Empty parts stay for the host to judge.
      {"C:\\a\\\\b", "C:\\A\\\\B"},
      {"C:\\dir\\", "C:\\DIR\\"},
      // Wildcards pass the rules.
      {"\\dir\\*.?at", "C:\\DIR\\*.?AT"},
      // A trailing dot names the empty extension.
      {"C:\\docs\\noext.", "C:\\DOCS\\NOEXT"},
      {"noext.", "C:\\NOEXT"},
      {"C:\\dir.\\x.", "C:\\DIR\\X"},
      {"C:\\dir\\*.", "C:\\DIR\\*"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    try {
      EXPECT_EQ(FullDosPath(c.name).Text(), c.full);
    } catch (const Failure& failure) {
      ADD_FAILURE() << "raised " << failure.message();
    }
  }
}

TEST_F(DosNameTest, RefusedNames) {
  struct Case {
    std::string name;
    int code;
  };
  std::vector<Case> cases = {
      {"\\dir\\.BC.DAT", kBadFileName},
      {"\\dir\\A.C.DAT", kBadFileName},
      {".profile", kBadFileName},
      {"...", kBadFileName},
      {"\\.x\\a", kBadFileName},
      {"..", kBadFileName},
      {"C:\\..\\x", kBadFileName},
      {"dir\\..\\..\\x", kBadFileName},
      {"ab:c", kBadFileName},
      {"a\tb", kBadFileName},
      {std::string("a\0b", 3), kBadFileName},
      {"a\x1f", kBadFileName},
      {"Q:\\x", kDeviceUnavailable},
      {"q:x", kDeviceUnavailable},
      {"1:\\x", kDeviceUnavailable},
      // The drive is judged first.
      {"Q:\\a+b", kDeviceUnavailable},
  };
  for (char c : std::string_view("\"+,:;<=>[]|")) {
    cases.push_back({std::string("\\a") + c + "b", kBadFileName});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureOf(c.name), c.code);
  }
}

// The limit is on the full path as it ends up: drive, colon, the
// backslashes and every part, after "." and ".." and with the current
// directory in front of a relative name. Each shape at 129 characters and
// at one more.
TEST_F(DosNameTest, FullPathIsAtMost129Characters) {
  constexpr size_t kLongest = 129;
  const std::string cwd(60, 'W');
  MakeHostDirectory(cwd);
  std::error_code error;
  std::filesystem::current_path(HostPath(cwd), error);
  ASSERT_FALSE(error) << error.message();
  struct Case {
    const char* what;
    std::string name;
    size_t full_length;  // of "C:\..." by the rule
  };
  const Case kCases[] = {
      {"one part", "C:\\" + std::string(126, 'A'), 129},
      {"one part", "C:\\" + std::string(127, 'A'), 130},
      {"two parts", "C:\\" + std::string(62, 'A') + "\\" + std::string(63, 'B'),
       129},
      {"two parts", "C:\\" + std::string(62, 'A') + "\\" + std::string(64, 'B'),
       130},
      {"slashes, lower case",
       "c:/" + std::string(62, 'a') + "/" + std::string(63, 'b'), 129},
      {"slashes, lower case",
       "c:/" + std::string(62, 'a') + "/" + std::string(64, 'b'), 130},
      {"after ..", "C:\\X\\..\\" + std::string(126, 'A'), 129},
      {"after ..", "C:\\X\\..\\" + std::string(127, 'A'), 130},
      {"after .", "C:\\.\\" + std::string(126, 'A'), 129},
      {"after .", "C:\\.\\" + std::string(127, 'A'), 130},
      {"a trailing backslash", "C:\\" + std::string(125, 'A') + "\\", 129},
      {"a trailing backslash", "C:\\" + std::string(126, 'A') + "\\", 130},
      // "C:\" + the 60 W + "\" in front.
      {"relative to the current directory", std::string(65, 'A'), 129},
      {"relative to the current directory", std::string(66, 'A'), 130},
      {"on the drive, from the root", "\\" + std::string(126, 'A'), 129},
      {"on the drive, from the root", "\\" + std::string(127, 'A'), 130},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.full_length));
    if (c.full_length <= kLongest) {
      try {
        EXPECT_EQ(FullDosPath(c.name).Text().size(), c.full_length);
      } catch (const Failure& failure) {
        ADD_FAILURE() << "raised " << failure.message();
      }
    } else {
      EXPECT_EQ(FailureOf(c.name), kBadFileName);
    }
  }
}

// The current drive's directory is the host's: the host moves there, to
// the directory whatever its case.
TEST_F(DosNameTest, ChangeCurrentDirectoryMovesTheHost) {
  MakeHostDirectory("Work");
  DosPath work;
  work.parts = {"WORK"};
  EXPECT_TRUE(ChangeCurrentDirectory(work));
  EXPECT_EQ(std::filesystem::current_path(), HostPath("Work"));
  EXPECT_EQ(CurrentDirectoryParts('C'), std::vector<std::string>{"WORK"});
}

TEST_F(DosNameTest, RelativeNamesStartAtTheCurrentDirectory) {
  MakeHostDirectory("Work/Deep");
  std::error_code error;
  std::filesystem::current_path(HostPath("Work/Deep"), error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(FullDosPath("x").Text(), "C:\\WORK\\DEEP\\X");
  EXPECT_EQ(FullDosPath("..\\x").Text(), "C:\\WORK\\X");
  EXPECT_EQ(FullDosPath("\\x").Text(), "C:\\X");
  // Another drive keeps its own current directory.
  SetDriveDirectory('D', {"SUB"});
  EXPECT_EQ(FullDosPath("D:x").Text(), "D:\\SUB\\X");
  EXPECT_EQ(FullDosPath("D:\\x").Text(), "D:\\X");
  // Outside every drive there is no current drive to put in front.
  SetDriveMap("D=" + HostPath("d"));
  EXPECT_EQ(FailureOf("x"), kDeviceUnavailable);
  EXPECT_EQ(FailureOf("\\x"), kDeviceUnavailable);
  EXPECT_EQ(FullDosPath("D:\\x").Text(), "D:\\X");
}

TEST_F(DosNameTest, WildcardsAreSeenInAnyPart) {
  EXPECT_TRUE(HasWildcards(FullDosPath("\\dir\\*.dat")));
  EXPECT_TRUE(HasWildcards(FullDosPath("\\d?r\\a.dat")));
  EXPECT_FALSE(HasWildcards(FullDosPath("\\dir\\a.dat")));
}

TEST_F(DosNameTest, HostPathMatchesEachPartWithoutRegardToCase) {
  WriteHostFile("Docs/ReadMe.txt", "");
  WriteHostFile("exact/abc", "");
  WriteHostFile("exact/ABC", "");
  WriteHostFile("pick/abC", "");
  WriteHostFile("pick/aBc", "");
  WriteHostFile("caf\xc3\xa9.txt", "");
  struct Case {
    std::string_view name;
    std::string host;  // below the drive's root
  };
  const Case kCases[] = {
      {"C:\\docs\\readme.txt", "Docs/ReadMe.txt"},
      {"C:\\exact\\abc", "exact/ABC"},
      {"C:\\pick\\ABC", "pick/aBc"},  // first in byte order
      {"C:\\CAF\x82.TXT", "caf\xc3\xa9.txt"},
      // Nothing matches: the parts stay as DOS gives them.
      {"C:\\docs\\new.txt", "Docs/NEW.TXT"},
      {"C:\\nodir\\docs", "NODIR/DOCS"},
      {"C:\\\x82T\x82", "\xc3\xa9T\xc3\xa9"},
      {"D:\\x", "d/X"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HostPathOf(FullDosPath(c.name)), HostPath(c.host));
  }
  EXPECT_EQ(HostPathOf(FullDosPath("C:\\")), drive_root());
}

// NOEXT. is NOEXT wherever a name is resolved: opening, creating, the
// search, and the host path a program is handed.
TEST_F(DosNameTest, TrailingDotNamesTheEmptyExtension) {
  WriteHostFile("docs/noext", "data\r\n");
  WriteHostFile("docs/other.txt", "");
  EXPECT_EQ(HostPathOf(FullDosPath("C:\\DOCS\\NOEXT.")),
            HostPath("docs/noext"));

  OpenForReading("C:\\DOCS\\NOEXT.", 1);
  EXPECT_EQ(ReadLine(1), "data");
  CloseFile(1);

  OpenForWriting("C:\\DOCS\\NEW.", 1);
  WriteLine(1, "x");
  CloseFile(1);
  EXPECT_EQ(ReadHostFile("docs/NEW"), "x\r\n");

  EXPECT_EQ(FindFirstFile("C:\\DOCS\\NOEXT."), "NOEXT");
  EXPECT_EQ(FindFirstFile("C:\\DOCS\\*."), "NEW");
  EXPECT_EQ(FindNextFile(), "NOEXT");
  EXPECT_EQ(FindNextFile(), "");
}

TEST_F(DosNameTest, DosPathOfHostPaths) {
  struct Case {
    std::string host;
    std::string_view dos;
  };
  const Case kCases[] = {
      {drive_root(), "C:\\"},
      {HostPath("Docs/ReadMe.txt"), "C:\\DOCS\\README.TXT"},
      {HostPath("d"), "D:\\"},  // the longest root wins
      {HostPath("d/sub/x"), "D:\\SUB\\X"},
      {HostPath("caf\xc3\xa9"), "C:\\CAF\x82"},
      {HostPath("\xe6\x97\xa5"), ""},  // no CP437 form
      {"/", ""},
      {"relative/x", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(DosPathOfHost(c.host), c.dos);
  }
  SetDriveMap("");
  EXPECT_EQ(DosPathOfHost("/home/ann/song.mod"), "C:\\HOME\\ANN\\SONG.MOD");
}

// A host name DOS cannot spell or a command line cannot carry is reached
// through its short name, and a host path is given under short names.
TEST_F(DosNameTest, ShortNamesLeadBothWays) {
  WriteHostFile("with space/my notes.txt", "");
  WriteHostFile("with space/my page.html", "");
  WriteHostFile("twins/NOTES.TXT", "");
  WriteHostFile("twins/notes.txt", "");
  WriteHostFile("odd/readme\\..\\..\\private\\diary.txt", "");
  WriteHostFile("odd/.hidden.txt", "");
  struct Case {
    std::string host;     // below the drive's root
    std::string_view dos;
  };
  const Case kCases[] = {
      {"with space", "C:\\W~YRO5AF"},
      {"with space/my notes.txt", "C:\\W~YRO5AF\\M~2HDBAO.TXT"},
      // The whole extension, past three characters.
      {"with space/my page.html", "C:\\W~YRO5AF\\M~D73ZK9.HTML"},
      {"twins/NOTES.TXT", "C:\\TWINS\\NOTES.TXT"},
      {"twins/notes.txt", "C:\\TWINS\\N~I3A48C.TXT"},
      {"odd/readme\\..\\..\\private\\diary.txt", "C:\\ODD\\R~DXFF8P.TXT"},
      {"odd/.hidden.txt", "C:\\ODD\\H~DF2WW3.TXT"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(DosPathOfHost(HostPath(c.host)), c.dos);
    EXPECT_EQ(HostPathOf(FullDosPath(c.dos)), HostPath(c.host));
  }
  // The spelling a name had before still leads to it.
  EXPECT_EQ(HostPathOf(FullDosPath("C:\\with space\\my notes.txt")),
            HostPath("with space/my notes.txt"));
}

// A drive whose root is a symbolic link holds the paths the host gives
// for the directory it stands for (the current directory is one).
TEST_F(DosNameTest, DosPathOfHostBelowALinkedRoot) {
  MakeHostDirectory("real/docs");
  std::filesystem::create_directory_symlink(HostPath("real"), HostPath("e"));
  SetDriveMap("C=" + drive_root() + "/d;E=" + HostPath("e"));
  EXPECT_EQ(DosPathOfHost(HostPath("real/docs/a.txt")), "E:\\DOCS\\A.TXT");
  EXPECT_EQ(DosPathOfHost(HostPath("e/docs/a.txt")), "E:\\DOCS\\A.TXT");
  EXPECT_EQ(DosPathOfHost(HostPath("real")), "E:\\");
}

}  // namespace
}  // namespace routepik
