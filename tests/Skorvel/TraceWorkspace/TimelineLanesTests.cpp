/*
 * Checks how the timeline model packs spans into lanes: a span goes into the first lane whose last
 * item has ended by the span's start, or else opens a new lane. Small hand-written cases fix the
 * expected lanes, and random traces are compared with a plain scan that serves as the reference.
 * Both sides are reduced to span ids per lane, so a mismatch in lane or order shows directly. A
 * further test covers the critical and error flags of the items.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "Skorvel/Models/TraceWorkspace/TimelineViewModel.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace {

using namespace workspacetest;
using skorvel::TimelineViewModel;

// The plain scan: every lane from the first, comparing its last item's end.
std::vector<std::vector<std::uint64_t>> scanLanes(const Trace& t) {
  // lanes and lastEnd run in parallel: lastEnd[j] is the end of the item added last to lane j.
  std::vector<std::vector<std::uint64_t>> lanes;
  std::vector<double> lastEnd;
  for (const auto& s : t.orderedSpans()) {
    // An end equal to the start counts as free, so spans of 0-1 s and 1-2 s share a lane.
    std::size_t j = 0;
    while (j < lanes.size() && !(lastEnd[j] <= s.startTime)) ++j;
    if (j == lanes.size()) {
      lanes.emplace_back();
      // The 0 is a placeholder, overwritten below before it is compared.
      lastEnd.push_back(0);
    }
    lanes[j].push_back(s.spanId.id);
    // Stores the latest item's end, not the largest so far; a span that ends before it starts can
    // therefore lower it.
    lastEnd[j] = s.endTime;
  }
  return lanes;
}

std::vector<std::vector<std::uint64_t>> laneIds(const TimelineViewModel& m) {
  std::vector<std::vector<std::uint64_t>> out;
  for (const auto& lane : m.lanes()) {
    out.emplace_back();
    for (const auto& item : lane.items) out.back().push_back(item.span->spanId.id);
  }
  return out;
}

struct LaneCase {
  const char* name;
  std::vector<std::array<double, 2>> spans;
  std::vector<std::vector<std::uint64_t>> lanes;  // span ids (1-based by position)
};

class TimelineLanes : public ::testing::TestWithParam<LaneCase> {};

TEST_P(TimelineLanes, PackFirstFit) {
  const auto& c = GetParam();
  std::vector<zolva::tracekit::TelemetrySpan> spans;
  for (std::size_t i = 0; i < c.spans.size(); ++i) spans.push_back(span(i + 1, c.spans[i][0], c.spans[i][1]));
  TimelineViewModel m(trace(spans));
  EXPECT_EQ(laneIds(m), c.lanes) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineLanes,
    ::testing::Values(LaneCase{"back to back", {{0, 1}, {1, 2}, {2, 3}}, {{1, 2, 3}}},
                      LaneCase{"parent and two children", {{0, 10}, {1, 2}, {3, 4}}, {{1}, {2, 3}}},
                      LaneCase{"last item only is compared", {{0, 5}, {1, 2}, {2.5, 6}, {3, 4}}, {{1}, {2, 3}, {4}}},
                      LaneCase{"end before start packs by its times", {{0, 1}, {2, 1.5}, {1.6, 3}}, {{1, 3}, {2}}}));

TEST(TimelineLanesEdges, EmptyCriticalAndErrorFlags) {
  // Five seconds is the edge: 5.0 is critical and 4.999 is not.
  auto a = span(1, 0, 5.0);
  auto b = span(2, 0, 4.999);
  b.status = zolva::tracekit::TelemetryStatus::error("");
  auto c = span(3, 6, 5);  // ends before it starts
  c.status = zolva::tracekit::TelemetryStatus::unset();
  TimelineViewModel m(trace({a, b, c}));
  std::map<std::uint64_t, skorvel::SpanTimelineItem> byId;
  for (const auto& lane : m.lanes())
    for (const auto& item : lane.items) byId[item.span->spanId.id] = item;
  EXPECT_TRUE(byId[1].isCritical);
  EXPECT_FALSE(byId[2].isCritical);
  EXPECT_TRUE(byId[2].isError);
  EXPECT_FALSE(byId[1].isError);
  EXPECT_FALSE(byId[3].isCritical);
  EXPECT_FALSE(byId[3].isError);
  // The span with a negative length gets neither flag but still counts as an item.
  EXPECT_EQ(m.itemCount(), 3u);
}

TEST(TimelineLanesEdges, RandomTracesMatchTheScan) {
  // The fixed seed repeats the same traces from run to run, so the round number printed on a
  // failure is enough to find the trace.
  std::mt19937_64 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::uniform_int_distribution<int> count(1, 120);
    std::uniform_real_distribution<double> at(0, 50), len(0, 8);
    std::vector<zolva::tracekit::TelemetrySpan> spans;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
      // Whole-number times make exact touches (end == next start) common.
      double s = round % 2 ? std::floor(at(rng)) : at(rng);
      double e = s + (round % 2 ? std::floor(len(rng)) : len(rng));
      spans.push_back(span(std::uint64_t(i + 1), s, e));
    }
    Trace t = trace(spans);
    ASSERT_EQ(laneIds(TimelineViewModel(t)), scanLanes(t)) << "round " << round;
  }
}

}  // namespace
