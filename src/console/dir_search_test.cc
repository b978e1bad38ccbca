#include "console/dir_search.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/failure.h"
#include "console/text_file.h"
#include "host/drive_map.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/host_files.h"
#include "testing/program_test.h"
#include "testing/settled_file_system.h"

namespace routepik {
namespace {

using Names = std::vector<std::string>;

class DirSearchTest : public ProgramTest {
 protected:
  void SetUpDrive() override {
    ProgramTest::SetUpDrive();
    namespace fs = std::filesystem;
    for (const char* name :
         {"NEXT.BAT", "a.dat", "b.DAT", "noext", "readme.txt", "README.TXT",
          ".hidden", ".BC.DAT", "a.b.c", "bad+name.dat", "\xe6\x97\xa5x.dat",
          "star*.dat", "ro.dat", "sub/inner.txt", "sub/deeper/x.txt"}) {
      WriteHostFile(name, "x");
    }
    MakeHostDirectory("dir.dat");
    fs::permissions(HostPath("ro.dat"), fs::perms::owner_read);
    fs::create_symlink(HostPath("a.dat"), HostPath("link.dat"));
    fs::create_symlink(HostPath("missing"), HostPath("dangling.dat"));
    fs::create_directory_symlink(HostPath("sub"), HostPath("linkdir"));
    ASSERT_TRUE(MakeNamedPipe(HostPath("pipe.dat")));
  }

  // Every name the search yields, from FindFirstFile to the empty text;
  // then a further FindNextFile must fail.
  static Names SearchAll(std::string_view pattern) {
    Names names;
    for (std::string name = FindFirstFile(pattern); !name.empty();
         name = FindNextFile()) {
      names.push_back(name);
      if (names.size() > 100) break;
    }
    try {
      FindNextFile();
      ADD_FAILURE() << "FindNextFile after the end raised nothing";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), kIllegalFunctionCall);
    }
    return names;
  }
};

TEST_F(DirSearchTest, FindsOrdinaryVisibleFilesInByteOrder) {
  // Names DOS cannot spell are listed under their short names
  // (a.b.c, bad+name.dat, readme.txt beside README.TXT, star*.dat and one
  // with a character outside code page 437); hidden ones are not listed.
  const Names kAll = {"A.DAT",        "A~M4KL8F.C",   "B.DAT",
                      "B~O2XK4L.DAT", "LINK.DAT",     "NEXT.BAT",
                      "NOEXT",        "README.TXT",   "RO.DAT",
                      "R~5QLBGH.TXT", "S~QTRBF2.DAT", "X~UD0NRC.DAT"};
  const Names kDat = {"A.DAT",  "B.DAT",        "B~O2XK4L.DAT", "LINK.DAT",
                      "RO.DAT", "S~QTRBF2.DAT", "X~UD0NRC.DAT"};
  struct Case {
    std::string_view pattern;
    Names names;
  };
  const Case kCases[] = {
      {"*.*", kAll},
      {"", kAll},
      {"C:", kAll},
      {"C:\\", kAll},
      {"\\", kAll},
      {"/", kAll},
      {"*.DAT", kDat},
      {"*.dat", kDat},
      {"NEXT.*", {"NEXT.BAT"}},
      {"next.bat", {"NEXT.BAT"}},
      {"C:\\ro.dat", {"RO.DAT"}},
      {"*", {"NOEXT"}},
      {"*.", {"NOEXT"}},
      {"?.DAT", {"A.DAT", "B.DAT"}},
      {"A?.DAT", {"A.DAT"}},
      {"NO?XT", {"NOEXT"}},
      {"NOEXT??", {"NOEXT"}},
      {"NO?", {}},
      // After a "*" the rest of a side is not looked at.
      {"R*ME.TXT", {"README.TXT", "R~5QLBGH.TXT"}},
      {"R~5QLBGH.TXT", {"R~5QLBGH.TXT"}},
      {"B~O2XK4L.*", {"B~O2XK4L.DAT"}},
      {"*.?", {"A~M4KL8F.C", "NOEXT"}},
      {"*.D?", {}},
      {"*.?AT",
       {"A.DAT", "B.DAT", "B~O2XK4L.DAT", "LINK.DAT", "NEXT.BAT", "RO.DAT",
        "S~QTRBF2.DAT", "X~UD0NRC.DAT"}},
      // Directories, links to directories, dangling links and pipes are
      // never ordinary files.
      {"dir.dat", {}},
      {"linkdir", {}},
      {"dangling.dat", {}},
      {"pipe.dat", {}},
      {"sub", {}},
      // A directory ending in a backslash is searched whole.
      {"sub\\", {"INNER.TXT"}},
      {"SUB/", {"INNER.TXT"}},
      {"C:\\SUB\\*.TXT", {"INNER.TXT"}},
      {"linkdir\\", {"INNER.TXT"}},
      {"sub\\deeper\\..\\", {"INNER.TXT"}},
      {"nodir\\", {}},
      {"nodir\\*.*", {}},
      {"a.dat\\*.*", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(SearchAll(c.pattern), c.names);
  }
}

// A name with a blank, as the name rules accept it for opening, finds the
// file it opens, under the name the listing shows; wildcards see only the
// short names.
TEST_F(DirSearchTest, ANameWithABlankFindsTheFileItOpens) {
  MakeHostDirectory("U");
  OpenForWriting("C:\\U\\NEW FILE.TXT", 1);
  WriteLine(1, "x");
  CloseFile(1);
  WriteHostFile("U/my notes.txt", "x");
  struct Case {
    std::string_view pattern;
    Names names;
  };
  const Case kCases[] = {
      {"C:\\U\\NEW FILE.TXT", {"N~8MKPI3.TXT"}},
      {"C:\\U\\new file.txt", {"N~8MKPI3.TXT"}},
      {"C:\\U\\N~8MKPI3.TXT", {"N~8MKPI3.TXT"}},
      // A host name spelled in lower case, as another program made it.
      {"C:\\U\\MY NOTES.TXT", {"M~2HDBAO.TXT"}},
      {"C:\\U\\*.TXT", {"M~2HDBAO.TXT", "N~8MKPI3.TXT"}},
      {"C:\\U\\NEW*.TXT", {}},
      {"C:\\U\\NEW FILE.TX?", {}},
      {"C:\\U\\NEW FILES.TXT", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(SearchAll(c.pattern), c.names);
  }
  // What the search found opens the same file.
  OpenForReading("C:\\U\\" + FindFirstFile("C:\\U\\NEW FILE.TXT"), 1);
  EXPECT_EQ(ReadLine(1), "x");
  CloseFile(1);
}

TEST_F(DirSearchTest, NameRulesFailTheSearch) {
  SetDriveMap("C=" + drive_root());
  struct Case {
    std::string_view pattern;
    int code;
  };
  const Case kCases[] = {
      {"\\.BC.DAT", kBadFileName}, {"A.C.DAT", kBadFileName},
      {".hidden", kBadFileName},   {"a+b.*", kBadFileName},
      {"..\\*.*", kBadFileName},   {"Q:\\*.*", kDeviceUnavailable},
      {"Q:", kDeviceUnavailable},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    try {
      FindFirstFile(c.pattern);
      ADD_FAILURE() << "nothing raised";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), c.code);
    }
  }
}

