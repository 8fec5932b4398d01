#pragma once

#include <cstddef>
#include <functional>

namespace platform::concurrency {

// Runs job(0) to job(count - 1), each exactly once, and returns when all have finished. The calling
// thread takes jobs alongside up to `helpers` workers of WorkerPool::shared(), so a busy pool (or
// a call from one of its own workers, nested forkJoin included) can only slow the work down, never
// stall it. With no helpers or one job everything runs on the calling thread.
//
// A job that throws does not stop the others; once all have finished, the first exception caught
// is rethrown on the calling thread.
void forkJoin(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& job);

}  // namespace platform::concurrency
