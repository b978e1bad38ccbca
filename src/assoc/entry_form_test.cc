#include "assoc/entry_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace routepik {
namespace {

TEST(EntryFormTest, CaretNotationSpellsEveryControlCharacterAndTheCaret) {
  struct Case {
    // For a byte below 32 the sign after the caret is the byte plus 64, so 0x1b gives ^[. By that
    // rule 0x1e would give ^^, which already spells the caret itself, so it is ^~ instead. Bytes
    // from 0x80 up pass unchanged. The NUL case needs its length given, since a plain literal
    // would end at the zero byte.
    std::string text, caret;
  } cases[] = {
      {"plain C:\\BIN\\X.EXE", "plain C:\\BIN\\X.EXE"},
      {"a\tb", "a^Ib"},
      {std::string("\0", 1), "^@"},
      {"\x1b[31m", "^[[31m"},
      {"\x1f", "^_"},
      {"\x1e", "^~"},
      {"\x7f", "^?"},
      {"^", "^^"},
      {"^I", "^^I"},
      {"\x10\x11\x12", "^P^Q^R"},
      {"\x80\xff", "\x80\xff"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaretText(c.text), c.caret) << c.caret;
    std::string why;
    EXPECT_EQ(FromCaretText(c.caret, &why), c.text) << c.caret;
  }
  // A caret needs a sign of the notation after it: these texts end right after the caret, or
  // follow it with a small letter, a digit or a blank.
  for (const char* bad : {"^", "a^", "^a", "^1", "^ "}) {
    std::string why;
    EXPECT_EQ(FromCaretText(bad, &why), std::nullopt) << bad;
  }
}

TEST(EntryFormTest, ParsesFormLinesAndRefusesWhatTheFileCannotHold) {
  struct Case {
    const char* line;
    bool with_kind;
    // The line is UTF-8 and the entry CP437: the bytes c3 a9 become 0x82, and e2 94 82 become
    // 0xb3. Blanks around program and options are kept, a CR at the end is dropped, and ^# lets a
    // program name begin with the sign that otherwise starts a comment. ^Q is refused in a program
    // because it stands for 0x11, the before placement, which would cut the name short at "le" in
    // the file.
    std::optional<AssocEntry> entry;  // nullopt: refused
    std::string kind = "";
  } cases[] = {
      {"less\tnone\t", false, AssocEntry{"less", 18, ""}},
      {"less\tnone", false, AssocEntry{"less", 18, ""}},
      {"mpv\tafter\t--loop", false, AssocEntry{"mpv", 16, "--loop"}},
      {"vi\tbefore\t-R^I-x\r", false, AssocEntry{"vi", 17, "-R\t-x"}},
      {" x \tbefore\t /a,b ", false, AssocEntry{" x ", 17, " /a,b "}},
      {"^#hash\tnone\t", false, AssocEntry{"#hash", 18, ""}},
      {"caf\xc3\xa9\tnone\t\xe2\x94\x82", false,
       AssocEntry{"caf\x82", 18, "\xb3"}},
      {"TXT\tless\tafter\tx", true, AssocEntry{"less", 16, "x"}, "TXT"},
      // What the format cannot hold, or what is no form line.
      {"less none", false, std::nullopt},
      {"less\tnever\t", false, std::nullopt},
      {"less\tnone\ta\tb", false, std::nullopt},
      {"\tnone\t", false, std::nullopt},
      {"le^Qss\tnone\t", false, std::nullopt},
      {"less\tafter\ta^Jb", false, std::nullopt},
      {"less\tafter\ta^Mb", false, std::nullopt},
      {"less\tafter\ta^Zb", false, std::nullopt},
      {"less\tafter\t\xe2\x98\x83", false, std::nullopt},  // a snowman
      {"less\tnone\t^x", false, std::nullopt},
      {"TXT\tless", true, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string why;
    std::optional<FormEntry> parsed = ParseFormLine(c.line, c.with_kind, &why);
    if (!c.entry) {
      EXPECT_FALSE(parsed.has_value()) << c.line;
      // A refusal has to give a reason, because an empty one stands for a skipped line.
      EXPECT_FALSE(why.empty()) << c.line;
      continue;
    }
    ASSERT_TRUE(parsed.has_value()) << c.line << ": " << why;
    EXPECT_EQ(parsed->entry, *c.entry) << c.line;
    EXPECT_EQ(parsed->kind, c.kind) << c.line;
  }
  for (const char* skipped : {"", "# a comment", "#\tless\tnone", "\r"}) {
    // The text set beforehand shows that the parser clears why for a skipped line. Both a skipped
    // and a refused line give no entry, so why is what tells them apart.
    std::string why = "left over";
    EXPECT_FALSE(ParseFormLine(skipped, false, &why).has_value());
    EXPECT_EQ(why, "") << skipped;
  }
}

TEST(EntryFormTest, EveryEntryTheFileCanHoldComesBackFromItsFormLine) {
  // A kind that begins with # would turn its whole row into a comment if it were written bare.
  const std::string kind = "#AB";
  // The third entry has the placement bytes 0x10 to 0x12 in its options. They do no harm there,
  // since the entry's own byte, 17, comes first in the file line.
  const AssocEntry entries[] = {
      {"C:\\PLAYERS\\MODPLAY.EXE", 16, "/V"},
      {"#not a comment", 18, ""},
      {"a\tb^c\x1e\x7f\x01", 17, "\x1b[31m\x10\x11\x12 VARIABLE"},
      {"\xe9\xb0\xff", 18, "^^"},
  };
  for (const AssocEntry& entry : entries) {
    // Null gives the edit form without a kind column, the pointer to kind the export form with
    // one.
    for (const std::string* with : {static_cast<const std::string*>(nullptr),
                                    &kind}) {
      const std::string line = FormLine(entry, with);
      // No control character but the separating tabs reaches the form.
      for (char c : line) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // fail the comparison.
        EXPECT_TRUE(c == '\t' || static_cast<unsigned char>(c) >= 32) << line;
      }
      std::string why;
      std::optional<FormEntry> parsed =
          ParseFormLine(line, with != nullptr, &why);
      ASSERT_TRUE(parsed.has_value()) << line << ": " << why;
      EXPECT_EQ(parsed->entry, entry) << line;
      if (with != nullptr) {
        EXPECT_EQ(parsed->kind, kind);
      }
      EXPECT_EQ(EntryLine(parsed->entry),
                entry.program + static_cast<char>(entry.code) + entry.options);
    }
  }
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// Both callers of the one form parser: edit reads the form of one kind,
// import the export form whose lines name their kinds.
TEST(EntryFormTest, ParsesWholeFormsOfOneKindAndOfEveryKind) {
  struct Case {
    const char* what;
    std::string text;
    bool with_kind;
    std::vector<FormKind> kinds;
    std::vector<int> problem_lines;  // 0: the form as a whole
  } cases[] = {
      // The edit form.
      {"an empty form: no entries", "", false, {{"", {}}}, {}},
      {"comments, empty lines and CR LF",
       "# comment\r\nless\tnone\r\n\n#\tx\tnone\nvi\tbefore\t-R^I-x", false,
       {{"", {"less\x12", "vi\x11-R\t-x"}}}, {}},
      {"every wrong line named, the others kept",
       "a\tnone\nvim -R none\nb\tsoon\nc\tafter\tx\nTXT\td\tnone\t\n", false,
       {{"", {"a\x12", "c\x10x"}}}, {2, 3, 5}},
      {"20 entries", Repeated("p\tnone\n", 20), false,
       {{"", std::vector<std::string>(20, "p\x12")}}, {}},
      {"21 entries", Repeated("p\tnone\n", 21), false,
       {{"", std::vector<std::string>(21, "p\x12")}}, {0}},
      // The export form.
      {"an empty export", "# nothing\n", true, {}, {}},
      {"kinds in the order of their first lines, folded",
       "# c\nTXT\ta\tnone\nmod\tb\tafter\t-x\r\nTXT\tc\tbefore\ty\n",
       true,
       {{"TXT", {"a\x12", "c\x11y"}}, {"MOD", {"b\x10-x"}}},
       {}},
      {"kinds of one to three characters, and kinds that are none",
       "TXT\ta\tnone\nN.C\tx\tnone\nreadme.mod\tx\tnone\nTX\tx\tnone\n"
       "less\tnone\n\xe2\x98\x83XY\tx\tnone\nc\ty\tnone\n.C\tx\tnone\n"
       "TEXT\tx\tnone\n",
       true,
       {{"TXT", {"a\x12"}}, {"TX", {"x\x12"}}, {"C", {"y\x12"}}},
       {2, 3, 5, 6, 8, 9}},
      {"20 entries of each of two kinds",
       Repeated("TXT\tp\tnone\n", 20) + Repeated("MOD\tq\tnone\n", 20), true,
       {{"TXT", std::vector<std::string>(20, "p\x12")},
        {"MOD", std::vector<std::string>(20, "q\x12")}},
       {}},
      {"21 entries of one kind",
       Repeated("TXT\tp\tnone\n", 21) + "MOD\tq\tnone\n", true,
       {{"TXT", std::vector<std::string>(21, "p\x12")}, {"MOD", {"q\x12"}}},
       {0}},
  };
  for (const Case& c : cases) {
    const ParsedForm form = ParseForm(c.text, c.with_kind);
    EXPECT_EQ(form.kinds, c.kinds) << c.what;
    std::vector<int> lines;
    for (const FormProblem& problem : form.problems) {
      lines.push_back(problem.line);
      EXPECT_NE(problem.text, "") << c.what;
    }
    EXPECT_EQ(lines, c.problem_lines) << c.what;
  }
  // Too many entries names the kind that has them.
  const ParsedForm form =
      ParseForm(Repeated("MOD\tq\tnone\n", 3) + Repeated("TXT\tp\tnone\n", 21),
                true);
  ASSERT_EQ(form.problems.size(), 1u);
  EXPECT_NE(form.problems[0].text.find("TXT"), std::string::npos)
      << form.problems[0].text;
}

}  // namespace
}  // namespace routepik
