#include "assoc/editor_session.h"

#include <gtest/gtest.h>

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
    return round == 1 ? form + "vim -R none\n" : "vim\tbefore\t-R^I-x\n";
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

  // No entry left removes the file; a new kind starts from an empty form.
  editor_ = [](const std::string&) { return std::string("# nothing\n"); };
  EXPECT_EQ(Run({"edit", "TXT"}), 0);
  EXPECT_FALSE(Exists("UTIL/TXT.DAT"));
  editor_ = [](const std::string& form) { return form + "nano\tnone\n"; };
  EXPECT_EQ(Run({"edit", "new.xyz"}), 0);
  EXPECT_EQ(Dat("XYZ"), "nano\x12\r\n");
}

}  // namespace
}  // namespace routepik
