#include "fmopen/fallback.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/environment.h"
#include "host/process.h"
#include "testing/program_test.h"
#include "testing/recording_process_starter.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

class FallbackTest : public ProgramTest {
 protected:
  void SetUpDrive() override {
    WriteHostFile("notes.txt", "plain text, caf\xC3\xA9\n");
    WriteHostFile("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    host().UseProcessStarter(&starter_);
  }

  // A PATH of stand-ins for these programs, and nothing else.
  void ProgramsOnPath(const std::set<std::string>& names) {
    std::filesystem::remove_all(HostPath("BIN"));
    MakeHostDirectory("BIN");
    for (const std::string& name : names) {
      WriteHostFile("BIN/" + name, "#!/bin/sh\n");
      std::filesystem::permissions(HostPath("BIN/" + name),
                                   std::filesystem::perms::owner_all);
    }
    host().SetEnv("PATH", HostPath("BIN"));
  }

  RecordingProcessStarter starter_;
};

// ROUTEPIK_FALLBACK wins; unset, the opener is picked at the open from
// what the session and the machine have, in a fixed order.
TEST_F(FallbackTest, TheOpenerIsTheSettingsElsePickedAtTheOpen) {
  struct Case {
    const char* what;
    std::optional<std::string> fallback;  // ROUTEPIK_FALLBACK
    std::optional<std::string> display;
    std::optional<std::string> wayland;
    std::set<std::string> on_path;
    int mailcap_code;  // run-mailcap's exit code
    std::optional<std::string> pager;
    const char* file;
    std::vector<std::string> words;
    bool asks_mailcap;
  };
  const std::set<std::string> kAll = {"xdg-open", "run-mailcap", "see", "less"};
  const Case kCases[] = {
      {"the setting's words",
       "rifle -p 1",
       ":0",
       std::nullopt,
       kAll,
       0,
       "most",
       "notes.txt",
       {"rifle", "-p", "1"},
       false},
      {"the setting empty: none",
       "",
       ":0",
       std::nullopt,
       kAll,
       0,
       "most",
       "notes.txt",
       {},
       false},
      {"X",
       std::nullopt,
       ":0",
       std::nullopt,
       kAll,
       0,
       std::nullopt,
       "picture.png",
       {"xdg-open"},
       false},
      {"Wayland",
       std::nullopt,
       std::nullopt,
       "wayland-0",
       kAll,
       0,
       std::nullopt,
       "picture.png",
       {"xdg-open"},
       false},
      {"a display without xdg-open",
       std::nullopt,
       ":0",
       std::nullopt,
       {"run-mailcap", "see", "less"},
       0,
       std::nullopt,
       "picture.png",
       {"see"},
       true},
      {"an empty DISPLAY is none",
       std::nullopt,
       "",
       "",
       kAll,
       0,
       std::nullopt,
       "picture.png",
       {"see"},
       true},
      {"no mailcap rule, text, PAGER",
       std::nullopt,
       std::nullopt,
       std::nullopt,
       kAll,
       3,
       "most -s",
       "notes.txt",
       {"most", "-s"},
       true},
      {"no mailcap rule, text, no PAGER",
       std::nullopt,
       std::nullopt,
       std::nullopt,
       kAll,
       3,
       std::nullopt,
       "notes.txt",
       {"less"},
       true},
      {"an empty PAGER is none",
       std::nullopt,
       std::nullopt,
       std::nullopt,
       kAll,
       3,
       "",
       "notes.txt",
       {"less"},
       true},
      {"run-mailcap without see",
       std::nullopt,
       std::nullopt,
       std::nullopt,
       {"run-mailcap", "less"},
       0,
       std::nullopt,
       "notes.txt",
       {"less"},
       false},
      {"no mailcap rule, not text",
       std::nullopt,
       std::nullopt,
       std::nullopt,
       kAll,
       3,
       "most",
       "picture.png",
       {},
       true},
      {"text, and no pager on PATH",
       std::nullopt,
       std::nullopt,
       std::nullopt,
       {},
       0,
       std::nullopt,
       "notes.txt",
       {},
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    host().SetEnv("ROUTEPIK_FALLBACK", c.fallback);
    host().SetEnv("DISPLAY", c.display);
    host().SetEnv("WAYLAND_DISPLAY", c.wayland);
    host().SetEnv("PAGER", c.pager);
    ProgramsOnPath(c.on_path);
    starter_.requests.clear();
    starter_.result.exit_code = c.mailcap_code;
    const std::string file = HostPath(c.file);
    EXPECT_EQ(FallbackFor(file), c.words);
    if (!c.asks_mailcap) {
      EXPECT_TRUE(starter_.requests.empty());
      continue;
    }
    ASSERT_EQ(starter_.requests.size(), 1u);
    const ProcessRequest& asked = starter_.requests[0];
    EXPECT_EQ(asked.program, HostPath("BIN/run-mailcap"));
    EXPECT_EQ(asked.arguments,
              (std::vector<std::string>{"--action=view", "--norun", file}));
    // Its words are for people: none reach the terminal.
    EXPECT_GE(asked.output, 0);
    EXPECT_GE(asked.error, 0);
  }
}

// A fallback after which more files follow runs as a child, with the
// setting emptied for it alone; the last one runs in fm-open's place.
TEST_F(FallbackTest, RunsAsAChildOrInPlaceWithTheSettingEmptiedForIt) {
  ProgramsOnPath({"view"});
  host().SetEnv("ROUTEPIK_FALLBACK", "view -x");
  std::optional<std::string> seen;
  starter_.on_run = [&](const ProcessRequest&) {
    seen = GetEnvironment("ROUTEPIK_FALLBACK");
  };
  starter_.result.exit_code = 6;
  EXPECT_EQ(RunFallback({"view", "-x"}, "-dash.txt", /*in_place=*/false), 6);
  ASSERT_EQ(starter_.requests.size(), 1u);
  EXPECT_EQ(starter_.requests[0].program, HostPath("BIN/view"));
  EXPECT_EQ(starter_.requests[0].arguments,
            (std::vector<std::string>{"-x", "./-dash.txt"}));
  EXPECT_EQ(seen, "");
  EXPECT_EQ(GetEnvironment("ROUTEPIK_FALLBACK"), "view -x");

  host().SetEnv("ROUTEPIK_PAUSE", "0");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunFallback({"view"}, "notes.txt", /*in_place=*/true), 127);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fm-open: cannot start the fallback opener view: recorded, not "
            "run\n");
  EXPECT_EQ(starter_.in_place,
            (std::vector<std::vector<std::string>>{{"view", "notes.txt"}}));
  EXPECT_EQ(starter_.requests.size(), 1u);

