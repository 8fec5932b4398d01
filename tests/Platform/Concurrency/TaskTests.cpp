/*
 * Drives coroutine tasks step by step on a ManualExecutor, so sleeps pass on a virtual clock and a
 * cancel can be placed between two steps. spawn turns a Task into a handle, the executor runs the
 * body up to its next suspension, and the handle later gives the outcome: a value, cancelled or
 * failed. Many tests keep a log in which Tracker adds a line when a frame's locals are destroyed,
 * so it shows how far a body came and when it was freed. Work on a WorkerPool or a plain thread
 * takes real time, so those tests wait with runUntil or poll an atomic.
 */
#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Concurrency/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace platform::concurrency;
using namespace std::chrono_literals;

namespace {

// Records its destruction, to show that a cancelled task's locals are destroyed.
struct Tracker {
    explicit Tracker(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    ~Tracker() { log.push_back("destroyed " + name); }
    // Held by reference, so the log has to outlive the coroutine frame that contains the tracker.
    std::vector<std::string>& log;
    std::string name;
};

Task<int> answerAfter(Duration delay, int value) {
    co_await sleepFor(delay);
    co_return value;
}

// The tracker is created in the first step, so a task that never started logs nothing. On a normal
// end "after sleep" comes before "destroyed sleeper", as locals go when the body is left.
Task<void> sleeper(std::vector<std::string>& log, Duration delay) {
    Tracker tracker(log, "sleeper");
    log.push_back("before sleep");
    co_await sleepFor(delay);
    log.push_back("after sleep");
}

}  // namespace

TEST(TaskTests, DoesNothingUntilTheExecutorRuns) {
    ManualExecutor executor;
    std::vector<std::string> log;
    auto handle = spawn(executor, sleeper(log, 1s));
    EXPECT_TRUE(log.empty());
    executor.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"before sleep"}));
    EXPECT_FALSE(handle.isFinished());
    // Ends the sleeping task while log still exists. The log is declared after the executor and so
    // destroyed before it; a frame left for the executor to free would write to a dead vector.
    handle.cancel();
    executor.runUntilIdle();
}

TEST(TaskTests, SleepFollowsTheVirtualClock) {
    ManualExecutor executor;
    std::vector<std::string> log;
    auto handle = spawn(executor, sleeper(log, 200ms));
    executor.runUntilIdle();
    // One millisecond short of the deadline, so the log still holds just "before sleep".
    executor.advanceBy(199ms);
    EXPECT_EQ(log.size(), 1u);
    executor.advanceBy(1ms);
    EXPECT_EQ(log, (std::vector<std::string>{"before sleep", "after sleep", "destroyed sleeper"}));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_TRUE(handle.outcome()->has_value());
}

TEST(TaskTests, AwaitingAnotherTaskReturnsItsValue) {
    ManualExecutor executor;
    auto outer = []() -> Task<int> {
        int a = co_await answerAfter(10ms, 40);
        // The second sleep starts when the first has ended, so the task needs 10 + 5 = 15 ms and
        // is still unfinished at 14 ms.
        int b = co_await answerAfter(5ms, 2);
        co_return a + b;
    };
    auto handle = spawn(executor, outer());
    // Advancing also runs the task's first step, before time moves, so the first sleep counts from
    // zero without a separate runUntilIdle.
    executor.advanceBy(14ms);
    EXPECT_FALSE(handle.isFinished());
    executor.advanceBy(1ms);
    ASSERT_TRUE(handle.isFinished());
    // The first star reaches the stored outcome, the second the value inside it.
    EXPECT_EQ(**handle.outcome(), 42);
}

TEST(TaskTests, CancellationDuringASleepStopsTheTaskAndDestroysItsLocals) {
    ManualExecutor executor;
    std::vector<std::string> log;
    auto handle = spawn(executor, sleeper(log, 2s));
    executor.runUntilIdle();
    executor.advanceBy(1s);
    handle.cancel();
    // cancel() is followed by a run of the executor before the log is read; abandon(), tested
    // further down, is the call that needs no such run.
    executor.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"before sleep", "destroyed sleeper"}));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
    // The sleep's delayed job was withdrawn with the task.
    EXPECT_EQ(executor.delayedJobCount(), 0u);
    executor.advanceBy(5s);
    // The original deadline of 2 s has now passed without "after sleep" being logged.
    EXPECT_EQ(log.size(), 2u);
}

