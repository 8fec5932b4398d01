#include "Platform/Foundation/HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform::foundation {

namespace {

// Below this the allocator's reused memory is usually warm already.
constexpr std::size_t adviceThreshold = std::size_t(8) << 20;

#if defined(__linux__)
// Applies `advice` to the whole pages inside [data, data + bytes) of a buffer past the threshold.
void advise(const void* data, std::size_t bytes, int advice) {
  if (!data || bytes < adviceThreshold) return;
  static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
  const std::uintptr_t end = (start + bytes) & ~(pageSize - 1);
  if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, advice);
}
#endif

}  // namespace

void adviseHugePages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  advise(data, bytes, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void prefaultForWriting(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // Kernels older than 5.14 refuse the advice, and the pages fault in as they are touched.
  advise(data, bytes, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace platform::foundation
