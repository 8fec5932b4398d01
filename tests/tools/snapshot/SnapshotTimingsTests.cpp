// The --timings switch and the line it prints, without starting the application.
#include <gtest/gtest.h>

#include "tools/snapshot/SnapshotOptions.h"
#include "tools/snapshot/SnapshotTimings.h"

using namespace skorvel::snapshot;
using namespace std::chrono_literals;

namespace {

// The switch counts by its presence alone, so giving it a value is an error and not another way to
// turn it on.
TEST(SnapshotTimings, SwitchIsOffUnlessGiven) {
  std::vector<std::string> plain{"--png", "a.png"};
  std::vector<std::string> timed{"--timings", "--png", "a.png"};
  std::vector<std::string> valued{"--timings=yes", "--png", "a.png"};
  EXPECT_FALSE(parseSnapshotArguments(plain)->timings);
  EXPECT_TRUE(parseSnapshotArguments(timed)->timings);
  EXPECT_FALSE(parseSnapshotArguments(valued).has_value());
  EXPECT_NE(snapshotUsage().find("--timings"), std::string::npos);
}

TEST(SnapshotTimings, StagesInOrderFromTheStartAndFirstMarkCounts) {
  // Marks take their time as an argument, so the test adds fixed offsets to one start and needs no
  // waiting.
  const auto start = SnapshotTimings::Clock::now();
  SnapshotTimings timings(start);
  EXPECT_EQ(timings.line(), "timings:");
  timings.mark("traces loaded", start + 210ms);
  // 1260400 microseconds are 1260.4 ms, printed as the whole number 1260.
  timings.mark("page model built", start + 1260400us);
  // This second mark of the same name is ignored: the line below still shows 210 ms, in the first
  // place.
  timings.mark("traces loaded", start + 900ms);
  EXPECT_TRUE(timings.has("traces loaded"));
  EXPECT_FALSE(timings.has("PNG written"));
  timings.mark("PNG written", start + 1300ms);
  EXPECT_EQ(timings.line(), "timings: traces loaded 210 ms, page model built 1260 ms, PNG written 1300 ms");
}

TEST(SnapshotTimings, ProcessStartIsNotAfterNow) {
  // Taken before the process start is worked out, so a start that was merely the current time
  // would lie after this moment and give a negative age.
  const auto before = SnapshotTimings::Clock::now();
  SnapshotTimings timings = SnapshotTimings::sinceProcessStart();
  timings.mark("now", before);
  const std::string line = timings.line();
  // Searching backwards from position 0 can match only at the very beginning of the line.
  ASSERT_EQ(line.rfind("timings: now ", 0), 0u) << line;
  EXPECT_EQ(line.find('-'), std::string::npos) << line;  // never a negative age
}

}  // namespace
