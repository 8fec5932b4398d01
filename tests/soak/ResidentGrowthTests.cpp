/*
 * These tests feed made-up sample series to residentGrowth and check the two medians, the ratio
 * between them and the verdict of withinBound. Most series come from run, which turns a function
 * of time into samples; one case lists its samples by hand. Together they cover a steady climb,
 * outliers, a short run, empty windows, failed readings and the bound itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/soak/ResidentGrowth.h"

namespace {

using skorvel::soak::ResidentSample;
using skorvel::soak::residentGrowth;

// Five samples a second, as the soak takes them, resident memory given by `kib` at each second.
template <class F>
std::vector<ResidentSample> run(int seconds, F kib) {
  std::vector<ResidentSample> samples;
  // The last sample falls 0.2 s before `seconds`, so run(600, ...) yields 3,000 samples, 300 in
  // each one-minute window.
  for (int i = 0; i < seconds * 5; ++i) samples.push_back({i / 5.0, kib(i / 5.0)});
  return samples;
}

TEST(ResidentGrowth, ComparesTheLastMinuteUnderLoadWithTheFirst) {
  // A steady climb from 39,140 to 41,496 KiB over ten minutes.
  auto samples = run(600, [](double t) { return 39'140 + static_cast<long>((41'496 - 39'140) * t / 600); });
  auto growth = residentGrowth(samples, 600);
  // The median of 300 samples is the one at index 150, taken 30 s into the window. The last window
  // starts at 540 s, so its median sits at 570 s.
  EXPECT_NEAR(growth.firstMinuteKiB, 39'140 + 2'356 * 30 / 600, 5);
  EXPECT_NEAR(growth.lastMinuteKiB, 39'140 + 2'356 * 570 / 600, 5);
  EXPECT_NEAR(growth.growth().value_or(-1), 0.054, 0.002);
}

TEST(ResidentGrowth, TheClimbToTheWorkingSetAndABurstDoNotCount) {
  auto samples = run(600, [](double t) {
    // Ten low samples here and nine high ones in the burst are far too few among 300 to move the
    // middle one.
    if (t < 2) return 5'000L;                     // before the clients' first requests
    if (t > 580 && t < 582) return 90'000L;       // a moment with many large requests in flight
    return 40'000L;
  });
  auto growth = residentGrowth(samples, 600);
  EXPECT_EQ(growth.firstMinuteKiB, 40'000);
  EXPECT_EQ(growth.lastMinuteKiB, 40'000);
  EXPECT_DOUBLE_EQ(growth.growth().value_or(-1), 0.0);
}

TEST(ResidentGrowth, AShortRunComparesItsHalves) {
  // The window is min(60, 20 / 2) = 10 s, so the step at 10 s falls exactly between the two
  // halves.
  auto samples = run(20, [](double t) { return t < 10 ? 100L : 150L; });
  auto growth = residentGrowth(samples, 20);
  EXPECT_EQ(growth.firstMinuteKiB, 100);
  EXPECT_EQ(growth.lastMinuteKiB, 150);
  EXPECT_DOUBLE_EQ(growth.growth().value_or(-1), 0.5);
}

TEST(ResidentGrowth, AWindowWithoutSamplesMeasuresNothingAndFails) {
  struct Case {
    const char* what;
    std::vector<ResidentSample> samples;
  };
  const std::vector<Case> cases = {
      {"no samples at all", {}},
      {"the sampler stopped after the first minute", run(60, [](double) { return 40'000L; })},
      {"the sampler started in the last minute", {{550, 40'000}, {560, 40'000}, {590, 40'000}}},
      {"every reading failed", run(600, [](double) { return -1L; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto growth = residentGrowth(c.samples, 600);
    EXPECT_FALSE(growth.growth().has_value());
    EXPECT_FALSE(growth.withinBound(0.15));
  }
}

TEST(ResidentGrowth, FailedReadingsAreLeftOutOfTheMedian) {
  auto samples = run(600, [](double t) { return static_cast<int>(t * 5) % 2 ? -1L : 40'000L; });
  auto growth = residentGrowth(samples, 600);
  EXPECT_EQ(growth.firstMinuteKiB, 40'000);
  EXPECT_EQ(growth.lastMinuteKiB, 40'000);
  EXPECT_TRUE(growth.withinBound(0.15));
}

TEST(ResidentGrowth, GrowthPastTheBoundFails) {
  auto growth = residentGrowth(run(20, [](double t) { return t < 10 ? 100L : 150L; }), 20);
  EXPECT_FALSE(growth.withinBound(0.15));
  // The bound is inclusive: (150 - 100) / 100 is exactly 0.5 and still passes.
  EXPECT_TRUE(growth.withinBound(0.5));
}

}  // namespace
