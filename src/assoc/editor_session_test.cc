#include "assoc/editor_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assoc/assoc_command_test.h"

namespace routepik {
namespace {

TEST_F(AssocCommandTest, EditChecksTheFormAndOffersToEditAgain) {
  WriteHost("UTIL/TXT.DAT", "echo\x12\r\nmcedit\r\nb\x10-x\r\n");
  // The form shows the mend of the broken line; saved as it is, it is
  // written.
  editor_ = [](const std::string& form) {
    EXPECT_NE(form.find("TXT.DAT:2 has no placement character"),
              std::string::npos);
    EXPECT_NE(form.find("\nmcedit\tnone\t\n"), std::string::npos);
    return form;
  };
  EXPECT_EQ(Run({"edit", "TXT"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), "echo\x12\r\nmcedit\x12\r\nb\x10-x\r\n");

  // Not saved: nothing changes.
  editor_ = [](const std::string&) { return std::nullopt; };
  EXPECT_EQ(Run({"edit", "TXT"}), 0);
  EXPECT_NE(out_.str().find("No change"), std::string::npos);

  // A wrong line: the line and the cause, then again (y) or give up (n).
  int round = 0;
  editor_ = [&round](const std::string& form) -> std::optional<std::string> {
    ++round;
    return round == 1 ? form + "vim -R\n" : "vim\tbefore\t-R^I-x\n";
  };
  answers_ = {"y"};
  EXPECT_EQ(Run({"edit", "TXT"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("form line 12: no tab after the program"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Dat("TXT"), "vim\x11-R\t-x\r\n");
  round = 0;
  answers_ = {"n"};
  EXPECT_EQ(Run({"edit", "TXT"}), 1);
  EXPECT_EQ(Dat("TXT"), "vim\x11-R\t-x\r\n");

  // More entries than the chooser shows are a problem of the whole form.
  editor_ = [](const std::string& form) {
    std::string more = form;
    for (int i = 0; i < 20; ++i) more += "p\tnone\n";
    return more;
  };
  answers_ = {"n"};
  EXPECT_EQ(Run({"edit", "TXT"}), 1);
  EXPECT_NE(err_.str().find("form 21 entries"), std::string::npos)
      << err_.str();
  EXPECT_EQ(Dat("TXT"), "vim\x11-R\t-x\r\n");

  // Another change while the editor ran is never overwritten.
  editor_ = [this](const std::string&) -> std::optional<std::string> {
    WriteHost("UTIL/TXT.DAT", "other\x12\r\n");
    return "mine\tnone\t\n";
  };
  answers_ = {};
  EXPECT_EQ(Run({"edit", "TXT"}), 1);
  EXPECT_NE(err_.str().find("changed by someone else"), std::string::npos);
  EXPECT_EQ(Dat("TXT"), "other\x12\r\n");

  // A new kind starts from an empty form.
  editor_ = [](const std::string& form) { return form + "nano\tnone\n"; };
  EXPECT_EQ(Run({"edit", "new.xyz"}), 0);
  EXPECT_EQ(Dat("XYZ"), "nano\x12\r\n");
}

// No editor loses entries: one that fails, removes the form or leaves it
// empty, and a form left without entries, change nothing, say so and end
// with 1; the form is gone afterwards all the same.
// An entry of the file stays as it is; a new or changed one that the
// launch script acts on is taken only with --batch-syntax.
TEST_F(AssocCommandTest, EditTakesNewBatchSyntaxOnlyWhenAskedFor) {
  const std::string kept = "rec\x11-d>\r\n";
  WriteHost("UTIL/TXT.DAT", kept);
  editor_ = [](const std::string& form) { return form + "less\tnone\t\n"; };
  EXPECT_EQ(Run({"edit", "TXT"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), kept + "less\x12\r\n");

  WriteHost("UTIL/TXT.DAT", kept);
  editor_ = [](const std::string& form) {
    return form + "view\tafter\t>%TEMP%\\log\n";
  };
  answers_ = {"n"};
  EXPECT_EQ(Run({"edit", "TXT"}), 1);
  EXPECT_NE(err_.str().find("its options hold batch syntax, which the launch "
                            "script acts on: >%TEMP%\\log (output replaces "
                            "%TEMP%\\log)"),
            std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("--batch-syntax"), std::string::npos);
  EXPECT_EQ(Dat("TXT"), kept);
  EXPECT_EQ(Run({"edit", "TXT", "--batch-syntax"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), kept + "view\x10>%TEMP%\\log\r\n");
}

TEST_F(AssocCommandTest, EditChangesNothingUnlessTheFormHoldsEntries) {
  const std::string dat = "vim\x11-R\r\nless\x12\r\n";
  MakeDir("tmp");
  host().SetEnv("TMPDIR", HostPath("tmp"));
  struct Case {
    const char* what;
    std::optional<std::string> saved;  // nullopt: the form as it was
    bool removes;
    int exit_code;
    const char* says;
  } cases[] = {
      {"emptied", "", false, 0, "the editor left the form empty"},
      {"removed", std::nullopt, true, 0, "the editor removed the form"},
      {"failed", std::nullopt, false, 1, "the editor ended with exit code 1"},
      {"saved, then failed", "nano\tnone\n", false, 3,
       "the editor ended with exit code 3"},
      {"comments only", "# nothing\n", false, 0, "the form holds no entry"},
      {"blank lines only", "\n\r\n", false, 0, "the form holds no entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("UTIL/TXT.DAT", dat);
    editor_ = [&c](const std::string&) { return c.saved; };
    editor_removes_form_ = c.removes;
    editor_exit_ = c.exit_code;
    EXPECT_EQ(Run({"edit", "TXT"}), 1);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("TXT.DAT is left as it was"), std::string::npos)
        << err_.str();
    EXPECT_EQ(Dat("TXT"), dat);
    EXPECT_TRUE(std::filesystem::is_empty(HostPath("tmp")));
  }
  // What the form cannot do, remove does.
  editor_removes_form_ = false;
  editor_exit_ = 0;
  EXPECT_EQ(Run({"remove", "TXT", "--all"}), 0) << err_.str();
  EXPECT_FALSE(Exists("UTIL/TXT.DAT"));
}

// A form larger than any kind needs is a problem of the form: named, then
// edited again or given up.
TEST_F(AssocCommandTest, EditRefusesAFormBeyondTheBounds) {
  const std::string dat = "less\x12\r\n";
  struct Case {
    const char* what;
    std::string saved;
    const char* says;
  } cases[] = {
      {"a line over 4 KiB", "less\tnone\n" + std::string(4097, 'x') + "\n",
       "form: line 2 is longer than 4 KiB"},
      {"over 1 MiB",
       [] {
         std::string s;
         while (s.size() <= 1024 * 1024) s += "# filler\n";
         return s + "less\tnone\n";
       }(),
       "form: the text is larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("UTIL/TXT.DAT", dat);
    int round = 0;
    editor_ = [&](const std::string&) -> std::optional<std::string> {
      return ++round == 1 ? c.saved : "vi\tnone\n";
    };
    answers_ = {"n"};
    EXPECT_EQ(Run({"edit", "TXT"}), 1);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_EQ(Dat("TXT"), dat);
    // Cut down, it is written.
    round = 0;
    answers_ = {"y"};
    EXPECT_EQ(Run({"edit", "TXT"}), 0) << err_.str();
    EXPECT_EQ(Dat("TXT"), "vi\x12\r\n");
  }
}

}  // namespace
}  // namespace routepik
