#include "host/dos_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/directory_times.h"
#include "host/environment.h"
#include "host/host.h"
#include "host/process.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/settled_file_system.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

// The DOS names of one directory's host names, in byte order of the host
// names.
std::vector<std::string> DosNames(const std::vector<std::string>& host) {
  std::vector<std::string> out;
  for (const DosEntry& entry : DosEntriesOf(host)) {
    out.push_back(entry.dos_name);
  }
  return out;
}

// Expected short names follow the rule: the first spellable character,
// "~", six base-36 digits of FNV-1a 32 of the host name modulo 36^6, the
// spellable extension.
TEST(DosDirectoryTest, ShortNamesForNamesDosCannotSpellOrCarry) {
  struct Case {
    std::vector<std::string> directory;  // in byte order
    std::vector<std::string> dos_names;  // the same order
  };
  const Case kCases[] = {
      // Names DOS can spell keep them, folded.
      {{"NEXT.BAT", "caf\xC3\xA9.txt", "readme.text", "song.mod"},
       {"NEXT.BAT", "CAF\x82.TXT", "README.TEXT", "SONG.MOD"}},
      {{"my notes.md", "my notes.txt", "my page.html", "notes.v2.txt",
        "with space"},
       {"M~W1JBI9.MD", "M~2HDBAO.TXT", "M~D73ZK9.HTML", "N~KBOH6Q.TXT",
        "W~YRO5AF"}},
      // Nothing spellable before the extension.
      {{"\xE6\x97\xA5\xE6\x9C\xAC.txt"}, {"_~EE34LZ.TXT"}},
      // Leading and trailing dots mark no extension; the last one counts.
      {{".hidden.txt", "50%off.txt", "a.", "archive.tar.gz"},
       {"H~DF2WW3.TXT", "5~U7A2YI.TXT", "A~0BEXWM", "A~LVIBY7.GZ"}},
      // Case twins: the first in byte order keeps the name.
      {{"NOTES.TXT", "Notes.txt", "notes.txt"},
       {"NOTES.TXT", "N~8WCIVG.TXT", "N~I3A48C.TXT"}},
      // Refused characters, wildcards, a backslash, bytes that are not
      // UTF-8 (an overlong backslash among them) and control characters.
      {{"a+b.txt", "q?.txt", "readme\\..\\..\\private\\diary.txt", "x\ty.txt",
        "x\xC1\x9Cy.txt"},
       {"A~IIAWF7.TXT", "Q~C6IXBZ.TXT", "R~DXFF8P.TXT", "X~K0EB2N.TXT",
        "X~MX1HIN.TXT"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.directory.front());
    EXPECT_EQ(DosNames(c.directory), c.dos_names);
    EXPECT_EQ(DosNames({c.directory.rbegin(), c.directory.rend()}),
              c.dos_names);
  }
}

TEST(DosDirectoryTest, ACollisionTakesTheNextHashValueInByteOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> directory;  // in byte order
    std::vector<std::string> dos_names;  // the same order
  };
  const Case kCases[] = {
      // A short name never takes a name a host file keeps, even one later
      // in byte order.
      {"a name kept",
       {"M~2HDBAO.TXT", "my notes.txt"},
       {"M~2HDBAO.TXT", "M~2HDBAP.TXT"}},
      {"a name kept, later",
       {"my notes.txt", "m~2hdbao.txt"},
       {"M~2HDBAP.TXT", "M~2HDBAO.TXT"}},
      // Two host names of one hash value (BR2ZES): the first in byte order
      // has it.
      {"two names",
       {"n jxczrl.txt", "n njqcix.txt"},
       {"N~BR2ZES.TXT", "N~BR2ZET.TXT"}},
      // Past ZZZZZZ the hash values start again at 000000.
      {"the last value",
       {"X~ZZZZZZ.TXT", "x sqjHmi.txt"},
       {"X~ZZZZZZ.TXT", "X~000000.TXT"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DosNames(c.directory), c.dos_names);
    // Listed the other way round, the byte order still settles it.
    EXPECT_EQ(DosNames({c.directory.rbegin(), c.directory.rend()}),
              c.dos_names);
  }
}

TEST(DosDirectoryTest, AShortNameDependsOnItsHostNameAlone) {
  const std::vector<std::string> alone = DosNames({"my notes.txt"});
  // Other names coming and going, in any order, leave it as it was.
  const std::vector<std::vector<std::string>> kDirectories = {
      {"my notes (1).txt", "my notes.txt", "MY NOTES.TXT"},
      {"zz top.txt", "a b.txt", "my notes.txt", "my notes 2.txt"},
  };
  for (const std::vector<std::string>& directory : kDirectories) {
    for (const DosEntry& entry : DosEntriesOf(directory)) {
      if (entry.host_name == "my notes.txt") {
        EXPECT_EQ(entry.dos_name, alone[0]);
      }
    }
  }
  const std::vector<DosEntry> a =
      DosEntriesOf({"b c.txt", "a b.txt", "A B.TXT"});
  const std::vector<DosEntry> b =
      DosEntriesOf({"A B.TXT", "b c.txt", "a b.txt"});
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].host_name, b[i].host_name);
    EXPECT_EQ(a[i].dos_name, b[i].dos_name);
  }
  EXPECT_EQ(a[0].dos_name, "A~3CNNO4.TXT");  // A B.TXT
  EXPECT_EQ(a[1].dos_name, "A~9EH3W4.TXT");  // a b.txt
  EXPECT_EQ(a[2].dos_name, "B~85MY1U.TXT");  // b c.txt
}

