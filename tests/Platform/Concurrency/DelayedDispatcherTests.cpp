#include "Platform/Concurrency/DelayedDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace platform::concurrency;
using namespace std::chrono_literals;

// The dispatcher thread sleeps on the earliest deadline; cancelling that very job while it sleeps
// must not leave the thread reading the erased entry when it wakes (AddressSanitizer catches it).
TEST(DelayedDispatcher, CancellingTheJobItWaitsForIsSafeAndRunsTheRest) {
    DelayedDispatcher dispatcher;
    std::atomic<int> ran{0};
    for (int round = 0; round < 20; ++round) {
        const auto id = dispatcher.schedule(Clock::now() + 30ms, [&] { ran += 100; });
        std::this_thread::sleep_for(2ms);  // let the thread start waiting on that deadline
        dispatcher.cancel(id);
        dispatcher.schedule(Clock::now() + 1ms, [&] { ran += 1; });
    }
    for (int i = 0; i < 400 && ran.load() < 20; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(ran.load(), 20);
}

TEST(DelayedDispatcher, PendingCountLeavesOutJobsRunOrCancelled) {
    DelayedDispatcher dispatcher;
    std::atomic<int> ran{0};
    const auto later = dispatcher.schedule(Clock::now() + 1h, [&] { ++ran; });
    dispatcher.schedule(Clock::now() + 1h, [&] { ++ran; });
    dispatcher.schedule(Clock::now() + 1ms, [&] { ++ran; });
    EXPECT_GE(dispatcher.pendingCount(), 2u);
    for (int i = 0; i < 400 && ran.load() < 1; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(dispatcher.pendingCount(), 2u);
    dispatcher.cancel(later);
    EXPECT_EQ(dispatcher.pendingCount(), 1u);
}

// At quit the jobs still waiting are destroyed at once on the caller's thread (their captures go while
// what they refer to still exists) and never run; the dispatcher takes new jobs afterwards.
TEST(DelayedDispatcher, DropAllDestroysWaitingJobsNowWithoutRunningThem) {
    DelayedDispatcher dispatcher;
    std::atomic<int> ran{0};
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    dispatcher.schedule(Clock::now() + 1h, [&, keep = alive] { ++ran; });
    dispatcher.schedule(Clock::now() + 1h, [&, keep = std::move(alive)] { ++ran; });
    ASSERT_FALSE(watch.expired());
    dispatcher.dropAll();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(dispatcher.pendingCount(), 0u);
    dispatcher.schedule(Clock::now() + 1ms, [&] { ran += 10; });
    for (int i = 0; i < 400 && ran.load() < 10; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(ran.load(), 10);
}
