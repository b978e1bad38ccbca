/*
 * Runs ReadFormText on files at its two bounds and just past them, and checks that either the
 * whole text comes back or a reason does, with the number of the line at fault.
 */
#include "assoc/form_input.h"

#include <gtest/gtest.h>

#include "host/file_system.h"
#include "openwith/openwith_test.h"

namespace routepik {
namespace {

using FormInputTest = OpenWithTest;

// The bounds are the text's 1 MiB and a line's 4 KiB without its line end,
// whichever line end it has; a text within them is read whole.
TEST_F(FormInputTest, ReadsATextWithinTheBoundsWhole) {
  const std::string line(kMaxFormLineBytes, 'x');
  std::string mib;
  while (mib.size() + line.size() + 1 <= kMaxFormBytes) mib += line + "\n";
  // 255 lines of 4,097 bytes make 1,044,735. The 3,841 bytes that fill this up to 1,048,576 stay
  // below the line bound, so the text bound alone is tested.
  mib += std::string(kMaxFormBytes - mib.size(), 'y');
  struct Case {
    const char* what;
    // One CR before an LF or before the end of the text is not counted, so a line of 4,097 bytes
    // can pass. Of two CRs the first counts.
    std::string text;
    bool read;
  } cases[] = {
      {"nothing", "", true},
      {"4 KiB, LF", line + "\n", true},
      {"4 KiB, CR LF", line + "\r\n", true},
      {"4 KiB at the end", "a\n" + line, true},
      {"4 KiB and a CR at the end", "a\n" + line + "\r", true},
      {"4 KiB and one", line + "x\n", false},
      {"4 KiB and one, CR LF", line + "x\r\n", false},
      {"4 KiB and two CRs", line + "\r\r\n", false},
      {"4 KiB and one at the end", "a\n" + line + "x", false},
      {"1 MiB", mib, true},
      {"1 MiB and one", mib + "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("form.txt", c.text);
    FileSystem& fs = CurrentFileSystem();
    ScopedFd fd(fs, fs.Open(HostPath("form.txt"), OpenMode::kRead));
    ASSERT_TRUE(fd.valid());
    const FormText got = ReadFormText(fd.get());
    if (c.read) {
      EXPECT_EQ(got.text, c.text) << got.problem;
    } else {
      EXPECT_FALSE(got.text);
      EXPECT_NE(got.problem, "");
    }
  }
}

TEST_F(FormInputTest, NamesTheLineThatIsTooLong) {
  WriteHost("form.txt", "a\r\nb\n\n" + std::string(5000, 'x') + "\nc\n");
  FileSystem& fs = CurrentFileSystem();
  ScopedFd fd(fs, fs.Open(HostPath("form.txt"), OpenMode::kRead));
  const FormText got = ReadFormText(fd.get());
  EXPECT_FALSE(got.text);
  EXPECT_TRUE(got.problem.starts_with("line 4 is longer than 4 KiB"))
      << got.problem;
}

}  // namespace
}  // namespace routepik
