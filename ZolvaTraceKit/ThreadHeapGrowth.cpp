#include "ZolvaTraceKit/ThreadHeapGrowth.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <unistd.h>

namespace zolva::tracekit::detail {

namespace {

// Below the smallest size glibc maps on its own (128 KiB), so each piece comes from the heap.
constexpr std::size_t kPieceBytes = std::size_t(96) << 10;
constexpr std::size_t kMaxPieces = 700;  // about 64 MiB, one heap's most

// Through pointers the compiler cannot see through: an allocation freed unused may otherwise be
// left out altogether.
void* (*volatile allocatePiece)(std::size_t) = std::malloc;
void (*volatile freePiece)(void*) = std::free;

}  // namespace

void growThreadHeap(std::size_t bytes) {
#if defined(__GLIBC__)
  // The main thread's heap grows by large steps already, and gives back at once what is free at
  // its end: growing it ahead would only shrink it again.
  if (::gettid() == ::getpid()) return;
  std::array<void*, kMaxPieces> pieces{};
  const std::size_t count = std::min(kMaxPieces, (bytes + kPieceBytes - 1) / kPieceBytes);
  std::size_t taken = 0;
  while (taken < count) {
    void* piece = allocatePiece(kPieceBytes);
    if (piece == nullptr) break;
    pieces[taken++] = piece;
  }
  // First to last, so that each joins the free space before it and the last joins them all to the
  // heap's free end, where the next allocations come from.
  for (std::size_t i = 0; i < taken; ++i) freePiece(pieces[i]);
#else
  (void)bytes;
#endif
}

void ThreadHeapGrowth::ahead(std::size_t bytes) {
  if (bytes > room_) {
    const std::size_t step = std::max(kStep, bytes);
    growThreadHeap(step);
    room_ = step;
  }
  room_ -= bytes;
}

}  // namespace zolva::tracekit::detail
