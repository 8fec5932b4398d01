#include "Skorvel/AppState/TraceReloadCoordinator.h"

namespace skorvel {

namespace pc = platform::concurrency;

std::shared_ptr<TraceReloadCoordinator> TraceReloadCoordinator::make(Action action) {
  return std::shared_ptr<TraceReloadCoordinator>(new TraceReloadCoordinator(std::move(action)));
}

TraceReloadCoordinator::~TraceReloadCoordinator() { drainTask_.cancel(); }

void TraceReloadCoordinator::cancel() {
  drainTask_.cancel();
  action_ = nullptr;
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
