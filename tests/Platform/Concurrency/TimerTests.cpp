#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Concurrency/SerialQueue.h"
#include "Platform/Concurrency/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

using namespace platform::concurrency;
using namespace std::chrono_literals;

TEST(TimerTests, OneShotFiresOnceAtItsDeadline) {
    ManualExecutor executor;
    int fired = 0;
    Timer timer = Timer::oneShot(executor, 250ms, [&] { ++fired; });
    EXPECT_TRUE(timer.isActive());
    executor.advanceBy(249ms);
    EXPECT_EQ(fired, 0);
    executor.advanceBy(1ms);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());
    executor.advanceBy(10s);
    EXPECT_EQ(fired, 1);
}

TEST(TimerTests, RepeatingFiresEveryIntervalUntilCancelled) {
    ManualExecutor executor;
    int fired = 0;
    Timer timer = Timer::repeating(executor, 2s, [&] { ++fired; });
    executor.advanceBy(7s);
    EXPECT_EQ(fired, 3);
    timer.cancel();
    executor.advanceBy(10s);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(executor.delayedJobCount(), 0u);
}

TEST(TimerTests, DestroyingATimerStopsIt) {
    ManualExecutor executor;
    int fired = 0;
    {
        Timer timer = Timer::repeating(executor, 1s, [&] { ++fired; });
        executor.advanceBy(1s);
    }
    executor.advanceBy(5s);
    EXPECT_EQ(fired, 1);
}

TEST(TimerTests, HandlerMayCancelItsOwnTimer) {
    ManualExecutor executor;
    int fired = 0;
    std::optional<Timer> timer;
    timer = Timer::repeating(executor, 1s, [&] {
        if (++fired == 2) timer.reset();
    });
    executor.advanceBy(10s);
    EXPECT_EQ(fired, 2);
}

TEST(TimerTests, DebounceByReplacingTheTimer) {
    // Events closer together than the quiet time end in one call, one quiet time after the last.
    ManualExecutor executor;
    int calls = 0;
    Timer pending;
    auto event = [&] { pending = Timer::oneShot(executor, 250ms, [&] { ++calls; }); };
    event();
    executor.advanceBy(100ms);
    event();
    executor.advanceBy(200ms);
    event();
    executor.advanceBy(249ms);
    EXPECT_EQ(calls, 0);
    executor.advanceBy(1ms);
    EXPECT_EQ(calls, 1);
}

TEST(TimerTests, FiresOnARealSerialQueue) {
    SerialQueue queue("timer.test");
    std::mutex mutex;
    std::condition_variable fired;
    bool onQueue = false;
    bool done = false;
    Timer timer = Timer::oneShot(queue, 5ms, [&] {
        std::lock_guard lock(mutex);
        onQueue = queue.isCurrent();
        done = true;
        fired.notify_all();
    });
    std::unique_lock lock(mutex);
    ASSERT_TRUE(fired.wait_for(lock, 20s, [&] { return done; }));
    EXPECT_TRUE(onQueue);
}
