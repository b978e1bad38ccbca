#include "assoc/fm_recipe.h"

#include <gtest/gtest.h>

namespace routepik {

namespace {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  return text;
}

const std::string kBegin =
    "# routepik-assoc init: begin (routepik-assoc init --undo takes it out)\n";
const std::string kEnd = "# routepik-assoc init: end\n";
const std::string kMcNote =
    "# mc takes the first section that matches: first a copy of each section "
    "below that browses its files (Open=%cd), then routepik's\n";
const std::string kMcCatchAll =
    Lines({"", "[routepik]", "Regex=.", "Open=fm-open --run-programs -- %f"});
const std::string kVifmBlock =
    "\" routepik-assoc init: begin (routepik-assoc init --undo takes it "
    "out)\n"
    "filetype * fm-open -- %f\n"
    "\" routepik-assoc init: end\n";

TEST(FmRecipeTest, BlocksGoInTheirPlaceAndComeOutLeavingTheFileAsItWas) {
  const std::string ranger_block =
      kBegin + "else = ROUTEPIK_FALLBACK='rifle -p 1' fm-open -- \"$@\"\n" +
      kEnd;
  const std::string lf_block =
      kBegin +
      Lines({"map <enter> open", "cmd open ${{", "    set -f", "    IFS='", "'",
             "    ROUTEPIK_FALLBACK=\"$OPENER\" fm-open -- $fx", "}}"}) +
      kEnd;
  struct Case {
    const char* fm;
    std::string text;
    std::string with;
  } cases[] = {
      // A section that browses, copied first; the others only stay.
      {"mc",
       Lines({"[mc.ext.ini]", "Version=4.0", "", "[tar]", "Shell=.tar",
              "Open=%cd %p/utar://", "", "[txt]", "Shell=.txt",
              "Open=less %f"}),
       Lines({"[mc.ext.ini]", "Version=4.0"}) + kBegin + kMcNote +
           Lines({"", "[tar]", "Shell=.tar", "Open=%cd %p/utar://"}) +
           kMcCatchAll + kEnd +
           Lines({"", "[tar]", "Shell=.tar", "Open=%cd %p/utar://", "", "[txt]",
                  "Shell=.txt", "Open=less %f"})},
      // Without mc's header, the block brings one: mc reads no file
      // without it.
      {"mc", "",
       kBegin + Lines({"[mc.ext.ini]", "Version=4.0"}) + kMcNote + kMcCatchAll +
           kEnd},
      {"ranger", "ext x = a\n", ranger_block + "ext x = a\n"},
      {"lf", "set hidden\ncmd open x", "set hidden\ncmd open x\n" + lf_block},
      {"lf", "", lf_block},
      // Before the first filetype or filextype rule and the comment right
      // over it, even shortened and after a colon; not inside an if, nor
      // after a comment naming one.
      {"vifm",
       Lines({"set vicmd=vim", "\" filetype *.txt vim", "", "\" PDF",
              "filextype *.pdf zathura", "filetype *.txt less"}),
       Lines({"set vicmd=vim", "\" filetype *.txt vim", ""}) + kVifmBlock +
           Lines({"\" PDF", "filextype *.pdf zathura", "filetype *.txt less"})},
      {"vifm", Lines({"set dotfiles", " :filet *.c less"}),
       Lines({"set dotfiles"}) + kVifmBlock + Lines({" :filet *.c less"})},
      {"vifm",
       Lines({"if has('win')", "  if $X == ''", "  endif",
              "  filetype *.txt notepad", "endif", "filetype *.c less"}),
       kVifmBlock +
           Lines({"if has('win')", "  if $X == ''", "  endif",
                  "  filetype *.txt notepad", "endif", "filetype *.c less"})},
      {"vifm", Lines({"if 1", "endif", "fileviewer *.c cat"}),
       Lines({"if 1", "endif", "fileviewer *.c cat"}) + kVifmBlock},
      {"vifm", "", kVifmBlock},
  };
  for (const Case& c : cases) {
    const FileManagerRecipe& recipe = *RecipeNamed(c.fm);
    const std::string with = WithRecipeBlock(recipe, c.text);
    EXPECT_EQ(with, c.with) << c.fm << ": " << c.text;
    // Again: the block in place is replaced, not added.
    EXPECT_EQ(WithRecipeBlock(recipe, with), with) << c.fm << ": " << c.text;
    const std::optional<std::string> without = WithoutRecipeBlock(with);
    ASSERT_TRUE(without) << c.fm;
    // A last line without its line end got one.
    EXPECT_EQ(*without,
              c.text.empty() || c.text.back() == '\n' ? c.text : c.text + "\n")
        << c.fm << ": " << c.text;
    EXPECT_FALSE(WithoutRecipeBlock(c.text));
  }
  // CR LF files keep their line ends.
  const FileManagerRecipe& mc = *RecipeNamed("mc");
  const std::string crlf = "[mc.ext.ini]\r\nVersion=4.0\r\n";
  const std::string with = WithRecipeBlock(mc, crlf);
  EXPECT_NE(with.find("\r\nOpen=fm-open --run-programs -- %f\r\n"),
            std::string::npos);
  EXPECT_EQ(WithoutRecipeBlock(with), crlf);
}

// mc's block copies the sections whose Enter browses the file, as mc
// chooses the action: an Include= first (its own Open= then counts for
// nothing), the last key of a name, blanks around the "=" dropped.
TEST(FmRecipeTest, McsBlockHoldsTheSectionsThatBrowseInMcsOrder) {
  const std::string text = Lines({
      "[mc.ext.ini]",
      "Version=4.0",
      "",
      "# .tgz",
      "[tar.gzip]",
      "Regex=\\.t?gz$",
      "Include=tar.gz",
      "",
      "[opened]",
      "Shell=.txt",
      "Open=less %f",
      "",
      "[commented out]",
      "Shell=.tbz",
      "# Open=%cd %p/utar://",
      "",
      "[own]",
      "Shell=.deb",
      "# the package's files",
      "Open = %cd %p/deb://",
      "View=%view{ascii} x",
      "",
      "[not the last]",
      "Shell=.x",
      "Open=%cd %p/ux://",
      "Open=x %f",
      "",
      "[include first]",
      "Shell=.c",
      "Include=editor",
      "Open=%cd %p/uc://",
      "",
      "[no such include]",
      "Shell=.n",
      "Include=nothing",
      "",
      "[zip]",
      "Type=\\(Zip archive",
      "Open=%cd %p/uzip://",
      "",
      "[Default]",
      "Open=%cd %p/udefault://",
      "",
      "[Include/tar.gz]",
      "Open=%cd %p/utar://",
      "",
      "[Include/editor]",
      "Open=vi %f",
  });
  const std::string with = WithRecipeBlock(*RecipeNamed("mc"), text);
  const std::string block =
      kBegin + kMcNote +
      Lines({"", "[tar.gzip]", "Regex=\\.t?gz$", "Include=tar.gz", "", "[own]",
             "Shell=.deb", "# the package's files", "Open = %cd %p/deb://",
             "View=%view{ascii} x", "", "[zip]", "Type=\\(Zip archive",
             "Open=%cd %p/uzip://"}) +
      kMcCatchAll + kEnd;
  EXPECT_EQ(with,
            Lines({"[mc.ext.ini]", "Version=4.0"}) + block +
                text.substr(std::string("[mc.ext.ini]\nVersion=4.0\n").size()));
}

TEST(FmRecipeTest, NamesAndLinesForTheShell) {
  EXPECT_EQ(RecipeNames(), "mc, ranger, lf, vifm or nnn");
  const FileManagerRecipe& nnn = *RecipeNamed("nnn");
  EXPECT_EQ(
      std::vector<std::string>(nnn.shell_lines.begin(), nnn.shell_lines.end()),
      (std::vector<std::string>{"export NNN_OPENER=fm-open",
                                "alias nnn='nnn -c'"}));
  EXPECT_EQ(RecipeFilePath(nnn), "");
  EXPECT_EQ(RecipeNamed("nautilus"), nullptr);
}

// Marker lines that do not make one block cannot be told from the user's
// own lines: such a text is neither changed nor taken apart.
TEST(FmRecipeTest, MarkersThatMakeNoOneBlockLeaveTheTextAsItIs) {
  const std::string begin = std::string("# ") + kRecipeBegin + "\n";
  const std::string end = std::string("# ") + kRecipeEnd + "\n";
  struct Case {
    std::string text;
    RecipeMarkers markers;
  } cases[] = {
      {"set a\n", RecipeMarkers::kNone},
      {"set a\n" + begin + "x\n" + end + "set b\n", RecipeMarkers::kOneBlock},
      {"set a\n" + begin + "set b\nset c\n", RecipeMarkers::kBroken},
      {"set a\n" + end + "set b\n", RecipeMarkers::kBroken},
      {end + "set a\n" + begin, RecipeMarkers::kBroken},
      {begin + "x\n" + end + "set a\n" + begin + "y\n" + end,
       RecipeMarkers::kBroken},
      {begin + begin + "x\n" + end, RecipeMarkers::kBroken},
  };
  const FileManagerRecipe& lf = *RecipeNamed("lf");
  for (const Case& c : cases) {
    EXPECT_EQ(MarkersIn(c.text), c.markers) << c.text;
    EXPECT_EQ(WithoutRecipeBlock(c.text).has_value(),
              c.markers == RecipeMarkers::kOneBlock)
        << c.text;
    if (c.markers == RecipeMarkers::kBroken) {
      EXPECT_EQ(WithRecipeBlock(lf, c.text), c.text);
    }
  }
}

}  // namespace
}  // namespace routepik
