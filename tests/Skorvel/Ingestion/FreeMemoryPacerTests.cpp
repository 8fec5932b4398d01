#include "Skorvel/Ingestion/Receiver/FreeMemoryPacer.h"

#include <gtest/gtest.h>

namespace {

using skorvel::FreeMemoryPacer;
using namespace std::chrono_literals;

TEST(FreeMemoryPacerTest, ReturnsAfterBurstsAndNowAndThenUnderSteadyLoad) {
  FreeMemoryPacer pacer(1s, 30s);
  const auto t0 = FreeMemoryPacer::Clock::now();

  // A lone request is a burst of one: the first end returns memory.
  pacer.requestStarted();
  EXPECT_TRUE(pacer.requestEnded(t0));

  // The next burst ends within the minimum gap: nothing; after it: a return.
  pacer.requestStarted();
  EXPECT_FALSE(pacer.requestEnded(t0 + 500ms));
  pacer.requestStarted();
  EXPECT_TRUE(pacer.requestEnded(t0 + 1500ms));

  // Steady load: requests overlap, so none ends a burst; only the steady interval returns.
  pacer.requestStarted();
  for (int second = 2; second < 31; ++second) {
    pacer.requestStarted();
    EXPECT_FALSE(pacer.requestEnded(t0 + std::chrono::seconds(second))) << second;
  }
  pacer.requestStarted();
  EXPECT_TRUE(pacer.requestEnded(t0 + 32s));
  // The request still running ends the burst, but the gap since the last return is too short.
  EXPECT_FALSE(pacer.requestEnded(t0 + 32s + 200ms));
}

}  // namespace
