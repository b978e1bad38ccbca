#include "console/program_end.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/failure.h"
#include "console/clock.h"
#include "console/end_status.h"
#include "console/key_wait.h"
#include "console/screen.h"
#include "console/text_file.h"
#include "console/timer_event.h"
#include "host/display.h"

namespace routepik {
namespace {

constexpr char kLineEnd[] = "\r\n";
// Long enough for keys typed just before the failure to arrive, so the
// flush below takes them and the prompt waits for a fresh key.
constexpr int64_t kPauseMicros = 500'000;

// Two groups of four hex digits naming the place: an FNV-1a hash of it.
std::string AddressOf(const std::string& where) {
  uint32_t hash = 2166136261u;
  for (const char c : where) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X",
                static_cast<unsigned>(hash >> 16),
                static_cast<unsigned>(hash & 0xFFFF));
  return text;
}

// Set while the failure report runs: leaving its key wait ends the program
// as the report would.
bool reporting_failure = false;

void FlushKeys() {
  while (!ReadKey().empty()) {
  }
}

// A pause that passes the keys arriving meanwhile by; it ends early only
// when no key can come any more.
void PauseBriefly() {
  Clock& clock = CurrentClock();
  Display& display = CurrentDisplay();
  const int64_t deadline = clock.MonotonicMicros() + kPauseMicros;
  for (int64_t now = clock.MonotonicMicros(); now < deadline;
       now = clock.MonotonicMicros()) {
    FlushKeys();
    if (display.InputEnded()) return;
    display.WaitForInput(static_cast<int>((deadline - now + 999) / 1000));
  }
}

}  // namespace

void EndProgram() {
  CloseAllFiles();
  DisableTimerEvent();
  throw ProgramEnd{0};
}

void ReportFailureAndEnd(const Failure& failure) {
  NoteEnd({kEndFailure, failure.message()});
  reporting_failure = true;
  // The live clock must not draw over the report or its key prompt.
  HoldEventsForFailureHandler();
  ScreenModel& screen = Screen();
  screen.WriteConsoleText(kLineEnd);
  screen.WriteConsoleText(failure.message() +
                          " in line No line number in module ROUTEPIK at "
                          "address " +
                          AddressOf(failure.where()));
  screen.WriteConsoleText(kLineEnd);
  // What was being written is dropped whole rather than left half done.
  try {
    DiscardAllFiles();
  } catch (const Failure&) {
    // The program is ending through a failure already; the report stands.
  }
  if (!CurrentDisplay().Redirected()) {
    screen.WriteConsoleText(kLineEnd);
    screen.WriteConsoleText("Hit any key to return to system");
    PresentScreen();
    PauseBriefly();
    FlushKeys();
    try {
      WaitForKey();
    } catch (const Failure&) {
      // No key can come any more: the program ends all the same.
    }
    screen.WriteConsoleText(kLineEnd);
  }
  reporting_failure = false;
  DisableTimerEvent();
  throw ProgramEnd{255};
}

void EndOnUnusableTerminal() {
  if (reporting_failure) {
    reporting_failure = false;
    DisableTimerEvent();
    throw ProgramEnd{255};
  }
  HoldEventsForFailureHandler();
  NoteEnd({kEndTerminal, kTerminalSmall});
  try {
    DiscardAllFiles();
  } catch (const Failure&) {
  }
  DisableTimerEvent();
  throw ProgramEnd{1};
}

void ErrorExit() {
  HoldEventsForFailureHandler();
  ClearScreen();
  SetColor(7, 0);
  PrintLine("");
  PrintLine("Error in the command line");
  PrintLine("Please, check the spelling.");
  PrintLine("Type ROUTEPIK /H to get help.");
  PrintLine("");
  // The error lines are the whole report of this end: dropping the
  // half-written files may not turn it into another one.
  try {
    DiscardAllFiles();
  } catch (const Failure&) {
  }
  EndProgram();
}

}  // namespace routepik
