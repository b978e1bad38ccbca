#include "openwith/association_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/failure.h"
#include "console/text_file.h"
#include "openwith/openwith_test.h"

namespace routepik {
namespace {

using AssociationFileTest = OpenWithTest;

// The order here is program, options, placement, while a line in the file has the placement code
// in the middle.
struct Entry {
  std::string program, options, placement;
};

// Fills slots 1, 2, ... of three lists from the entries.
void Fill(const std::vector<Entry>& entries, EntryList* programs,
          EntryList* options, EntryList* placements) {
  // Entries count from 0 and slots from 1, hence the shift by one; index 0 stays empty. A list
  // takes at most 21 entries.
  for (size_t i = 0; i < entries.size(); ++i) {
    (*programs)[i + 1] = entries[i].program;
    (*options)[i + 1] = entries[i].options;
    (*placements)[i + 1] = entries[i].placement;
  }
}

// The last three characters of the target, or what follows a dot among
// them in the last part of the path.
TEST_F(AssociationFileTest, NameIsTheKindOfTheTarget) {
  struct Case {
    const char* install;
    const char* target;
    const char* name;
  } cases[] = {
      {"C:\\UTIL", "C:\\MUSIC\\SONG.MOD", "C:\\UTIL\\MOD.DAT"},
      {"C:\\UTIL", "C:\\MUSIC\\XMOD", "C:\\UTIL\\MOD.DAT"},
      {"C:\\UTIL", "C:\\DOCS\\README", "C:\\UTIL\\DME.DAT"},
      {"C:\\UTIL", "C:\\SRC\\MAIN.C", "C:\\UTIL\\C.DAT"},
      {"C:\\UTIL", "C:\\SRC\\MAIN.AB", "C:\\UTIL\\AB.DAT"},
      {"C:\\UTIL", "C:\\DOCS\\README.MD", "C:\\UTIL\\MD.DAT"},
      {"C:\\UTIL", "C:\\DOCS\\A.B.C", "C:\\UTIL\\C.DAT"},
      {"C:\\UTIL", "C:\\DOCS\\A..C", "C:\\UTIL\\C.DAT"},
      {"C:\\UTIL", "C:\\SRC.\\X", "C:\\UTIL\\.\\X.DAT"},
      {"C:\\UTIL", "C:/SRC./X", "C:\\UTIL\\./X.DAT"},
      {"C:\\UTIL", ".C", "C:\\UTIL\\C.DAT"},
      {"C:\\UTIL", "C:\\DOCS\\NOTES.", "C:\\UTIL\\.DAT"},
      {"C:\\UTIL\\", "AB", "C:\\UTIL\\\\AB.DAT"},
      {"", "X", "\\X.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssociationFileName(c.install, c.target), c.name) << c.target;
  }
}

// What is written, byte for byte, and what reading it back gives (the
// placements then hold the code characters).
TEST_F(AssociationFileTest, WritesExactBytesAndReadsThemBack) {
  const std::string A = "A", B = "B";
  // One-character strings that hold the codes, since reading returns the code itself and not the
  // letter it was written for.
  const std::string c16(1, OptionsAfter), c17(1, OptionsBefore),
      c18(1, NoPlacement);
  // The entries read can differ from those written: letters come back as codes, entries after an
  // empty program are lost, and a code character inside a program moves the split.
  struct Case {
    const char* what;
    std::vector<Entry> written;
    std::string bytes;
    std::vector<Entry> read;
  } cases[] = {
      {"placements A, B and none",
       {{"C:\\PLAYERS\\MODPLAY.EXE", "/V", A},
        {"TRACK", "-q", B},
        {"VIEW", "", ""}},
       "C:\\PLAYERS\\MODPLAY.EXE\x10/V\r\nTRACK\x11-q\r\nVIEW\x12\r\n",
       {{"C:\\PLAYERS\\MODPLAY.EXE", "/V", c16},
        {"TRACK", "-q", c17},
        {"VIEW", "", c18}}},
      {"placement compared exactly",
       {{"P", "x", "a"}, {"Q", "y", "AB"}},
       "P\x12x\r\nQ\x12y\r\n",
       {{"P", "x", c18}, {"Q", "y", c18}}},
      {"empty program in entry 1 is still written",
       {{"", "-v", A}},
       "\x10-v\r\n",
       {{"", "-v", c16}}},
      {"all lists empty", {}, "\x12\r\n", {{"", "", c18}}},
      {"the first empty program from entry 2 on ends the file",
       {{"P", "", ""}, {"", "lost", A}, {"R", "lost too", A}},
       "P\x12\r\n",
       {{"P", "", c18}}},
      {"texts stored as they are",
       {{" \tC:\\A B\\P.EXE", "/A,B \"q\" [x] VARIABLE  ", B},
        {"variable", "VARIABLE", A}},
       " \tC:\\A B\\P.EXE\x11/A,B \"q\" [x] VARIABLE  \r\n"
       "variable\x10VARIABLE\r\n",
       {{" \tC:\\A B\\P.EXE", "/A,B \"q\" [x] VARIABLE  ", c17},
        {"variable", "VARIABLE", c16}}},
      {"code characters in the options stay in them",
       {{"P", "x\x10y\x12", B}},
       "P\x11x\x10y\x12\r\n",
       {{"P", "x\x10y\x12", c17}}},
      {"a code character in the program splits it when read",
       {{"P\x11Q", "o", A}},
       "P\x11Q\x10o\r\n",
       {{"P", "Q\x10o", c17}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryList programs, options, placements;
    Fill(c.written, &programs, &options, &placements);
    WriteAssociationFile(programs, options, placements, "MOD.DAT", "C:\\UTIL");
    EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), c.bytes);

    // Fresh lists for every case, because reading fills only the slots it has lines for and does
    // not clear the others.
    EntryList got_programs, got_options, got_placements;
    ASSERT_EQ(ReadAssociationFile("C:\\UTIL\\MOD.DAT", &got_programs,
                                  &got_options, &got_placements),
              static_cast<int>(c.read.size()));
    EntryList want_programs, want_options, want_placements;
    Fill(c.read, &want_programs, &want_options, &want_placements);
    // Whole lists are compared, so a stray text in any slot after the last entry would be noticed
    // too.
    EXPECT_EQ(got_programs, want_programs);
    EXPECT_EQ(got_options, want_options);
    EXPECT_EQ(got_placements, want_placements);
  }
}

TEST_F(AssociationFileTest, TwentyEntriesAtMostAreWritten) {
  EntryList programs, options, placements;
  std::string bytes;
  for (size_t i = 1; i <= kEntrySlots; ++i) {
    programs[i] = "P" + std::to_string(i);
    options[i] = "/" + std::to_string(i);
    placements[i] = "A";
    // All 21 slots are filled, but the expected bytes stop at entry 20, the last one the writer
    // puts out.
    if (i <= 20) bytes += programs[i] + '\x10' + options[i] + "\r\n";
  }
  WriteAssociationFile(programs, options, placements, "MOD.DAT", "C:\\UTIL");
  EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), bytes);
}

TEST_F(AssociationFileTest, ReadsAtMostTwentyOneLines) {
  std::string bytes;
  for (int i = 1; i <= 21; ++i) bytes += "P" + std::to_string(i) + "\x12\r\n";
  // Never read: a malformed line, then well-formed ones.
  bytes += "\r\nno code here\r\nP24\x10\r\nP25\x10\r\n";
  WriteHost("UTIL/MOD.DAT", bytes);
  EntryList programs, options, placements;
  // The line after the 21st holds no code character and would raise a failure if it were read, so
  // a plain return of 21 shows that reading stopped in time.
  EXPECT_EQ(ReadAssociationFile("C:\\UTIL\\MOD.DAT", &programs, &options,
                                &placements),
            21);
  EXPECT_EQ(programs[21], "P21");
  EXPECT_EQ(programs[20], "P20");
}

TEST_F(AssociationFileTest, ReadStopsAtEndOfDataWithoutLastLineEnd) {
  // The data ends with the last byte or at "\x1a", the DOS end-of-file character, whether that
  // stands at the start of a line or right after a text.
  struct Case {
    std::string bytes;
    int entries;
    const char* last_options;
  } cases[] = {
      {"P\x10o", 1, "o"},
      {"P\x10o\r\nQ\x10p\r\n\x1a\r\nnot read", 2, "p"},
      {"P\x10o\r\nQ\x10p\x1a\r\n", 2, "p"},
      // As a host editor saves it: LF alone ends each line.
      {"P\x10o\nQ\x11p\nR\x12q\n", 3, "q"},
  };
  for (const Case& c : cases) {
    WriteHost("UTIL/MOD.DAT", c.bytes);
    EntryList programs, options, placements;
    EXPECT_EQ(ReadAssociationFile("C:\\UTIL\\MOD.DAT", &programs, &options,
                                  &placements),
              c.entries);
    // The last options text is the one next to the end of the data, so a line end or end mark
    // taken in by mistake would show up here.
    EXPECT_EQ(options[static_cast<size_t>(c.entries)], c.last_options);
  }
}

TEST_F(AssociationFileTest, MalformedFilesFail) {
  // The empty file fails on the read itself and has a code of its own. The others fail when a line
  // cannot be split, even if good lines came before it, and a blank line at the very end counts as
  // a line.
  struct Case {
    const char* what;
    std::string bytes;
    int code;
  } cases[] = {
      {"empty file", "", kInputPastEndOfFile},
      {"blank first line", "\r\nP\x10o\r\n", kIllegalFunctionCall},
      {"blank line among the entries", "P\x10o\r\n\r\nQ\x10\r\n",
       kIllegalFunctionCall},
      {"blank last line", "P\x10o\r\nQ\x10\r\n\r\n", kIllegalFunctionCall},
      {"line without a code", "P\x10o\r\nPLAY.EXE /V\r\n",
       kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("UTIL/MOD.DAT", c.bytes);
    EntryList programs, options, placements;
    try {
      ReadAssociationFile("C:\\UTIL\\MOD.DAT", &programs, &options,
                          &placements);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), c.code);
    }
    // The program would end here, dropping the file still open.
    DiscardAllFiles();
  }
}

TEST_F(AssociationFileTest, WriteToMissingDirectoryFails) {
  EntryList programs, options, placements;
  // One filled entry gives the writer ordinary content, so the missing directory is the only cause
  // of failure.
  programs[1] = "P";
  try {
    WriteAssociationFile(programs, options, placements, "MOD.DAT", "C:\\NOPE");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kPathNotFound);
  }
}

}  // namespace
}  // namespace routepik
