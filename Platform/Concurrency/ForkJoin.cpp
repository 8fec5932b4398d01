#include "Platform/Concurrency/ForkJoin.h"

#include "Platform/Concurrency/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace platform::concurrency {

namespace {

// Shared with the posted helpers, which may start after the call has returned: those find no job
// left and touch only this state, which they keep alive.
struct Shared {
  explicit Shared(std::size_t jobs) : count(jobs) {}
  std::atomic<std::size_t> next{0};
  const std::size_t count;
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t done = 0;
  std::exception_ptr error;
};

// Takes jobs until none is left.
void drain(Shared& shared, const std::function<void(std::size_t)>* job) {
  for (;;) {
    const std::size_t i = shared.next.fetch_add(1);
    if (i >= shared.count) return;
    std::exception_ptr error;
    try {
      (*job)(i);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(shared.mutex);
    if (error && !shared.error) shared.error = error;
    if (++shared.done == shared.count) shared.finished.notify_all();
  }
}

}  // namespace

void forkJoin(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& job) {
  if (count == 0) return;
  if (count == 1 || helpers == 0) {
    std::exception_ptr error;
    for (std::size_t i = 0; i < count; ++i) {
      try {
        job(i);
      } catch (...) {
        if (!error) error = std::current_exception();
      }
    }
    if (error) std::rethrow_exception(error);
    return;
  }
  auto shared = std::make_shared<Shared>(count);
  // A helper only calls `job` for an index it took before the last job finished, so while this
  // call still waits: the reference stays valid for every use.
  const auto* jobPointer = &job;
  auto& pool = WorkerPool::shared();
  for (std::size_t i = 0; i < std::min(helpers, count - 1); ++i) {
    pool.post([shared, jobPointer] { drain(*shared, jobPointer); });
  }
  drain(*shared, jobPointer);
  std::unique_lock lock(shared->mutex);
  shared->finished.wait(lock, [&] { return shared->done == shared->count; });
  if (shared->error) std::rethrow_exception(shared->error);
}

void forkJoinRuns(std::size_t count, std::size_t perRun, std::size_t mostThreads,
                  const std::function<void(std::size_t, std::size_t)>& work) {
  if (count == 0 || perRun == 0) return;
  const std::size_t runs = (count + perRun - 1) / perRun;
  const std::size_t threads = std::min({mostThreads, runs, WorkerPool::shared().threadCount()});
  forkJoin(runs, threads > 1 ? threads - 1 : 0, [&](std::size_t r) { work(r * perRun, std::min(count, (r + 1) * perRun)); });
}

}  // namespace platform::concurrency
