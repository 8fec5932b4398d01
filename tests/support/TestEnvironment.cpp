// Linked into every test program: tests run headless and in harness mode unless the caller says
// otherwise, whether they are started by ctest or by hand. After the last test the process-wide
// worker pool is let run dry (for a few seconds at most), before the statics its jobs read are
// destroyed. A run whose every test skipped exits with 77, which ctest reads as skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "Platform/Concurrency/WorkerPool.h"

// OpenSSL, loaded by libcurl (the receiver's forwarding, the HTTP client), keeps a per-thread
// allocation until process exit; this holds also when a test program is run by hand, without
// tests/lsan.supp.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcrypto.so\n"; }

namespace {
struct TestEnvironment {
  TestEnvironment() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("ZOLVAVIEWER_RUNNING_TESTS", "1", 0);
  }
};
const TestEnvironment testEnvironment;

struct SettleSharedWork : ::testing::Environment {
  void TearDown() override { platform::concurrency::WorkerPool::settleShared(std::chrono::seconds(3)); }
};
[[maybe_unused]] ::testing::Environment* const settleSharedWork = ::testing::AddGlobalTestEnvironment(new SettleSharedWork);

// ctest counts an entry as skipped by its exit status (77): a run whose every test skipped says so,
// whether it ran one test or a whole file's. A run with any test passed or failed exits as gtest
// decides.
struct ExitSkippedWhenAllSkipped : ::testing::EmptyTestEventListener {
  void OnTestProgramEnd(const ::testing::UnitTest& run) override {
    if (run.Passed() && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count()) {
      std::exit(kSkippedExitStatus);
    }
  }
  static constexpr int kSkippedExitStatus = 77;
};
[[maybe_unused]] const bool exitSkippedInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ExitSkippedWhenAllSkipped);
  return true;
}();
}  // namespace
