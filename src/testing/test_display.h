// The display of in-process tests: keys come from a queue of steps (key
// texts and pauses), the screen model is inspected directly. A pause holds
// back the keys behind it until the program has waited that long; while the
// program waits, an attached FakeClock moves on, so timer ticks fall due as
// they would in a real wait.
#ifndef ROUTEPIK_TESTING_TEST_DISPLAY_H_
#define ROUTEPIK_TESTING_TEST_DISPLAY_H_

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "host/display.h"

namespace routepik {

class FakeClock;

class TestDisplay : public Display {
 public:
  // Bells are counted from the program-wide model's count at this moment.
  TestDisplay();

  // The clock that waits advance (nullptr: waits take no time).
  void AttachClock(FakeClock* clock) { clock_ = clock; }

  // One key per byte: PushKeys("ab\r") queues "a", "b" and "\r".
  void PushKeys(std::string_view keys);
  // One key text as it stands, e.g. std::string("\0H", 2) for Up.
  void PushKey(std::string key);
  // Keys queued after this arrive only once the program has waited ms.
  void PushPause(int64_t ms);
  // Steps not yet taken by the program.
  size_t PendingSteps() const { return steps_.size(); }

  // From the moment the queue holds no more than `keys_left` steps, the
  // user has asked to leave at a notice (LeaveAsked); negative: never.
  void set_leave_at(int keys_left) { leave_at_ = keys_left; }
  bool LeaveAsked() const override {
    return leave_at_ >= 0 && steps_.size() <= static_cast<size_t>(leave_at_);
  }

  // What Redirected() answers (true by default, as for a scripted run).
  void set_redirected(bool redirected) { redirected_ = redirected; }

  void Present(const CellBuffer& screen) override;
  std::string PollKey() override;
  // Takes up to timeout_ms of a pending pause off the queue, advancing the
  // attached clock by as much; returns at once when a key is next or
  // nothing is left.
  void WaitForInput(int timeout_ms) override;
  bool InputEnded() override { return steps_.empty(); }
  void Suspend() override { ++suspends_; }
  void Resume() override { ++resumes_; }
  // Counts as a Resume; answers what set_cursor_answer gave.
  std::optional<CursorPosition> ResumeAskingCursor() override {
    ++resumes_;
    return cursor_answer_;
  }
  void set_cursor_answer(std::optional<CursorPosition> answer) {
    cursor_answer_ = answer;
  }
  bool Redirected() const override { return redirected_; }
  void Finish(const CellBuffer& screen) override;

  // Bells rung and delivered through Present or Finish.
  int bells() const { return bells_; }
  int presents() const { return presents_; }
  int waits() const { return waits_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  bool finished() const { return final_screen_.has_value(); }
  // The screen as Finish saw it.
  const CellBuffer& final_screen() const { return *final_screen_; }
  // The screen as the last Present showed it (what the user saw last
  // before the end); nullptr before the first Present.
  const CellBuffer* last_presented() const {
    return last_presented_ ? &*last_presented_ : nullptr;
  }

 private:
  struct Step {
    std::string key;   // empty for a pause
    int64_t pause_ms;  // what is left of a pause
  };
  void CountBells(const CellBuffer& screen);

  std::deque<Step> steps_;
  FakeClock* clock_ = nullptr;
  bool redirected_ = true;
  int leave_at_ = -1;
  int last_bell_count_;
  int bells_ = 0;
  int presents_ = 0;
  int waits_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
  std::optional<CellBuffer> final_screen_;
  std::optional<CellBuffer> last_presented_;
  std::optional<CursorPosition> cursor_answer_;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_TEST_DISPLAY_H_
