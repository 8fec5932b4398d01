/*
 * Tests forkJoin, which spreads indexed jobs over the calling thread and pool helpers, and
 * contiguousRuns, which cuts weighted items into consecutive half-open ranges. The fork-join tests
 * count runs in atomics, since jobs may overlap, and read them after the call returns, when the
 * jobs have ended. Gate keeps the shared pool's workers busy, so that one test can watch the
 * caller do the work alone.
 */
#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/Concurrency/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace platform::concurrency;
using namespace std::chrono_literals;

namespace {

// Holds pool workers until opened, bounded in time.
class Gate {
public:
    // Reports the arrival before waiting, so waitHeld can see it. The wait releases the mutex,
    // which lets further workers come in and open() get through.
    void hold() {
        std::unique_lock lock(mutex_);
        ++held_;
        // Holders and the waiting test share one condition variable, so notify_one could wake a
        // holder instead of the test.
        changed_.notify_all();
        changed_.wait_for(lock, 20s, [&] { return open_; });
    }
    // Returns false if fewer than count workers have arrived after 20 s.
    bool waitHeld(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] { return held_ >= count; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool open_ = false;
};

TEST(ForkJoinTest, RunsEveryIndexExactlyOnce) {
    for (std::size_t count : {0, 1, 2, 7, 1000}) {
        // The combinations include no jobs at all and far more helpers than jobs, such as 64
        // helpers for one job.
        for (std::size_t helpers : {0, 1, 3, 64}) {
            SCOPED_TRACE(testing::Message() << count << " jobs, " << helpers << " helpers");
            std::vector<std::atomic<int>> runs(count);
            forkJoin(count, helpers, [&](std::size_t i) { runs[i].fetch_add(1); });
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
        }
    }
}

TEST(ForkJoinTest, WithoutHelpersEverythingRunsOnTheCallingThread) {
    std::set<std::thread::id> threads;
    // The set needs no lock here because zero helpers leave the jobs on this one thread.
    forkJoin(20, 0, [&](std::size_t) { threads.insert(std::this_thread::get_id()); });
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(ForkJoinTest, TheCallerFinishesTheJobsWhenEveryWorkerIsBusy) {
    auto& pool = WorkerPool::shared();
    const int workers = static_cast<int>(pool.threadCount());
    // Shared with the held workers, which may still be leaving it when the test ends.
    auto gate = std::make_shared<Gate>();
    // A held worker cannot take a second job, so when as many holds as workers have arrived, each
    // worker is occupied.
    for (int i = 0; i < workers; ++i) pool.post([gate] { gate->hold(); });
    ASSERT_TRUE(gate->waitHeld(workers));

    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> runs{0};
    forkJoin(50, 4, [&](std::size_t) {
        runs.fetch_add(1);
        // Guards the set in case a helper does run a job, so that the test would fail on its check
        // and not on a data race.
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(runs.load(), 50);
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    // The helpers posted meanwhile find nothing left once the workers are free again.
    gate->open();
    std::atomic<bool> drained{false};
    forkJoin(static_cast<std::size_t>(workers) * 4, static_cast<std::size_t>(workers),
             [&](std::size_t) { drained = true; });
    EXPECT_TRUE(drained.load());
}

TEST(ForkJoinTest, AThrowingJobLetsTheOthersRunAndIsRethrownAfterAll) {
    for (std::size_t helpers : {0, 4}) {
        SCOPED_TRACE(helpers);
        std::atomic<int> runs{0};
        try {
            forkJoin(100, helpers, [&](std::size_t i) {
                // Counted before the throw, so job 10 is part of the expected 100.
                runs.fetch_add(1);
                if (i == 10) throw std::runtime_error("job 10");
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "job 10");
        }
        EXPECT_EQ(runs.load(), 100);
    }
}

TEST(ForkJoinTest, JobsMayForkJoinThemselves) {
    // Nested calls run on pool workers too; callers taking part keeps them from waiting on each other.
    const std::size_t outer = WorkerPool::shared().threadCount() * 2;
    std::vector<std::atomic<int>> runs(outer * 10);
    forkJoin(outer, outer, [&](std::size_t i) {
        // Each pair has its own slot: outer job 3 and inner job 4 count in slot 34, so a lost or
        // repeated inner job shows up.
        forkJoin(10, 4, [&](std::size_t j) { runs[i * 10 + j].fetch_add(1); });
    });
    for (std::size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k].load(), 1) << k;
}

TEST(ContiguousRunsTest, RunsCloseAtTheTargetAndCoverEveryItemInOrder) {
    using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
    const std::vector<std::size_t> weights{3, 1, 1, 5, 0, 2, 2};
    auto weight = [&](std::size_t i) { return weights[i]; };
    // 3 | 1+1+5 | 0+2+2 with target 3; a heavy item closes its run alone; the light tail stays a run.
    EXPECT_EQ(contiguousRuns(weights.size(), 3, weight), (Runs{{0, 1}, {1, 4}, {4, 7}}));
    // The weights add up to 14, so a target of 100 is never reached and one run takes everything.
    EXPECT_EQ(contiguousRuns(weights.size(), 100, weight), (Runs{{0, 7}}));
    // Item 4 weighs 0 and does not reach the target of 1, so its run stays open and closes with
    // item 5 as {4, 6}.
    EXPECT_EQ(contiguousRuns(weights.size(), 1, weight), (Runs{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {6, 7}}));
    EXPECT_TRUE(contiguousRuns(0, 3, weight).empty());
}

}  // namespace
