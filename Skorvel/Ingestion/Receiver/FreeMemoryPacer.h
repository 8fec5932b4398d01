#pragma once

#include <atomic>
#include <chrono>

namespace skorvel {

// Decides when the request workers hand freed memory back to the system: when the last request
// in flight ends (a burst is over), and while requests never stop, every `steadyInterval`; never
// twice within `minimumGap`. Safe to call from any worker thread.
class FreeMemoryPacer {
public:
  using Clock = std::chrono::steady_clock;

  FreeMemoryPacer(std::chrono::milliseconds minimumGap, std::chrono::milliseconds steadyInterval)
      : minimumGap_(minimumGap), steadyInterval_(steadyInterval) {}

  void requestStarted() { running_.fetch_add(1, std::memory_order_relaxed); }
  // True when the caller should return free memory now (at most one caller at a time gets true).
  bool requestEnded(Clock::time_point now);

private:
  std::chrono::milliseconds minimumGap_;
  std::chrono::milliseconds steadyInterval_;
  std::atomic<int> running_{0};
  std::atomic<Clock::rep> lastReturn_{Clock::time_point::min().time_since_epoch().count()};
};

}  // namespace skorvel
