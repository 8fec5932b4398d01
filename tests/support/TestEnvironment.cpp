// Linked into every test program: tests run headless and in harness mode unless the caller says
// otherwise, whether they are started by ctest or by hand.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("ZOLVAVIEWER_RUNNING_TESTS", "1", 0);
  }
};
const TestEnvironment testEnvironment;
}  // namespace
