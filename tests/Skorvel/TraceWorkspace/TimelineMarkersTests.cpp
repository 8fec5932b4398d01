/*
 * Checks the path from span events to the markers drawn on the timeline. An event name is sorted
 * into a kind, events in range get a position from the layout, close markers are merged or thinned
 * out, and the rest is handed out in batches. Marker sources taken from one layout can be reused
 * at other zooms and must give the same markers as a fresh build. Batches carry the generation of
 * the start they belong to, so work left over from an earlier start is ignored.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Skorvel/Models/TraceWorkspace/TimelineEventMarkers.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace {

using namespace workspacetest;
using namespace skorvel;
using K = TimelineEventMarkerKind;
using V = TelemetryAttributeValue;

TEST(TimelineMarkerKinds, FirstRuleThatHoldsDecides) {
  struct Case { const char* name; std::vector<std::pair<std::string, TelemetryAttributeValue>> attrs; const char* kind; };
  // Matching ignores case and treats "-" and "_" alike in "prompt eval". Order matters where
  // several words fit: "decode.stalled.token" is a stall although it contains "decode". A stall
  // needs the token word as well, so "stalled.queue" stays unknown.
  const std::vector<Case> cases{
      {"Token stalled", {}, "stall"},
      {"prompt-eval.begin", {}, "promptEval"},
      {"llm.prompt_eval", {}, "promptEval"},
      {"KV_DECODE_STEP", {}, "decode"},
      {"zolva.stage.decode", {}, "decode"},
      {"decode.stalled.token", {}, "stall"},
      {"stalled.queue", {}, "unknown"},
      {"zolva.first_token", {}, "tokenLifecycle"},
      {"zolva.hw.thermal", {}, "hardware"},
      {"zolva.recommendation", {}, "recommendation"},
      {"zolva.anomaly.spike", {}, "anomaly"},
      {"custom", {}, "unknown"},
  };
  for (const auto& c : cases) {
    zolva::tracekit::TelemetryAttributes a;
    for (auto& [k, v] : c.attrs) a[k] = v;
    EXPECT_EQ(markerKindName(c.name, a), c.kind) << c.name;
  }
  for (K k : {K::promptEval, K::decode, K::tokenLifecycle, K::stall, K::recommendation, K::anomaly, K::hardware, K::unknown})
    EXPECT_EQ(timelineEventMarkerKindFromRawValue(rawValue(k)), k);
  // Reading a raw value back is case-sensitive, unlike the matching of event names.
  EXPECT_FALSE(timelineEventMarkerKindFromRawValue("Stall").has_value());
}

// One span over the whole trace with events at the given times (seconds after its start).
Trace eventTrace(double duration, std::vector<double> at, std::string name = "decode") {
  auto s = span(1, 0, duration, "root");
  for (double t : at) s.events.push_back(event(t, name));
  return trace({s});
}

TEST(TimelineMarkers, RangeAndPositions) {
  Trace t = eventTrace(10, {-0.1, 0, 5, 10, 10.19, 10.21});
  TimelineLayout l = TimelineLayout::build(TimelineViewModel(t), 600, 1);
  auto markers = buildTimelineEventMarkers(l, t, l.width(), l.usableWidth());
  // On a 10 s axis the 2 % of slack ends at 10.2 s, so 10.19 is kept and 10.21 dropped. The kept
  // times are 0, 5, 10 and 10.19.
  ASSERT_EQ(markers.size(), 4u);  // before the start and past 2 % are left out
  EXPECT_DOUBLE_EQ(markers[0].x, 16);
  // Of the 600 points, 16 on either side are padding. That leaves 568, and 5 s of 10 falls at half
  // of it, 284.
  EXPECT_DOUBLE_EQ(markers[1].x, 16 + 284);
  EXPECT_DOUBLE_EQ(markers[2].x, 16 + 568);
  EXPECT_DOUBLE_EQ(markers[0].y, 16 + 13);
  EXPECT_EQ(markers[1].id(), "0000000000000001|800000005.0|decode");
  EXPECT_EQ(markers[1].label(), "D");

  // A trace without length is drawn as one millisecond, so 0.0005 s lies in the middle of the
  // axis.
  Trace zero = eventTrace(0, {0.0005}, "custom");
  TimelineLayout lz = TimelineLayout::build(TimelineViewModel(zero), 600, 1);
  auto mz = buildTimelineEventMarkers(lz, zero, lz.width(), 0);  // no usable width given: from the total
  ASSERT_EQ(mz.size(), 1u);
  // Doubles near 800000000 are about 0.00000012 s apart. On a 1 ms axis of 568 points that
  // rounding shifts the marker by a few hundredths of a point, hence the tolerance.
  EXPECT_NEAR(mz[0].x, 16 + 284, 0.1);  // 0.0005 s after a start far from the epoch
  EXPECT_EQ(mz[0].label(), "custom");
}

TEST(TimelineMarkers, NotANumberTimeIsLeftOut) {
  auto s = span(1, 0, 10, "root");
  s.events.push_back(event(1, "decode"));
  // Comparisons with NaN are false, so a range check that merely asks "too early?" or "too late?"
  // would let this event through.
  s.events.back().timestamp = std::nan("");
  Trace t = trace({s});
  TimelineLayout l = TimelineLayout::build(TimelineViewModel(t), 400, 1);
  EXPECT_TRUE(buildTimelineEventMarkers(l, t, l.width(), l.usableWidth()).empty());
}

TEST(TimelineMarkers, SourcesOfAModelServeEveryZoom) {
  auto root = span(1, 0, 10, "root");
  root.events = {event(-0.5, "decode"), event(1, "prompt_eval"), event(10.3, "late"), event(2, "custom", {{"zolva.hw.gpu", V::makeInt(1)}})};
  auto child = span(2, 1, 4, "child", 1);
  child.events = {event(3, "decode"), event(2.5, "stalled token"), event(1, "decode")};
  child.events[2].timestamp = std::nan("");
  auto other = span(3, 2, 3, "other", 1);
  other.events = {event(2.2, "zolva.first_token")};
  const Trace t = trace({root, child, other});
  const TimelineViewModel model(t);
  const TimelineLayout first = TimelineLayout::build(model, 400, 1);
  const TimelineMarkerSources sources = TimelineMarkerSources::of(first, t);
  // Two events remain from root, two from child and one from other.
  EXPECT_EQ(sources.sources.size(), 5u);  // before the start, past 2 % and not a number are left out
  for (double zoom : {1.0, 1.25, 3.0, 5.0}) {
    const TimelineLayout l = TimelineLayout::build(model, 400, zoom, {}, &first);
    const auto plain = buildTimelineEventMarkers(l, t, l.width(), l.usableWidth());
    const auto kept = buildTimelineEventMarkers(l, t, l.width(), l.usableWidth(), &sources);
    ASSERT_EQ(plain.size(), kept.size()) << zoom;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      // Markers point at the span and event inside the trace, so this compares identity, not
      // content; the trace has to outlive its markers.
      EXPECT_EQ(plain[i].span, kept[i].span);
      EXPECT_EQ(plain[i].event, kept[i].event);
      // Exact equality is intended: the reused sources must lead to the very same doubles as a
      // fresh build, not merely to close ones.
      EXPECT_EQ(plain[i].x, kept[i].x);
      EXPECT_EQ(plain[i].y, kept[i].y);
      EXPECT_EQ(plain[i].kind, kept[i].kind) << i;
    }
  }
  // Sources of another layout's shape are not used.
  const Trace smaller = trace({span(1, 0, 10, "root")});
  const TimelineViewModel small(smaller);
  const TimelineLayout ls = TimelineLayout::build(small, 400, 1);
  // The smaller trace has no events, so any marker here could have come only from the foreign
  // sources.
  EXPECT_TRUE(buildTimelineEventMarkers(ls, smaller, ls.width(), ls.usableWidth(), &sources).empty());
}

// The marker keeps pointers to the span and its first event. The span must already have an event,
// and its event list must not grow while the marker is in use.
TimelineEventMarker at(const zolva::tracekit::TelemetrySpan& s, double x, K kind = K::decode) {
  return {&s, &s.events[0], x, 10, kind};
}

TEST(TimelineMarkers, Coalescing) {
  auto a = span(1, 0, 1);
  a.events.push_back(event(0, "e"));
  auto b = span(2, 0, 1);
  b.events.push_back(event(0, "e"));
  struct Case { std::vector<TimelineEventMarker> in; std::size_t kept; };
  // Merging goes by fixed cells, not by distance: 10.2 and 11.9 share the cell from 10 to 12 and
  // become one, while 11.9 and 12.1 straddle its edge and both stay. Markers of another kind or
  // another span are not merged.
  const std::vector<Case> cases{
      {{at(a, 10.2), at(a, 11.9)}, 1},
      {{at(a, 11.9), at(a, 12.1)}, 2},
      {{at(a, 10.2), at(a, 11.9, K::stall)}, 2},
      {{at(a, 10.2), at(b, 11.9)}, 2},
  };
  for (const auto& c : cases) {
    auto r = compactedMarkers(c.in, 1200);
    EXPECT_EQ(r.markers.size(), c.kept);
    EXPECT_EQ(r.coalescedCount, c.in.size() - c.kept);
    EXPECT_EQ(r.sourceCount, c.in.size());
  }
  auto none = compactedMarkers({}, 0);
  // A limit of 0 is raised to 1.
  EXPECT_EQ(none.maxMarkerLimit, 1u);
  EXPECT_EQ(none.sourceCount, 0u);
}

TEST(TimelineMarkers, SamplingKeepsEveryKth) {
  auto a = span(1, 0, 1);
  a.events.push_back(event(0, "e"));
  // The step is the count divided by the limit, rounded up. 1201 markers give step 2 and keep 601;
  // 3000 give step 3 and keep 1000.
  for (auto [count, kept, sampled] : {std::tuple{1200u, 1200u, 0u}, std::tuple{1201u, 601u, 600u}, std::tuple{3000u, 1000u, 2000u}}) {
    std::vector<TimelineEventMarker> in;
    // Two points apart puts each marker in its own cell, so nothing is merged and the loss comes
    // from sampling alone.
    for (std::size_t i = 0; i < count; ++i) in.push_back(at(a, double(i) * 2));
    auto r = compactedMarkers(in, 1200);
    EXPECT_EQ(r.markers.size(), kept) << count;
    EXPECT_EQ(r.sampledCount, sampled) << count;
    // The second kept marker shows the step: x is 4 for 1201 markers and 6 for 3000.
    EXPECT_DOUBLE_EQ(r.markers[1].x, count > 1200 ? double(2 * ((count + 1199) / 1200)) : 2.0);
  }
}

TEST(TimelineMarkers, RenderingBatchesAndStatus) {
  auto a = span(1, 0, 1);
  a.events.push_back(event(0, "e"));
  auto result = [&](std::size_t n) {
    std::vector<TimelineEventMarker> in;
    for (std::size_t i = 0; i < n; ++i) in.push_back(at(a, double(i) * 2));
    return compactedMarkers(in, 1200);
  };
  TimelineMarkerRendering r;
  // A batch holds 256 markers. start draws the first batch at once and returns whether more
  // remain, so 256 finish here and 257 need one appendBatch.
  EXPECT_FALSE(r.start(result(256)));
  EXPECT_EQ(r.renderedCount(), 256u);
  EXPECT_FALSE(r.state().isRendering);
  EXPECT_EQ(r.generation(), 1u);

  EXPECT_TRUE(r.start(result(257)));
  EXPECT_EQ(r.renderedCount(), 256u);
  EXPECT_TRUE(r.state().isRendering);
  const auto g = r.generation();
  EXPECT_FALSE(r.appendBatch(g));
  EXPECT_EQ(r.renderedCount(), 257u);
  EXPECT_FALSE(r.state().isRendering);

  // A new layout during rendering: the old generation's batch writes nothing.
  EXPECT_TRUE(r.start(result(1000)));
  const auto old = r.generation();
  EXPECT_TRUE(r.start(result(600)));
  // False covers both "finished" and "stale generation"; the unchanged count below tells them
  // apart.
  EXPECT_FALSE(r.appendBatch(old));
  EXPECT_EQ(r.renderedCount(), 256u);
  EXPECT_TRUE(r.appendBatch(r.generation()));
  EXPECT_EQ(r.renderedCount(), 512u);
  r.reset();
  EXPECT_EQ(r.state(), TimelineMarkerRenderState::empty());
  // Four starts have run, and reset clears the state without changing the generation.
  EXPECT_EQ(r.generation(), 4u);

  // The numbers fit together: 5000 found, less 2000 merged and 2000 sampled out, leaves 1000 to
  // draw.
  TimelineMarkerRenderState s{5000, 2000, 2000, 256, 1000, 1200, true, "sampled"};
  EXPECT_EQ(s.statusText(), "Markers 256/1000 \u2022 aggregation=sampled \u2022 coalesced=2000 \u2022 sampled=2000 \u2022 rendering \u2022 limit=1200");
  s.renderedCount = 1000;
  s.isRendering = false;
  EXPECT_EQ(s.statusText(), "Markers 1000/1000 \u2022 aggregation=sampled \u2022 coalesced=2000 \u2022 sampled=2000 \u2022 limit=1200");
  // Zero counts and the aggregation "none" drop out of the text, while the limit stays.
  EXPECT_EQ((TimelineMarkerRenderState{3, 0, 0, 3, 3, 1200, false, "none"}).statusText(), "Markers 3/3 \u2022 limit=1200");
}

}  // namespace
