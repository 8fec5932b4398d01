// Tasks tied to views: started on appear, restarted when their id changes, cancelled on
// disappear; driven by a manual executor with a virtual clock.
#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;
namespace cc = platform::concurrency;
using namespace std::chrono_literals;

namespace {

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override { cc::setMainExecutor(&executor); }
  // Runs while the executor member is still alive, so the global pointer is cleared before what it
  // points to is destroyed.
  void TearDown() override { cc::setMainExecutor(nullptr); }
  cc::ManualExecutor executor;
};

struct Ticker {
  std::vector<std::string>* log;
  struct State {
    int id = 0;
    bool shown = true;
    int ticks = 0;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    auto l = log;
    // Copied so that a task's end line carries the id it started with, even after the button has
    // raised the state's id.
    int id = s.id;
    // The id is the task's key. Each tick changes the state and so the text, but the id stays the
    // same and the running task goes on; only a new id or the view's removal ends it.
    return VStack({If(s.shown, Text("ticks " + std::to_string(s.ticks)).task(AnyValue(id), [st, l, id]() -> cc::Task<void> {
                     l->push_back("start " + std::to_string(id));
                     // The loop below has no exit of its own, so the end line is written when the
                     // cancelled coroutine's locals are destroyed.
                     struct Guard {
                       std::vector<std::string>* l;
                       int id;
                       ~Guard() { l->push_back("end " + std::to_string(id)); }
                     } guard{l, id};
                     for (;;) {
                       co_await cc::sleepFor(100ms);
                       st.update([](State& x) { ++x.ticks; });
                     }
                   })),
                   Button("Next id", [st] { st.update([](State& x) { ++x.id; }); }),
                   Button("Hide", [st] { st.update([](State& x) { x.shown = false; }); })});
  }
};

TEST_F(TaskTest, StartsRestartsOnNewIdAndCancelsOnDisappear) {
  std::vector<std::string> log;
  Harness h(Ticker{&log}, {300, 200});
  h.onAdvance = [&](double) {};
  executor.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"start 0"}));
  // Ticks fall at 100 and 200 ms and the third is due at 300, so 250 ms gives exactly two, with
  // room on both sides.
  executor.advanceBy(250ms);
  h.settle();
  EXPECT_TRUE(h.findText("ticks 2").exists());
  h.press("Next id");
  executor.runUntilIdle();
  // The order matters too: the old task has ended before the one with the new id starts.
  EXPECT_EQ(log, (std::vector<std::string>{"start 0", "end 0", "start 1"}));
  h.press("Hide");
  executor.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"start 0", "end 0", "start 1", "end 1"}));
  executor.advanceBy(1s);
  h.settle();
  EXPECT_FALSE(h.findTextContaining("ticks").exists());
}

}  // namespace
