#include "assoc/batch_syntax.h"

#include <gtest/gtest.h>

#include "openwith/association_file.h"

namespace routepik {

void PrintTo(const BatchSign& sign, std::ostream* out) {
  *out << "{" << sign.text << ", " << sign.meaning
       << (sign.onto_file ? ", onto the file}" : "}");
}

namespace {

// Each sign the launch script acts on, in the words routepik-assoc says it
// in, read from the launch command the entry gives (the file where the
// placement puts it).
TEST(BatchSyntaxTest, EachSignIsSaidInWords) {
  using Signs = std::vector<BatchSign>;
  struct Case {
    AssocEntry entry;
    Signs signs;
  } const cases[] = {
      {{"rec", OptionsBefore, "-d>"},
       {{">FILE", "output replaces FILE", true}}},
      {{"rec", OptionsBefore, "-d>>"},
       {{">>FILE", "output is added to FILE", true}}},
      {{"rec", OptionsBefore, "-d<"}, {{"<FILE", "input from FILE", true}}},
      {{"rec", OptionsAfter, ">log.txt"},
       {{">log.txt", "output replaces log.txt"}}},
      {{"rec", OptionsAfter, "> NUL"}, {{">NUL", "output replaces NUL"}}},
      {{"rec", OptionsAfter, "-d>"},
       {{">", "a redirection without a name: nothing starts"}}},
      {{"rec", OptionsAfter, "| more"}, {{"|", "a pipe (cmd.exe only)"}}},
      {{"rec", OptionsAfter, "& del x"},
       {{"&", "a second command (cmd.exe only)"}}},
      {{"rec", OptionsAfter, "^x"}, {{"^", "cmd.exe's escape"}}},
      {{"rec", OptionsBefore, "--dir=%HOME%"},
       {{"%HOME%", "the variable HOME at the time of the open"}}},
      {{"rec", OptionsAfter, "50%% %1 %0"},
       {{"%%", "one %"},
        {"%1", "nothing (the launch script is given no parameters)"},
        {"%0", "the launch script's own name"}}},
      {{"rec", OptionsAfter, "--zoom 50%"}, {{"%", "a % alone, dropped"}}},
      // The program is read as the options are.
      {{"REC >", OptionsAfter, ""}, {{">FILE", "output replaces FILE", true}}},
      {{"a|b", NoPlacement, ""}, {{"|", "a pipe (cmd.exe only)"}}},
      {{"rec", OptionsBefore, "-d>%TMP%\\x <in"},
       {{">%TMP%\\x", "output replaces %TMP%\\x"}, {"<in", "input from in"}}},
      // Typed at the open; nothing else holds any.
      {{"rec", OptionsAfter, "VARIABLE"}, {}},
      {{"mpv", OptionsAfter, "--loop \"a b\" ; $X (x) !y!"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.program + " " + c.entry.options);
    EXPECT_EQ(BatchSignsOf(c.entry), c.signs);
  }
}

// What comes of the signs: nothing starts on a redirection onto the file;
// cmd.exe's signs fail on Windows.
TEST(BatchSyntaxTest, TheSentenceSaysWhatComesOfIt) {
  struct Case {
    AssocEntry entry;
    bool onto_file;
    bool fails_on_windows;
    const char* holder;
  } const cases[] = {
      {{"rec", OptionsBefore, "-d>"}, true, true, "its options hold"},
      {{"rec", OptionsAfter, "%HOME%"}, false, false, "its options hold"},
      {{"REC>", OptionsAfter, ""}, true, true, "its program holds"},
      {{"REC", OptionsAfter, "-o>x"}, false, true, "its options hold"},
      {{"a^", OptionsAfter, "%X%"},
       false,
       true,
       "its program and options hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.program + " " + c.entry.options);
    const std::string sentence = BatchSyntaxSentence(c.entry);
    EXPECT_TRUE(sentence.starts_with(c.holder)) << sentence;
    EXPECT_EQ(FailsUnderCmd(c.entry), c.fails_on_windows);
    EXPECT_EQ(
        sentence.find("refuses a redirection onto the file being opened") !=
            std::string::npos,
        c.onto_file)
        << sentence;
    EXPECT_EQ(sentence.find("fails on Windows") != std::string::npos,
              c.fails_on_windows)
        << sentence;
  }
  EXPECT_EQ(BatchSyntaxSentence({"less", NoPlacement, "-N"}), "");
}

}  // namespace
}  // namespace routepik
