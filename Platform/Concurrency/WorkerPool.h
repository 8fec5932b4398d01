#pragma once

#include "Platform/Concurrency/Executor.h"

#include <cstddef>
#include <memory>

namespace platform::concurrency {

// A fixed set of background threads taking jobs in order of submission. Jobs may run in parallel,
// so a WorkerPool is for jobs, not for running tasks (use a SerialQueue on top of it for those).
// Destruction finishes the jobs already queued, then joins the threads.
class WorkerPool final : public Executor {
public:
    // How the pool's threads are scheduled against the main thread: `belowFrames` threads run at
    // a lower priority, so on a busy core the frame being drawn keeps the time it needs.
    enum class Priority { normal, belowFrames };

    explicit WorkerPool(std::size_t threadCount, Priority priority = Priority::normal);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process-wide pool (one thread per core, at least two).
    static WorkerPool& shared();
    // The process-wide pool below the frames (two threads): for work a view starts while it
    // shows that it is waiting, which must not lengthen the frame that shows it.
    static WorkerPool& belowFrames();
    // For the end of main and of a test program: waits (at most `limit` each) until the
    // process-wide pools that were made have no job queued or running. Statics are destroyed
    // after main, and a job still running then would read the ones it uses after they are freed.
    // False when a pool did not get there in time.
    static bool settleShared(Duration limit);
    // For the very end of main, while the state the jobs read still exists: lets the
    // process-wide pools run dry for at most `limit`, then stops them (below). A pool made on
    // first use is destroyed after the statics made later, which its queued jobs may read: no
    // job may be left to its destruction. False when the pools did not settle within `limit`.
    static bool endShared(Duration limit);
    // Jobs queued or running in the process-wide pools that were made.
    static std::size_t sharedPendingJobCount();

    // Waits until no job is queued or running, at most `limit`; false when that did not happen.
    // Delayed jobs not yet due do not count. The pool keeps running jobs posted afterwards.
    bool waitUntilIdle(Duration limit) const;

    void post(Job job) override;
    DelayedJobId postAfter(Duration delay, Job job) override;
    void cancelDelayed(DelayedJobId id) override;
    TimePoint now() const override;

    std::size_t threadCount() const;
    // Jobs queued or running right now (delayed jobs not yet due are not counted); a snapshot
    // that may be stale by the time it is read.
    std::size_t pendingJobCount() const;

    // Finishes every job queued (and those they post), then joins the threads. A job posted
    // afterwards runs at once on the posting thread.
    void stop();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform::concurrency