TEST(DosDirectoryTest, OldSpellingsStillFindTheirFiles) {
  const std::vector<std::string> kNames = {"MY NOTES.TXT", "NOTES.TXT",
                                           "my notes.txt", "notes.txt",
                                           ".hidden.txt",  "with space"};
  const std::vector<DosEntry> entries = DosEntriesOf(kNames);
  // Listed in the other order, as a directory may list them.
  const DosView view({kNames.rbegin(), kNames.rend()});
  struct Case {
    const char* dos_part;
    const char* host_name;  // nullptr: no entry
  };
  const Case kCases[] = {
      {"M~GS3BAO.TXT", "MY NOTES.TXT"},
      {"M~2HDBAO.TXT", "my notes.txt"},
      // The old spelling: the first in byte order that had it.
      {"MY NOTES.TXT", "MY NOTES.TXT"},
      {"NOTES.TXT", "NOTES.TXT"},
      {"N~I3A48C.TXT", "notes.txt"},
      {"H~DF2WW3.TXT", ".hidden.txt"},
      {"WITH SPACE", "with space"},
      {"W~YRO5AF", "with space"},
      {".HIDDEN.TXT", nullptr},
      {"M~2HDBAP.TXT", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dos_part);
    const DosEntry* entry = FindDosEntry(entries, c.dos_part);
    const size_t i = view.Find(c.dos_part);
    if (c.host_name == nullptr) {
      EXPECT_EQ(entry, nullptr);
      EXPECT_EQ(i, DosView::npos);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->host_name, c.host_name);
      ASSERT_NE(i, DosView::npos);
      EXPECT_EQ(view.HostName(i), c.host_name);
    }
  }
  EXPECT_TRUE(entries[0].hidden);  // ".hidden.txt" sorts first
  EXPECT_FALSE(entries[1].hidden);
  for (const std::string& host_name : kNames) {
    const size_t i = view.FindHostName(host_name);
    ASSERT_NE(i, DosView::npos) << host_name;
    EXPECT_EQ(view.HostName(i), host_name);
  }
  EXPECT_EQ(view.FindHostName("WITH SPACE"), DosView::npos);
  EXPECT_EQ(view.FindHostName("my notes.md"), DosView::npos);
}

