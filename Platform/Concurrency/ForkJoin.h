#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform::concurrency {

// Runs job(0) to job(count - 1), each exactly once, and returns when all have finished. The calling
// thread takes jobs alongside up to `helpers` workers of WorkerPool::shared(), so a busy pool (or
// a call from one of its own workers, nested forkJoin included) can only slow the work down, never
// stall it. With no helpers or one job everything runs on the calling thread.
//
// A job that throws does not stop the others; once all have finished, the first exception caught
// is rethrown on the calling thread.
void forkJoin(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& job);

// Calls work(begin, end) for each run of `perRun` items of [0, count) (the last may be shorter),
// the runs shared as forkJoin shares its jobs among at most `mostThreads` threads, the calling one
// included.
void forkJoinRuns(std::size_t count, std::size_t perRun, std::size_t mostThreads,
                  const std::function<void(std::size_t, std::size_t)>& work);

// Cuts items 0 to count - 1 into contiguous [begin, end) runs, closing a run as soon as its items'
// weights add up to `target` (the last run may stay lighter). Every item lands in exactly one run,
// in order; no items give no runs.
template <class Weight>
std::vector<std::pair<std::size_t, std::size_t>> contiguousRuns(std::size_t count, std::size_t target,
                                                                Weight&& weight) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::size_t begin = 0;
  std::size_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += weight(i);
    if (sum >= target) {
      runs.emplace_back(begin, i + 1);
      begin = i + 1;
      sum = 0;
    }
  }
  if (begin < count) runs.emplace_back(begin, count);
  return runs;
}

}  // namespace platform::concurrency
