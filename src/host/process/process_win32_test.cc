#include "host/process/process_win32.h"

#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf16.h"
#include "host/environment.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

// What the C runtime's parser reads back from a command line.
std::vector<std::string> ParsedArguments(const std::string& line) {
  int count = 0;
  const std::wstring wide = *WideOfUtf8(line);
  LPWSTR* words = CommandLineToArgvW(wide.c_str(), &count);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(Utf8OfWide(words[i]));
  LocalFree(words);
  return out;
}

TEST(ProcessWin32Test, QuotesEachArgumentByTheRuntimesRules) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"C:\\DIR\\FILE.TXT", "C:\\DIR\\FILE.TXT"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\dir with blank\\", "\"C:\\dir with blank\\\\\""},
      {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
      {"back\\slash", "back\\slash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(QuotedArgument(c.argument), c.quoted);
    // And the program reads back the very word.
    const std::vector<std::string> back =
        ParsedArguments("prog.exe " + QuotedArgument(c.argument));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1], c.argument);
  }
}

TEST(ProcessWin32Test, ATailIsHandedOnAsItIs) {
  ProcessRequest request;
  request.program = "C:\\Program Files\\app.exe";
  request.arguments = {"/C", "MD \"C:\\NEW DIR\""};
  EXPECT_EQ(CommandLineOf(request),
            "\"C:\\Program Files\\app.exe\" /C \"MD \\\"C:\\NEW DIR\\\"\"");
  request.tail_as_is = true;
  EXPECT_EQ(CommandLineOf(request),
            "\"C:\\Program Files\\app.exe\" /C MD \"C:\\NEW DIR\"");
}

TEST(ProcessWin32Test, RunsAProgramAndGivesItsExitCode) {
  TestHost host;
  // The test host clears COMSPEC; the system's interpreter is in the
  // system directory.
  wchar_t system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  ProcessRequest request;
  request.program = Utf8OfWide(system) + "\\cmd.exe";
  request.arguments = {"/C", "exit 7"};
  request.tail_as_is = true;
  Win32ProcessStarter starter;
  ProcessResult result = starter.Run(request);
  EXPECT_EQ(result.start_error, HostError::kNone);
  EXPECT_EQ(result.exit_code, 7);

  request.program = host.drive_root() + "\\NOSUCH.EXE";
  result = starter.Run(request);
  EXPECT_EQ(result.start_error, HostError::kNotFound);
}

TEST(ProcessWin32Test, EnvironmentNamesAreFoundWhateverTheirCase) {
  TestHost host;
  host.SetEnv("ComSpec", std::string("C:\\WINDOWS\\system32\\cmd.exe"));
  EXPECT_EQ(GetEnvironment("COMSPEC"), "C:\\WINDOWS\\system32\\cmd.exe");
  EXPECT_EQ(GetEnvironment("comspec"), "C:\\WINDOWS\\system32\\cmd.exe");
  EXPECT_TRUE(HostRunsBatchFiles());
}

}  // namespace
}  // namespace routepik
