#include "Platform/Concurrency/DelayedDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
