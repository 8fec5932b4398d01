/*
 * Tells whether the application still has work under way. ObservedMainExecutor forwards to another
 * executor while counting the jobs and timers that pass through it, and pendingWork joins those
 * counts with the loading state, the enrichment tasks and the worker pool's jobs. A caller polls
 * the result until it is idle, or prints its description on a timeout.
 */
#include "tools/snapshot/SnapshotWork.h"

#include <map>
#include <mutex>

#include "Platform/Concurrency/WorkerPool.h"
#include "Skorvel/AppState/AppState.h"

namespace skorvel::snapshot {

namespace pc = platform::concurrency;

// Wrapped jobs share ownership of this, so one that runs after the executor is gone still finds a
// live mutex and counter.
struct ObservedMainExecutor::Counts {
  struct Timer {
    bool soon = false;
    bool fired = false;
  };
  mutable std::mutex mutex;
  std::size_t ready = 0;
  // By the inner executor's id; a timer may fire before its id is known, so it marks itself.
  std::map<pc::DelayedJobId, std::shared_ptr<Timer>> timers;
};

ObservedMainExecutor::ObservedMainExecutor(pc::Executor& inner)
    : inner_(inner), counts_(std::make_shared<Counts>()) {}

ObservedMainExecutor::~ObservedMainExecutor() = default;

void ObservedMainExecutor::post(pc::Job job) {
  {
    // Counted before the job is handed over; otherwise it could run first and take the unsigned
    // count below zero.
    std::lock_guard lock(counts_->mutex);
    ++counts_->ready;
  }
  inner_.post([counts = counts_, job = std::move(job)]() mutable {
    {
      // The job leaves the count before it runs, and the lock is released by then, so it may post
      // again without deadlocking.
      std::lock_guard lock(counts->mutex);
      --counts->ready;
    }
    job();
  });
}

pc::DelayedJobId ObservedMainExecutor::postAfter(pc::Duration delay, pc::Job job) {
  auto timer = std::make_shared<Counts::Timer>();
  // Decided once, from the full delay: a longer timer never becomes soon as its time draws near.
  timer->soon = delay <= soon;
  auto id = inner_.postAfter(delay, [counts = counts_, timer, job = std::move(job)]() mutable {
    {
      std::lock_guard lock(counts->mutex);
      timer->fired = true;
    }
    job();
  });
  std::lock_guard lock(counts_->mutex);
  std::erase_if(counts_->timers, [](const auto& entry) { return entry.second->fired; });
  // A timer that fired before this point must not be stored, as nothing is left to wait for. Those
  // that fire later stay in the map until the next postAfter sweeps them out, which is why
  // soonTimerCount checks the flag as well.
  if (!timer->fired) counts_->timers[id] = std::move(timer);
  return id;
}

void ObservedMainExecutor::cancelDelayed(pc::DelayedJobId id) {
  {
    std::lock_guard lock(counts_->mutex);
    counts_->timers.erase(id);
  }
  inner_.cancelDelayed(id);
}

pc::TimePoint ObservedMainExecutor::now() const { return inner_.now(); }

std::size_t ObservedMainExecutor::readyJobCount() const {
  std::lock_guard lock(counts_->mutex);
  return counts_->ready;
}

std::size_t ObservedMainExecutor::soonTimerCount() const {
  std::lock_guard lock(counts_->mutex);
  std::size_t count = 0;
  for (const auto& [id, timer] : counts_->timers) count += timer->soon && !timer->fired ? 1 : 0;
  return count;
}

// Two enrichments and one worker job read "enrichment of 2 traces, 1 background job".
std::string PendingWork::description() const {
  std::string out;
  auto add = [&](std::string part) { out += (out.empty() ? "" : ", ") + part; };
  auto counted = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  if (traceLoad) add("the trace load");
  if (enrichments > 0) add("enrichment of " + counted(enrichments, "trace", "traces"));
  if (workerJobs > 0) add(counted(workerJobs, "background job", "background jobs"));
  if (mainJobs > 0) add(counted(mainJobs, "main-thread job", "main-thread jobs"));
  if (timers > 0) add(counted(timers, "timer due within a second", "timers due within a second"));
  if (frames) add("the window's next frame");
  return out.empty() ? "nothing" : out;
}

// The sources are read one after another, not under a common lock. The frames field is left for
// the caller to fill in.
PendingWork pendingWork(AppState& app, const ObservedMainExecutor& main) {
  PendingWork work;
  work.traceLoad = app.isLoading() || app.traceReloadCoordinator().isRunning();
  work.enrichments = app.traceEnrichmentOrchestrator().taskCount();
  work.workerJobs = pc::WorkerPool::sharedPendingJobCount();
  work.mainJobs = main.readyJobCount();
  work.timers = main.soonTimerCount();
  return work;
}

}  // namespace skorvel::snapshot
