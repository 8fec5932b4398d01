#pragma once
// Knowing when the application has nothing left to do: the main executor the application gets
// during a snapshot counts the jobs it has not run yet and the timers falling due soon, and
// PendingWork names what is still running, from the trace load to the worker pool's jobs.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "Platform/Concurrency/Executor.h"

namespace skorvel {
class AppState;
}

namespace skorvel::snapshot {

class ObservedMainExecutor final : public platform::concurrency::Executor {
 public:
  // Timers due later than this are polls and clocks, not work in progress.
  static constexpr platform::concurrency::Duration soon = std::chrono::seconds(1);

  explicit ObservedMainExecutor(platform::concurrency::Executor& inner);
  ~ObservedMainExecutor() override;

  void post(platform::concurrency::Job job) override;
  platform::concurrency::DelayedJobId postAfter(platform::concurrency::Duration delay,
                                                platform::concurrency::Job job) override;
  void cancelDelayed(platform::concurrency::DelayedJobId id) override;
  platform::concurrency::TimePoint now() const override;

  std::size_t readyJobCount() const;
  std::size_t soonTimerCount() const;

  struct Counts;

 private:
  platform::concurrency::Executor& inner_;
  std::shared_ptr<Counts> counts_;
};

struct PendingWork {
  bool traceLoad = false;
  std::size_t enrichments = 0;
  std::size_t workerJobs = 0;
  std::size_t mainJobs = 0;
  std::size_t timers = 0;
  bool frames = false;

  bool isIdle() const {
    return !traceLoad && enrichments == 0 && workerJobs == 0 && mainJobs == 0 && timers == 0 && !frames;
  }
  // "the trace load, enrichment of 2 traces, 3 background jobs"
  std::string description() const;
};

PendingWork pendingWork(AppState& app, const ObservedMainExecutor& main);

}  // namespace skorvel::snapshot
