// Linked into every test program: tests run headless and in harness mode unless the caller says
// otherwise, whether they are started by ctest or by hand. After the last test the process-wide
// worker pool finishes its jobs, before the statics those jobs read are destroyed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Concurrency/WorkerPool.h"

namespace {
struct TestEnvironment {
  TestEnvironment() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("ZOLVAVIEWER_RUNNING_TESTS", "1", 0);
  }
};
const TestEnvironment testEnvironment;

struct FinishSharedWork : ::testing::Environment {
  void TearDown() override { platform::concurrency::WorkerPool::finishShared(); }
};
[[maybe_unused]] ::testing::Environment* const finishSharedWork = ::testing::AddGlobalTestEnvironment(new FinishSharedWork);
}  // namespace
