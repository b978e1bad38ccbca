#include "host/file_replacement.h"

#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "host/drive_map.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/program_test.h"
#include "testing/temporary_names.h"

namespace routepik {
namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Drive C is the folder "in" of the test's directory; "out" beside it lies
// outside every mapped drive.
class FileReplacementTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    MakeHostDirectory("in");
    MakeHostDirectory("out");
    SetDriveMap("C=" + HostPath("in"));
  }

  // Replaces `relative` with `bytes`; 0 or -errno of the first step that
  // failed.
  int Replace(std::string_view relative, std::string_view bytes) {
    FileReplacement replacement(real_);
    int rc = replacement.Begin(HostPath(relative));
    if (rc < 0) return rc;
    rc = replacement.Write(bytes.data(), bytes.size());
    if (rc < 0) return rc;
    return replacement.Commit();
  }

  void Link(std::string_view target, std::string_view link) {
    fs::create_symlink(HostPath(target), HostPath(link));
  }

  FileSystem& real_ = RealFileSystem();
};

// Each way a name may lead out of the drive map, or into a file DOS calls
// read-only or hidden, is refused before anything is created, for every user
// (these tests run as root in CI); the links that stay inside keep working.
TEST_F(FileReplacementTest, WritesOnlyInsideTheMapAndNeverReadOnlyFiles) {
  struct Case {
    const char* attack;
    std::function<void()> plant;
    const char* written;  // the name written
    int result;
    const char* changed;  // the file that then holds "new", or nullptr
  };
  const Case kCases[] = {
      {"link to a file outside",
       [this] {
         WriteHostFile("out/victim.conf", "old");
         Link("out/victim.conf", "in/NEXT.BAT");
       },
       "in/NEXT.BAT", HostErrorResult(HostError::kAccessDenied), nullptr},
      {"link to a missing file outside",
       [this] { Link("out/missing.conf", "in/NEXT.BAT"); }, "in/NEXT.BAT", 0,
       "in/NEXT.BAT"},
      {"chain of links ending outside",
       [this] {
         WriteHostFile("out/victim.conf", "old");
         Link("out/victim.conf", "in/hop");
         Link("in/hop", "in/NEXT.BAT");
       },
       "in/NEXT.BAT", HostErrorResult(HostError::kAccessDenied), nullptr},
      {"directory link leading outside", [this] { Link("out", "in/XTGOLD"); },
       "in/XTGOLD/NEXT.BAT", HostErrorResult(HostError::kAccessDenied),
       nullptr},
      {"link inside the map",
       [this] {
         WriteHostFile("in/dotfiles/TXT.DAT", "old");
         Link("in/dotfiles/TXT.DAT", "in/TXT.DAT");
       },
       "in/TXT.DAT", 0, "in/dotfiles/TXT.DAT"},
      {"read-only file",
       [this] {
         WriteHostFile("in/NEXT.BAT", "old");
         ::chmod(HostPath("in/NEXT.BAT").c_str(), 0444);
       },
       "in/NEXT.BAT", HostErrorResult(HostError::kAccessDenied), nullptr},
      {"link to a read-only file",
       [this] {
         WriteHostFile("in/real.bat", "old");
         ::chmod(HostPath("in/real.bat").c_str(), 0444);
         Link("in/real.bat", "in/NEXT.BAT");
       },
       "in/NEXT.BAT", HostErrorResult(HostError::kAccessDenied), nullptr},
      {"file in a read-only directory",
       [this] {
         MakeHostDirectory("in/ro");
         ::chmod(HostPath("in/ro").c_str(), 0555);
       },
       // DOS has no such rule; the kernel lets root create i
       "in/ro/NEW.BAT",
       ::geteuid() == 0 ? 0 : HostErrorResult(HostError::kAccessDenied),
       ::geteuid() == 0 ? "in/ro/NEW.BAT" : nullptr},
      {"directory", [this] { MakeHostDirectory("in/D"); }, "in/D",
       HostErrorResult(HostError::kIsADirectory), nullptr},
      // Hidden is kept as read-only is; what lies in a hidden directory is
      // an ordinary file.
      {"hidden file", [this] { WriteHostFile("in/.bashrc", "old"); },
       "in/.bashrc", HostErrorResult(HostError::kAccessDenied), nullptr},
      {"link to a hidden file",
       [this] {
         WriteHostFile("in/.bashrc", "old");
         Link("in/.bashrc", "in/NEXT.BAT");
       },
       "in/NEXT.BAT", HostErrorResult(HostError::kAccessDenied), nullptr},
      {"new hidden file", [] {}, "in/.new",
       HostErrorResult(HostError::kAccessDenied), nullptr},
      {"file in a hidden directory",
       [this] { WriteHostFile("in/.config/TXT.DAT", "old"); },
       "in/.config/TXT.DAT", 0, "in/.config/TXT.DAT"},
      {"pipe", [this] { ::mkfifo(HostPath("in/FIFO").c_str(), 0666); },
       "in/FIFO", HostErrorResult(HostError::kAccessDenied), nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.attack);
    fs::remove_all(HostPath("in"));
    fs::remove_all(HostPath("out"));
    MakeHostDirectory("in");
    MakeHostDirectory("out");
    c.plant();
    EXPECT_EQ(Replace(c.written, "new"), c.result);
    if (c.changed != nullptr) {
      EXPECT_EQ(ReadHostFile(c.changed), "new");
    }
    if (HostFileExists("out/victim.conf")) {
      EXPECT_EQ(ReadHostFile("out/victim.conf"), "old");
    }
    if (HostFileExists("in/.bashrc")) {
      EXPECT_EQ(ReadHostFile("in/.bashrc"), "old");
    }
    EXPECT_FALSE(HostFileExists("in/.new"));
    EXPECT_EQ(HostNames("out").size(),
              HostFileExists("out/victim.conf") ? 1u : 0u);
    for (const std::string& name : HostNames("in")) {
      EXPECT_FALSE(TemporaryOwner(name)) << name << " left behind";
    }
    ::chmod(HostPath("in/ro").c_str(), 0755);
  }
}

