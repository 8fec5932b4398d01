#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Services/Inspector/TraceTimeline.h"
#include "Skorvel/Services/Inspector/TraceUI.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using V = TraceTimelineView;
namespace ui = platform::ui;

V::SpanLayout layoutOf(std::string name, double width, bool error = false, bool critical = false) {
  return {makeSpan(1, std::move(name)), ui::Rect(0, 0, width, 20), error, critical};
}

TEST(TraceTimelineView, PlaceholderWithoutLanes) {
  V view;
  auto ops = view.draw(ui::Rect(0, 0, 200, 100));
  ASSERT_EQ(ops.size(), 2u);
  const auto* text = std::get_if<V::DrawText>(&ops[1]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Select a trace to inspect spans");
  EXPECT_EQ(text->rect.x, 100);
  EXPECT_EQ(text->rect.y, 50);
  // A view model without layouts draws the placeholder too.
  const Trace trace = makeTrace({makeSpan(1, "a")});
  view.setViewModel(TimelineLanes{trace, {}}, 400);
  EXPECT_EQ(view.draw(ui::Rect(0, 0, 200, 100)).size(), 2u);
}

TEST(TraceTimelineView, LabelsAndColours) {
  EXPECT_FALSE(V::label(layoutOf("name", 52)));
  EXPECT_EQ(V::label(layoutOf("name", 53)), "name");
  EXPECT_EQ(V::label(layoutOf(std::string(26, 'a'), 100)), std::string(26, 'a'));
  EXPECT_EQ(V::label(layoutOf(std::string(27, 'a'), 100)), std::string(25, 'a') + "\u2026");
  EXPECT_EQ(V::barColor(layoutOf("x", 10, true, true)), TraceUI::systemRedColor);
  EXPECT_EQ(V::barColor(layoutOf("x", 10, false, true)), TraceUI::systemOrangeColor);
  EXPECT_EQ(V::barColor(layoutOf("x", 10)), TraceUI::systemBlueColor);
}

TEST(TraceTimelineView, LayoutLaneBandsAndHits) {
  const Trace trace = makeTrace({makeSpan(1, "root", {}, 0, 10), withParent(makeSpan(2, "child", {}, 5, 10), 1)});
  V view;
  view.setViewModel(TimelineLanes{trace, {{trace.spans()[0]}, {trace.spans()[1]}}}, 232);
  ASSERT_EQ(view.layouts.size(), 2u);
  EXPECT_EQ(view.layouts[0].rect, ui::Rect(16, 16, 200, 20));
  EXPECT_EQ(view.layouts[1].rect, ui::Rect(116, 44, 100, 20));
  EXPECT_TRUE(view.layouts[0].isCritical);
  EXPECT_TRUE(view.layouts[1].isCritical);

  const auto ops = view.draw(ui::Rect(0, 0, 232, 100));
  const auto* band = std::get_if<V::FillRoundedRect>(&ops[2]);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->rect, ui::Rect(16, 42, 200, 24));
  EXPECT_EQ(band->cornerRadius, 6);

  std::vector<std::string> picked;
  view.onSelectSpan = [&](const TelemetrySpan& s) { picked.push_back(s.name); };
  EXPECT_FALSE(view.mouseDown({5, 5}));
  EXPECT_TRUE(view.mouseDown({150, 50}));
  EXPECT_TRUE(view.mouseDown({150, 50}));  // again on the selected bar
  EXPECT_EQ(picked, (std::vector<std::string>{"child", "child"}));
  EXPECT_EQ(view.selectedSpanId, zolva::tracekit::TelemetrySpanId{2});

  // Overlapping bars: the first in order wins.
  view.layouts[1].rect = view.layouts[0].rect;
  EXPECT_EQ(view.hitTest({20, 20})->span.name, "root");

  const auto a11y = view.accessibilityChildren();
  ASSERT_EQ(a11y.size(), 2u);
  EXPECT_EQ(a11y[0].label, "root");
  EXPECT_EQ(a11y[0].role, "cell");
}

TEST(TraceTimelineView, SelectedBarGetsARing) {
  const Trace trace = makeTrace({makeSpan(1, "root", {}, 0, 10)});
  V view;
  view.setViewModel(TimelineLanes{trace, {{trace.spans()[0]}}}, 232);
  view.selectedSpanId = zolva::tracekit::TelemetrySpanId{1};
  int rings = 0;
  for (const auto& op : view.draw(ui::Rect(0, 0, 232, 60))) {
    if (const auto* s = std::get_if<V::StrokeRoundedRect>(&op); s && s->lineWidth == 2) {
      ++rings;
      EXPECT_EQ(s->rect, ui::Rect(15, 15, 202, 22));
    }
  }
  EXPECT_EQ(rings, 1);
}

TEST(TraceTimelineViewController, ShowsHeaderAndForwardsPicks) {
  TraceTimelineViewController controller;
  const Trace trace = makeTrace({makeSpan(1, "root", {}, 0, 10)});
  controller.timelineView.setViewModel(TimelineLanes{trace, {{trace.spans()[0]}}}, 400);
  std::string picked;
  controller.onSelectSpan = [&](const TelemetrySpan& s) { picked = s.name; };
  controller.timelineView.mouseDown({100, 20});
  EXPECT_EQ(picked, "root");
  ui::test::Harness h(controller.view(), {500, 200});
  EXPECT_TRUE(h.findText("Timeline").exists());
}

}  // namespace
}  // namespace skorvel
