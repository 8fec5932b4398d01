#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Skorvel/Models/TraceWorkspace/TimelineRulerTicks.h"
#include "Skorvel/Models/TraceWorkspace/TimelineRunwaySummary.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace {

using namespace skorvel;

std::vector<std::string> labelsOf(const std::vector<TimelineRulerTick>& ticks) {
  std::vector<std::string> labels;
  for (const auto& t : ticks) labels.push_back(t.label);
  return labels;
}

TEST(TimelineRuler, TickCountsAndTimes) {
  auto ticks = computeTimelineRulerTicks(2.5, 10);
  ASSERT_EQ(ticks.size(), 11u);
  EXPECT_DOUBLE_EQ(ticks.back().time, 2.5);
  for (int count : {1, 0, -3}) {
    auto few = computeTimelineRulerTicks(4, count);
    ASSERT_EQ(few.size(), 3u) << count;
    EXPECT_DOUBLE_EQ(few[1].time, 2);
  }
  EXPECT_DOUBLE_EQ(computeTimelineRulerTicks(0, 10).back().time, 0.001);
  EXPECT_DOUBLE_EQ(computeTimelineRulerTicks(782, 10).back().time, 782);  // the ruler ends at the trace's end
}

// Each ruler's labels are written with the precision of its step: milliseconds below a second,
// seconds below a minute, then minutes and hours.
TEST(TimelineRuler, LabelsFollowTheStep) {
  struct Case {
    double duration;
    int count;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {7.6, 10, {"0ms", "760ms", "1.52s", "2.28s", "3.04s", "3.80s", "4.56s", "5.32s", "6.08s", "6.84s", "7.60s"}},
      {2.5, 10, {"0ms", "250ms", "500ms", "750ms", "1.00s", "1.25s", "1.50s", "1.75s", "2.00s", "2.25s", "2.50s"}},
      {20, 10, {"0ms", "2s", "4s", "6s", "8s", "10s", "12s", "14s", "16s", "18s", "20s"}},
      {13, 10, {"0ms", "1.3s", "2.6s", "3.9s", "5.2s", "6.5s", "7.8s", "9.1s", "10.4s", "11.7s", "13.0s"}},
      {0.0025, 10, {"0.00ms", "0.25ms", "0.50ms", "0.75ms", "1.00ms", "1.25ms", "1.50ms", "1.75ms", "2.00ms", "2.25ms", "2.50ms"}},
      {0, 2, {"0.0ms", "0.5ms", "1.0ms"}},
      {782, 10, {"0ms", "1m 18s", "2m 36s", "3m 55s", "5m 13s", "6m 31s", "7m 49s", "9m 7s", "10m 26s", "11m 44s", "13m 2s"}},
      {3900, 10, {"0ms", "6m 30s", "13m", "19m 30s", "26m", "32m 30s", "39m", "45m 30s", "52m", "58m 30s", "1h 5m"}},
      {3630, 121, {}},  // 30 s steps across the hour: "1h 0m 30s", never a second "1h"
  };
  for (const auto& c : cases) {
    const auto labels = labelsOf(computeTimelineRulerTicks(c.duration, c.count));
    if (!c.labels.empty()) {
      EXPECT_EQ(labels, c.labels) << c.duration;
    }
    EXPECT_EQ(labels.size(), std::size_t(std::max(c.count, 2)) + 1) << c.duration;
  }
  const auto hour = labelsOf(computeTimelineRulerTicks(3630, 121));
  EXPECT_EQ(hour[120], "1h");
  EXPECT_EQ(hour[121], "1h 0m 30s");
}

// Over many durations and tick counts (and so zooms: the ticks do not change with the width),
// no two ticks of a ruler read the same.
TEST(TimelineRuler, NoTwoTicksReadTheSame) {
  for (double duration : {0.0, 0.0004, 0.0137, 0.76, 0.9996, 7.6, 9.996, 59.7, 61.3, 782.0, 3599.5, 3600.0, 7322.4, 90061.0})
    for (int count : {2, 3, 7, 10, 17, 60, 200}) {
      const auto labels = labelsOf(computeTimelineRulerTicks(duration, count));
      for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_NE(labels[i], labels[i - 1]) << duration << " s over " << count << " steps at tick " << i;
      std::vector<std::string> sorted = labels;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << duration << " s over " << count;
    }
}

TEST(TimelineRuler, SingleLabels) {
  EXPECT_EQ(timelineRulerLabel(0.9996, 0.9996), "1000ms");  // the millisecond form holds below 1 s
  EXPECT_EQ(timelineRulerLabel(0.0005, 0.1), "1ms");          // halves away from zero
  EXPECT_EQ(timelineRulerLabel(-2, 1), "0ms");
  EXPECT_EQ(timelineRulerLabel(65, 6), "1m 5s");
  EXPECT_EQ(timelineRulerLabel(65, 6.5), "1m 5.0s");
  EXPECT_EQ(timelineRulerLabel(120, 60), "2m");
  EXPECT_EQ(timelineRulerLabel(65.25, 0.25), "1m 5.25s");
  EXPECT_EQ(timelineRulerLabel(1.5, 0.76, 1), "1.500s");  // a tie breaker adds a digit
  EXPECT_EQ(timelineRulerLabel(std::nan(""), 1), "0ms");
}

