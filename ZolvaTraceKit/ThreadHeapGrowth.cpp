#include "ZolvaTraceKit/ThreadHeapGrowth.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>

namespace zolva::tracekit::detail {

namespace {

// Below the smallest size glibc maps on its own (128 KiB), so each piece comes from the heap.
constexpr std::size_t kPieceBytes = std::size_t(96) << 10;
constexpr std::size_t kMaxPieces = 700;  // about 64 MiB, one heap's most

// Through pointers the compiler cannot see through: an allocation freed unused may otherwise be
// left out altogether.
void* (*volatile allocatePiece)(std::size_t) = std::malloc;
void (*volatile freePiece)(void*) = std::free;

std::atomic<std::size_t> growingThreads{0};

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZOLVA_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZOLVA_SANITIZER_ALLOCATOR 1
#endif

}  // namespace

bool ThreadHeapGrowth::allocatorGrowsByPages() {
#if defined(__GLIBC__) && !defined(ZOLVA_SANITIZER_ALLOCATOR)
  return true;
#else
  return false;
#endif
}

namespace {

// The main thread's heap grows by large steps already, and gives back at once what is free at its
// end: growing it ahead would only shrink it again. A sanitizer's allocator is not glibc's.
bool growsByPages() { return ThreadHeapGrowth::allocatorGrowsByPages() && ::gettid() != ::getpid(); }

}  // namespace

ThreadHeapGrowth::~ThreadHeapGrowth() { freePiece(guard_); }

void ThreadHeapGrowth::ahead(std::size_t bytes) {
  if (bytes <= room_) {
    room_ -= bytes;
    return;
  }
  // A thread takes its place among the growing ones only at its first file, so that threads that
  // find none (an empty folder's load) leave the places to others.
  if (!decided_) {
    decided_ = true;
    grows_ = growsByPages() && growingThreads.load(std::memory_order_relaxed) < kGrowingThreads &&
             growingThreads.fetch_add(1, std::memory_order_relaxed) < kGrowingThreads;
  }
  if (!grows_) return;
  const std::size_t step = std::max(kStep, bytes);
  grow(step);
  room_ = step - bytes;
}

void ThreadHeapGrowth::grow(std::size_t bytes) {
  std::array<void*, kMaxPieces> pieces{};
  const std::size_t count = std::min(kMaxPieces, (bytes + kPieceBytes - 1) / kPieceBytes);
  std::size_t taken = 0;
  while (taken < count) {
    void* piece = allocatePiece(kPieceBytes);
    if (piece == nullptr) break;
    pieces[taken++] = piece;
  }
  if (taken == 0) return;
  grown_ += taken * kPieceBytes;
  // First to last, so that each joins the free room before it into one stretch, which the next
  // allocations take from; the last piece stays held as the new guard.
  for (std::size_t i = 0; i + 1 < taken; ++i) freePiece(pieces[i]);
  freePiece(guard_);
  guard_ = pieces[taken - 1];
}

}  // namespace zolva::tracekit::detail
