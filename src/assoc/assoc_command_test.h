// The fixture of routepik-assoc's command tests: the open-with fixture's
// drive C, with C:\UTIL as the install directory, and runs of the command
// line in process with typed answers and an editor given as a function.
#ifndef ROUTEPIK_ASSOC_ASSOC_COMMAND_TEST_H_
#define ROUTEPIK_ASSOC_ASSOC_COMMAND_TEST_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assoc/assoc_command.h"
#include "openwith/openwith_test.h"

namespace routepik {

// Runs routepik-assoc in process on the fixture's drive C, with C:\UTIL as
// the install directory unless the words name another.
class AssocCommandTest : public OpenWithTest {
 protected:
  void SetUp() override {
    OpenWithTest::SetUp();
    host().SetEnv("ROUTEPIK_INSTDIR", std::nullopt);
    host().SetEnv("ROUTEPIK_FMDIR", std::nullopt);
    // The MIME data the commands read is the test's own: none unless a
    // test writes xdg/mime/globs2.
    host().SetEnv("XDG_DATA_HOME", HostPath("xdg"));
    host().SetEnv("XDG_DATA_DIRS", HostPath("xdg"));
  }

  int Run(std::vector<std::string> words, bool with_dir = true) {
    if (with_dir) words.insert(words.begin(), {"--dir", "C:\\UTIL"});
    out_.str("");
    err_.str("");
    AssocIo io{&out_,
               &err_,
               [this]() -> std::optional<std::string> {
                 if (answers_.empty()) return std::nullopt;
                 std::string answer = answers_.front();
                 answers_.pop_front();
                 return answer;
               },
               [this](const std::string& path) {
                 ++editor_runs_;
                 if (!editor_) return 0;
                 std::ifstream in(path, std::ios::binary);
                 std::string form((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
                 in.close();
                 std::optional<std::string> saved = editor_(form);
                 if (saved) {
                   std::ofstream(path, std::ios::binary | std::ios::trunc)
                       << *saved;
                 }
                 if (editor_removes_form_) std::remove(path.c_str());
                 return editor_exit_;
               },
               interactive_,
               out_columns_};
    return RunAssocCommand(words, io);
  }

  std::string Dat(const std::string& kind) {
    return ReadHost("UTIL/" + kind + ".DAT").value_or("<none>");
  }

  std::ostringstream out_, err_;
  std::deque<std::string> answers_;
  // The editor: gets the form, gives what it saves (nullopt: nothing);
  // then removes the form when told to, and ends with editor_exit_.
  std::function<std::optional<std::string>(const std::string&)> editor_;
  bool editor_removes_form_ = false;
  int editor_exit_ = 0;
  int editor_runs_ = 0;
  // Standard input a terminal; the width of the terminal out is (0: none).
  bool interactive_ = false;
  int out_columns_ = 0;
};

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_ASSOC_COMMAND_TEST_H_
