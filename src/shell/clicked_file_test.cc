#include "shell/clicked_file.h"

#include <gtest/gtest.h>

#include "host/environment.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

// Names that a separator or a length could be read out of, if the value
// were split at a character or its numbers taken loosely.
TEST(ClickedFileRecordTest, EveryNameReadsBackAsItWasWritten) {
  const ClickedFile kFiles[] = {
      {"C:\\DOCS\\M~2HDBAO.TXT", "/home/ann/DOCS/my notes.txt", 2049, 131074},
      {"C:\\A:B\\12:34.TXT", "/x/12:/34:5:/:", 0, 0},
      {"C:\\X.TXT", "/a\nb\r=c;d\t%e\x01\x7f\xff\xfe.txt",
       18446744073709551615u, 1},
      // CP437 beyond ASCII: the environment carries it as UTF-8.
      {"C:\\\x82T\x82.TXT", "/caf\xc3\xa9/\xe6\x97\xa5.txt", 7, 7},
  };
  for (const ClickedFile& file : kFiles) {
    SCOPED_TRACE(file.host_path);
    const std::optional<ClickedFile> back =
        DecodeClickedFile(EncodeClickedFile(file));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dos_path, file.dos_path);
    EXPECT_EQ(back->host_path, file.host_path);
    EXPECT_EQ(back->volume, file.volume);
    EXPECT_EQ(back->file_index, file.file_index);
  }
  EXPECT_EQ(EncodeClickedFile({"C:\\\x82.TXT", "/d/\xc3\xa9.txt", 5, 6}),
            "5:6:9:C:\\\xc3\xa9.TXT:9:/d/\xc3\xa9.txt");
}

// A value that is not exactly what fm-open writes is no record at all;
// each below is one fault away from this one.
TEST(ClickedFileRecordTest, AnythingElseIsNoRecord) {
  ASSERT_TRUE(DecodeClickedFile("5:6:8:C:\\A.TXT:2:/a"));
  const char* kValues[] = {
      "",
      "5:6",
      "5:6:8:C:\\A.TXT",        // no host path
      "5:6:8:C:\\A.TXT:3:/a",   // host path one byte short
      "5:6:8:C:\\A.TXT:2:/ab",  // one byte too many
      "5:6:9:C:\\A.TXT:2:/a",   // the DOS path's length is wrong
      "5:6:8:C:\\A.TXTx2:/a",   // no ":" after the DOS path
      "-5:6:8:C:\\A.TXT:2:/a",  // signs
      "5:+6:8:C:\\A.TXT:2:/a",
      " 5:6:8:C:\\A.TXT:2:/a",  // blanks
      "5:6: 8:C:\\A.TXT:2:/a",
      "5::8:C:\\A.TXT:2:/a",                      // an empty number
      "18446744073709551616:6:8:C:\\A.TXT:2:/a",  // beyond 64 bits
      "5:6:99999999999999999999:C:\\A.TXT:2:/a",
      "5:6:0::2:/a",                    // no DOS path
      "5:6:8:C:\\A.TXT:0:",             // no host path
      "5:6:8:C:\\\xe6\x97\xa5.T:2:/a",  // a DOS path outside code page 437
      "5:6:8:C:\\\xff.TXT:2:/a",        // or not UTF-8
  };
  for (const char* value : kValues) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(DecodeClickedFile(value));
  }
}

TEST(ClickedFileRecordTest, TakingTheRecordRemovesIt) {
  TestHost host;
  host.SetEnv(kClickedFileVariable,
              EncodeClickedFile({"C:\\A.TXT", "/a.txt", 1, 2}));
  const std::optional<ClickedFile> taken = TakeClickedFile();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->host_path, "/a.txt");
  EXPECT_FALSE(GetEnvironment(kClickedFileVariable));
  EXPECT_FALSE(TakeClickedFile());
  // One that cannot be read goes too.
  host.SetEnv(kClickedFileVariable, "garbage");
  EXPECT_FALSE(TakeClickedFile());
  EXPECT_FALSE(GetEnvironment(kClickedFileVariable));
}

}  // namespace
}  // namespace routepik
