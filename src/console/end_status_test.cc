#include "console/end_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace routepik {
namespace {

// A program text may hold tabs (kept: the last field takes the rest of the
// line) and line ends (made blanks: the status is one line).
TEST(EndStatusTest, OneLineWhoseLastFieldTakesTheRest) {
  ForgetEnd();
  EXPECT_EQ(EndStatusLine(), "ended\n");
  NoteEnd({"chosen", "B", "C:\\UTIL\\MOD.DAT", "my\tplayer\r\nx"});
  const std::string line = EndStatusLine();
  EXPECT_EQ(line, "chosen\tB\tC:\\UTIL\\MOD.DAT\tmy\tplayer  x\n");
  EXPECT_EQ(EndStatusFields(line, 4),
            (std::vector<std::string>{"chosen", "B", "C:\\UTIL\\MOD.DAT",
                                      "my\tplayer  x"}));
  EXPECT_EQ(EndStatusFields("not-found\n", 4),
            std::vector<std::string>{"not-found"});
  EXPECT_EQ(EndStatusFields("error\t\tDisk full", 3),
            (std::vector<std::string>{"error", "", "Disk full"}));
  ForgetEnd();
}

}  // namespace
}  // namespace routepik
