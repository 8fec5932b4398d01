#include "Platform/Services/FreeMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr bool kUnderAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// The process's anonymous resident memory in KiB, 0 where /proc does not say.
long residentAnonymousKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("RssAnon:")) return std::atol(line.c_str() + 8);
  }
  return 0;
}

// Blocks too small for a mapping of their own are carved from the allocator's heap; freed, they
// stay resident there until handed back, since a live block after them keeps the heap's end.
TEST(FreeMemory, HandsFreedHeapPagesBackToTheSystem) {
#if !defined(__GLIBC__) || !defined(__linux__)
  GTEST_SKIP() << "only glibc on Linux keeps freed pages resident";
#endif
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator has its own release policy";
  constexpr std::size_t kBlock = 16 * 1024, kBlocks = 2048;  // 32 MiB
  std::vector<std::unique_ptr<char[]>> blocks;
  blocks.reserve(kBlocks);
  for (std::size_t i = 0; i < kBlocks; ++i) {
    blocks.emplace_back(new char[kBlock]);
    std::memset(blocks.back().get(), 1, kBlock);
  }
  const std::unique_ptr<char[]> after(new char[kBlock]);
  std::memset(after.get(), 1, kBlock);
  blocks.clear();

  const long before = residentAnonymousKiB();
  platform::services::returnFreeMemoryToSystem();
  const long released = before - residentAnonymousKiB();
  EXPECT_GT(released, 16 * 1024) << "KiB handed back of 32 MiB freed";
}

}  // namespace
