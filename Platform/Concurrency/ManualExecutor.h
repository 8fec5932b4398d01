#pragma once

#include "Platform/Concurrency/Executor.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace platform::concurrency {

// A serial executor driven by hand, with a virtual clock: nothing runs and no time passes until the
// test says so. Jobs may be posted from any thread (worker completions land here too).
class ManualExecutor final : public Executor {
public:
    ManualExecutor() = default;
    ~ManualExecutor() override;
    ManualExecutor(const ManualExecutor&) = delete;
    ManualExecutor& operator=(const ManualExecutor&) = delete;

    void post(Job job) override;
    DelayedJobId postAfter(Duration delay, Job job) override;
    void cancelDelayed(DelayedJobId id) override;
    TimePoint now() const override;

    // Runs ready jobs, including those they post, until none is left. Time does not move.
    // Returns the number of jobs run.
    std::size_t runUntilIdle();

    // Moves the clock forward by `delta`, running every delayed job that falls due on the way at
    // its own deadline, each followed by the ready jobs it caused.
    std::size_t advanceBy(Duration delta);

    // Moves the clock to the earliest delayed job and runs it; false when none is pending.
    bool advanceToNextDelayedJob();

    // Runs ready jobs until `done` holds, waiting in real time (at most `realTimeout`) for jobs
    // posted from other threads. Time does not move. Returns whether `done` held.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds realTimeout = std::chrono::seconds(20));

    std::size_t readyJobCount() const;
    std::size_t delayedJobCount() const;

private:
    bool runOneReadyJob();

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Job> ready_;
    std::map<std::pair<TimePoint, DelayedJobId>, Job> delayed_;
    std::map<DelayedJobId, TimePoint> deadlines_;
    DelayedJobId nextId_ = 1;
    TimePoint now_{};
};

}  // namespace platform::concurrency
