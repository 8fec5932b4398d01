#include "Platform/Concurrency/DelayedDispatcher.h"

namespace platform::concurrency {

DelayedDispatcher::DelayedDispatcher() : thread_([this] { run(); }) {}

DelayedDispatcher::~DelayedDispatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // Jobs left over die here, outside the maps: their captures may call cancel() on the way.
    std::map<DelayedJobId, std::pair<TimePoint, Job>> leftover;
    {
        std::lock_guard lock(mutex_);
        leftover.swap(jobs_);
        byDeadline_.clear();
    }
}

DelayedDispatcher& DelayedDispatcher::shared() {
    static DelayedDispatcher dispatcher;
    return dispatcher;
}

DelayedJobId DelayedDispatcher::schedule(TimePoint deadline, Job job) {
    DelayedJobId id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        byDeadline_.emplace(deadline, id);
        jobs_.emplace(id, std::make_pair(deadline, std::move(job)));
    }
    wake_.notify_all();
    return id;
}

void DelayedDispatcher::cancel(DelayedJobId id) {
    Job dropped;
    {
        std::lock_guard lock(mutex_);
        auto it = jobs_.find(id);
        if (it == jobs_.end()) return;
        auto [first, last] = byDeadline_.equal_range(it->second.first);
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second == id) {
                byDeadline_.erase(entry);
                break;
            }
        }
        dropped = std::move(it->second.second);
        jobs_.erase(it);
    }
    // `dropped` is destroyed outside the lock: its captures may post or cancel in turn.
}

void DelayedDispatcher::dropAll() {
    std::map<DelayedJobId, std::pair<TimePoint, Job>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(jobs_);
        byDeadline_.clear();
    }
    // Destroyed outside the lock: their captures may post or cancel in turn.
}

std::size_t DelayedDispatcher::pendingCount() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void DelayedDispatcher::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (byDeadline_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = byDeadline_.begin();
        // Copy the deadline: cancel() may erase this node while we wait, and wait_until reads
        // its argument again after waking.
        const TimePoint deadline = next->first;
        if (Clock::now() < deadline) {
            wake_.wait_until(lock, deadline);
            continue;
        }
        DelayedJobId id = next->second;
        byDeadline_.erase(next);
        auto it = jobs_.find(id);
        Job job = std::move(it->second.second);
        jobs_.erase(it);
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}

}  // namespace platform::concurrency
