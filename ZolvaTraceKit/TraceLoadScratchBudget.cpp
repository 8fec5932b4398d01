#include "ZolvaTraceKit/TraceLoadScratchBudget.h"

#include <algorithm>

namespace zolva::tracekit::detail {

// A piece larger than the whole budget fits once nothing else is held.
bool TraceLoadScratchBudget::fitsLocked(std::size_t bytes) const { return held_ == 0 || held_ + bytes <= limit_; }

void TraceLoadScratchBudget::holdLocked(std::size_t bytes) {
  held_ += bytes;
  peak_ = std::max(peak_, held_);
}

bool TraceLoadScratchBudget::tryTake(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  if (!fitsLocked(bytes)) return false;
  holdLocked(bytes);
  return true;
}

void TraceLoadScratchBudget::take(std::size_t bytes) {
  std::unique_lock lock(mutex_);
  ++waiting_;
  // While a caller waits, every other holder gives back once its current file is done (and a
  // holder that stops gives back all), so the wait ends.
  freed_.wait(lock, [&] { return fitsLocked(bytes); });
  --waiting_;
  holdLocked(bytes);
}

void TraceLoadScratchBudget::takeNow(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  holdLocked(bytes);
}

void TraceLoadScratchBudget::give(std::size_t bytes) {
  if (bytes == 0) return;
  {
    std::lock_guard lock(mutex_);
    held_ -= std::min(bytes, held_);
  }
  freed_.notify_all();
}

bool TraceLoadScratchBudget::othersWaiting() {
  std::lock_guard lock(mutex_);
  return waiting_ > 0;
}

std::size_t TraceLoadScratchBudget::peak() {
  std::lock_guard lock(mutex_);
  return peak_;
}

}  // namespace zolva::tracekit::detail
