/*
 * Drives a content in real time from a coroutine: each turn sleeps, moves the caller's frame clock
 * on by the steady clock, and advances a frame only when one is due.
 */
#include "tools/snapshot/SnapshotKeepRunning.h"

#include <algorithm>
#include <chrono>

#include "tools/snapshot/SnapshotReport.h"

namespace skorvel::snapshot {

namespace pc = platform::concurrency;

pc::Task<void> keepRunning(platform::host::Content& content, double& frameClock, int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto end = start + std::chrono::milliseconds(milliseconds);
  const double base = frameClock;
  // One look per frame step of a 60 Hz window, until the time is up.
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  while (Clock::now() < end) {
    co_await pc::sleepFor(std::min<Clock::duration>(step, end - Clock::now()));
    // Measured from the start instead of adding up steps, so late wake-ups do not accumulate; max
    // keeps the clock from going back.
    frameClock = std::max(frameClock, base + std::chrono::duration<double>(Clock::now() - start).count());
    if (content.needsFrame() && content.nextFrameTime() <= frameClock) content.advanceFrame(frameClock);
  }
}

}  // namespace skorvel::snapshot
