#include "shell/program_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/dos_directory.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/settled_file_system.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

class ProgramSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.emplace();
    drive_ = host_->drive_root();
  }
  void TearDown() override { host_.reset(); }

  // A program (executable) or a plain file at rel below the drive.
  void Put(const std::string& rel, bool executable = true) {
    fs::create_directories((drive_ / rel).parent_path());
    std::ofstream(drive_ / rel) << "stand-in\n";
    fs::permissions(drive_ / rel, executable ? fs::perms::owner_all
                                             : fs::perms::owner_read |
                                                   fs::perms::owner_write);
  }
  std::string Host(const std::string& rel) { return (drive_ / rel).string(); }
  // The directory as changed a while ago: what is done to it from now on
  // shows in its modification time even where timestamps are coarse.
  void Settle(const std::string& rel) {
    fs::last_write_time(
        drive_ / rel, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  void SetPath(const std::vector<std::string>& rels) {
    std::string path;
    for (const std::string& rel : rels) {
      if (!path.empty()) path += ':';
      path += Host(rel);
    }
    host_->SetEnv("PATH", path);
  }
  std::optional<std::string> Found(const std::string& word) {
    std::optional<FoundProgram> found = FindProgram(word);
    if (!found) return std::nullopt;
    return found->host_path;
  }

  fs::path drive_;
  std::optional<TestHost> host_;
};

// The first name in byte order wins among the spellings of one name, the
// DOS extensions come first in their order, and a short name stands for
// its host name: whatever the search read of a directory before.
TEST_F(ProgramSearchTest, FindsTheFileTheDosViewNames) {
  struct Case {
    const char* what;
    std::vector<std::string> names;  // in BIN
    std::string word;
    std::optional<std::string> found;  // in BIN
  };
  const std::string short_name = DosEntriesOf({"my prog"}).front().dos_name;
  const Case cases[] = {
      {"lower case", {"true"}, "true", "true"},
      {"typed in upper case", {"true"}, "TRUE", "true"},
      {"upper case first", {"true", "TRUE"}, "true", "TRUE"},
      {"first in byte order", {"true", "True"}, "TRUE", "True"},
      {"first in byte order, mixed", {"trUE", "tRUE", "true"}, "true", "tRUE"},
      {".COM before .EXE", {"tool.exe", "TOOL.com"}, "tool", "TOOL.com"},
      {".BAT before the name", {"tool", "tool.bat"}, "tool", "tool.bat"},
      {"an extension as typed", {"tool", "tool.bat"}, "tool.BAT", "tool.bat"},
      {"a short name", {"my prog"}, short_name, "my prog"},
      {"no such name", {"other"}, "nosuch", std::nullopt},
      {"a hidden name", {".hidden"}, ".hidden", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(drive_ / "BIN");
    for (const std::string& name : c.names) Put("BIN/" + name);
    SetPath({"BIN"});
    // Asked twice: once through a fresh listing, once through what is kept.
    for (int round = 0; round < 2; ++round) {
      std::optional<std::string> found = Found(c.word);
      if (c.found) {
        EXPECT_EQ(found, Host("BIN/" + *c.found)) << round;
      } else {
        EXPECT_EQ(found, std::nullopt) << round;
      }
    }
    ForgetProgramSearchLooks();
  }
}

// A bare name looks at each directory of PATH at most once in a process,
// however many names are looked for and whether they are found or not; a
// name that is there as DOS spells it needs no listing of its directory.
TEST_F(ProgramSearchTest, EachPathDirectoryIsListedAtMostOnce) {
  for (int i = 0; i < 50; ++i) Put("BIN1/prog" + std::to_string(i));
  Put("BIN2/player");
  Put("BIN2/notes.txt", /*executable=*/false);
  Put("BIN3/TOOL.BAT", /*executable=*/false);
  Put("PLAIN", /*executable=*/false);
  SetPath({"BIN1", "NOPE", "PLAIN", "BIN2", "BIN3", "BIN1"});
  Settled<CountingFileSystem> counting(RealFileSystem());
  host_->UseFileSystem(&counting);

  EXPECT_EQ(Found("player"), Host("BIN2/player"));
  EXPECT_EQ(Found("PLAYER"), Host("BIN2/player"));
  EXPECT_EQ(Found("prog7"), Host("BIN1/prog7"));
  EXPECT_EQ(Found("tool.bat"), Host("BIN3/TOOL.BAT"));
  EXPECT_EQ(counting.listings_of(Host("BIN3")), 0)
      << "TOOL.BAT is found by its status";
  EXPECT_EQ(Found("nosuch"), std::nullopt);
  EXPECT_EQ(Found("NOTES"), std::nullopt);
  EXPECT_EQ(Found("player"), Host("BIN2/player"));
  for (const auto& [dir, count] : counting.listings()) {
    EXPECT_LE(count, 1) << dir;
  }
  for (const char* dir : {"BIN1", "BIN2", "BIN3"}) {
    EXPECT_EQ(counting.listings_of(Host(dir)), 1) << dir;
  }
  EXPECT_EQ(counting.listings_of(Host("NOPE")), 0);
  EXPECT_EQ(counting.listings_of(Host("PLAIN")), 0);
}

// A search reads the status of each directory it looks in once, for all
// the names it tries there (NAME.COM, NAME.EXE, NAME.BAT, NAME), found or
// not, listed or taken from what was kept.
TEST_F(ProgramSearchTest, ASearchReadsEachDirectorysStatusOnce) {
  Put("BIN1/other");
  Put("BIN2/player");
  SetPath({"BIN1", "BIN2"});
  Settled<CountingFileSystem> counting(RealFileSystem());
  host_->UseFileSystem(&counting);
  for (const char* word : {"player", "nosuch", "player", "NOSUCH"}) {
    SCOPED_TRACE(word);
    counting.Reset();
    Found(word);
    std::string cwd;
    counting.CurrentDirectory(&cwd);
    for (const std::string& dir : {cwd, Host("BIN1"), Host("BIN2")}) {
      const auto it = counting.stats().find(dir);
      EXPECT_EQ(it == counting.stats().end() ? 0 : it->second, 1) << dir;
    }
  }
}

// What is kept stands for a directory only while it is unchanged: a
// program put there, or taken away, after the listing is seen.
TEST_F(ProgramSearchTest, ADirectoryChangedSinceItsListingIsListedAgain) {
  Put("BIN/other");
  Settle("BIN");
  SetPath({"BIN"});
  EXPECT_EQ(Found("later"), std::nullopt);
  Put("BIN/later");
  EXPECT_EQ(Found("later"), Host("BIN/later"));
  Settle("BIN");
  EXPECT_EQ(Found("LATER"), Host("BIN/later"));
  fs::remove(drive_ / "BIN/later");
  Put("BIN/Later");
  EXPECT_EQ(Found("later"), Host("BIN/Later"));
}

}  // namespace
}  // namespace routepik