TEST_F(FileReplacementTest, DroppedWithoutCommitLeavesTheOldFile) {
  WriteHostFile("in/A.TXT", "old");
  {
    FileReplacement replacement(real_);
    ASSERT_EQ(replacement.Begin(HostPath("in/A.TXT")), 0);
    ASSERT_EQ(replacement.Write("new", 3), 0);
  }
  EXPECT_EQ(ReadHostFile("in/A.TXT"), "old");
  EXPECT_EQ(HostNames("in"), Names{"A.TXT"});
}

// Closed before it is put in place (many files made durable together):
// the new data stands beside the file until Commit renames it over the old
// one, and synced on its own meanwhile it is still what was written;
// dropped, it leaves the old file and nothing beside it.
TEST_F(FileReplacementTest, AClosedReplacementIsPutInPlaceByCommitAlone) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "dropped");
    WriteHostFile("in/A.DAT", "old");
    {
      CountingFileSystem counting(real_);
      FileReplacement replacement(counting);
      ASSERT_EQ(replacement.Begin(HostPath("in/A.DAT")), 0);
      ASSERT_EQ(replacement.Write("new", 3), 0);
      ASSERT_EQ(replacement.Close(), 0);
      EXPECT_EQ(ReadHostFile("in/A.DAT"), "old");
      EXPECT_EQ(HostNames("in").size(), 2u);
      EXPECT_EQ(replacement.Sync(), 0);
      EXPECT_EQ(counting.syncs(), 1);
      if (commit) {
        ASSERT_EQ(replacement.Commit(), 0);
        EXPECT_EQ(counting.syncs(), 1) << "Commit syncs nothing more";
      }
    }
    EXPECT_EQ(ReadHostFile("in/A.DAT"), commit ? "new" : "old");
    EXPECT_EQ(HostNames("in"), Names{"A.DAT"});
  }
}

TEST_F(FileReplacementTest, KeepsTheReplacedFilesModeOrTakesTheGivenOne) {
  WriteHostFile("in/RUN.SH", "old");
  ::chmod(HostPath("in/RUN.SH").c_str(), 0750);
  ASSERT_EQ(Replace("in/RUN.SH", "new"), 0);
  struct stat st;
  ASSERT_EQ(::stat(HostPath("in/RUN.SH").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  FileReplacement replacement(real_);
  ASSERT_EQ(replacement.Begin(HostPath("in/RUN.SH")), 0);
  ASSERT_EQ(replacement.Commit(0700), 0);
  ASSERT_EQ(::stat(HostPath("in/RUN.SH").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// A link planted under the name the temporary would take is passed over,
// never written through.
TEST_F(FileReplacementTest, PassesOverANamePlantedWhereItsTemporaryGoes) {
  WriteHostFile("out/victim.conf", "old");
  fs::create_symlink(HostPath("out/victim.conf"),
                     NextTemporaryPath(HostPath("in")));
  ASSERT_EQ(Replace("in/NEXT.BAT", "new"), 0);
  EXPECT_EQ(ReadHostFile("out/victim.conf"), "old");
  EXPECT_EQ(ReadHostFile("in/NEXT.BAT"), "new");
}

TEST_F(FileReplacementTest, TemporaryNames) {
  struct Case {
    const char* name;
    pid_t owner;  // 0: not a temporary
  };
  const Case kCases[] = {
      {".routepik-123-4.tmp", 123}, {".routepik-1-1.tmp", 1},
      {".routepik-123.tmp", 0},     {".routepik--4.tmp", 0},
      {".routepik-12x-4.tmp", 0},   {".routepik-123-.tmp", 0},
      {"routepik-123-4.tmp", 0},    {".routepik-123-4.tmp~", 0},
      {".routepik-0-4.tmp", 0},     {"NEXT.BAT", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<pid_t> owner = TemporaryOwner(c.name);
    EXPECT_EQ(owner.value_or(0), c.owner);
  }
}

// What SIGKILL leaves behind is removed by the next write in that
// directory; a temporary of a process that still runs stays.
TEST_F(FileReplacementTest, SweepsTemporariesOfProcessesThatAreGone) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string stale = ".routepik-" + std::to_string(gone) + "-1.tmp";
  const std::string live =
      ".routepik-" + std::to_string(::getppid()) + "-1.tmp";
  WriteHostFile("in/" + stale, std::string(1024, 'x'));
  WriteHostFile("in/" + live, "busy");
  ASSERT_EQ(Replace("in/NEXT.BAT", "new"), 0);
  EXPECT_EQ(HostNames("in"), (Names{live, "NEXT.BAT"}));
}

}  // namespace
}  // namespace routepik
