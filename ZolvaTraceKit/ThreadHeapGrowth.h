#pragma once

// Growing a decode thread's heap ahead of the spans it is about to make. glibc gives each thread
// a heap of its own and grows it only as far as the next allocation needs, a page at a time, each
// step a call that changes the process's memory map under its lock: a load that makes a hundred
// thousand spans on eight threads took some fourteen thousand such calls, which held up every other
// thread's page faults meanwhile. A heap keeps what it was once granted, even where it hands its
// pages back, so growing it in large steps once ahead of a file spares the steps within it.

#include <cstddef>

namespace zolva::tracekit::detail {

// Grows the calling thread's heap by about `bytes` in large steps and leaves the room free for
// what the thread allocates next. Touches no more than a page per step; does nothing where the
// allocator grows its heaps otherwise.
void growThreadHeap(std::size_t bytes);

// Tells a decode thread when to grow its heap: by `step` bytes at a time, whenever what its files
// will make (guessed from their sizes) has used up the room the last growth gave.
class ThreadHeapGrowth {
 public:
  static constexpr std::size_t kStep = std::size_t(8) << 20;

  // Before a file that will make about `bytes` on the heap.
  void ahead(std::size_t bytes);

 private:
  std::size_t room_ = 0;  // of the last growth, not yet spoken for
};

}  // namespace zolva::tracekit::detail
