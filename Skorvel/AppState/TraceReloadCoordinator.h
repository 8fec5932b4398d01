#pragma once
// Runs trace loads one at a time on the main thread. Requests made while a load runs fold into
// exactly one further pass, which resets pagination when any of them asked for it.
#include <functional>
#include <memory>

#include "Platform/Concurrency/Task.h"

namespace skorvel {

class TraceReloadCoordinator : public std::enable_shared_from_this<TraceReloadCoordinator> {
 public:
  // The load to run, given the reset-pagination flag; runs on the main executor.
  using Action = std::function<platform::concurrency::Task<void>(bool resetPagination)>;

  static std::shared_ptr<TraceReloadCoordinator> make(Action action);
  ~TraceReloadCoordinator();
  TraceReloadCoordinator(const TraceReloadCoordinator&) = delete;
  TraceReloadCoordinator& operator=(const TraceReloadCoordinator&) = delete;

  // Main thread. Returns at once.
  void request(bool resetPagination);

  // Whether a drain task exists and has not finished.
  bool isRunning() const { return isRunning_; }

  // The owner is going away: no further pass runs, and a load waiting at an await is ended and
  // its frames freed at once (main thread); a load that is running stops at its next await.
  void cancel();

 private:
  explicit TraceReloadCoordinator(Action action) : action_(std::move(action)) {}
  static platform::concurrency::Task<void> drain(std::weak_ptr<TraceReloadCoordinator> weak);

  Action action_;
  bool isRunning_ = false;
  bool hasPendingRequest_ = false;
  bool pendingResetPagination_ = false;
  platform::concurrency::TaskHandle<void> drainTask_;
};

}  // namespace skorvel
