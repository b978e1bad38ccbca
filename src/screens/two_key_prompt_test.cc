#include "screens/two_key_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "console/screen.h"
#include "screens/expected_screen.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

struct PromptCase {
  const char* name;
  const char* first;
  const char* second;
  std::vector<std::string> keys;
  std::string result;
  size_t keys_left;  // queued keys the prompt must not read
};

using TwoKeyPromptTest = ProgramTest;

// The prompt takes the first key that folds to one of its two, ignores
// everything before it without a sound, and touches neither the screen,
// the cursor nor the colour pair.
TEST_F(TwoKeyPromptTest, WaitsForOneOfTheTwoKeys) {
  const std::string up("\0H", 2);
  const PromptCase kCases[] = {
      {"y", "Y", "N", {"y"}, "Y", 0},
      {"n", "Y", "N", {"n"}, "N", 0},
      {"upper case", "Y", "N", {"N", "y"}, "N", 1},
      {"a and b", "A", "B", {"c", "b"}, "B", 0},
      {"Enter, Escape and others ignored",
       "Y",
       "N",
       {"\r", "\x1b", " ", "x", "\t", "\b", "1", "a"},
       "",
       0},
      {"extended keys never match",
       "Y",
       "N",
       {std::string("\0Y", 2), std::string("\0N", 2), std::string("\0y", 2), up,
        "Y"},
       "Y",
       0},
      {"first match wins", "A", "B", {"a", "b"}, "A", 1},
  };
  for (const PromptCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SetColor(3, 5);
    ClearScreen();
    MoveCursor(12, 40);
    PrintText("Is this OK? [Y/N]");
    const ExpectedScreen want = ExpectedScreen::CopyOf(Screen());
    const int bells_before = screen().bell_count();
    for (const std::string& key : c.keys) keys().PushKey(key);
    if (c.result.empty()) {
      // Nothing acceptable comes: the wait ends when the input does.
      try {
        AskTwoKeys(c.first, c.second);
        ADD_FAILURE() << "returned without an acceptable key";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), kInputPastEndOfFile);
      }
    } else {
      EXPECT_EQ(AskTwoKeys(c.first, c.second), c.result);
    }
    EXPECT_EQ(keys().PendingSteps(), c.keys_left);
    EXPECT_TRUE(ScreenIs(want));
    EXPECT_EQ(screen().cursor_row(), 12);
    EXPECT_EQ(screen().cursor_col(), 57);
    EXPECT_EQ(screen().fg(), 3);
    EXPECT_EQ(screen().bg(), 5);
    EXPECT_EQ(screen().bell_count(), bells_before);
    while (!ReadKey().empty()) {
    }
  }
}

}  // namespace
}  // namespace routepik
