#include "ZolvaTraceKit/TraceLoadScratchBudget.h"

#include <algorithm>

namespace zolva::tracekit::detail {

bool TraceLoadScratchBudget::tryTake(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  if (held_ + bytes > limit_ && held_ > 0) return false;
  held_ += bytes;
  peak_ = std::max(peak_, held_);
  return true;
}

void TraceLoadScratchBudget::take(std::size_t bytes) {
  std::unique_lock lock(mutex_);
  ++waiting_;
  // Every holder gives back once its file is done, so the wait ends.
  freed_.wait(lock, [&] { return held_ + bytes <= limit_ || held_ == 0; });
  --waiting_;
  held_ += bytes;
  peak_ = std::max(peak_, held_);
}

void TraceLoadScratchBudget::takeNow(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  held_ += bytes;
  peak_ = std::max(peak_, held_);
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