// The DOS name of one host name found in one pass over its directory's
// names (OneDosName), a second one where twins met, is its name in the
// view of all of them: case twins (an earlier one keeps the name, a later
// one needs a short name), a short name that a name keeping its own holds,
// two names of one hash value, a twin whose short name another name's
// hash value meets before or after it, the last value wrapping round, old
// spellings, and names beyond CP437. Each directory whole and at random
// subsets, in any order.
TEST(DosDirectoryTest, OneNameFoundAloneIsItsNameInTheWholeView) {
  const std::vector<std::string> kPool = {
      "NOTES.TXT", "Notes.txt", "notes.txt", "notes.TXT", "M~2HDBAO.TXT",
      "my notes.txt", "m~2hdbao.txt", "MY NOTES.TXT", "n jxczrl.txt",
      "n njqcix.txt",
      // na9n9.txt (the twin of NA9N9.TXT) and nz gtoc.txt share a hash
      // value, as do n  paaa.txt and nnpvo.txt (the twin of NNPVO.TXT).
      "NA9N9.TXT", "na9n9.txt", "nz gtoc.txt", "NNPVO.TXT", "nnpvo.txt",
      "n  paaa.txt", "X~ZZZZZZ.TXT", "x sqjHmi.txt", "caf\xC3\xA9.txt",
      "CAF\xC3\xA9.TXT", "caf\xC3\xA9 2.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt",
      "x\xC1\x9Cy.txt", ".hidden.txt", "with space", "a.", "archive.tar.gz",
      "song.mod", "README"};
  const auto check = [](const std::vector<std::string>& names) {
    const DosView view(names);
    for (const std::string& host_name : names) {
      SCOPED_TRACE(host_name);
      OneDosName one(host_name);
      for (const std::string& name : names) one.Take(name);
      if (one.NeedsSecondPass()) {
        for (const std::string& name : names) one.Settle(name);
      }
      const size_t i = view.FindHostName(host_name);
      ASSERT_NE(i, DosView::npos);
      EXPECT_EQ(one.DosName(), view.DosName(i));
    }
    OneDosName absent("absent name.txt");
    for (const std::string& name : names) absent.Take(name);
    EXPECT_FALSE(absent.NeedsSecondPass());
    EXPECT_EQ(absent.DosName(), std::nullopt);
  };
  check(kPool);
  check({kPool.rbegin(), kPool.rend()});
  std::mt19937 random(33);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> names;
    for (const std::string& name : kPool) {
      if (random() % 2 == 0) names.push_back(name);
    }
    std::shuffle(names.begin(), names.end(), random);
    SCOPED_TRACE(round);
    check(names);
  }
}

// The real file system, counting listings and the status calls of each
// path; with `coarse`, a directory's times are those it had when the test
// began (a file system whose timestamps are coarser than the test).
class CoarseTimes : public CountingFileSystem {
 public:
  explicit CoarseTimes(FileSystem& base) : CountingFileSystem(base) {}
  void set_coarse(bool coarse) { coarse_ = coarse; }
  int Stat(const std::string& path, HostStat* st) override {
    ++stats_[path];
    const int rc = CountingFileSystem::Stat(path, st);
    if (rc == 0 && coarse_ && st->directory) {
      auto frozen = frozen_.emplace(path, *st).first;
      st->modified_nanoseconds = frozen->second.modified_nanoseconds;
      st->changed_nanoseconds = frozen->second.changed_nanoseconds;
    }
    return rc;
  }
  int KindOfVolume(const std::string& path, VolumeKind* kind) override {
    (void)path;
    *kind = VolumeKind{kExtFileSystemMagic, ""};
    return 0;
  }
  int stats_of(const std::string& path) const {
    auto it = stats_.find(path);
    return it == stats_.end() ? 0 : it->second;
  }

 private:
  bool coarse_ = false;
  std::map<std::string, HostStat> frozen_;
  std::map<std::string, int> stats_;
};

// A kept view costs one status call of its directory at each use, and no
// listing while the directory stays as it was.
TEST(DosDirectoryTest, AKeptViewCostsOneStatusCallAUse) {
  TestHost host;
  Settled<CoarseTimes> disk(RealFileSystem());
  host.UseFileSystem(&disk);
  const std::string dir = host.drive_root() + "/notes";
  std::filesystem::create_directory(dir);
  std::ofstream(dir + "/my notes.txt") << "x";
  for (int use = 1; use <= 3; ++use) {
    SCOPED_TRACE(use);
    EXPECT_EQ(HostNameOfDosPart(disk, dir, "M~2HDBAO.TXT"), "my notes.txt");
    EXPECT_EQ(disk.stats_of(dir), use);
    EXPECT_EQ(disk.listings_of(dir), 1);
  }
}

