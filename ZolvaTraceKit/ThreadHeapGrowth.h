#pragma once

// Growing a decode thread's heap ahead of the spans it is about to make. glibc gives each thread
// a heap of its own and grows it only as far as the next allocation needs, a page at a time, each
// step a call that changes the process's memory map under its lock: a load that makes a hundred
// thousand spans on eight threads took some fourteen thousand such calls, which held up every other
// thread's page faults meanwhile. A heap keeps what it was once granted, even where it hands its
// pages back, and the threads of later loads take over the heaps of earlier ones; so the first
// decode threads of the process grow theirs in large steps ahead of their files, and later ones
// leave theirs alone (growing it again would only hand back pages they would then fault in anew).

#include <cstddef>

namespace zolva::tracekit::detail {

// One decode thread's growth of its heap: by `kStep` bytes at a time (or a file's worth, when
// larger), whenever what its files will make, guessed from their sizes, has used up the room the
// last growth gave. Only for the first `kGrowingThreads` decode threads of the process that have
// files to decode; never on the main thread, or where the allocator grows heaps otherwise.
class ThreadHeapGrowth {
 public:
  static constexpr std::size_t kStep = std::size_t(8) << 20;
  static constexpr std::size_t kGrowingThreads = 8;

  ThreadHeapGrowth() = default;
  ThreadHeapGrowth(const ThreadHeapGrowth&) = delete;
  ThreadHeapGrowth& operator=(const ThreadHeapGrowth&) = delete;
  ~ThreadHeapGrowth();

  // Before a file that will make about `bytes` on the heap; once a file.
  void ahead(std::size_t bytes);
  // The bytes this thread grew its heap by.
  std::size_t grownBytes() const { return grown_; }
  // Whether this build's allocator grows a thread's heap a page at a time, so that growth ahead
  // pays (glibc's, not a sanitizer's); the main thread grows none even so.
  static bool allocatorGrowsByPages();

 private:
  void grow(std::size_t bytes);

  bool decided_ = false;  // whether it grows, at its first file
  bool grows_ = false;
  std::size_t room_ = 0;  // of the last growth, not yet spoken for
  std::size_t grown_ = 0;
  // The last piece of the last growth, held until the next: freed, it would join the room before it
  // to the heap's free end, which the allocator then hands back to the system.
  void* guard_ = nullptr;
};

}  // namespace zolva::tracekit::detail