TEST_F(DirSearchTest, FindNextFileNeedsARunningSearch) {
  EXPECT_EQ(FindFirstFile("*.xyz"), "");
  EXPECT_THROW(
      {
        try {
          FindNextFile();
        } catch (const Failure& failure) {
          EXPECT_EQ(failure.code(), kIllegalFunctionCall);
          throw;
        }
      },
      Failure);
  // A failed FindFirstFile leaves no search running either.
  EXPECT_EQ(FindFirstFile("*.DAT"), "A.DAT");
  EXPECT_THROW(FindFirstFile("A.C.DAT"), Failure);
  EXPECT_THROW(FindNextFile(), Failure);
  // A new search starts afresh at any time.
  EXPECT_EQ(FindFirstFile("*.DAT"), "A.DAT");
  EXPECT_EQ(FindNextFile(), "B.DAT");
  EXPECT_EQ(FindFirstFile("*.BAT"), "NEXT.BAT");
  EXPECT_EQ(FindNextFile(), "");
}

TEST_F(DirSearchTest, SearchesOtherDrivesAndTheirDirectories) {
  SetDriveMap("C=" + drive_root() + ";D=" + HostPath("sub"));
  EXPECT_EQ(SearchAll("D:"), Names{"INNER.TXT"});
  SetDriveDirectory('D', {"DEEPER"});
  EXPECT_EQ(SearchAll("D:"), Names{"X.TXT"});
  EXPECT_EQ(SearchAll("D:\\"), Names{"INNER.TXT"});
}

// A search sees the directory as it is now, also after a change that
// another program made (here: behind the process's back, which forgets
// nothing): on a directory that has just changed, which is listed at each
// search, and on one whose changes have long settled, whose kept view is
// checked at each search.
TEST_F(DirSearchTest, SeesTheDirectoryAsItIsNow) {
  namespace fs = std::filesystem;
  for (const bool settled : {false, true}) {
    SCOPED_TRACE(settled ? "long settled" : "just changed");
    Settled<CountingFileSystem> settled_disk(RealFileSystem());
    CountingFileSystem disk(RealFileSystem());
    CountingFileSystem& counting = settled ? settled_disk : disk;
    host().UseFileSystem(&counting);
    const std::string dir = settled ? "kept" : "fresh";
    fs::create_directory(HostPath(dir));
    std::ofstream(HostPath(dir + "/one.txt")) << "x";
    const std::string pattern = "C:\\" + dir + "\\*.TXT";
    EXPECT_EQ(SearchAll(pattern), Names{"ONE.TXT"});
    EXPECT_EQ(SearchAll(pattern), Names{"ONE.TXT"});
    EXPECT_EQ(counting.listings_of(HostPath(dir)), settled ? 1 : 2);
    struct Change {
      const char* what;
      void (*make)(const std::string& dir);
      Names found;
    };
    const Change kChanges[] = {
        {"a file made",
         [](const std::string& d) { std::ofstream(d + "/two.txt") << "x"; },
         {"ONE.TXT", "TWO.TXT"}},
        {"a file renamed",
         [](const std::string& d) {
           fs::rename(d + "/two.txt", d + "/three.txt");
         },
         {"ONE.TXT", "THREE.TXT"}},
        {"a file removed",
         [](const std::string& d) { fs::remove(d + "/one.txt"); },
         {"THREE.TXT"}},
        {"the directory's time set back",
         [](const std::string& d) {
           const fs::file_time_type before = fs::last_write_time(d);
           std::ofstream(d + "/four.txt") << "x";
           fs::last_write_time(d, before);
         },
         {"FOUR.TXT", "THREE.TXT"}},
    };
    for (const Change& change : kChanges) {
      SCOPED_TRACE(change.what);
      // A change in a later tick of the file system's clock than the
      // listing, as a person's is.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      change.make(HostPath(dir));
      EXPECT_EQ(SearchAll(pattern), change.found);
    }
    host().UseFileSystem(nullptr);
  }
}

}  // namespace
}  // namespace routepik
