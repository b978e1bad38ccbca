/*
 * Plays a queue of keys and pauses to the program and records what it shows. PollKey takes a key
 * from the front but stops at a pause, which only WaitForInput wears down, so the program must
 * wait between polls to reach the keys behind it. Present and Finish each copy the screen and add
 * the bells rung since the last count seen.
 */
#include "testing/test_display.h"

#include <algorithm>
#include <utility>

#include "testing/fake_clock.h"

namespace routepik {

void TestDisplay::PushKeys(std::string_view keys) {
  for (const char c : keys) steps_.push_back(Step{std::string(1, c), 0});
}

void TestDisplay::PushKey(std::string key) {
  if (key.empty()) return;  // an empty key text is no key at all
  steps_.push_back(Step{std::move(key), 0});
}

void TestDisplay::PushPause(int64_t ms) {
  if (ms > 0) steps_.push_back(Step{"", ms});
}

TestDisplay::TestDisplay() : last_bell_count_(Screen().bell_count()) {}

void TestDisplay::CountBells(const CellBuffer& screen) {
  // The count grows with every ring and starts again from 0 when a display
  // is installed.
  if (screen.bell_count() < last_bell_count_) last_bell_count_ = 0;
  bells_ += screen.bell_count() - last_bell_count_;
  last_bell_count_ = screen.bell_count();
}

void TestDisplay::Present(const CellBuffer& screen) {
  ++presents_;
  CountBells(screen);
  last_presented_ = screen;
}

std::string TestDisplay::PollKey() {
  if (steps_.empty() || steps_.front().key.empty()) return "";
  std::string key = std::move(steps_.front().key);
  steps_.pop_front();
  return key;
}

void TestDisplay::WaitForInput(int timeout_ms) {
  ++waits_;
  if (steps_.empty() || !steps_.front().key.empty()) return;
  Step& pause = steps_.front();
  // A negative timeout takes the whole pause. With 250 ms queued, waits of 100 ms take 100, 100
  // and 50, and then the next key is free.
  const int64_t waited = timeout_ms < 0
                             ? pause.pause_ms
                             : std::min<int64_t>(timeout_ms, pause.pause_ms);
  if (clock_ != nullptr) clock_->Advance(waited * 1000);
  pause.pause_ms -= waited;
  if (pause.pause_ms <= 0) steps_.pop_front();
}

void TestDisplay::Finish(const CellBuffer& screen) {
  CountBells(screen);
  final_screen_ = screen;
}

}  // namespace routepik
