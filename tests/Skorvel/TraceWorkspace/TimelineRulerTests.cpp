#include <gtest/gtest.h>

#include "Skorvel/Models/TraceWorkspace/TimelineRulerTicks.h"
#include "Skorvel/Models/TraceWorkspace/TimelineRunwaySummary.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace {

using namespace skorvel;

TEST(TimelineRuler, TickCountsAndLabels) {
  auto ticks = computeTimelineRulerTicks(2.5, 10);
  ASSERT_EQ(ticks.size(), 11u);
  std::vector<std::string> labels;
  for (auto& t : ticks) labels.push_back(t.label);
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 5),
            (std::vector<std::string>{"0ms", "250ms", "500ms", "750ms", "1s"}));
  EXPECT_EQ(labels.back(), "3s");  // the abbreviated form rounds to whole seconds
  EXPECT_DOUBLE_EQ(ticks.back().time, 2.5);
  for (int count : {1, 0, -3}) {
    auto few = computeTimelineRulerTicks(4, count);
    ASSERT_EQ(few.size(), 3u) << count;
    EXPECT_DOUBLE_EQ(few[1].time, 2);
  }
  EXPECT_DOUBLE_EQ(computeTimelineRulerTicks(0, 10).back().time, 0.001);
}

TEST(TimelineRuler, MillisecondsBelowOneSecond) {
  EXPECT_EQ(timelineRulerLabel(0.9996), "1000ms");
  EXPECT_EQ(timelineRulerLabel(0.0005), "1ms");  // halves away from zero
  EXPECT_EQ(timelineRulerLabel(-2), "0ms");
  EXPECT_EQ(timelineRulerLabel(65), "1m 5s");
}

TEST(TimelineRunway, SummaryLabelsAndInfoLine) {
  using namespace workspacetest;
  auto a = span(1, 0, 2, "plan");
  a.events = {event(0.1, "x"), event(0.2, "y")};
  auto b = span(2, 0.5, 1, "call", 1);
  b.status = zolva::tracekit::TelemetryStatus::error("boom");
  b.events = {event(0.6, "z")};
  Trace t = trace({a, b});
  auto s = TraceWorkspaceTimelineSummary::make(t, 1200, "1,234,567");
  EXPECT_EQ(s.duration, "2s");
  EXPECT_EQ(s.spanCount, 2u);
  EXPECT_EQ(s.errorCount, 1u);
  EXPECT_EQ(s.markerCount, 3u);
  EXPECT_EQ(s.markerLimit, 1200);
  EXPECT_EQ(s.tokens, "1,234,567");

  TimelineViewModel m(t);
  EXPECT_EQ(timelineTrackLabel(m.lanes()[1], 1), "call");
  EXPECT_EQ(timelineTrackLabel(TimelineLane{}, 2), "Lane 3");
  EXPECT_EQ(timelineInfoLine(42, 3, 1.5625), "42 markers \u2022 3 lanes \u2022 zoom 1.6x");
  EXPECT_EQ(timelineInfoLine(30000, 1, 0.512), "30000 markers \u2022 1 lanes \u2022 zoom 0.5x");
  EXPECT_EQ(timelineInfoLine(0, 2, 1), "0 markers \u2022 2 lanes \u2022 zoom 1.0x");
}

}  // namespace
