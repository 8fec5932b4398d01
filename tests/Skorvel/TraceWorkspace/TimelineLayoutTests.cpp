#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Models/TraceWorkspace/TimelineEventMarkers.h"
#include "Skorvel/Models/TraceWorkspace/TimelineLayout.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace {

using namespace workspacetest;
using namespace skorvel;

TEST(TimelineLayout, WidthsHeightAndPositions) {
  // Three lanes over 10 s: a root, a child, and a grandchild that overlaps both.
  Trace t = trace({span(1, 0, 10, "root"), span(2, 5, 5.000001, "tiny", 1), span(3, 4, 9, "mid", 1), span(4, 4.5, 4.9, "deep", 3)});
  TimelineViewModel m(t);
  ASSERT_EQ(m.lanes().size(), 3u);
  TimelineLayout l = TimelineLayout::build(m, 600, 1);
  EXPECT_DOUBLE_EQ(l.width(), 600);
  EXPECT_DOUBLE_EQ(l.usableWidth(), 568);
  EXPECT_DOUBLE_EQ(l.height(), 122);
  auto of = [&](std::uint64_t id) { return l.layouts()[*l.layoutOf(id)].rect; };
  EXPECT_DOUBLE_EQ(of(2).x, 300);
  EXPECT_DOUBLE_EQ(of(2).width, 2);
  EXPECT_DOUBLE_EQ(of(1).y, 16);
  EXPECT_DOUBLE_EQ(of(3).y, 16 + 32);

  TimelineLayout z = TimelineLayout::build(m, 1000, 2);
  EXPECT_DOUBLE_EQ(z.width(), 2000);
  EXPECT_DOUBLE_EQ(z.usableWidth(), 1968);
  EXPECT_TRUE(TimelineLayout::build(TimelineViewModel(trace({span(1, 0, 0)})), 400, 1).layouts().size() == 1);
}

// A live run on the runway: its axis and its running bars reach the run's clock (the step that
// started last has a bar of its own); once the run has gone silent they stand at its last sign of
// life. A running span keeps its lane, as its bar grows over it.
TEST(TimelineLayout, ALiveRunsAxisAndRunningBarsReachItsClock) {
  auto root = span(1, 0, 0, "invoke_agent");
  root.hasEnded = false;
  auto tool = span(3, 31.5, 31.5, "execute_tool", 1);
  tool.endTime = kUnsetSpanEnd;  // as the receiver has it before the end
  tool.events = {event(35, "decode")};
  const Trace t = trace({root, span(2, 1, 31, "chat", 1), tool});
  const TimelineViewModel m(t);
  struct Case {
    const char* what;
    double now, axis;
  };
  const Case cases[] = {{"40 s in", kStart + 40, 40},
                        {"10 min in", kStart + 600, 600},
                        {"silent", kStart + 31.5 + kRunSilenceBeforeNoEnd + 1, 31.5}};
  for (const auto& c : cases) {
    const TimelineLayout l = TimelineLayout::build(m, 600, 1, {}, nullptr, c.now);
    auto of = [&](std::uint64_t id) { return l.layouts()[*l.layoutOf(id)]; };
    EXPECT_DOUBLE_EQ(l.axisLength(), c.axis) << c.what;
    EXPECT_DOUBLE_EQ(of(1).rect.x, 16) << c.what;
    EXPECT_DOUBLE_EQ(of(1).rect.width, 568) << c.what;
    EXPECT_DOUBLE_EQ(of(2).rect.width, 568 * 30 / c.axis) << c.what;
    EXPECT_DOUBLE_EQ(of(3).rect.x, 16 + 568 * 31.5 / c.axis) << c.what;
    EXPECT_DOUBLE_EQ(of(3).rect.width, std::max(2.0, 568 * (c.axis - 31.5) / c.axis)) << c.what;
    EXPECT_NE(of(3).lane, of(1).lane) << c.what;
  }
  // Markers placed once on the axis of 40 s stand where they belong on the longer axis too.
  const TimelineLayout first = TimelineLayout::build(m, 600, 1, {}, nullptr, kStart + 40);
  const TimelineMarkerSources sources = TimelineMarkerSources::of(first, t);
  const TimelineLayout later = TimelineLayout::build(m, 600, 1, {}, &first, kStart + 60);
  const auto kept = buildTimelineEventMarkers(later, t, later.width(), later.usableWidth(), &sources);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_DOUBLE_EQ(kept[0].x, 16 + 568 * 35 / 60.0);
  EXPECT_DOUBLE_EQ(buildTimelineEventMarkers(later, t, later.width(), later.usableWidth())[0].x, kept[0].x);
}

