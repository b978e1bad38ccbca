// The recipes that make a file manager open files through fm-open, each
// in the file manager's own configuration file between two marker lines,
// so that it can be found again, updated and taken out:
// - mc: a section of mc.ext.ini right after its header, which lists the
//   extensions routepik routes (mc reads a user's mc.ext.ini in place of
//   its own, so the user's file starts as a copy of the system's);
// - ranger: a rule at the top of rifle.conf that sends every file through
//   fm-open, with `rifle -p 1` (the next rule that matches) as the fallback
//   (the user's file starts as a copy of ranger's own);
// - lf: the open command at the end of lfrc, every file through fm-open,
//   with lf's $OPENER as the fallback.
#ifndef ROUTEPIK_ASSOC_FM_RECIPE_H_
#define ROUTEPIK_ASSOC_FM_RECIPE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routepik {

struct FileManagerRecipe {
  const char* name;         // "mc", as --fm takes it
  const char* config_file;  // below the configuration home, "mc/mc.ext.ini"
  // Whether the block lists the extensions (and add must update it).
  bool lists_extensions;
  // When the file manager sees a changed file: said after a change.
  const char* restart;
  // The files whose text the user's file starts from when there is none,
  // the first that exists; none: an empty file.
  std::vector<const char*> starting_files;
};

// The recipe of a --fm name, or nullptr.
const FileManagerRecipe* RecipeNamed(std::string_view name);
// Every recipe, in the order above.
const std::vector<FileManagerRecipe>& Recipes();

// The marker lines.
extern const char kRecipeBegin[];
extern const char kRecipeEnd[];

// How a text holds the marker lines: not at all, as one block (a begin
// line, then an end line, and no other marker line), or broken (a marker
// without its pair, or more than one block), which neither init nor undo
// can tell from the user's own lines: such a file is left as it is.
enum class RecipeMarkers { kNone, kOneBlock, kBroken };
RecipeMarkers MarkersIn(std::string_view text);

// The block's lines, marker lines included, for these extensions (lower
// case; mc's lists them).
std::vector<std::string> RecipeBlock(const FileManagerRecipe& recipe,
                                     const std::vector<std::string>& exts);

// The text with the block in its place: where a block already stands,
// replacing it; otherwise mc's after the header's Version line, ranger's
// at the top and lf's at the end. Line ends are kept as the text has them
// (LF for a new text). A text with broken markers is given back as it is.
std::string WithRecipeBlock(const FileManagerRecipe& recipe,
                            std::string_view text,
                            const std::vector<std::string>& block);

// The text without the block (marker lines and what stands between), or
// nullopt when it holds no block, or broken markers.
std::optional<std::string> WithoutRecipeBlock(std::string_view text);

// The extensions that a block of mc's lists (its Regex line), or nullopt
// when the text holds no block.
std::optional<std::vector<std::string>> RecipeExtensions(std::string_view text);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_FM_RECIPE_H_
