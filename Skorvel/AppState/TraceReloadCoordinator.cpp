#include "Skorvel/AppState/TraceReloadCoordinator.h"

namespace skorvel {

namespace pc = platform::concurrency;

std::shared_ptr<TraceReloadCoordinator> TraceReloadCoordinator::make(Action action) {
  return std::shared_ptr<TraceReloadCoordinator>(new TraceReloadCoordinator(std::move(action)));
}

TraceReloadCoordinator::~TraceReloadCoordinator() { drainTask_.cancel(); }

void TraceReloadCoordinator::cancel() {
  action_ = nullptr;
  hasPendingRequest_ = false;
  // A load waiting at an await (its files read on a worker) goes now: its owner is going away,
  // and at quit the main loop never runs again to unwind it. Its frames hold this coordinator,
  // which holds them, so left waiting they would never be freed.
  drainTask_.abandon();
  if (drainTask_.isFinished()) isRunning_ = false;
}

void TraceReloadCoordinator::request(bool resetPagination) {
  hasPendingRequest_ = true;
  pendingResetPagination_ = pendingResetPagination_ || resetPagination;
  if (isRunning_) return;
  isRunning_ = true;
  drainTask_ = pc::spawn(pc::mainExecutor(), drain(weak_from_this()));
}

pc::Task<void> TraceReloadCoordinator::drain(std::weak_ptr<TraceReloadCoordinator> weak) {
  auto self = weak.lock();
  if (!self) co_return;
  // The flags are cleared before the pass starts, so requests made during it are seen next time.
  while (self->hasPendingRequest_ && self->action_) {
    const bool reset = self->pendingResetPagination_;
    self->hasPendingRequest_ = false;
    self->pendingResetPagination_ = false;
    auto action = self->action_;
    co_await action(reset);
  }
  self->isRunning_ = false;
}

}  // namespace skorvel
