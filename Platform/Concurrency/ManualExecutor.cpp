/*
 * Runs jobs on whichever thread drives it, from a queue of ready jobs and a map of delayed ones
 * ordered by virtual deadline. Posting only stores a job; the run and advance methods take jobs
 * out one at a time under the mutex and call them with it released, so a job may post, schedule or
 * cancel. The clock moves only in advanceBy().
 */
#include "Platform/Concurrency/ManualExecutor.h"

namespace platform::concurrency {

ManualExecutor::~ManualExecutor() {
    // Jobs are destroyed outside the lock: their captures may post here again.
    std::deque<Job> ready;
    std::map<std::pair<TimePoint, DelayedJobId>, Job> delayed;
    {
        std::lock_guard lock(mutex_);
        ready.swap(ready_);
        delayed.swap(delayed_);
    }
}

void ManualExecutor::post(Job job) {
    // Notified under the lock: a worker's last post may race the executor's destruction, which
    // takes the lock before the condition variable goes away.
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(job));
    posted_.notify_all();
}

DelayedJobId ManualExecutor::postAfter(Duration delay, Job job) {
    std::lock_guard lock(mutex_);
    // A deadline in the past would make advanceBy() set the clock backwards when it reaches the
    // job.
    if (delay < Duration::zero()) delay = Duration::zero();
    DelayedJobId id = nextId_++;
    TimePoint deadline = now_ + delay;
    // The id breaks ties, so jobs with equal deadlines run in the order they were scheduled.
    // deadlines_ holds the other half of the key, which lets cancelDelayed() find the entry from
    // the id alone.
    delayed_.emplace(std::make_pair(deadline, id), std::move(job));
    deadlines_.emplace(id, deadline);
    return id;
}

void ManualExecutor::cancelDelayed(DelayedJobId id) {
    Job dropped;
    std::lock_guard lock(mutex_);
    auto it = deadlines_.find(id);
    if (it == deadlines_.end()) return;
    auto job = delayed_.find({it->second, id});
    if (job != delayed_.end()) {
        dropped = std::move(job->second);
        delayed_.erase(job);
    }
    deadlines_.erase(it);
    // `dropped` dies after the lock is released (declared before the guard).
}

TimePoint ManualExecutor::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool ManualExecutor::runOneReadyJob() {
    Job job;
    {
        std::lock_guard lock(mutex_);
        if (ready_.empty()) return false;
        job = std::move(ready_.front());
        ready_.pop_front();
    }
    job();
    return true;
}

std::size_t ManualExecutor::runUntilIdle() {
    std::size_t count = 0;
    while (runOneReadyJob()) ++count;
    return count;
}

std::size_t ManualExecutor::advanceBy(Duration delta) {
    // Ready jobs go first, so that delays they request count from the time before the move.
    std::size_t count = runUntilIdle();
    TimePoint target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + delta;
    }
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            if (delayed_.empty() || delayed_.begin()->first.first > target) break;
            auto first = delayed_.begin();
            // The clock stands at the job's own deadline while it runs. Advancing by 10 from 0
            // with a job due at 4 that asks for a delay of 3 runs the second job at 7, within the
            // same call, and ends at 10.
            now_ = first->first.first;
            deadlines_.erase(first->first.second);
            job = std::move(first->second);
            delayed_.erase(first);
        }
        job();
        // Destroys the captures now, so that anything their destructors post is run by the
        // runUntilIdle() below.
        job = nullptr;
        ++count;
        count += runUntilIdle();
    }
    {
        std::lock_guard lock(mutex_);
        now_ = target;
    }
    return count + runUntilIdle();
}

bool ManualExecutor::advanceToNextDelayedJob() {
    runUntilIdle();
    Duration delta;
    {
        std::lock_guard lock(mutex_);
        if (delayed_.empty()) return false;
        delta = delayed_.begin()->first.first - now_;
    }
    // Runs every job due at that deadline, not just the first. The delta is zero when the earliest
    // job is already due.
    advanceBy(delta);
    return true;
}

bool ManualExecutor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds realTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + realTimeout;
    for (;;) {
        while (!done()) {
            if (!runOneReadyJob()) break;
        }
        if (done()) return true;
        std::unique_lock lock(mutex_);
        if (!ready_.empty()) continue;
        if (posted_.wait_until(lock, deadline, [this] { return !ready_.empty(); })) continue;
        // `done` may call methods that take the mutex, such as readyJobCount(), so it must run
        // unlocked.
        lock.unlock();
        return done();
    }
}

std::size_t ManualExecutor::readyJobCount() const {
    std::lock_guard lock(mutex_);
    return ready_.size();
}

std::size_t ManualExecutor::delayedJobCount() const {
    std::lock_guard lock(mutex_);
    return delayed_.size();
}

}  // namespace platform::concurrency
