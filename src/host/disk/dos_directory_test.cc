#include "host/dos_directory.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace routepik {
namespace {

// The DOS names of one directory's host names, in byte order of the host
// names.
std::vector<std::string> DosNames(const std::vector<std::string>& host) {
  std::vector<std::string> out;
  for (const DosEntry& entry : DosEntriesOf(host)) out.push_back(entry.dos_name);
  return out;
}

TEST(DosDirectoryTest, ShortNamesForNamesDosCannotSpellOrCarry) {
  struct Case {
    std::vector<std::string> directory;  // in byte order
    std::vector<std::string> dos_names;  // the same order
  };
  const Case kCases[] = {
      // Names DOS can spell keep them, folded.
      {{"NEXT.BAT", "caf\xC3\xA9.txt", "readme.text", "song.mod"},
       {"NEXT.BAT", "CAF\x82.TXT", "README.TEXT", "SONG.MOD"}},
      {{"my notes.md", "my notes.txt", "notes.v2.txt", "with space"},
       {"MYNOTE~1.MD", "MYNOTE~1.TXT", "NOTESV~1.TXT", "WITHSP~1"}},
      {{".hidden.txt", "50%off.txt", "a.", "archive.tar.gz"},
       {"HIDDEN~1.TXT", "50OFF~1.TXT", "A~1", "ARCHIV~1.GZ"}},
      // Case twins: the first in byte order keeps the name.
      {{"NOTES.TXT", "Notes.txt", "notes.txt"},
       {"NOTES.TXT", "NOTES~1.TXT", "NOTES~2.TXT"}},
      // A short name never takes a name a host file has.
      {{"MYNOTE~1.TXT", "my notes.txt"}, {"MYNOTE~1.TXT", "MYNOTE~2.TXT"}},
      // Past nine the basis gives up a character.
      {{"my notes 0.txt", "my notes 1.txt", "my notes 2.txt", "my notes 3.txt",
        "my notes 4.txt", "my notes 5.txt", "my notes 6.txt", "my notes 7.txt",
        "my notes 8.txt", "my notes 9.txt"},
       {"MYNOTE~1.TXT", "MYNOTE~2.TXT", "MYNOTE~3.TXT", "MYNOTE~4.TXT",
        "MYNOTE~5.TXT", "MYNOTE~6.TXT", "MYNOTE~7.TXT", "MYNOTE~8.TXT",
        "MYNOTE~9.TXT", "MYNOT~10.TXT"}},
      // Refused characters, wildcards, a backslash, bytes that are not
      // UTF-8 (an overlong backslash among them) and control characters.
      {{"a+b.txt", "q?.txt", "readme\\..\\..\\private\\diary.txt",
        "x\xC1\x9Cy.txt", "x\ty.txt"},
       {"AB~1.TXT", "Q~1.TXT", "README~1.TXT", "XY~1.TXT", "XY~2.TXT"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.directory.front());
    EXPECT_EQ(DosNames(c.directory), c.dos_names);
  }
}

TEST(DosDirectoryTest, ANameWithNothingSpellableGetsAChecksum) {
  const std::vector<DosEntry> entries =
      DosEntriesOf({"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xE6\x97\xA5.txt"});
  ASSERT_EQ(entries.size(), 2u);
  const std::regex shape("[0-9A-F]{4}~1\\.TXT");
  EXPECT_TRUE(std::regex_match(entries[0].dos_name, shape)) << entries[0].dos_name;
  EXPECT_TRUE(std::regex_match(entries[1].dos_name, shape)) << entries[1].dos_name;
  EXPECT_NE(entries[0].dos_name, entries[1].dos_name);
  // The same names give the same short names.
  EXPECT_EQ(DosEntriesOf({"\xE6\x97\xA5.txt"})[0].dos_name, entries[0].dos_name);
}

TEST(DosDirectoryTest, ShortNamesStayWhileTheDirectoryKeepsItsNames) {
  // Listed in another order, the same names get the same DOS names.
  const std::vector<DosEntry> a = DosEntriesOf({"b c.txt", "a b.txt", "A B.TXT"});
  const std::vector<DosEntry> b = DosEntriesOf({"A B.TXT", "b c.txt", "a b.txt"});
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].host_name, b[i].host_name);
    EXPECT_EQ(a[i].dos_name, b[i].dos_name);
  }
  EXPECT_EQ(a[0].dos_name, "AB~1.TXT");   // A B.TXT
  EXPECT_EQ(a[1].dos_name, "AB~2.TXT");   // a b.txt
  EXPECT_EQ(a[2].dos_name, "BC~1.TXT");   // b c.txt
}

TEST(DosDirectoryTest, OldSpellingsStillFindTheirFiles) {
  const std::vector<DosEntry> entries =
      DosEntriesOf({"MY NOTES.TXT", "NOTES.TXT", "my notes.txt", "notes.txt",
                    ".hidden.txt", "with space"});
  struct Case {
    const char* dos_part;
    const char* host_name;  // nullptr: no entry
  };
  const Case kCases[] = {
      {"MYNOTE~1.TXT", "MY NOTES.TXT"},
      {"MYNOTE~2.TXT", "my notes.txt"},
      // The old spelling: the first in byte order that had it.
      {"MY NOTES.TXT", "MY NOTES.TXT"},
      {"NOTES.TXT", "NOTES.TXT"},
      {"NOTES~1.TXT", "notes.txt"},
      {"HIDDEN~1.TXT", ".hidden.txt"},
      {"WITH SPACE", "with space"},
      {"WITHSP~1", "with space"},
      {".HIDDEN.TXT", nullptr},
      {"MYNOTE~3.TXT", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dos_part);
    const DosEntry* entry = FindDosEntry(entries, c.dos_part);
    if (c.host_name == nullptr) {
      EXPECT_EQ(entry, nullptr);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->host_name, c.host_name);
    }
  }
  EXPECT_TRUE(entries[0].hidden);  // ".hidden.txt" sorts first
  EXPECT_FALSE(entries[1].hidden);
}

}  // namespace
}  // namespace routepik
