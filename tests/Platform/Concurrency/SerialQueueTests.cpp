/*
 * Tests that a SerialQueue runs its jobs singly and in order on top of a multi-threaded
 * WorkerPool, and that a coroutine task can use such a queue as its executor. The jobs run on pool
 * threads, so each test waits on a Latch before it reads what they wrote. That wait is bounded,
 * which turns a lost job into a failure and not a hang.
 */
#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Concurrency/SerialQueue.h"
#include "Platform/Concurrency/Task.h"
#include "Platform/Concurrency/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace platform::concurrency;
using namespace std::chrono_literals;

namespace {
// Blocks until `count` arrivals, bounded in time.
class Latch {
public:
    explicit Latch(int count) : remaining_(count) {}
    void arrive() {
        std::lock_guard lock(mutex_);
        // Arrivals beyond the count take the number below zero, which still satisfies the waiter.
        if (--remaining_ <= 0) done_.notify_all();
    }
    bool wait() {
        std::unique_lock lock(mutex_);
        // Returns at once if the arrivals came before the wait, because the condition is checked
        // first; returns false after 20 s.
        return done_.wait_for(lock, 20s, [&] { return remaining_ <= 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int remaining_;
};
}  // namespace

TEST(SerialQueueTests, RunsJobsOneAtATimeInOrder) {
    // Four workers give jobs a chance to overlap, which a pool of one thread would hide.
    WorkerPool pool(4);
    SerialQueue queue("serial.test", pool);
    std::vector<int> order;  // touched only on the queue
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    constexpr int kJobs = 500;
    Latch latch(kJobs);
    for (int i = 0; i < kJobs; ++i) {
        queue.post([&, i] {
            int now = ++concurrent;
            int seen = maxConcurrent.load();
            // Raises the maximum to now without a lock. A failed exchange reloads seen, so the
            // loop ends either when now is stored or when another job has stored a value at least
            // as high.
            while (now > seen && !maxConcurrent.compare_exchange_weak(seen, now)) {}
            order.push_back(i);
            --concurrent;
            // Arriving last means the writes above are done, and visible through the latch's
            // mutex, once the test's wait returns.
            latch.arrive();
        });
    }
    ASSERT_TRUE(latch.wait());
    EXPECT_EQ(maxConcurrent.load(), 1);
    ASSERT_EQ(order.size(), static_cast<size_t>(kJobs));
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(order[i], i);
}

TEST(SerialQueueTests, IsCurrentOnlyInsideItsJobs) {
    SerialQueue queue("current.test");
    SerialQueue other("other.test");
    EXPECT_FALSE(queue.isCurrent());
    Latch latch(1);
    bool inside = false;
    // Starts as true, so the later check for false also proves that the job wrote it.
    bool otherInside = true;
    queue.post([&] {
        inside = queue.isCurrent();
        otherInside = other.isCurrent();
        latch.arrive();
    });
    ASSERT_TRUE(latch.wait());
    EXPECT_TRUE(inside);
    EXPECT_FALSE(otherInside);
}

TEST(SerialQueueTests, JobsPostedBeforeDestructionStillRun) {
    // Declared outside the queue's scope because the jobs may still run and arrive after the queue
    // is destroyed.
    Latch latch(3);
    {
        SerialQueue queue("drop.test");
        for (int i = 0; i < 3; ++i) queue.post([&] { latch.arrive(); });
    }
    EXPECT_TRUE(latch.wait());
}

TEST(SerialQueueTests, WorkerPoolRunsJobsInParallel) {
    WorkerPool pool(2);
    EXPECT_EQ(pool.threadCount(), 2u);
    // Two jobs that each wait for the other can only both finish if they run at the same time.
    std::atomic<int> arrived{0};
    Latch latch(2);
    for (int i = 0; i < 2; ++i) {
        pool.post([&] {
            ++arrived;
            for (int spin = 0; spin < 20000 && arrived.load() < 2; ++spin) std::this_thread::sleep_for(1ms);
            latch.arrive();
        });
    }
    ASSERT_TRUE(latch.wait());
    EXPECT_EQ(arrived.load(), 2);
}

TEST(SerialQueueTests, TaskRunsOnASerialQueue) {
    SerialQueue queue("task.test");
    Latch latch(1);
    bool onQueue = false;
    // The lambda is kept in a local because the coroutine reaches its captures through the lambda
    // object, also after a suspension.
    auto body = [&]() -> Task<void> {
        co_await sleepFor(1ms);
        // Sampled after the sleep, so it shows that the task resumes on the queue and not on
        // whatever thread timed the sleep.
        onQueue = queue.isCurrent();
        latch.arrive();
    };
    auto handle = spawn(queue, body());
    ASSERT_TRUE(latch.wait());
    EXPECT_TRUE(onQueue);
}