// A directory too large for a view is listed once for the DOS name of one
// of its files, whose name is then known both ways while the directory
// stays as it was, also after a program has ended; a change by anyone
// lists it again.
TEST(DosDirectoryTest, ALargeDirectoryIsListedOnceForOneName) {
  TestHost host;
  Settled<CountingFileSystem> disk(RealFileSystem());
  host.UseFileSystem(&disk);
  const std::string dir = host.drive_root() + "/shots";
  std::filesystem::create_directory(dir);
  std::vector<std::string> names = {"song.mod", "my notes.txt"};
  for (int i = 1; i <= 1500; ++i) {
    names.push_back("Screenshot 2026-01-01 at 10.00.00 (" + std::to_string(i) +
                    ").png");
  }
  for (const std::string& name : names) std::ofstream(dir + "/" + name);
  std::map<std::string, std::string> expected;
  for (const DosEntry& entry : DosEntriesOf(names)) {
    expected[entry.host_name] = entry.dos_name;
  }
  const std::string shot = "Screenshot 2026-01-01 at 10.00.00 (750).png";
  int listings = 0;
  for (const std::string& name :
       {std::string("song.mod"), std::string("my notes.txt"), shot}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DosNameOfHostName(disk, dir, name), expected[name]);
    EXPECT_EQ(disk.listings_of(dir), ++listings);
    EXPECT_EQ(HostNameOfDosPart(disk, dir, expected[name]), name);
    EXPECT_EQ(DosNameOfHostName(disk, dir, name), expected[name]);
    const std::optional<ListedName> listed = ListedNameOf(disk, dir, name);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->dos_name, expected[name]);
    EXPECT_EQ(disk.listings_of(dir), listings);
  }
  PlatformHost().process_starter().Run({"/bin/true", {}});
  EXPECT_EQ(HostNameOfDosPart(disk, dir, "SONG.MOD"), "song.mod");
  EXPECT_EQ(disk.listings_of(dir), listings);
  std::ofstream(dir + "/new.txt");
  EXPECT_EQ(HostNameOfDosPart(disk, dir, "SONG.MOD"), "song.mod");
  EXPECT_EQ(disk.listings_of(dir), listings + 1);
}

// A listed name handed on in the environment: read back as written,
// whatever its names hold; anything else is no listed name.
TEST(DosDirectoryTest, AListedNameReadsBackAsWritten) {
  ListedName name;
  name.directory.volume = 2049;
  name.directory.file_index = 31337;
  name.directory.modified_nanoseconds = 1767261600123456789;
  name.directory.changed_nanoseconds = -5;
  name.dos_name = "M~2HDBAO.TXT";
  name.host_name = "my:notes 12:3.txt";
  const std::string value = EncodeListedName(name);
  EXPECT_EQ(value,
            "2049:31337:1767261600123456789:-5:12:M~2HDBAO.TXT:17:my:notes "
            "12:3.txt");
  const std::optional<ListedName> back = DecodeListedName(value);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(SameDirectoryState(back->directory, name.directory));
  EXPECT_EQ(back->dos_name, name.dos_name);
  EXPECT_EQ(back->host_name, name.host_name);
  // The DOS name in UTF-8 of CP437.
  name.dos_name = "CAF\x82.TXT";
  const std::optional<ListedName> cafe =
      DecodeListedName(EncodeListedName(name));
  ASSERT_TRUE(cafe.has_value());
  EXPECT_EQ(cafe->dos_name, "CAF\x82.TXT");
  const char* kNotListedNames[] = {
      "",
      "1:2:3:4:8:SONG.MOD:8:song.mo",        // cut short
      "1:2:3:4:8:SONG.MOD:8:song.modx",      // something behind
      "1:2:3:4:8:SONG.MOD;8:song.mod",       // no colon after the name
      "1:2:3:8:SONG.MOD:8:song.mod",         // a time missing
      "-1:2:3:4:8:SONG.MOD:8:song.mod",      // a volume below 0
      "1:2:3:4:0::8:song.mod",               // no DOS name
      "1:2:3:4:8:SONG.MOD:0:",               // no host name
      "1:2:3:4:8:SONG.MOD:12:dir/song.mod",  // a path
      "1:2:3:4:99999999999999999999:SONG.MOD:8:song.mod",
  };
  for (const char* wrong : kNotListedNames) {
    EXPECT_EQ(DecodeListedName(wrong), std::nullopt) << wrong;
  }
}

