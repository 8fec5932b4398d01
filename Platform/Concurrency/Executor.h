#pragma once

#include "Platform/Concurrency/Clock.h"

namespace platform::concurrency {

// Something that runs jobs. post() may be called from any thread; jobs never run inside post().
// Tasks must run on a serial executor (the main executor, a SerialQueue or a ManualExecutor).
class Executor {
public:
    virtual ~Executor() = default;

    virtual void post(Job job) = 0;

    // Runs `job` on this executor once `delay` has passed on this executor's clock.
    virtual DelayedJobId postAfter(Duration delay, Job job) = 0;

    // Withdraws a delayed job that has not started yet. Unknown or finished ids are ignored.
    virtual void cancelDelayed(DelayedJobId id) = 0;

    virtual TimePoint now() const = 0;
};

// The executor that owns observable state and views: the Qt event loop in the application,
// a ManualExecutor in tests. Set once at start-up; calling mainExecutor() before that aborts.
Executor& mainExecutor();
void setMainExecutor(Executor* executor);
bool hasMainExecutor();

}  // namespace platform::concurrency
