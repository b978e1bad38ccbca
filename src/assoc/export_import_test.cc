#include "assoc/export_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "assoc/assoc_command_test.h"
#include "base/host_error.h"
#include "host/file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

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
  RemoveHost("UTIL/TXT.DAT");
  WriteHost("UTIL/MOD.DAT", "something else\x12\r\n");
  WriteHost("UTIL/OTH.DAT", "left alone\x12\n");
  // Entry B's "^" is batch syntax (cmd.exe's escape): taken back only
  // when asked for, and then with every byte.
  EXPECT_EQ(Run({"import", "exported.txt"}), 1);
  EXPECT_NE(err_.str().find(": its program holds batch syntax, which the "
                            "launch script acts on: ^ (cmd.exe's escape)"),
            std::string::npos)
      << err_.str();
  EXPECT_FALSE(HostFileExists("UTIL/TXT.DAT"));
  ASSERT_EQ(Run({"import", "exported.txt", "--batch-syntax"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), txt);
  EXPECT_EQ(Dat("MOD"), mod);
  EXPECT_EQ(Dat("LFS"), "a\x12\r\nb\x10-x\r\n");
  EXPECT_EQ(Dat("OTH"), "left alone\x12\n");
}

// Kinds of one and two characters go everywhere three do.
TEST_F(AssocCommandTest, ShortKindsAreListedAddedImportedAndChecked) {
  EXPECT_EQ(Run({"add", "main.c", "gcc"}), 0) << err_.str();
  EXPECT_EQ(Dat("C"), "gcc\x12\r\n");
  WriteHost("form.txt", "MD\tless\tnone\t\nC\tvi\tbefore\t-R\n");
  EXPECT_EQ(Run({"import", "form.txt"}), 0) << err_.str();
  EXPECT_EQ(Dat("MD"), "less\x12\r\n");
  EXPECT_EQ(Dat("C"), "vi\x11-R\r\n");
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_NE(out_.str().find("MD"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("vi"), std::string::npos) << out_.str();
  EXPECT_EQ(Run({"export"}), 0);
  EXPECT_NE(out_.str().find("C\tvi\tbefore\t-R\n"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("MD\tless\tnone\t\n"), std::string::npos)
      << out_.str();
  WriteHost("UTIL/MD.DAT", "less\x12\r\n\r\n");
  EXPECT_EQ(Run({"check", "README.md"}), 1);
  EXPECT_NE(out_.str().find("MD.DAT"), std::string::npos) << out_.str();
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
      {"21 entries",
       [] {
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
  // Export refuses a file it could not give back, and then prints nothing,
  // not even the kinds it could (a redirection would keep half an export).
  WriteHost("UTIL/TXT.DAT", "old\x12\r\nmcedit\r\n");
  WriteHost("UTIL/AAA.DAT", "less\x12\r\n");
  EXPECT_EQ(Run({"export"}), 1);
  EXPECT_NE(err_.str().find("TXT.DAT is not exported"), std::string::npos);
  EXPECT_EQ(out_.str(), "");
}

// A file system whose standard input never ends: the row it is given,
// again and again, as `yes` gives it; the bytes it served are counted.
class EndlessInput : public FaultyFileSystem {
 public:
  explicit EndlessInput(std::string row)
      : FaultyFileSystem(RealFileSystem()), row_(std::move(row)) {}
  int64_t Read(int fd, void* buf, size_t n) override {
    if (fd != kStandardInput) return FaultyFileSystem::Read(fd, buf, n);
    char* out = static_cast<char*>(buf);
    for (size_t i = 0; i < n; ++i) out[i] = row_[(served_ + i) % row_.size()];
    served_ += n;
    return static_cast<int64_t>(n);
  }
  size_t served() const { return served_; }

 private:
  std::string row_;
  size_t served_ = 0;
};

// An import file larger than any set of kinds needs, or with a line longer
// than any entry needs, is refused whole, and read no further than the
// bound: an endless source ends in the refusal too.
// The entries a kind's file holds stay as they are; a new or changed one
// that the launch script acts on is taken only with --batch-syntax, and
// without it nothing is imported.
TEST_F(AssocCommandTest, ImportTakesNewBatchSyntaxOnlyWhenAskedFor) {
  WriteHost("UTIL/TXT.DAT", "rec\x11-d>\r\n");
  WriteHost("form.txt", "txt\trec\tbefore\t-d>\nTXT\tless\tnone\t\n");
  EXPECT_EQ(Run({"import", "form.txt"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), "rec\x11-d>\r\nless\x12\r\n");

  WriteHost("form.txt", "MOD\tmpv\tnone\t\nTXT\tless\tafter\t| more\n");
  EXPECT_EQ(Run({"import", "form.txt"}), 1);
  EXPECT_NE(err_.str().find("form.txt:2: its options hold batch syntax, "
                            "which the launch script acts on: | (a pipe "
                            "(cmd.exe only))"),
            std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("nothing imported"), std::string::npos);
  EXPECT_EQ(Dat("MOD"), "<none>");
  EXPECT_EQ(Dat("TXT"), "rec\x11-d>\r\nless\x12\r\n");
  EXPECT_EQ(Run({"import", "form.txt", "--batch-syntax"}), 0) << err_.str();
  EXPECT_EQ(Dat("MOD"), "mpv\x12\r\n");
  EXPECT_EQ(Dat("TXT"), "less\x10| more\r\n");
}

TEST_F(AssocCommandTest, ImportRefusesInputBeyondTheBounds) {
  WriteHost("UTIL/TXT.DAT", "old\x12\r\n");
  const std::string row = "TXT\tnew\tnone\t\n";
  std::string big;
  while (big.size() <= 1024 * 1024) big += row;
  // 1 MiB to the byte: the row, then comments of 4 KiB a line.
  std::string exactly = row;
  const std::string comment = "#" + std::string(4094, 'x') + "\n";
  while (exactly.size() + comment.size() <= 1024 * 1024) exactly += comment;
  exactly += "#" + std::string(1024 * 1024 - exactly.size() - 1, 'x');
  const std::string long_options(4096 - 13, 'o');  // "TXT\tnew\tafter\t" is 14
  struct Case {
    const char* what;
    std::string text;
    const char* says;  // "" when it is imported
  } cases[] = {
      {"over 1 MiB", big, "the text is larger than 1 MiB"},
      {"1 MiB exactly", exactly, ""},
      {"a line over 4 KiB", "TXT\tnew\tafter\t" + long_options + "\n",
       "line 1 is longer than 4 KiB"},
      {"a line of 4 KiB, then CR LF",
       "TXT\tnew\tafter\t" + long_options.substr(1) + "\r\n", ""},
      {"a last line over 4 KiB", row + "TXT\tnew\tafter\t" + long_options,
       "line 2 is longer than 4 KiB"},
  };
  ASSERT_EQ(exactly.size(), 1024u * 1024u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("UTIL/TXT.DAT", "old\x12\r\n");
    WriteHost("form.txt", c.text);
    const int status = Run({"import", "form.txt"});
    if (*c.says == '\0') {
      EXPECT_EQ(status, 0) << err_.str();
      EXPECT_NE(Dat("TXT"), "old\x12\r\n");
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("nothing imported"), std::string::npos);
    EXPECT_EQ(Dat("TXT"), "old\x12\r\n");
  }

  // /dev/zero: one endless line.
  WriteHost("UTIL/TXT.DAT", "old\x12\r\n");
  EXPECT_EQ(Run({"import", "/dev/zero"}), 1);
  EXPECT_NE(err_.str().find("line 1 is longer than 4 KiB"), std::string::npos)
      << err_.str();
  EXPECT_EQ(Dat("TXT"), "old\x12\r\n");
  // Rows without end on standard input.
  for (const std::string& endless : {row, std::string("x")}) {
    EndlessInput input(endless);
    host().UseFileSystem(&input);
    EXPECT_EQ(Run({"import", "-"}), 1);
    host().UseFileSystem(nullptr);
    EXPECT_LE(input.served(), 1024u * 1024u + 1u);
    EXPECT_NE(err_.str().find(endless == row ? "larger than 1 MiB"
                                             : "longer than 4 KiB"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Dat("TXT"), "old\x12\r\n");
  }
}

// A disk that fills up at the write of these bytes ("": never).
class FullAt : public FaultyFileSystem {
 public:
  explicit FullAt(std::string bytes)
      : FaultyFileSystem(RealFileSystem()), bytes_(std::move(bytes)) {}
  int64_t Write(int fd, const void* buf, size_t n) override {
    if (!bytes_.empty() &&
        std::string_view(static_cast<const char*>(buf), n) == bytes_) {
      return HostErrorResult(HostError::kDiskFull);
    }
    return FaultyFileSystem::Write(fd, buf, n);
  }

 private:
  std::string bytes_;
};

// An import that fails on the way, before any rename, leaves every kind as
// it was, and names the file it was writing.
TEST_F(AssocCommandTest, ImportWritesEveryFileBeforeItRenamesAny) {
  WriteHost("UTIL/AAA.DAT", "old a\x12\r\n");
  WriteHost("UTIL/BBB.DAT", "old b\x12\r\n");
  WriteHost("form.txt", "AAA\tp\tnone\nBBB\tq\tnone\nCCC\tr\tnone\n");
  struct Case {
    const char* what;
    const char* full_at;  // the bytes whose write finds the disk full
    bool read_only_ccc;
    const char* names;
  } cases[] = {
      {"the disk full at the second file", "q\x12\r\n", false,
       "routepik-assoc: C:\\UTIL\\BBB.DAT: Disk full"},
      // The last kind's file is read-only, for every user.
      {"a read-only file last", "", true,
       "routepik-assoc: C:\\UTIL\\CCC.DAT: Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.read_only_ccc) {
      WriteHost("UTIL/CCC.DAT", "old c\x12\r\n");
      SetFilePermissions(HostPath("UTIL/CCC.DAT"), 0444);
    }
    FullAt faulty(c.full_at);
    host().UseFileSystem(&faulty);
    EXPECT_EQ(Run({"import", "form.txt"}), 1);
    host().UseFileSystem(nullptr);
    EXPECT_NE(err_.str().find(c.names), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Dat("AAA"), "old a\x12\r\n");
    EXPECT_EQ(Dat("BBB"), "old b\x12\r\n");
    EXPECT_EQ(Dat("CCC"), c.read_only_ccc ? "old c\x12\r\n" : "<none>");
    for (const auto& entry :
         std::filesystem::directory_iterator(HostPath("UTIL"))) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".routepik-"))
          << entry.path();
    }
  }
  SetFilePermissions(HostPath("UTIL/CCC.DAT"), 0644);
  EXPECT_EQ(Run({"import", "form.txt"}), 0) << err_.str();
  EXPECT_EQ(Dat("AAA"), "p\x12\r\n");
  EXPECT_EQ(Dat("BBB"), "q\x12\r\n");
  EXPECT_EQ(Dat("CCC"), "r\x12\r\n");
}

}  // namespace
}  // namespace routepik
