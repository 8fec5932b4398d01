/*
 * Counts requests in flight and decides at each end whether memory is due to go back, so every
 * requestStarted() needs exactly one requestEnded().
 */
#include "Skorvel/Ingestion/Receiver/FreeMemoryPacer.h"

namespace skorvel {

bool FreeMemoryPacer::requestEnded(Clock::time_point now) {
  // fetch_sub yields the count before subtraction, so 1 means the last request ended.
  const bool burstOver = running_.fetch_sub(1, std::memory_order_acq_rel) == 1;
  auto last = lastReturn_.load(std::memory_order_relaxed);
  const auto due = std::chrono::duration_cast<Clock::duration>(burstOver ? minimumGap_ : steadyInterval_);
  // The first return is always due; afterwards the gap decides.
  const bool first = last == Clock::time_point::min().time_since_epoch().count();
  if (!first && now.time_since_epoch().count() - last < due.count()) return false;
  // Workers that read the same `last` compete here; one exchange succeeds and the others get
  // false.
  return lastReturn_.compare_exchange_strong(last, now.time_since_epoch().count(), std::memory_order_relaxed);
}

}  // namespace skorvel