TEST(TimelineLayout, ZeroDurationTraceLastsAMillisecond) {
  TimelineLayout l = TimelineLayout::build(TimelineViewModel(trace({span(1, 0, 0)})), 600, 1);
  EXPECT_DOUBLE_EQ(l.layouts()[0].rect.width, 568);
}

// Zoom 1 fits the whole trace into the pane whatever its width: the last span ends at the
// pane's width less the right padding, and a wider or narrower pane (a resize) moves it along.
TEST(TimelineLayout, ZoomOneFitsTheTraceIntoThePane) {
  Trace t = trace({span(1, 0, 782, "root"), span(2, 700, 782, "last", 1)});
  TimelineViewModel m(t);
  for (double pane : {120.0, 428.0, 599.0, 600.0, 1180.0}) {
    TimelineLayout l = TimelineLayout::build(m, pane, 1);
    EXPECT_DOUBLE_EQ(l.width(), pane) << pane;
    EXPECT_DOUBLE_EQ(l.layouts()[*l.layoutOf(2)].rect.maxX(), pane - 16) << pane;
    EXPECT_DOUBLE_EQ(TimelineLayout::build(m, pane, 2).width(), 2 * pane) << pane;
  }
  // Only a pane narrower than the paddings keeps a floor, so the axis never runs backwards.
  EXPECT_GT(TimelineLayout::build(m, 10, 1).usableWidth(), 0);
}

TEST(TimelineLayout, HitTestPicksTheEarliestOverlappingBarOfItsLane) {
  // Two bars of one lane: a 1 µs bar at 5 s, widened to 2 points, reaching into the next one.
  Trace t = trace({span(1, 0, 10, "root"), span(2, 5, 5.000001, "a", 1), span(3, 5.000001, 6, "b", 1)});
  TimelineLayout l = TimelineLayout::build(TimelineViewModel(t), 400, 1);
  const auto& a = l.layouts()[*l.layoutOf(2)].rect;
  const auto& b = l.layouts()[*l.layoutOf(3)].rect;
  ASSERT_EQ(a.y, b.y);
  ASSERT_LT(b.x, a.maxX());
  const double y = a.midY();
  EXPECT_EQ(l.layouts()[*l.hitTest(a.x + 1.5, y)].span->spanId.id, 2u);   // both contain: the earlier wins
  EXPECT_EQ(l.layouts()[*l.hitTest(a.maxX() + 1, y)].span->spanId.id, 3u);
  EXPECT_FALSE(l.hitTest(a.x - 0.01, y).has_value());
  EXPECT_FALSE(l.hitTest(a.x + 1, a.maxY()).has_value());                  // bottom edge is outside
  EXPECT_FALSE(l.hitTest(a.x + 1, a.y - 3).has_value());                   // the gap between rows
  EXPECT_EQ(l.layouts()[*l.hitTest(a.x + 1, a.y)].span->spanId.id, 2u);  // top edge is inside
  EXPECT_FALSE(l.hitTest(300, 1000).has_value());
}

TEST(TimelineLayout, HitTestAgreesWithALinearSearch) {
  std::vector<zolva::tracekit::TelemetrySpan> spans;
  for (std::uint64_t i = 0; i < 300; ++i) spans.push_back(span(i + 1, double(i % 37) * 0.3, double(i % 37) * 0.3 + double(i % 5) * 0.01));
  TimelineLayout l = TimelineLayout::build(TimelineViewModel(trace(spans)), 900, 1.7);
  for (double y = 10; y < l.height(); y += 3.7)
    for (double x = 0; x < l.width(); x += 1.3) {
      std::optional<std::size_t> linear;
      for (std::size_t i = 0; i < l.layouts().size() && !linear; ++i)
        if (l.layouts()[i].rect.contains(x, y)) linear = i;
      ASSERT_EQ(l.hitTest(x, y), linear) << x << "," << y;
    }
}

TEST(TimelineLayout, CullingKeepsEveryVisibleBar) {
  std::vector<zolva::tracekit::TelemetrySpan> spans;
  for (std::uint64_t i = 0; i < 400; ++i) spans.push_back(span(i + 1, double(i) * 0.05, double(i) * 0.05 + double(i % 9) * 0.2));
  TimelineLayout l = TimelineLayout::build(TimelineViewModel(trace(spans)), 700, 3);
  const TimelineRect view{513, 40, 300, 200};
  std::set<std::size_t> culled, all;
  auto [l0, l1] = l.lanesIn(view.y, view.maxY());
  for (std::size_t lane = l0; lane < l1; ++lane) {
    auto [b0, b1] = l.barsIn(lane, view.x, view.maxX());
    for (std::size_t i = b0; i < b1; ++i) culled.insert(i);
  }
  for (std::size_t i = 0; i < l.layouts().size(); ++i)
    if (l.layouts()[i].rect.intersects(view)) all.insert(i);
  for (std::size_t i : all) EXPECT_TRUE(culled.count(i)) << i;
  EXPECT_LE(culled.size(), all.size() + 2 * (l1 - l0));
}

