#include "shell/program_directory_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "shell/program_search.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/settled_file_system.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kHour = 3'600'000'000'000;

// The real file system, counting listings, on which everything below
// `aged` changed an hour before it did: a directory's status change time
// cannot be set back, and a record is made only of a directory that has
// not changed for a while.
class AgedFileSystem : public CountingFileSystem {
 public:
  AgedFileSystem(FileSystem& base, std::string aged)
      : CountingFileSystem(base), aged_(std::move(aged)) {}
  int Stat(const std::string& path, HostStat* st) override {
    const int result = CountingFileSystem::Stat(path, st);
    if (result == 0 && path.rfind(aged_, 0) == 0) {
      st->modified_nanoseconds -= kHour;
      st->changed_nanoseconds -= kHour;
    }
    return result;
  }
  // A file system that keeps directory times, whatever the machine's is,
  // unless a test says otherwise.
  int KindOfVolume(const std::string& path, VolumeKind* kind) override {
    (void)path;
    *kind = kind_;
    return 0;
  }
  void set_kind(VolumeKind kind) { kind_ = kind; }

 private:
  std::string aged_;
  VolumeKind kind_{kExtFileSystemMagic, ""};
};

class ProgramDirectoryRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.emplace();
    root_ = fs::path(host_->drive_root());
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "run");
    fs::permissions(root_ / "run", fs::perms::owner_all);
    host_->SetEnv("XDG_RUNTIME_DIR", (root_ / "run").string());
    host_->SetEnv("PATH", Bin(""));
    disk_.emplace(RealFileSystem(), Bin(""));
    host_->UseFileSystem(&*disk_);
  }
  void TearDown() override { host_.reset(); }

  std::string Bin(const std::string& name) {
    return (root_ / "bin").string() + (name.empty() ? "" : "/" + name);
  }
  void Put(const std::string& name) {
    std::ofstream(Bin(name)) << "stand-in\n";
    fs::permissions(Bin(name), fs::perms::owner_all);
  }
  // The search as a new process makes it: nothing kept from before but
  // the record.
  std::optional<std::string> FoundByANewProcess(const std::string& word) {
    ForgetProgramSearchLooks();
    disk_->Reset();
    std::optional<FoundProgram> found = FindProgram(word);
    if (!found) return std::nullopt;
    return found->host_path;
  }
  int BinListings() { return disk_->listings_of(Bin("")); }

  fs::path root_;
  std::optional<TestHost> host_;
  std::optional<AgedFileSystem> disk_;
};

// A later process finds what the first found, without listing the
// directory: the cased spellings from the record, the lower-case one by
// its status.
TEST_F(ProgramDirectoryRecordTest, ALaterProcessNeedsNoListing) {
  for (const char* name : {"true", "Tool", "tOOL", "less", "X11"}) Put(name);
  struct Case {
    const char* word;
    std::optional<std::string> found;
  } const cases[] = {
      {"true", "true"}, {"TRUE", "true"}, {"tool", "Tool"},
      {"x11", "X11"},   {"Less", "less"}, {"nosuch", std::nullopt},
  };
  EXPECT_EQ(FoundByANewProcess("true"), Bin("true"));
  EXPECT_EQ(BinListings(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::optional<std::string> found = FoundByANewProcess(c.word);
    EXPECT_EQ(found, c.found ? std::optional(Bin(*c.found)) : std::nullopt);
    EXPECT_EQ(BinListings(), 0);
  }
}

// A directory changed since its record is listed again, and a spelling
// added there wins as it would have without the record.
TEST_F(ProgramDirectoryRecordTest, AChangedDirectoryIsListedAgain) {
  Put("tool");
  EXPECT_EQ(FoundByANewProcess("TOOL"), Bin("tool"));
  for (const char* added : {"TOOL.BAT", "Tool.com"}) {
    SCOPED_TRACE(added);
    Put(added);
    EXPECT_EQ(FoundByANewProcess("tool"), Bin(added));
    EXPECT_EQ(BinListings(), 1);
    EXPECT_EQ(FoundByANewProcess("tool"), Bin(added));
    EXPECT_EQ(BinListings(), 0);
  }
}

// No record is made, or read, where it could be wrong or reached by
// others: a directory that has just changed, a runtime directory others
// can enter, a file system whose directory times do not follow every
// change of names, a record that is not whole.
TEST_F(ProgramDirectoryRecordTest, RecordsOnlyWhatItCanTrust) {
  Put("Tool");
  const std::string record =
      (root_ / "run/routepik/program-directories").string();

  disk_.emplace(RealFileSystem(), "/nowhere/");  // nothing aged
  host_->UseFileSystem(&*disk_);
  EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
  EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
  EXPECT_EQ(BinListings(), 1) << "just changed: not recorded";
  EXPECT_FALSE(fs::exists(record));

  disk_.emplace(RealFileSystem(), Bin(""));
  host_->UseFileSystem(&*disk_);
  fs::permissions(root_ / "run", fs::perms::owner_all | fs::perms::group_exec);
  EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
  EXPECT_FALSE(fs::exists(record));

  fs::permissions(root_ / "run", fs::perms::owner_all);
  disk_->set_kind(VolumeKind{0x794C7630, ""});  // overlayfs
  EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
  EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
  EXPECT_EQ(BinListings(), 1) << "on overlayfs: not recorded";
  EXPECT_FALSE(fs::exists(record));

  disk_->set_kind(VolumeKind{kExtFileSystemMagic, ""});
  EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
  ASSERT_TRUE(fs::exists(record));
  fs::resize_file(record, fs::file_size(record) - 3);
  EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
  EXPECT_EQ(BinListings(), 1) << "a cut record is not read";
  EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
  EXPECT_EQ(BinListings(), 0) << "and is whole again";
}

// A record's numbers are read as they stand, to the ends of their range,
// and one that no time or number can be is no record: either way the
// directory is listed, and found as a listing finds it.
TEST_F(ProgramDirectoryRecordTest, RecordsOfAnyNumbersAreReadSafely) {
  Put("Tool");
  const fs::path run = root_ / "run/routepik";
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all);
  HostStat st;
  ASSERT_EQ(RealFileSystem().Stat(Bin(""), &st), 0);
  const std::string dir = Bin("");
  const std::string same_dir =
      std::to_string(st.volume) + " " + std::to_string(st.file_index) + " ";
  const char* const kTimes[] = {
      "-9223372036854775808 -9223372036854775808",
      "9223372036854775807 9223372036854775807",
      "9223372036854775808 0",
      "-9223372036854775809 0",
      "-0 -0",
      "99999999999999999999 0",
  };
  for (const char* times : kTimes) {
    SCOPED_TRACE(times);
    std::ofstream(run / "program-directories", std::ios::binary)
        << "routepik program directories 2\n"
        << same_dir << times << " 1 " << dir.size() << "\n"
        << dir << "\n4\nTOOL\n";
    EXPECT_EQ(FoundByANewProcess("tool"), Bin("Tool"));
    EXPECT_EQ(BinListings(), 1);
  }
}

}  // namespace
}  // namespace routepik
