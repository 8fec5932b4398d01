#pragma once

// The bytes a load's decode threads may hold at once in file buffers and parsers. Each thread's
// working memory grows with the largest file it took; the thread count alone would let a folder of
// large files hold many of them at once, so threads take their share of one budget before they read.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace zolva::tracekit::detail {

class TraceLoadScratchBudget {
 public:
  explicit TraceLoadScratchBudget(std::size_t limitBytes) : limit_(limitBytes) {}

  // Takes `bytes` more when they fit now.
  bool tryTake(std::size_t bytes);
  // Waits until `bytes` fit. A caller must hold nothing while it waits, and one piece larger than
  // the whole budget goes once nothing else is held, alone.
  void take(std::size_t bytes);
  // Takes `bytes` whether they fit or not: memory already in use beyond what was taken for it.
  void takeNow(std::size_t bytes);
  void give(std::size_t bytes);
  // Whether some thread waits for bytes held by others.
  bool othersWaiting();
  // The most held at once.
  std::size_t peak();

 private:
  // With `mutex_` held.
  bool fitsLocked(std::size_t bytes) const;
  void holdLocked(std::size_t bytes);

  std::mutex mutex_;
  std::condition_variable freed_;
  const std::size_t limit_;
  std::size_t held_ = 0;
  std::size_t peak_ = 0;
  std::size_t waiting_ = 0;
};

}  // namespace zolva::tracekit::detail
