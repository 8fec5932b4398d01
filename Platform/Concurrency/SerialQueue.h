#pragma once

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/WorkerPool.h"

#include <memory>
#include <string>

namespace platform::concurrency {

// Runs its jobs one at a time, in the order they were posted, on threads of a worker pool.
// Services with shared mutable state own one and do all their work on it.
class SerialQueue final : public Executor {
public:
    explicit SerialQueue(std::string label, WorkerPool& pool = WorkerPool::shared());
    ~SerialQueue() override;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(Job job) override;
    DelayedJobId postAfter(Duration delay, Job job) override;
    void cancelDelayed(DelayedJobId id) override;
    TimePoint now() const override;

    const std::string& label() const { return label_; }

    // True while the calling thread is running one of this queue's jobs.
    bool isCurrent() const;

    struct Core;

private:
    std::string label_;
    std::shared_ptr<Core> core_;
};

}  // namespace platform::concurrency
