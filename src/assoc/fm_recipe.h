// The recipes that make a file manager open files through fm-open, each
// in the file manager's own configuration file between two marker lines
// (comments of that file), so that it can be found again, updated and
// taken out; each leaves to the file manager what it does better:
// - mc: a block of mc.ext.ini right after its header. mc takes the first
//   section that matches, so the block holds a copy of every section of
//   the file that browses a file as a directory (its Open=, or its
//   Include's, begins with %cd: archives, packages), in mc's order, then
//   routepik's section, which sends every other file to fm-open
//   --run-programs (an executable script runs, as mc's Enter runs it).
//   The sections copied stay where they were too: mc merges a section
//   named twice into its first place, so that taking the block out leaves
//   mc's file whole. mc reads a user's mc.ext.ini in place of its own, so
//   the user's file starts as a copy of the system's.
// - ranger: a rule at the top of rifle.conf that sends every file selected
//   through fm-open, with `rifle -p 1` (the next rule that matches) as the
//   fallback (the user's file starts as a copy of ranger's own);
// - lf: at the end of lfrc, Enter mapped to open and the open command,
//   every file selected through fm-open, with lf's $OPENER as the fallback;
// - vifm: a `filetype *` rule before the vifmrc's first filetype rule
//   (vifm takes the first that matches), every file selected through
//   fm-open (the user's file starts as a copy of vifm's sample, as vifm
//   makes it on its first run);
// - nnn: no file; two lines for the shell's start-up file, the opener and
//   `-c`, without which nnn starts the opener detached from the terminal.
#ifndef ROUTEPIK_ASSOC_FM_RECIPE_H_
#define ROUTEPIK_ASSOC_FM_RECIPE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routepik {

struct FileManagerRecipe {
  const char* name;  // "mc", as --fm takes it
  // Below the configuration home, "mc/mc.ext.ini"; empty for nnn, whose
  // recipe is shell_lines alone.
  const char* config_file;
  // What begins a comment line of the file: the marker lines are comments.
  const char* comment;
  // When the file manager sees a changed file: said after a change.
  const char* restart;
  // The files whose text the user's file starts from when there is none,
  // the first that exists; none: an empty file.
  std::vector<const char*> starting_files;
  // The lines the user adds to the shell's start-up file, exactly.
  std::vector<const char*> shell_lines;
};

// The recipe of a --fm name, or nullptr.
const FileManagerRecipe* RecipeNamed(std::string_view name);
// Every recipe, in the order above.
const std::vector<FileManagerRecipe>& Recipes();
// The names of every recipe, for a usage text: "mc, ranger, lf, vifm or
// nnn".
std::string RecipeNames();

// Where the file manager reads the file its recipe goes into: config_file
// below the configuration home ($XDG_CONFIG_HOME, else ~/.config); vifm's
// vifmrc is $VIFM/vifmrc when VIFM is set, else ~/.vifm/vifmrc when
// ~/.vifm is a directory, else below the configuration home, as vifm
// itself looks for it. Empty for a recipe without a file, or without a
// home to find it in.
std::string RecipeFilePath(const FileManagerRecipe& recipe);

// The text of the marker lines, after the comment character and a blank.
extern const char kRecipeBegin[];
extern const char kRecipeEnd[];

// How a text holds the marker lines: not at all, as one block (a begin
// line, then an end line, and no other marker line), or broken (a marker
// without its pair, or more than one block), which neither init nor undo
// can tell from the user's own lines: such a file is left as it is.
enum class RecipeMarkers { kNone, kOneBlock, kBroken };
RecipeMarkers MarkersIn(std::string_view text);

// The text with the recipe's block in its place: where a block already
// stands, replacing it; otherwise mc's after the header's Version line
// (with a header of its own in a text without one), ranger's at the top,
// lf's at the end, vifm's before the first filetype rule (before the
// outermost `if` around it), at the end without one. mc's block is made
// from the text outside the block. Line ends are kept as the text has them
// (LF for a new text). A text with broken markers is given back as it is.
std::string WithRecipeBlock(const FileManagerRecipe& recipe,
                            std::string_view text);

// The text without the block (marker lines and what stands between), or
// nullopt when it holds no block, or broken markers.
std::optional<std::string> WithoutRecipeBlock(std::string_view text);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_FM_RECIPE_H_
