#pragma once

// The buffer a load reads each trace file into. A large one is memory mapped from the system on its
// own, so that freeing it hands its pages back at once: from the allocator's free lists they would
// not go back (glibc keeps what each thread frees in that thread's arena, and each decode thread of
// a load frees buffers the size of the largest files it took), and the load's resident memory would
// grow with every thread that ever held a large file rather than follow what it holds.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace zolva::tracekit::detail {

template <typename T>
struct SystemPagesAllocator {
  using value_type = T;
  // Below this, the allocator's own blocks serve.
  static constexpr std::size_t kMappedBytes = std::size_t(256) << 10;

  SystemPagesAllocator() = default;
  template <typename U>
  SystemPagesAllocator(const SystemPagesAllocator<U>&) noexcept {}

  // From this on, the mapping starts on a huge page and asks for them: a large buffer is fresh
  // memory on every load, and faulting it in a page of 4 KB at a time costs more than filling it.
  static constexpr std::size_t kHugePage = std::size_t(2) << 20;

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMappedBytes) return std::allocator<T>().allocate(n);
    if (bytes < 2 * kHugePage) return static_cast<T*>(map(bytes));
    // Over-map by a huge page and trim to the aligned part.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = (bytes + page - 1) / page * page;
    auto* raw = static_cast<char*>(map(length + kHugePage));
    const auto at = reinterpret_cast<std::uintptr_t>(raw);
    auto* aligned = reinterpret_cast<char*>((at + kHugePage - 1) & ~(kHugePage - 1));
    const auto head = static_cast<std::size_t>(aligned - raw);
    if (head > 0) ::munmap(raw, head);
    if (kHugePage - head > 0) ::munmap(aligned + length, kHugePage - head);
    (void)::madvise(aligned, bytes, MADV_HUGEPAGE);
    return reinterpret_cast<T*>(aligned);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kMappedBytes) return std::allocator<T>().deallocate(p, n);
    ::munmap(p, n * sizeof(T));
  }

  static void* map(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
  }

  template <typename U>
  friend bool operator==(const SystemPagesAllocator&, const SystemPagesAllocator<U>&) noexcept {
    return true;
  }
};

using TraceFileBuffer = std::basic_string<char, std::char_traits<char>, SystemPagesAllocator<char>>;

}  // namespace zolva::tracekit::detail
