#include "assoc/fm_recipe.h"

#include <gtest/gtest.h>

namespace routepik {
namespace {

TEST(FmRecipeTest, BlocksGoInTheirPlaceAndComeOutLeavingTheFileAsItWas) {
  const std::string begin = std::string(kRecipeBegin) + "\n";
  const std::string end = std::string(kRecipeEnd) + "\n";
  const std::string mc_block = begin +
                               "[routepik]\n"
                               "Regex=\\.(txt|c\\+\\+)$\n"
                               "RegexIgnoreCase=true\n"
                               "Open=fm-open %f\n" +
                               end;
  const std::string ranger_block =
      begin + "else = ROUTEPIK_FALLBACK='rifle -p 1' fm-open -- \"$1\"\n" + end;
  const std::string lf_block =
      begin + "cmd open $ROUTEPIK_FALLBACK=\"$OPENER\" fm-open -- \"$f\"\n" +
      end;
  struct Case {
    const char* fm;
    std::string text;
    std::string with;
  } cases[] = {
      {"mc", "[mc.ext.ini]\nVersion=4.0\n\n[tar]\nOpen=x\n",
       "[mc.ext.ini]\nVersion=4.0\n" + mc_block + "\n[tar]\nOpen=x\n"},
      {"mc", "", mc_block},
      {"ranger", "ext x = a\n", ranger_block + "ext x = a\n"},
      {"lf", "set hidden\ncmd open x", "set hidden\ncmd open x\n" + lf_block},
      {"lf", "", lf_block},
  };
  for (const Case& c : cases) {
    const FileManagerRecipe& recipe = *RecipeNamed(c.fm);
    const std::vector<std::string> block = RecipeBlock(recipe, {"txt", "c++"});
    const std::string with = WithRecipeBlock(recipe, c.text, block);
    EXPECT_EQ(with, c.with) << c.fm;
    // Again: the block in place is replaced, not added.
    EXPECT_EQ(WithRecipeBlock(recipe, with, block), with) << c.fm;
    const std::optional<std::string> without = WithoutRecipeBlock(with);
    ASSERT_TRUE(without) << c.fm;
    // A last line without its line end got one.
    EXPECT_EQ(*without,
              c.text.empty() || c.text.back() == '\n' ? c.text : c.text + "\n")
        << c.fm;
    EXPECT_FALSE(WithoutRecipeBlock(c.text));
  }
  // CR LF files keep their line ends; mc's list is read back.
  const FileManagerRecipe& mc = *RecipeNamed("mc");
  const std::string crlf = "[mc.ext.ini]\r\nVersion=4.0\r\n";
  const std::string with =
      WithRecipeBlock(mc, crlf, RecipeBlock(mc, {"txt", "c++"}));
  EXPECT_NE(with.find("Open=fm-open %f\r\n"), std::string::npos);
  EXPECT_EQ(RecipeExtensions(with), (std::vector<std::string>{"txt", "c++"}));
  EXPECT_EQ(WithoutRecipeBlock(with), crlf);
  EXPECT_EQ(RecipeNamed("vifm"), nullptr);
}

// Marker lines that do not make one block cannot be told from the user's
// own lines: such a text is neither changed nor taken apart.
TEST(FmRecipeTest, MarkersThatMakeNoOneBlockLeaveTheTextAsItIs) {
  const std::string begin = std::string(kRecipeBegin) + "\n";
  const std::string end = std::string(kRecipeEnd) + "\n";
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
      EXPECT_EQ(WithRecipeBlock(lf, c.text, RecipeBlock(lf, {})), c.text);
      EXPECT_FALSE(RecipeExtensions(c.text));
    }
  }
}

}  // namespace
}  // namespace routepik
