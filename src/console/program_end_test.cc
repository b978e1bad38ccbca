#include "console/program_end.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/failure.h"
#include "console/text_file.h"
#include "console/timer_event.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

int clock_runs = 0;
void CountClockRun() { ++clock_runs; }

// "Illegal function call in line No line number in module ROUTEPIK at
// address " is 75 characters; the address makes 84.
const std::regex kReportLine(
    "Illegal function call in line No line number in module ROUTEPIK at "
    "address [0-9A-F]{4}:[0-9A-F]{4}");

class ProgramEndTest : public ProgramTest {
 protected:
  // Runs an end and gives its exit code.
  template <typename End>
  int ExitCodeOf(End end) {
    try {
      end();
    } catch (const ProgramEnd& e) {
      return e.exit_code;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
  }
  int Report() {
    return ExitCodeOf(
        [] { ReportFailureAndEnd(Failure(kIllegalFunctionCall)); });
  }
  // Rows r and r + 1 as one text, the report line's 84 characters.
  std::string ReportAt(int r) { return (Row(r) + Row(r + 1)).substr(0, 84); }
};

TEST_F(ProgramEndTest, EndProgramEndsWithZeroAndStopsTheTimer) {
  clock_runs = 0;
  EnableTimerEvent();
  SetTimerEvent(1, CountClockRun);
  SetColor(11, 1);
  MoveCursor(7, 9);
  PrintText("kept");
  EXPECT_EQ(ExitCodeOf([] { EndProgram(); }), 0);
  EXPECT_EQ(MillisUntilTimerDue(), -1);
  clock().Advance(5'000'000);
  ServiceEvents();
  EXPECT_EQ(clock_runs, 0);
  ExpectSpan(7, 9, "kept", 11, 1);  // the screen stays, cursor included
  EXPECT_EQ(Screen().cursor_row(), 7);
  EXPECT_EQ(Screen().cursor_col(), 13);
}

TEST_F(ProgramEndTest, RedirectedReportIsThreeLinesAtTheCursor) {
  SetColor(11, 1);
  ClearScreen();
  SetColor(1, 11);  // the report does not use the current pair
  MoveCursor(3, 5);
  PrintText("abc");
  EXPECT_EQ(Report(), 255);
  ExpectSpan(3, 5, "abc", 1, 11);
  const std::string line = ReportAt(4);
  EXPECT_TRUE(std::regex_match(line, kReportLine)) << line;
  ExpectRow(4, line.substr(0, 80), 11, 1);  // it takes the screen's colours
  ExpectRow(5, line.substr(80) + std::string(76, ' '), 11, 1);
  EXPECT_EQ(Row(6), std::string(80, ' '));
  EXPECT_EQ(Screen().cursor_row(), 6);
  EXPECT_EQ(Screen().cursor_col(), 1);
  EXPECT_EQ(keys().PendingSteps(), 0u);
}

TEST_F(ProgramEndTest, TheAddressNamesThePlaceOfTheFailure) {
  const std::regex address("[0-9A-F]{4}:[0-9A-F]{4}$");
  std::string seen[3];
  const char* places[] = {"OpenForWriting", "OpenForWriting", "ReadLine"};
  for (int i = 0; i < 3; ++i) {
    host().UseDisplay(nullptr);  // a blank screen again
    ExitCodeOf([&] { ReportFailureAndEnd(Failure(kDiskFull, places[i])); });
    const std::string line = (Row(2) + Row(3)).substr(0, 69);
    ASSERT_EQ(line.substr(0, 60),
              "Disk full in line No line number in module ROUTEPIK at addre");
    seen[i] = line.substr(60);
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_NE(seen[0], seen[2]);
}

TEST_F(ProgramEndTest, ReportOnTheLastRowScrollsTheWholeScreen) {
  MoveCursor(25, 1);
  PrintText("status");
  MoveCursor(1, 1);
  PrintText("top");
  MoveCursor(25, 7);
  EXPECT_EQ(Report(), 255);
  // Line end (scroll), 84 characters over two rows (a scroll), line end.
  EXPECT_EQ(Row(21), std::string(80, ' '));
  EXPECT_EQ(Row(22).substr(0, 6), "status");
  EXPECT_TRUE(std::regex_match((Row(23) + Row(24)).substr(0, 84), kReportLine));
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(Screen().cursor_row(), 25);
}

TEST_F(ProgramEndTest, AtATerminalTheReportWaitsForAFreshKey) {
  keys().set_redirected(false);
  keys().PushKeys("x");  // typed before the failure: dropped
  keys().PushPause(100);
  keys().PushKeys("z");  // typed during the pause: dropped
  keys().PushPause(2000);
  keys().PushKeys("y");  // the key that ends the program
  keys().PushKeys("w");  // left for whatever runs next
  clock_runs = 0;
  EnableTimerEvent();
  SetTimerEvent(1, CountClockRun);
  EXPECT_EQ(Report(), 255);
  EXPECT_EQ(clock_runs, 0);  // the live clock never draws over the report
  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_TRUE(std::regex_match(ReportAt(2), kReportLine));
  EXPECT_EQ(Row(4), std::string(80, ' '));
  EXPECT_EQ(Row(5), "Hit any key to return to system" + std::string(49, ' '));
  EXPECT_EQ(Screen().cursor_row(), 6);
  EXPECT_EQ(Screen().cursor_col(), 1);
  EXPECT_EQ(keys().PendingSteps(), 1u);
  EXPECT_EQ(ReadKey(), "w");
}

// The size notice left while the report waits for its key: the report's
// end stands.
TEST_F(ProgramEndTest, LeavingTheNoticeAtTheReportEndsAsTheReport) {
  keys().set_redirected(false);
  keys().PushKeys("x");
  keys().set_leave_at(1);
  EXPECT_EQ(Report(), 255);
  EXPECT_EQ(Row(5), "Hit any key to return to system" + std::string(49, ' '));
}

TEST_F(ProgramEndTest, AtATerminalEndedInputStillEnds) {
  keys().set_redirected(false);
  EXPECT_EQ(Report(), 255);
  EXPECT_EQ(Row(5), "Hit any key to return to system" + std::string(49, ' '));
  EXPECT_EQ(Screen().cursor_row(), 6);
}

TEST_F(ProgramEndTest, NormalEndWritesFilesOutAndAFailureEndDropsThem) {
  OpenForWriting("C:\\OUT.TXT", 1);
  WriteLine(1, "done");
  EXPECT_EQ(ExitCodeOf([] { EndProgram(); }), 0);
  EXPECT_EQ(ReadHostFile("OUT.TXT"), "done\r\n");

  OpenForWriting("C:\\OUT.TXT", 1);
  WriteLine(1, "half");
  EXPECT_EQ(Report(), 255);
  // The old file, not part of a new one, and nothing left beside it.
  EXPECT_EQ(ReadHostFile("OUT.TXT"), "done\r\n");
  EXPECT_EQ(HostNames(), std::vector<std::string>{"OUT.TXT"});
}

}  // namespace
}  // namespace routepik