// A program given a listed name takes it out of its environment and
// answers by it while the directory is as it was then, without listing
// it; a name whose directory has changed since stands for nothing.
TEST(DosDirectoryTest, AListedNameTakenFromTheEnvironmentSparesTheListing) {
  TestHost host;
  Settled<CountingFileSystem> disk(RealFileSystem());
  host.UseFileSystem(&disk);
  const std::string dir = host.drive_root() + "/music";
  std::filesystem::create_directory(dir);
  std::ofstream(dir + "/Song.mod");
  std::ofstream(dir + "/song.mod");
  HostStat status;
  ASSERT_EQ(disk.Stat(dir, &status), 0);
  // The later twin in byte order has a short name.
  const std::string short_name =
      DosEntriesOf({"Song.mod", "song.mod"}).back().dos_name;
  ListedName name{status, "song.mod", short_name};
  host.SetEnv(kListedNameVariable, EncodeListedName(name));
  TakeListedNameFromEnvironment();
  EXPECT_EQ(GetEnvironment(kListedNameVariable), std::nullopt);
  EXPECT_EQ(HostNameOfDosPart(disk, dir, short_name), "song.mod");
  EXPECT_EQ(DosNameOfHostName(disk, dir, "song.mod"), short_name);
  EXPECT_EQ(disk.listings_of(dir), 0);

  ForgetListedNames();
  name.directory.modified_nanoseconds += 1;
  host.SetEnv(kListedNameVariable, EncodeListedName(name));
  TakeListedNameFromEnvironment();
  EXPECT_EQ(HostNameOfDosPart(disk, dir, short_name), "song.mod");
  EXPECT_EQ(disk.listings_of(dir), 1);
}

// A listing made in the same tick of the file system's clock as the
// directory's last change is not kept: a change after it could carry the
// same times and pass unseen.
TEST(DosDirectoryTest, AListingInTheTickOfAChangeIsNotKept) {
  TestHost host;
  CoarseTimes disk(RealFileSystem());
  disk.set_coarse(true);
  host.UseFileSystem(&disk);
  const std::string dir = host.drive_root() + "/notes";
  std::filesystem::create_directory(dir);
  EXPECT_EQ(HostNameOfDosPart(disk, dir, "M~2HDBAO.TXT"), std::nullopt);
  std::ofstream(dir + "/my notes.txt") << "x";
  EXPECT_EQ(HostNameOfDosPart(disk, dir, "M~2HDBAO.TXT"), "my notes.txt");
  EXPECT_EQ(disk.listings_of(dir), 2);
}

// The kept view shows itself when the directory can no longer be listed:
// a short name still resolves through it, and no longer once it is
// forgotten.
TEST(DosDirectoryTest, AProcessKeepsAViewUntilItsNamesMayChange) {
  TestHost host;
  Settled<FaultyFileSystem> faulty(RealFileSystem());
  host.UseFileSystem(&faulty);
  FileSystem& fs = CurrentFileSystem();
  const std::string dir = host.drive_root();
  ScopedFd(fs, fs.Open(dir + "/my notes.txt", OpenMode::kCreateNew)).Close();
  const auto keep_view = [&] {
    faulty.Heal();
    ASSERT_EQ(HostNameOfDosPart(fs, dir, "M~2HDBAO.TXT"), "my notes.txt");
    faulty.Fail(FaultyFileSystem::Op::kListDirectory, HostError::kAccessDenied);
  };
  keep_view();
  EXPECT_EQ(HostNameOfDosPart(fs, dir, "MY NOTES.TXT"), "my notes.txt");
  EXPECT_EQ(DosNameOfHostName(fs, dir, "my notes.txt"), "M~2HDBAO.TXT");
  std::vector<DosEntry> entries;
  EXPECT_EQ(ListDosDirectory(fs, dir, &entries), 0);
  EXPECT_EQ(entries.size(), 1u);

  struct Change {
    const char* what;
    std::function<void()> make;
    const char* dos_part;  // what then resolves, the directory listed again
    std::optional<std::string> host_name;
  };
  const Change kChanges[] = {
      {"a file created",
       [&] {
         ScopedFd(fs, fs.Open(dir + "/a b.txt", OpenMode::kCreateOrAppend))
             .Close();
       },
       "A~9EH3W4.TXT", "a b.txt"},
      {"a file renamed", [&] { fs.Rename(dir + "/a b.txt", dir + "/b c.txt"); },
       "B~85MY1U.TXT", "b c.txt"},
      {"a file removed", [&] { fs.Unlink(dir + "/b c.txt"); }, "B~85MY1U.TXT",
       std::nullopt},
      {"a directory made", [&] { fs.MakeDirectory(dir + "/with space"); },
       "W~YRO5AF", "with space"},
      {"a program run",
       [&] {
         PlatformHost().process_starter().Run({"/bin/true", {}});
       },
       "W~YRO5AF", "with space"},
  };
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    keep_view();
    change.make();
    EXPECT_EQ(HostNameOfDosPart(fs, dir, "M~2HDBAO.TXT"), std::nullopt);
    faulty.Heal();
    EXPECT_EQ(HostNameOfDosPart(fs, dir, change.dos_part), change.host_name);
  }

  // Nothing kept from one file system is seen through another.
  keep_view();
  host.UseFileSystem(nullptr);
  EXPECT_EQ(HostNameOfDosPart(CurrentFileSystem(), dir, "W~YRO5AF"),
            "with space");
  host.UseFileSystem(&faulty);
  EXPECT_EQ(HostNameOfDosPart(fs, dir, "M~2HDBAO.TXT"), std::nullopt);
}

