#pragma once

#include "Platform/Concurrency/Clock.h"

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <thread>

namespace platform::concurrency {

// One background thread that runs jobs at their deadlines on the real clock. Executors use it for
// postAfter(); the job it runs only hands the real work to the target executor.
class DelayedDispatcher {
public:
    DelayedDispatcher();
    ~DelayedDispatcher();
    DelayedDispatcher(const DelayedDispatcher&) = delete;
    DelayedDispatcher& operator=(const DelayedDispatcher&) = delete;

    static DelayedDispatcher& shared();

    DelayedJobId schedule(TimePoint deadline, Job job);
    void cancel(DelayedJobId id);
    // Drops every job not yet run, destroying it on the calling thread. An application calls this as
    // it quits, while what the jobs' captures (sleeping tasks' frames) refer to still exists.
    void dropAll();
    // Jobs scheduled and neither run nor cancelled yet: a snapshot, for checks that nothing piles up.
    std::size_t pendingCount() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<TimePoint, DelayedJobId> byDeadline_;
    std::map<DelayedJobId, std::pair<TimePoint, Job>> jobs_;
    DelayedJobId nextId_ = 1;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::concurrency
