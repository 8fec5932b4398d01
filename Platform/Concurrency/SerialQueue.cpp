/*
 * Serializes jobs by letting at most one drain per queue occupy the worker pool. Posting appends
 * to the core's deque and starts a drain if none is in flight; the drain then runs jobs until the
 * deque is empty. Delayed jobs wait in the shared dispatcher and enter through the same post().
 */
#include "Platform/Concurrency/SerialQueue.h"

#include "Platform/Concurrency/DelayedDispatcher.h"

#include <deque>
#include <mutex>

namespace platform::concurrency {

namespace {
thread_local const SerialQueue::Core* tCurrentQueue = nullptr;
}

struct SerialQueue::Core : std::enable_shared_from_this<Core> {
    explicit Core(WorkerPool& pool) : pool(pool) {}

    WorkerPool& pool;
    std::mutex mutex;
    std::deque<Job> jobs;
    bool draining = false;

    void post(Job job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            // The drain in flight will reach this job, since it stops only after seeing the deque
            // empty under this mutex.
            if (draining) return;
            draining = true;
        }
        pool.post([self = shared_from_this()] { self->drain(); });
    }

    // Runs jobs until none is left; only one drain is ever in flight.
    void drain() {
        const Core* previous = tCurrentQueue;
        tCurrentQueue = this;
        for (;;) {
            Job job;
            {
                std::lock_guard lock(mutex);
                if (jobs.empty()) {
                    // Cleared under the same lock as the emptiness check; otherwise a post in
                    // between would count on a drain that is about to end, and its job would be
                    // stranded.
                    draining = false;
                    break;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
        tCurrentQueue = previous;
    }
};

SerialQueue::SerialQueue(std::string label, WorkerPool& pool)
    : label_(std::move(label)), core_(std::make_shared<Core>(pool)) {}

// Jobs already posted still run: the core lives on until its last drain ends.
SerialQueue::~SerialQueue() = default;

void SerialQueue::post(Job job) { core_->post(std::move(job)); }

DelayedJobId SerialQueue::postAfter(Duration delay, Job job) {
    // The weak pointer keeps a waiting job from prolonging the core's life: if the core is gone at
    // the deadline, the job is dropped unrun.
    return DelayedDispatcher::shared().schedule(
        Clock::now() + delay, [weak = std::weak_ptr<Core>(core_), job = std::move(job)]() mutable {
            if (auto core = weak.lock()) core->post(std::move(job));
        });
}

void SerialQueue::cancelDelayed(DelayedJobId id) { DelayedDispatcher::shared().cancel(id); }

TimePoint SerialQueue::now() const { return Clock::now(); }

bool SerialQueue::isCurrent() const { return tCurrentQueue == core_.get(); }

}  // namespace platform::concurrency