// Ticks `spacing` apart from `inset`, in a canvas `inset` wider than the last tick.
std::vector<double> tickXs(std::size_t count, double spacing, double inset) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < count; ++i) xs.push_back(inset + double(i) * spacing);
  return xs;
}

// Labels too close for their widths where they are drawn (the end labels moved inwards) are
// thinned to every 2nd, 5th or 10th of ten intervals, so the trace's end keeps its label.
TEST(TimelineRuler, LabelStrideKeepsLabelsApartWhereTheyAreDrawn) {
  const std::vector<double> eleven(11, 40);  // "10m 26s" in the small mono font
  struct Case {
    std::vector<double> widths;
    double spacing, inset;
    std::size_t stride;
  };
  for (const Case& c : std::vector<Case>{{eleven, 48, 20, 1},
                                         {eleven, 47.9, 20, 2},
                                         // Ticks at the canvas's very edges: the end labels move in by half their width.
                                         {eleven, 48, 0, 2},
                                         {eleven, 68, 0, 1},
                                         {eleven, 67.9, 0, 2},
                                         {eleven, 24, 20, 2},
                                         {eleven, 23.9, 20, 5},
                                         {eleven, 9.5, 20, 10},
                                         {eleven, 1, 20, 10},
                                         {{30, 30, 30}, 38, 15, 1},
                                         {{30, 30, 30}, 37, 15, 2},
                                         {{30}, 10, 0, 1},
                                         {{}, 10, 0, 1}}) {
    const auto xs = tickXs(c.widths.size(), c.spacing, c.inset);
    const double canvas = c.widths.empty() ? 0 : xs.back() + c.inset;
    EXPECT_EQ(timelineRulerLabelStride(c.widths, xs, canvas), c.stride) << c.spacing << " from " << c.inset << " over " << c.widths.size();
  }
  // The two end labels keep inside the canvas; the others stay on their ticks.
  EXPECT_DOUBLE_EQ(timelineRulerLabelCentre(16, 40, 428), 20);
  EXPECT_DOUBLE_EQ(timelineRulerLabelCentre(412, 40, 428), 408);
  EXPECT_DOUBLE_EQ(timelineRulerLabelCentre(200, 40, 428), 200);
  EXPECT_DOUBLE_EQ(timelineRulerLabelCentre(5, 60, 40), 20);
}

// A 22-hour trace: labels of two units, and the last two drawn labels (the end one moved in)
// never overlap, whatever the ruler's width.
TEST(TimelineRuler, ADayLongTraceReadsInTwoUnitsWithoutOverlaps) {
  const double duration = 22 * 3600 + 60 + 19;
  const auto ticks = computeTimelineRulerTicks(duration, 10);
  EXPECT_EQ(ticks.back().label, "22h 1m");
  EXPECT_EQ(ticks[8].label, "17h 37m");
  EXPECT_EQ(ticks[1].label, "2h 12m");
  for (const auto& t : ticks) EXPECT_LE(std::count(t.label.begin(), t.label.end(), ' '), 1) << t.label;
  EXPECT_EQ(timelineRulerLabel(79.4, 8), "1m 19s");
  EXPECT_EQ(timelineRulerLabel(3.2, 0.5), "3.2s");
  for (double canvas = 120; canvas <= 1200; canvas += 7) {
    std::vector<double> widths, xs;
    for (const auto& t : ticks) {
      widths.push_back(7.0 * double(t.label.size()));  // a monospaced small font
      xs.push_back(16 + t.time / duration * (canvas - 32));
    }
    const std::size_t stride = timelineRulerLabelStride(widths, xs, canvas);
    double previousRight = -1e9;
    for (std::size_t i = 0; i < ticks.size(); i += stride) {
      const double centre = timelineRulerLabelCentre(xs[i], widths[i], canvas);
      EXPECT_GE(centre - widths[i] / 2, previousRight) << canvas << " at tick " << i;
      previousRight = centre + widths[i] / 2;
    }
  }
}

// A tile's figure in its compact form where the digits do not fit.
TEST(TimelineRunway, CompactTileFigures) {
  for (const auto& [figure, compact] : std::vector<std::pair<std::string, std::string>>{{"130,200", "130.2k"},
                                                                                       {"1,250,000", "1.3M"},
                                                                                       {"999,949", "999.9k"},
                                                                                       {"999,950", "1.0M"},
                                                                                       {"4096", "4.1k"},
                                                                                       {"936", "936"},
                                                                                       {"\u2014", "\u2014"},
                                                                                       {"22h 1m", "22h 1m"},
                                                                                       {"", ""}})
    EXPECT_EQ(compactTileFigure(figure), compact) << figure;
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

// The Duration tile reads the trace's length in the shared duration form, as the trace list and
// the ruler's end do: hours and minutes for a long trace, never a count of minutes past the hour.
TEST(TimelineRunway, DurationTileReadsTheTraceLengthAsEverySurface) {
  using namespace workspacetest;
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{0.4, "400ms"},    {1.08, "1s"},       {1.52, "2s"},
                        {75.5, "1m 16s"},  {3725, "1h 2m"},    {22 * 3600 + 60 + 19, "22h 1m"}};
  for (const auto& c : cases) {
    const Trace t = trace({span(1, 0, c.seconds, "root")});
    EXPECT_EQ(TraceWorkspaceTimelineSummary::make(t, 1200, "0").duration, c.text) << c.seconds;
  }
}

}  // namespace