// A change forgets the views of the directory it changes, under whatever
// path each was listed, and keeps those of the others; a directory renamed
// takes every view along.
TEST(DosDirectoryTest, AChangeForgetsOnlyTheViewsOfItsDirectory) {
  TestHost host;
  Settled<FaultyFileSystem> faulty(RealFileSystem());
  host.UseFileSystem(&faulty);
  FileSystem& fs = CurrentFileSystem();
  const std::string root = host.drive_root();
  fs.MakeDirectory(root + "/one");
  fs.MakeDirectory(root + "/two");
  std::filesystem::create_directory_symlink(root + "/one", root + "/alias");
  for (const char* dir : {"/one", "/two"}) {
    ScopedFd(fs, fs.Open(root + dir + "/my notes.txt", OpenMode::kCreateNew))
        .Close();
  }
  // Whether the view of dir is still kept: with listings failing, only a
  // kept view resolves the short name.
  const auto kept = [&](const char* dir) {
    faulty.Fail(FaultyFileSystem::Op::kListDirectory, HostError::kAccessDenied);
    const bool resolved =
        HostNameOfDosPart(fs, root + dir, "M~2HDBAO.TXT").has_value();
    faulty.Heal();
    return resolved;
  };
  const auto list_both = [&] {
    for (const char* dir : {"/one", "/two"}) {
      ASSERT_EQ(HostNameOfDosPart(fs, root + dir, "M~2HDBAO.TXT"),
                "my notes.txt");
    }
  };

  list_both();
  ScopedFd(fs, fs.Open(root + "/alias/new.txt", OpenMode::kCreateNew)).Close();
  EXPECT_FALSE(kept("/one")) << "written through another path";
  EXPECT_TRUE(kept("/two"));

  list_both();
  fs.Unlink(root + "/two/my notes.txt");
  EXPECT_TRUE(kept("/one"));
  EXPECT_FALSE(kept("/two"));
  ScopedFd(fs, fs.Open(root + "/two/my notes.txt", OpenMode::kCreateNew))
      .Close();

  // A path reckoned from the current directory names another directory
  // once that changes.
  fs.ChangeDirectory(root);
  list_both();
  ASSERT_TRUE(HostNameOfDosPart(fs, "two", "M~2HDBAO.TXT"));
  fs.ChangeDirectory(root + "/one");
  faulty.Fail(FaultyFileSystem::Op::kListDirectory, HostError::kAccessDenied);
  EXPECT_FALSE(HostNameOfDosPart(fs, "two", "M~2HDBAO.TXT"));
  faulty.Heal();
  EXPECT_TRUE(kept("/two"));

  ASSERT_TRUE(HostNameOfDosPart(fs, root + "/one", "M~2HDBAO.TXT"));
  fs.Rename(root + "/one", root + "/three");
  EXPECT_FALSE(kept("/one"));
}

}  // namespace
}  // namespace routepik