TEST(TimelineLayout, LabelsColoursAndAccessibility) {
  EXPECT_EQ(timelineBarLabel(std::string(26, 'a')), std::string(26, 'a'));
  EXPECT_EQ(timelineBarLabel(std::string(27, 'a')), std::string(25, 'a') + "\u2026");
  // Characters, not bytes: 27 accented letters made of two code points each.
  std::string accented;
  for (int i = 0; i < 26; ++i) accented += "e\u0301";
  EXPECT_EQ(timelineBarLabel(accented), accented);
  EXPECT_EQ(timelineBarPaletteIndex("db.query"), timelineBarPaletteIndex("db.query"));
  EXPECT_LT(timelineBarPaletteIndex("x"), 4u);
  {
    const Trace t = trace({span(1, 0, 2, "a"), span(2, 0, 1, "b", 1), span(3, 1, 2, "db.query", 1)});
    const TimelineViewModel model(t);
    const TimelineLayout laid = TimelineLayout::build(model, 400, 2);
    ASSERT_EQ(laid.layouts().size(), 3u);
    for (const SpanLayout& l : laid.layouts())
      EXPECT_EQ(l.paletteIndex, timelineBarPaletteIndex(l.span->name)) << l.span->name;
    for (const SpanLayout& l : laid.layouts()) EXPECT_EQ(l.spanId, l.span->spanId.id);
  }

  auto s = span(1, 0, 0.25, "db.query");
  SpanLayout layout{&s, {}, true, true, 0};
  EXPECT_EQ(timelineAccessibilityLabel(layout), "db.query, 250ms, error, slow");
  layout.isCritical = false;
  EXPECT_EQ(timelineAccessibilityLabel(layout), "db.query, 250ms, error");
}

// A bar's label reads its span's length in the shared duration form, as the span tree does, also
// for an end a little before the start (clock skew); a span with OTLP's unset end runs.
TEST(TimelineLayout, AccessibilityLabelsReadSpanLengthsAsEverySurface) {
  struct Case {
    double seconds;
    const char* label;
  };
  const Case cases[] = {{0.328, "step, 328ms"},   {1.08, "step, 1s"},        {1.52, "step, 2s"},
                        {59.999, "step, 1m"},     {125.9, "step, 2m 6s"},    {3725, "step, 1h 2m"},
                        {22 * 3600 + 60 + 19, "step, 22h 1m"},               {-0.005, "step, 0ms"}};
  for (const auto& c : cases) {
    auto s = span(1, 10, 10 + c.seconds, "step");
    EXPECT_EQ(timelineAccessibilityLabel(SpanLayout{&s, {}, false, false, 0}), c.label) << c.seconds;
  }
  auto received = span(1, 10, 10, "step");
  received.endTime = kUnsetSpanEnd;
  EXPECT_EQ(timelineAccessibilityLabel(SpanLayout{&received, {}, false, false, 0}), "step, running");
}

TEST(TimelineLayout, ZoomSteps) {
  struct Case { double from; double in, out; };
  for (Case c : {Case{1, 1.25, 0.8}, Case{4.5, 5, 3.6}, Case{5, 5, 4}, Case{0.55, 0.6875, 0.5}, Case{0.5, 0.625, 0.5}}) {
    EXPECT_DOUBLE_EQ(timelineZoomIn(c.from), c.in) << c.from;
    EXPECT_DOUBLE_EQ(timelineZoomOut(c.from), c.out) << c.from;
  }
  double z = 1;
  std::vector<double> ins;
  for (int i = 0; i < 9; ++i) ins.push_back(z = timelineZoomIn(z));
  EXPECT_EQ(ins, (std::vector<double>{1.25, 1.5625, 1.953125, 2.44140625, 3.0517578125, 3.814697265625, 4.76837158203125, 5, 5}));
  EXPECT_DOUBLE_EQ(timelineZoomMagnified(1, 2), 2);
  EXPECT_DOUBLE_EQ(timelineZoomMagnified(2, 2), 4);
  EXPECT_DOUBLE_EQ(timelineZoomMagnified(4, 2), 5);
  EXPECT_DOUBLE_EQ(timelineZoomMagnified(1, 0.1), 0.5);
  for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY)}) EXPECT_DOUBLE_EQ(timelineZoomMagnified(1.5, bad), 1.5) << bad;
}

}  // namespace
