#pragma once
// The stages of one snapshot run in milliseconds from the process's start, for --timings: a
// person can read where an open spends its time without a profiler.
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skorvel::snapshot {

class SnapshotTimings {
 public:
  using Clock = std::chrono::steady_clock;

  // The clock starts when the kernel started the process (to its scheduler tick), or now when
  // the process's start cannot be read.
  static SnapshotTimings sinceProcessStart();
  explicit SnapshotTimings(Clock::time_point start) : start_(start) {}

  // Only a stage's first mark counts.
  void mark(std::string_view stage, Clock::time_point at = Clock::now());
  bool has(std::string_view stage) const;
  // "timings: traces loaded 210 ms, page model built 220 ms, steps laid out 240 ms, PNG written 300 ms"
  std::string line() const;

 private:
  Clock::time_point start_;
  std::vector<std::pair<std::string, Clock::time_point>> marks_;
};

}  // namespace skorvel::snapshot
