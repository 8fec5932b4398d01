#include "Platform/Concurrency/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace platform::concurrency;
using namespace std::chrono_literals;

namespace {

// A gate the pool's jobs wait at until the test opens it (bounded, so a failure never hangs).
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int arrived = 0;

    void pass() {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        changed.wait_for(lock, 20s, [&] { return open; });
    }
    bool waitForArrivals(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 20s, [&] { return arrived >= count; });
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

bool eventually(const WorkerPool& pool, std::size_t count) {
    for (int i = 0; i < 2000; ++i) {
        if (pool.pendingJobCount() == count) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

}  // namespace

TEST(WorkerPoolTests, PendingJobsCountQueuedAndRunningJobsUntilTheyFinish) {
    WorkerPool pool(1);
    EXPECT_EQ(pool.pendingJobCount(), 0u);
    Gate gate;
    pool.post([&] { gate.pass(); });
    pool.post([] {});
    ASSERT_TRUE(gate.waitForArrivals(1));
    // One running at the gate, one queued behind it.
    EXPECT_EQ(pool.pendingJobCount(), 2u);
    gate.release();
    EXPECT_TRUE(eventually(pool, 0));
}

TEST(WorkerPoolTests, DelayedJobsCountOnlyOnceDue) {
    WorkerPool pool(1);
    Gate gate;
    pool.postAfter(20ms, [&] { gate.pass(); });
    EXPECT_EQ(pool.pendingJobCount(), 0u);
    ASSERT_TRUE(gate.waitForArrivals(1));
    EXPECT_EQ(pool.pendingJobCount(), 1u);
    gate.release();
    EXPECT_TRUE(eventually(pool, 0));
}

TEST(WorkerPoolTests, WaitUntilIdleSeesQueuedAndRunningJobsThrough) {
    WorkerPool pool(2);
    Gate gate;
    std::atomic<int> ran{0};
    pool.post([&] { gate.pass(); ++ran; });
    ASSERT_TRUE(gate.waitForArrivals(1));
    for (int i = 0; i < 5; ++i) pool.post([&] { ++ran; });
    EXPECT_FALSE(pool.waitUntilIdle(20ms));  // one job is held at the gate
    gate.release();
    EXPECT_TRUE(pool.waitUntilIdle(20s));
    EXPECT_EQ(ran.load(), 6);
    // The pool still runs what comes after.
    pool.post([&] { ++ran; });
    EXPECT_TRUE(pool.waitUntilIdle(20s));
    EXPECT_EQ(ran.load(), 7);
}

#if defined(__linux__)
TEST(WorkerPoolTests, BelowFramesThreadsRunAtALowerPriorityThanTheThreadThatMadeThem) {
    auto niceness = [] { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); };
    const int mine = niceness();
    if (mine >= 10) GTEST_SKIP() << "this test runs at nice " << mine << " already";
    auto seenBy = [&](WorkerPool& pool) {
        std::atomic<int> seen{-100};
        pool.post([&] { seen = niceness(); });
        EXPECT_TRUE(pool.waitUntilIdle(20s));
        return seen.load();
    };
    WorkerPool normal(1), below(1, WorkerPool::Priority::belowFrames);
    EXPECT_EQ(seenBy(normal), mine);
    EXPECT_GT(seenBy(below), mine);
    EXPECT_GT(seenBy(WorkerPool::belowFrames()), mine);
}
#endif

TEST(WorkerPoolTests, SettlingTheSharedPoolsWaitsForTheJobsBelowTheFramesToo) {
    Gate gate;
    WorkerPool::belowFrames().post([&] { gate.pass(); });
    ASSERT_TRUE(gate.waitForArrivals(1));
    EXPECT_GE(WorkerPool::sharedPendingJobCount(), 1u);
    EXPECT_FALSE(WorkerPool::settleShared(20ms));
    gate.release();
    EXPECT_TRUE(WorkerPool::settleShared(20s));
    EXPECT_EQ(WorkerPool::sharedPendingJobCount(), 0u);
}

namespace {

// A function-local static made after the pool, as a model's cache is: destroyed before the pool.
std::atomic<bool> cacheAlive{false};
struct Cache {
    Cache() { cacheAlive = true; }
    ~Cache() { cacheAlive = false; }
    int value = 7;
};
Cache& cache() {
    static Cache made;
    return made;
}

// What main does: the pool is made on first use, then the cache; both threads are busy past the
// settle's limit when the process ends, with a job reading the cache still queued.
[[noreturn]] void endWithAJobStillQueued() {
    WorkerPool& pool = WorkerPool::belowFrames();
    for (int i = 0; i < 2; ++i) pool.post([] { std::this_thread::sleep_for(300ms); });
    (void)cache();
    pool.post([] {
        // Read after its destruction: under ASan a use-after-free, here a status of its own.
        if (!cacheAlive) std::_Exit(3);
        (void)cache().value;
    });
    const bool settled = WorkerPool::endShared(20ms);
    std::exit(settled ? 1 : 0);  // statics are destroyed now; the job must have run before
}

}  // namespace

TEST(WorkerPoolEndTests, NoQueuedJobOutlivesTheStaticsItReadsAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whose pools are made here
    EXPECT_EXIT(endWithAJobStillQueued(), ::testing::ExitedWithCode(0), "");
}

TEST(WorkerPoolEndTests, StoppingFinishesTheQueueThenPostsRunOnThePostingThread) {
    WorkerPool pool(1);
    Gate gate;
    std::atomic<int> ran{0};
    pool.post([&] {
        gate.pass();
        ++ran;
    });
    ASSERT_TRUE(gate.waitForArrivals(1));
    // A queued job that posts another, as a serial queue's pump does.
    pool.post([&] {
        ++ran;
        pool.post([&] { ++ran; });
    });
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        gate.release();
    });
    pool.stop();
    opener.join();
    EXPECT_EQ(ran, 3);
    const auto poster = std::this_thread::get_id();
    std::thread::id ranOn;
    pool.post([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, poster);
    EXPECT_TRUE(pool.waitUntilIdle(0ms));
}
