/*
 * Drives a ManualExecutor from the test's thread. Posted jobs wait until the executor is run, and
 * delayed jobs wait until its virtual clock is moved to their deadline, so hours pass without real
 * waiting. The runUntil tests differ: they wait in real time, for work from another thread or for
 * a timeout.
 */
#include "Platform/Concurrency/ManualExecutor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace platform::concurrency;
using namespace std::chrono_literals;

TEST(ManualExecutorTests, RunsPostedJobsInOrderIncludingThoseTheyPost) {
    ManualExecutor executor;
    std::vector<int> order;
    executor.post([&] {
        order.push_back(1);
        // Posted while job 1 runs, this lands behind job 2, which was already queued. The same
        // runUntilIdle call still runs it and counts it.
        executor.post([&] { order.push_back(3); });
    });
    executor.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(executor.runUntilIdle(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ManualExecutorTests, DelayedJobsRunAtTheirDeadlineInDeadlineOrder) {
    ManualExecutor executor;
    std::vector<std::string> order;
    const TimePoint start = executor.now();
    // Inside a job now() gives the job's own deadline, not the end of the advance, hence "30 at
    // 30" although the clock goes on to 109 ms.
    executor.postAfter(30ms, [&] { order.push_back("30 at " + std::to_string((executor.now() - start) / 1ms)); });
    executor.postAfter(10ms, [&] { order.push_back("10 at " + std::to_string((executor.now() - start) / 1ms)); });
    // Shares its deadline with the job above, and equal deadlines keep the order of posting.
    executor.postAfter(10ms, [&] { order.push_back("10b"); });
    executor.advanceBy(9ms);
    EXPECT_TRUE(order.empty());
    executor.advanceBy(100ms);
    EXPECT_EQ(order, (std::vector<std::string>{"10 at 10", "10b", "30 at 30"}));
    EXPECT_EQ(executor.now() - start, 109ms);
}

TEST(ManualExecutorTests, JobsScheduledDuringAnAdvanceRunWhenTheyFallInside) {
    ManualExecutor executor;
    int fired = 0;
    executor.postAfter(10ms, [&] {
        ++fired;
        executor.postAfter(10ms, [&] { ++fired; });
        executor.postAfter(100ms, [&] { ++fired; });
    });
    // Jobs due at 10 and 20 ms fall inside the advance; the one due at 110 ms stays pending.
    executor.advanceBy(25ms);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(executor.delayedJobCount(), 1u);
}

TEST(ManualExecutorTests, CancelledDelayedJobNeverRuns) {
    ManualExecutor executor;
    bool ran = false;
    auto id = executor.postAfter(5ms, [&] { ran = true; });
    executor.cancelDelayed(id);
    executor.cancelDelayed(id);      // twice is fine
    executor.cancelDelayed(123456);  // unknown is fine
    executor.advanceBy(1s);
    EXPECT_FALSE(ran);
}

TEST(ManualExecutorTests, AdvanceToNextDelayedJob) {
    ManualExecutor executor;
    EXPECT_FALSE(executor.advanceToNextDelayedJob());
    const TimePoint start = executor.now();
    bool ran = false;
    executor.postAfter(3h, [&] { ran = true; });
    EXPECT_TRUE(executor.advanceToNextDelayedJob());
    EXPECT_TRUE(ran);
    EXPECT_EQ(executor.now() - start, 3h);
}

TEST(ManualExecutorTests, RunUntilWaitsForJobsPostedFromOtherThreads) {
    ManualExecutor executor;
    bool done = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        // The job is only queued from this thread and runs inside runUntil on the test's thread,
        // so done can be a plain bool.
        executor.post([&] { done = true; });
    });
    EXPECT_TRUE(executor.runUntil([&] { return done; }));
    poster.join();
}

TEST(ManualExecutorTests, RunUntilGivesUpAfterItsRealTimeout) {
    ManualExecutor executor;
    EXPECT_FALSE(executor.runUntil([] { return false; }, 30ms));
}
