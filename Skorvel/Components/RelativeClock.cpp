/*
 * Keeps the heartbeat going with one delayed job at a time: each job raises the counter and posts
 * the next, and the destructor cancels the one still waiting.
 */
#include "Skorvel/Components/RelativeClock.h"

namespace skorvel {

namespace pc = platform::concurrency;

RelativeClock::~RelativeClock() {
  if (pending_ != 0 && pc::hasMainExecutor()) pc::mainExecutor().cancelDelayed(pending_);
}

void RelativeClock::start() {
  if (started_) return;
  started_ = true;
  schedule();
}

void RelativeClock::schedule() {
  std::weak_ptr<int> alive = lifetime_;
  pending_ = pc::mainExecutor().postAfter(interval, [this, alive] {
    if (alive.expired()) return;
    // Cleared before anything else, because this job's id no longer names a waiting job.
    pending_ = 0;
    // Wraps at 2^64 by unsigned arithmetic; each step notifies.
    tick_.mutate([](std::uint64_t& value) { ++value; });
    schedule();
  });
}

}  // namespace skorvel