  testing::internal::CaptureStderr();
  EXPECT_EQ(RunFallback({"no-such-viewer"}, "notes.txt", false), 127);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fm-open: cannot start the fallback opener no-such-viewer: not "
            "found\n");
}

// cmd.exe runs a batch file's command line as a shell: where it runs batch
// files, a batch-file opener gets no path with a sign it acts on (the name
// "a&RAN&x.txt" would run RAN), and fm-open says so; any other opener, and
// any opener elsewhere, gets the file as it is.
class BatchFileOpenerTest : public ProgramTest {};

TEST_F(BatchFileOpenerTest, GetsNoNameCmdExeActsOn) {
  RecordingProcessStarter starter;
  host().UseProcessStarter(&starter);
  host().SetEnv("ROUTEPIK_PAUSE", "0");
  const bool cmd = HostRunsBatchFiles();
  struct Case {
    const char* opener;
    const char* file;
    bool batch_file;  // the opener is one
    bool cmd_acts;    // on the file's name
  } cases[] = {
      {"FB.BAT", "a&RAN&x.txt", true, true},
      {"fb.Cmd", "a&b.txt", true, true},
      {"FB.BAT", "a|b.txt", true, true},
      {"FB.BAT", "a^b.txt", true, true},
      {"FB.BAT", "(a).txt", true, true},
      {"FB.BAT", "100%.txt", true, true},
      {"FB.BAT", "a!b.txt", true, true},
      {"FB.BAT", "plain name.txt", true, false},
      {"VIEW.EXE", "a&b.txt", false, true},
      {"FB.BAT.EXE", "a&b.txt", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + " " + c.file);
    const std::string opener = HostPath(c.opener);
    const std::string file = HostPath(c.file);
    const std::vector<std::string> words = {opener, "-v"};
    EXPECT_EQ(OpenerIsBatchFile(words), cmd && c.batch_file);
    const bool refused = cmd && c.batch_file && c.cmd_acts;
    starter.requests.clear();
    starter.result.exit_code = 0;
    testing::internal::CaptureStderr();
    const int code = RunFallback(words, file, /*in_place=*/false);
    const std::string said = testing::internal::GetCapturedStderr();
    if (refused) {
      EXPECT_EQ(code, 1);
      EXPECT_TRUE(starter.requests.empty());
      EXPECT_EQ(said, "fm-open: the fallback opener " + opener +
                          " is a batch file, and cmd.exe, which runs it, would "
                          "act on a character of " +
                          file + " (& | < > ^ ( ) % !): not starting it\n");
    } else {
      EXPECT_EQ(code, 0);
      ASSERT_EQ(starter.requests.size(), 1u);
      EXPECT_EQ(starter.requests[0].arguments,
                (std::vector<std::string>{"-v", file}));
      EXPECT_EQ(said, "");
    }
  }
}

TEST(FallbackTextTest, TextIsUtf8WithoutNulInItsFirst4KiB) {
  const std::string kCut = std::string(4095, 'a') + "\xC3";  // é cut
  struct Case {
    const char* what;
    std::string bytes;
    bool text;
  };
  const Case kCases[] = {
      {"empty", "", true},
      {"ASCII", "line one\nline two\r\n\ttab\f", true},
      {"UTF-8", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\n", true},
      {"a NUL", std::string("a\0b", 3), false},
      {"Latin-1", "caf\xE9\n", false},
      {"a character cut by the probe's end", kCut, true},
      {"a cut character inside the file",
       "ab\xC3"
       "cd",
       false},
      {"a NUL after 4 KiB", std::string(4096, 'a') + '\0', true},
      {"a lone continuation byte at the end", std::string(4095, 'a') + "\x80",
       false},
  };
  TestHost host;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string path = host.drive_root() + "/probe";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(IsTextFile(path), c.text);
  }
  EXPECT_FALSE(IsTextFile(host.drive_root() + "/missing"));
}

}  // namespace
}  // namespace routepik