TEST(TaskTests, CancellationReachesNestedTasks) {
    ManualExecutor executor;
    std::vector<std::string> log;
    auto outer = [&log]() -> Task<void> {
        Tracker tracker(log, "outer");
        co_await sleeper(log, 1s);
        log.push_back("outer continued");
    };
    auto handle = spawn(executor, outer());
    executor.advanceBy(500ms);
    handle.cancel();
    executor.runUntilIdle();
    // Frames unwind from the inside out, and "outer continued" is missing because the outer await
    // does not return after the cancel.
    EXPECT_EQ(log, (std::vector<std::string>{"before sleep", "destroyed sleeper", "destroyed outer"}));
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
}

TEST(TaskTests, CancelledBeforeStartNeverRuns) {
    ManualExecutor executor;
    std::vector<std::string> log;
    auto handle = spawn(executor, sleeper(log, 1s));
    handle.cancel();
    executor.runUntilIdle();
    // There is no "destroyed" line either: the body never began, so no tracker was made.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
}

TEST(TaskTests, CancellingWhileRunningStopsAtTheNextAwait) {
    ManualExecutor executor;
    std::vector<std::string> log;
    // Declared before the body so that the lambda can capture it. spawn runs nothing yet, so the
    // handle is assigned by the time the body uses it.
    TaskHandle<void> self;
    auto body = [&]() -> Task<void> {
        log.push_back("start");
        self.cancel();
        // Asking for the cancelled state does not itself stop the task, so the answer can still be
        // logged.
        log.push_back(co_await currentTaskIsCancelled() ? "sees cancel" : "no cancel");
        // Even a sleep of zero length is a point where a cancelled task stops.
        co_await sleepFor(0ms);
        log.push_back("unreachable");
    };
    self = spawn(executor, body());
    executor.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "sees cancel"}));
    EXPECT_EQ(executor.delayedJobCount(), 0u);
}

TEST(TaskTests, ParentTokenCancelsTheTask) {
    ManualExecutor executor;
    CancellationSource parent;
    std::vector<std::string> log;
    auto handle = spawn(executor, sleeper(log, 1s), parent.token());
    executor.runUntilIdle();
    // Cancels through the parent source alone; the task's own handle is never asked to cancel.
    parent.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
}

