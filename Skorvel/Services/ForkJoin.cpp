#include "Skorvel/Services/ForkJoin.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "Platform/Concurrency/WorkerPool.h"

namespace skorvel {

// The calling thread works along, so a busy (or this very) pool can only slow the jobs down, never
// stall them. Workers that start after all jobs are taken touch only the shared counter, which they
// keep alive.
void forkJoin(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& job) {
  struct Shared {
    std::atomic<std::size_t> next{0};
    std::size_t count = 0;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;
    std::exception_ptr error;
  };
  auto shared = std::make_shared<Shared>();
  shared->count = count;
  auto work = [shared, &job] {
    for (;;) {
      const std::size_t i = shared->next.fetch_add(1);
      if (i >= shared->count) return;
      std::exception_ptr error;
      try {
        job(i);
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard lock(shared->mutex);
      if (error && !shared->error) shared->error = error;
      if (++shared->done == shared->count) shared->finished.notify_all();
    }
  };
  auto& pool = platform::concurrency::WorkerPool::shared();
  for (std::size_t i = 0; i < std::min(helpers, count); ++i) pool.post(work);
  work();
  std::unique_lock lock(shared->mutex);
  shared->finished.wait(lock, [&] { return shared->done == shared->count; });
  if (shared->error) std::rethrow_exception(shared->error);
}

}  // namespace skorvel
