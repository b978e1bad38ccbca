#include "assoc/mime_types.h"

#include <gtest/gtest.h>

#include "assoc/mailcap.h"

namespace routepik {
namespace {

TEST(MimeTypesTest, ReadsPlainGlobsByWeightAndMimeTypesAfterThem) {
  ExtensionTypes types;
  ReadGlobs2(
      "# comment\n"
      "50:text/x-log:*.log\n"
      "80:text/plain:*.TXT:cs\r\n"
      "60:text/x-other:*.log\n"
      "50:application/gzip:*.tar.gz\n"
      "50:text/x-c:*.[ch]\n"
      "50:text/x-make:Makefile\n"
      "50:text/x-star:*.*\n"
      "x:text/bad:*.bad\n"
      "50:nonsense:*.non\n"
      "50:text/plain\n"
      "50:text/x-log:*.log\n"
      "50:text/x-c++src:*.C:cs\n"
      "50:text/x-c++src:*.C\n"
      "50:text/x-csrc:*.c:cs\n",
      &types);
  ReadMimeTypes(
      "# comment\n"
      "text/plain\t\ttxt asc # text\n"
      "text/csv csv\n"
      "application/x-empty\n"
      "broken csv2\n",
      &types);
  std::map<std::string, std::vector<std::string>> names;
  for (const auto& [ext, list] : types) {
    for (const ExtensionType& t : list) names[ext].push_back(t.type);
  }
  const std::map<std::string, std::vector<std::string>> want = {
      {"asc", {"text/plain"}}, {"c", {"text/x-csrc", "text/x-c++src"}},
      {"csv", {"text/csv"}},   {"log", {"text/x-other", "text/x-log"}},
      {"txt", {"text/plain"}},
  };
  EXPECT_EQ(names, want);
  // Which extension's likeliest type is the commoner: the heavier glob,
  // then the one read first; mime.types after every glob.
  struct Case {
    const char* ext;
    const char* than;
  } commoner[] = {
      {"txt", "log"},  // weight 80 against 60
      {"log", "c"},    // 60 against 50
      {"c", "csv"},    // a glob against mime.types
      {"asc", "csv"},  // mime.types: the earlier line
  };
  for (const Case& c : commoner) {
    EXPECT_TRUE(IsCommoner(types[c.ext].front(), types[c.than].front()))
        << c.ext << " " << c.than;
    EXPECT_FALSE(IsCommoner(types[c.than].front(), types[c.ext].front()))
        << c.than << " " << c.ext;
  }
}

// The MIME database's own example hierarchy, as the aliases and
// subclasses files of one directory or two give it.
TEST(MimeTypesTest, ATypeTakesItsAliasesThenItsParentsBreadthFirst) {
  TypeRelations relations;
  ReadAliases(
      "application/x-javascript application/javascript\n"
      "text/javascript application/javascript\n"
      "application/x-javascript text/plain\n"  // known already: kept
      "text/x-sh application/x-shellscript\n"
      "broken line here\n"
      "nonsense application/x-nonsense\n",
      &relations);
  ReadSubclasses(
      "application/x-shellscript application/x-executable\n"
      "application/x-shellscript text/plain\n"
      "application/x-csh application/x-shellscript\n"
      "application/json application/javascript\n"
      "application/javascript application/ecmascript\n"
      "application/geo+json application/json\n"
      "text/x-loop application/x-loop\n"
      "application/x-loop text/x-loop\n"
      "text/x-self text/x-self\n",
      &relations);
  // A second data directory adds to the first.
  ReadSubclasses(
      "application/ecmascript text/plain\n"
      "application/x-shellscript text/plain\n",
      &relations);
  struct Case {
    const char* type;
    std::vector<std::string> walk;
  } cases[] = {
      {"text/plain", {"text/plain"}},
      {"text/html", {"text/html"}},  // text/* is no subclass unless said
      {"application/x-shellscript",
       {"application/x-shellscript", "text/x-sh", "application/x-executable",
        "text/plain"}},
      // Nearer types first: the grandparents after both parents.
      {"application/x-csh",
       {"application/x-csh", "application/x-shellscript", "text/x-sh",
        "application/x-executable", "text/plain"}},
      {"text/x-sh",
       {"text/x-sh", "application/x-shellscript", "application/x-executable",
        "text/plain"}},
      {"application/geo+json",
       {"application/geo+json", "application/json", "application/javascript",
        "application/x-javascript", "text/javascript", "application/ecmascript",
        "text/plain"}},
      {"Application/X-JavaScript",
       {"Application/X-JavaScript", "application/javascript", "text/javascript",
        "application/ecmascript", "text/plain"}},
      {"text/x-loop", {"text/x-loop", "application/x-loop"}},
      {"text/x-self", {"text/x-self"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeAndAncestors(relations, c.type), c.walk) << c.type;
  }
}

TEST(MailcapTest, ReadsEntriesWithTheirFields) {
  const std::vector<MailcapEntry> entries = ReadMailcap(
      "# comment; not; an entry\n"
      "Text/Plain; less %s; needsterminal\n"
      "text/html; w3m -T text/html \\\n"
      "  %s; copiousoutput; test=test -n \"$DISPLAY\"\n"
      "image/*; view \\; %s; description=x\r\n"
      "text/x-none\n"
      "; nothing\n");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].type, "text/plain");
  EXPECT_EQ(entries[0].command, "less %s");
  EXPECT_TRUE(entries[0].needs_terminal);
  EXPECT_EQ(entries[1].command, "w3m -T text/html   %s");
  EXPECT_TRUE(entries[1].copious_output);
  EXPECT_TRUE(entries[1].has_test);
  EXPECT_FALSE(entries[1].needs_terminal);
  EXPECT_EQ(entries[2].command, "view ; %s");
  // A NUL byte would cut the program's word where the host takes it: such
  // a line is no entry, wherever the byte stands.
  for (const std::string_view text :
       {std::string_view("text/plain; less\0-rm %s\n", 24),
        std::string_view("text/plain; less %s\0; needsterminal\n", 36),
        std::string_view("text/pl\0ain; less %s\n", 21)}) {
    EXPECT_TRUE(ReadMailcap(text).empty()) << text.substr(0, 16);
  }
  struct Case {
    const char* pattern;
    const char* type;
    bool matches;
  } cases[] = {
      {"text/plain", "text/plain", true}, {"text/*", "text/csv", true},
      {"text", "text/csv", true},         {"TEXT/PLAIN", "text/plain", true},
      {"text/plain", "text/csv", false},  {"image/*", "text/csv", false},
      {"*/*", "text/csv", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MailcapTypeMatches(c.pattern, c.type), c.matches)
        << c.pattern << " " << c.type;
  }
}

}  // namespace
}  // namespace routepik