TEST(TaskTests, WorkerJobResultComesBackOnTheTaskExecutor) {
    ManualExecutor executor;
    WorkerPool pool(2);
    std::thread::id workerThread;
    std::thread::id resumedOn;
    auto body = [&]() -> Task<int> {
        int value = co_await runOnWorker(pool, [&] {
            workerThread = std::this_thread::get_id();
            return 7;
        });
        // Runs after the await, so it records the thread that resumed the body and not the one
        // that ran the job.
        resumedOn = std::this_thread::get_id();
        co_return value * 6;
    };
    auto handle = spawn(executor, body());
    // The job's completion arrives from a pool thread at an unknown moment; runUntilIdle could
    // return before it is there.
    ASSERT_TRUE(executor.runUntil([&] { return handle.isFinished(); }));
    EXPECT_EQ(**handle.outcome(), 42);
    EXPECT_NE(workerThread, std::this_thread::get_id());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(TaskTests, CancellationDuringAWorkerJobEndsTheAwaitAtOnce) {
    ManualExecutor executor;
    // Held by pointer so that the test can destroy the pool midway and thereby join its worker
    // before the last checks.
    auto pool = std::make_unique<WorkerPool>(1);
    std::atomic<bool> jobStarted{false};
    std::atomic<bool> jobSawCancel{false};
    std::atomic<bool> release{false};
    std::vector<std::string> log;
    auto body = [&]() -> Task<void> {
        Tracker tracker(log, "body");
        co_await runOnWorker(*pool, [&](CancellationToken token) {
            jobStarted = true;
            // Bounded wait: the job stops when told to, or gives up after a while.
            for (int i = 0; i < 2000 && !token.isCancelled() && !release; ++i) std::this_thread::sleep_for(5ms);
            jobSawCancel = token.isCancelled();
        });
        log.push_back("resumed");
    };
    auto handle = spawn(executor, body());
    executor.runUntilIdle();
    // Waits for the job to be really running, since a cancel before that would test a different
    // case.
    for (int i = 0; i < 2000 && !jobStarted; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(jobStarted);
    handle.cancel();
    executor.runUntilIdle();
    // The task ended while the job may still be running; the job's completion is then ignored.
    EXPECT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed body"}));
    release = true;
    pool.reset();  // joins: the job has finished
    // The job noted the cancel although its task had already ended, so the token reaches work that
    // is still on a worker.
    EXPECT_TRUE(jobSawCancel);
    // Gives a late completion the chance to resume the freed body; the log must stay at one line.
    executor.runUntilIdle();
    EXPECT_EQ(log.size(), 1u);
}

TEST(TaskTests, AbandoningAWaitingTaskFreesItsFramesAtOnce) {
    ManualExecutor executor;
    std::vector<std::string> log;
    auto outer = [&log]() -> Task<void> {
        Tracker tracker(log, "outer");
        co_await sleeper(log, 1s);
        log.push_back("outer continued");
    };
    auto handle = spawn(executor, outer());
    // Brings both frames to the inner sleep, so there is something to free when the handle is
    // abandoned.
    executor.runUntilIdle();
    ASSERT_EQ(log, (std::vector<std::string>{"before sleep"}));
    // The executor never runs again: the frames go now, the innermost first.
    handle.abandon();
    EXPECT_EQ(log, (std::vector<std::string>{"before sleep", "destroyed sleeper", "destroyed outer"}));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
    EXPECT_EQ(executor.delayedJobCount(), 0u);
    // No resume step may stay queued, since it would refer to a frame that is gone.
    EXPECT_EQ(executor.readyJobCount(), 0u);
    executor.advanceBy(5s);
    EXPECT_EQ(log.size(), 3u);
}

TEST(TaskTests, AbandoningDuringAWorkerJobIgnoresItsResult) {
    ManualExecutor executor;
    auto pool = std::make_unique<WorkerPool>(1);
    std::atomic<bool> jobStarted{false};
    std::atomic<bool> release{false};
    std::vector<std::string> log;
    auto body = [&]() -> Task<void> {
        Tracker tracker(log, "body");
        co_await runOnWorker(*pool, [&] {
            // The job uses jobStarted and release, which belong to the test, so it can go on after
            // the task's frame has been freed.
            jobStarted = true;
            for (int i = 0; i < 2000 && !release; ++i) std::this_thread::sleep_for(1ms);
            return 7;
        });
        log.push_back("resumed");
    };
    auto handle = spawn(executor, body());
    executor.runUntilIdle();
    for (int i = 0; i < 2000 && !jobStarted; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(jobStarted);
    handle.abandon();
    // Checked while the job is still waiting for release, so freeing the frame did not wait for
    // the worker.
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed body"}));
    release = true;
    pool.reset();  // joins: the job has finished and its result was dropped
    EXPECT_EQ(executor.readyJobCount(), 0u);
    executor.runUntilIdle();
    EXPECT_EQ(log.size(), 1u);
}

TEST(TaskTests, AbandoningBeforeTheFirstStepFreesTheFrame) {
    ManualExecutor executor;
    std::vector<std::string> log;
    auto handle = spawn(executor, sleeper(log, 1s));
    handle.abandon();
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
    executor.runUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST(TaskTests, AbandoningFromInsideTheTaskOnlyCancelsIt) {
    ManualExecutor executor;
    std::vector<std::string> log;
    TaskHandle<void> self;
    auto body = [&]() -> Task<void> {
        Tracker tracker(log, "body");
        // The frame is executing at this point and cannot be freed under itself, so the body goes
        // on to its next stopping point as after a cancel.
        self.abandon();
        log.push_back(co_await currentTaskIsCancelled() ? "sees cancel" : "no cancel");
        co_await sleepFor(1s);
        log.push_back("not reached");
    };
    self = spawn(executor, body());
    executor.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"sees cancel", "destroyed body"}));
    EXPECT_EQ(self.outcome()->error(), TaskFailure::cancelled);
}

TEST(TaskTests, AbandoningAFinishedTaskKeepsItsValue) {
    ManualExecutor executor;
    auto handle = spawn(executor, answerAfter(1ms, 5));
    executor.advanceBy(1ms);
    // The outcome is already stored, so abandoning does not replace the 5 with cancelled.
    handle.abandon();
    EXPECT_EQ(**handle.outcome(), 5);
}

TEST(TaskTests, WorkerExceptionIsRethrownAtTheAwait) {
    ManualExecutor executor;
    WorkerPool pool(1);
    std::string caught;
    auto body = [&]() -> Task<void> {
        try {
            // The return type is spelled out because a body that only throws would be deduced as
            // void.
            co_await runOnWorker(pool, []() -> int { throw std::runtime_error("disk on fire"); });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    };
    auto handle = spawn(executor, body());
    ASSERT_TRUE(executor.runUntil([&] { return handle.isFinished(); }));
    EXPECT_EQ(caught, "disk on fire");
    // The body caught the exception and ended normally, so the task counts as succeeded.
    EXPECT_TRUE(handle.outcome()->has_value());
}

TEST(TaskTests, UncaughtExceptionMarksTheTaskFailed) {
    ManualExecutor executor;
    auto body = []() -> Task<int> {
        co_await sleepFor(1ms);
        throw std::logic_error("bug");
    };
    auto handle = spawn(executor, body());
    executor.advanceBy(1ms);
    ASSERT_TRUE(handle.isFinished());
    // An exception that leaves the body is kept apart from a cancel by its own failure value.
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::failed);
}

TEST(TaskTests, AwaitCompletionBridgesACallbackFromAnotherThread) {
    ManualExecutor executor;
    // Lives in the test and not in the body, so that it can be joined after the task has ended;
    // destroying a joinable std::thread would terminate the program.
    std::thread helper;
    auto body = [&]() -> Task<std::string> {
        std::string text = co_await awaitCompletion<std::string>([&](Resolver<std::string> resolve) {
            helper = std::thread([resolve] {
                resolve(std::string("first"));
                // Only the first call settles the await; a second one is harmless even though the
                // task may have finished by then.
                resolve(std::string("second is ignored"));
            });
        });
        co_return text;
    };
    auto handle = spawn(executor, body());
    ASSERT_TRUE(executor.runUntil([&] { return handle.isFinished(); }));
    helper.join();
    EXPECT_EQ(**handle.outcome(), "first");
}

TEST(TaskTests, AwaitingAHandleWaitsForThatTask) {
    ManualExecutor executor;
    auto producer = spawn(executor, answerAfter(3s, 9));
    auto consumer = [&]() -> Task<int> {
        // Awaiting a handle gives the outcome, not the bare value, so the consumer has to handle
        // the failure case itself.
        auto outcome = co_await producer;
        co_return outcome ? *outcome : -1;
    };
    auto handle = spawn(executor, consumer());
    executor.advanceBy(2s);
    EXPECT_FALSE(handle.isFinished());
    executor.advanceBy(1s);
    EXPECT_EQ(**handle.outcome(), 9);
}

TEST(TaskTests, AwaitingACancelledHandleReportsCancellation) {
    ManualExecutor executor;
    auto producer = spawn(executor, answerAfter(3s, 9));
    auto consumer = [&]() -> Task<bool> {
        auto outcome = co_await producer;
        // The producer's cancel arrives here as data: the consumer is not cancelled with it and
        // returns true.
        co_return !outcome && outcome.error() == TaskFailure::cancelled;
    };
    auto handle = spawn(executor, consumer());
    // Lets the consumer reach its await before the producer is cancelled.
    executor.advanceBy(1s);
    producer.cancel();
    executor.runUntilIdle();
    EXPECT_TRUE(**handle.outcome());
}

TEST(TaskTests, ThrottleAndPollPatternOnVirtualTime) {
    // A poll loop every 2 s that is stopped by cancellation: three ticks in 6 s, none after.
    ManualExecutor executor;
    int ticks = 0;
    auto poll = [&]() -> Task<void> {
        for (;;) {
            // The loop has no exit of its own, so this await is where a cancel ends it. Ticks fall
            // at 2, 4 and 6 s, and an advance of 6 s includes the last.
            co_await sleepFor(2s);
            ++ticks;
        }
    };
    auto handle = spawn(executor, poll());
    executor.advanceBy(6s);
    EXPECT_EQ(ticks, 3);
    handle.cancel();
    executor.advanceBy(10s);
    EXPECT_EQ(ticks, 3);
}

TEST(TaskTests, DroppedHandleDoesNotCancel) {
    ManualExecutor executor;
    int done = 0;
    auto body = [&]() -> Task<void> {
        co_await sleepFor(1s);
        ++done;
    };
    // The returned handle is discarded at once, yet the task stays alive and finishes after its
    // sleep.
    spawn(executor, body());
    executor.advanceBy(1s);
    EXPECT_EQ(done, 1);
}

TEST(TaskTests, FailureDescriptions) {
    EXPECT_EQ(description(TaskFailure::cancelled), "The task was cancelled.");
    EXPECT_EQ(description(CancellationError::cancelled), "The operation was cancelled.");
}

TEST(TaskTests, WorkerJobOwningItsCapturesSurvivesCompletionAndCancellation) {
    ManualExecutor executor;
    WorkerPool pool(1);
    auto body = [&](bool cancelFirst) -> Task<std::size_t> {
        std::string path = "/some/long/path/that/does/not/fit/in/a/small/string/buffer.json";
        // Copies the path, which is too long for a small-string buffer, so the job owns heap
        // memory that must be released exactly once on either way out.
        auto job = [path](CancellationToken token) {
            for (int i = 0; i < 200 && !token.isCancelled(); ++i) std::this_thread::sleep_for(1ms);
            return path.size();
        };
        // Parks the second task in a sleep, so its cancel comes while the job object still sits in
        // the frame and has not been handed to the pool.
        if (cancelFirst) co_await sleepFor(1s);
        co_return co_await runOnWorker(pool, std::move(job));
    };
    auto finished = spawn(executor, body(false));
    // Nobody cancels this run, so the job uses up its 200 short sleeps and then returns the
    // length, 63.
    ASSERT_TRUE(executor.runUntil([&] { return finished.isFinished(); }));
    EXPECT_EQ(**finished.outcome(), 63u);

    auto cancelled = spawn(executor, body(true));
    executor.runUntilIdle();
    cancelled.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(cancelled.outcome()->error(), TaskFailure::cancelled);
}

TEST(TaskTests, SpawningAnEmptyTaskFailsInsteadOfCrashing) {
    ManualExecutor executor;
    // A default-constructed task has no coroutine to run, so the handle is finished straight from
    // spawn, without a turn of the executor.
    auto handle = spawn(executor, Task<int>());
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::failed);
}

TEST(TaskTests, TaskLeftSuspendedIsFreedWithItsExecutor) {
    // Declared outside the executor's scope, because the frame is freed by the executor's
    // destructor and its tracker then still writes here.
    std::vector<std::string> log;
    {
        ManualExecutor executor;
        auto body = [&]() -> Task<void> {
            Tracker tracker(log, "abandoned");
            for (;;) co_await sleepFor(1s);
        };
        spawn(executor, body());
        // Passes the sleeps ending at 1, 2 and 3 s and leaves the task suspended in a fourth.
        executor.advanceBy(3s);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed abandoned"}));
}
