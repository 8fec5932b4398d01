#include <gtest/gtest.h>

#include <set>

#include "Platform/Host/Alert.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Host/Panels.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/Pages/TraceWorkspace/TraceDiagnosticsView.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceAgentTraceSurface.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceEventTable.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceEventsSurface.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceRouteView.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceTimelineSurface.h"
#include "tests/Skorvel/TraceWorkspace/Views/WorkspaceFixture.h"

namespace {

using namespace workspacetest;
using namespace skorvel;
namespace ui = platform::ui;

// Whether a text belongs to what shows: a fitting choice's candidates not chosen are laid out
// too, at no room, and take no clicks.
bool inChosenCandidate(const ui::test::Found& t) {
  if (t.frame().isEmpty()) return false;
  for (const ui::Element* e = t.element(); e; e = e->parent)
    if (e->hitTestingDisabled) return false;
  return true;
}

// A live run: the root and a tool call not ended, a chat call ended after 30 s.
Trace liveRun() {
  auto root = span(1, 0, 0, "agent.run");
  root.hasEnded = false;
  auto tool = span(3, 31.5, 31.5, "tool.search", 1);
  tool.hasEnded = false;
  return trace({root, span(2, 1, 31, "llm.chat", 1), tool});
}

// Whether a "Running" pill lies left of `caption`, `rise` points above its row: the header's, not
// the span detail's (which has one of its own).
bool pillOnTheRowOf(ui::test::Harness& h, std::string_view caption, double rise) {
  const auto anchor = h.findText(caption);
  if (!anchor.exists()) return false;
  for (const auto& pill : h.findAllText("Running")) {
    const ui::Rect p = pill.frame(), a = anchor.frame();
    // Under the caption's row the pill trails the title; on it, the caption trails the pill.
    const bool leftOf = rise != 0 ? p.x < a.x + 400 : p.maxX() < a.x;
    if (std::abs(p.midY() - (a.midY() + rise)) < 8 && leftOf) return true;
  }
  return false;
}

// The runway's header reads running with the run's time so far, refreshed each second; its bars
// tell screen readers the tool runs, and the ended chat its length.
TEST(TimelineSurface, ALiveRunReadsRunningWithItsTimeSoFar) {
  Workspace w;
  w.app.setTraces({liveRun()});
  FixedSpanRunClock clock(workspacetest::kStart + 40);
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer});
  EXPECT_TRUE(pillOnTheRowOf(h, "Execution runway", -20));  // the title's, above the caption
  EXPECT_TRUE(h.findText("40s\u2026").exists());          // the Duration tile
  EXPECT_FALSE(h.findText("32s").exists());        // not the latest span's time
  EXPECT_TRUE(h.findAccessibilityChild("tool.search, running").has_value());
  EXPECT_TRUE(h.findAccessibilityChild("llm.chat, 30s, slow").has_value());
  SpanRunClock::fix(workspacetest::kStart + 41);
  h.advanceSeconds(1);
  EXPECT_TRUE(h.findText("41s\u2026").exists());
}

TEST(EventsSurface, ALiveRunsHeaderReadsRunning) {
  Workspace w;
  w.app.setTraces({liveRun()});
  FixedSpanRunClock clock(workspacetest::kStart + 40);
  auto& h = w.show(TraceWorkspaceEventsSurface{w.viewer});
  EXPECT_TRUE(pillOnTheRowOf(h, "Trace event stream", 0));
}

// Each workspace installs the main executor: one at a time.
TEST(TimelineSurface, EmptyStatesWithoutATrace) {
  {
    Workspace w;
    auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer});
    EXPECT_TRUE(h.findText("Select a trace").exists());
    EXPECT_TRUE(h.findTextContaining("review span duration lanes").exists());
  }
  Workspace sample;
  sample.app.setTraces({agentTrace(2)});
  auto& s = sample.show(TraceWorkspaceTimelineSurface{std::make_shared<skorvel::TraceViewerPlaygroundState>(skorvel::TraceViewerPlaygroundState::Backing::sample())});
  EXPECT_TRUE(s.findText("Select a trace").exists());
}

TEST(TimelineSurface, RunwayTilesZoomButtonsAndSelection) {
  Workspace w;
  Trace t = agentTrace(6);
  w.app.setTraces({t});
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer});
  EXPECT_TRUE(h.findText("Execution runway").exists());
  EXPECT_TRUE(h.findText("Error").exists());  // one failed tool call
  EXPECT_TRUE(h.findText("6,000").exists());   // tokens
  EXPECT_TRUE(h.findText("15 markers \u2022 " + std::to_string(TimelineViewModel(t).lanes().size()) + " lanes \u2022 zoom 1.0x").exists());
  w.png("timeline-surface.png");
  ASSERT_TRUE(h.press("Zoom in"));
  ASSERT_TRUE(h.press("Zoom in"));
  h.settle();
  EXPECT_DOUBLE_EQ(w.app.timelineZoomScale(), 1.5625);
  EXPECT_TRUE(h.findTextContaining("zoom 1.6x").exists());
  EXPECT_EQ(w.scope.defaults.doubleForKey(SettingsKey::timelineZoomScale), 1.5625);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(h.press("Zoom out"));
  h.settle();
  EXPECT_DOUBLE_EQ(w.app.timelineZoomScale(), 0.5);
  ASSERT_TRUE(h.press("Reset zoom"));
  h.settle();
  EXPECT_TRUE(h.findTextContaining("zoom 1.0x").exists());

  // A bar on the canvas selects its span in the workspace and in the application.
  auto tool = h.findAccessibilityChild("tool.search, 500ms");
  ASSERT_TRUE(tool.has_value());
  ASSERT_TRUE(tool->first.activateAccessibilityChild(tool->second));
  h.settle();
  ASSERT_TRUE(w.app.selectedSpan().has_value());
  EXPECT_EQ(w.viewer->selectedSpanId(), w.app.selectedSpan()->spanId.text());
  EXPECT_EQ(w.viewer->selectedSpanId().size(), 16u);
}

// Beside the open span detail the runway is as narrow as 222 points and, in a 600-point window,
// 373 high: the caption, the tiles' titles and the marker badge read whole, and the canvas keeps
// room for its lanes (the runway scrolls instead).
TEST(TimelineSurface, TheRunwayReadsWholeBesideTheSpanDetail) {
  Workspace w;
  Trace t = agentTrace(6);
  w.app.setTraces({t});
  w.viewer->selectTrace(t.id());
  ui::Binding<double> zoom{[] { return 1.0; }, [](double) {}};
  for (ui::Size size : {ui::Size{222, 373}, ui::Size{363, 533}}) {
    auto& h = w.show(TraceWorkspaceTimelineRunway{w.viewer, 1200, zoom}, size);
    for (const char* text : {"Execution runway", "Duration", "Spans", "Tokens", "Errors", "Markers"}) {
      bool seen = false;
      for (const auto& found : h.findAllText(text)) {
        if (!inChosenCandidate(found)) continue;
        seen = true;
        EXPECT_EQ(found.element()->node->drawnCutText(*found.element()), std::nullopt) << text << " at " << size.width;
      }
      EXPECT_TRUE(seen) << text << " at " << size.width;
    }
    const auto badge = h.findTextContaining("Markers ");
    ASSERT_TRUE(badge.exists());
    EXPECT_EQ(badge.element()->node->drawnCutText(*badge.element()), std::nullopt) << size.width;
    EXPECT_GE(h.findLabel("Trace timeline").frame().height, 110) << size.width;
  }
}

// A lane's label over its lane's first bar takes the bar's room: a root's long name reads whole
// in its wide bar and stays inside it; over a short first bar a label keeps its own 120 points.
TEST(TimelineSurface, ALaneLabelOverItsFirstBarUsesTheBarsRoom) {
  Workspace w;
  const std::string name = "invoke_agent research-planner-with-a-long-name";
  Trace t = trace({span(1, 0, 10, name), span(2, 0, 0.2, "short-first-bar-with-a-long-name", 1), span(3, 5, 6, "child", 1)});
  w.app.setTraces({t});
  w.viewer->selectTrace(t.id());
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer}, {1440, 900});
  auto canvas = h.findLabel("Trace timeline");
  ASSERT_TRUE(canvas.exists());
  auto rootBar = h.findAccessibilityChild(name + ", 10s, slow");
  ASSERT_TRUE(rootBar.has_value());
  const ui::Rect bar = rootBar->first.accessibilityChild(rootBar->second)->frame;
  bool found = false;
  for (const auto& entry : ui::visibleTexts(h.host()))
    if (entry.text == name && entry.frame.midY() > bar.minY() && entry.frame.midY() < bar.maxY()) {
      found = true;
      EXPECT_FALSE(entry.drawnCut.has_value()) << *entry.drawnCut;
      EXPECT_LE(entry.frame.maxX(), bar.maxX());
    }
  EXPECT_TRUE(found);
  const auto shortLabel = h.findText("short-first-bar-with-a-long-name");
  ASSERT_TRUE(shortLabel.exists());
  EXPECT_LE(shortLabel.frame().width, 120);
}

// A click on a bar gives the canvas the keys: the arrows, Home and End step through the bars
// lane by lane, holding at the ends, and scroll the one they select into view.
TEST(TimelineSurface, KeysStepThroughTheBarsAndKeepTheSelectedOneInView) {
  Workspace w;
  Trace t = agentTrace(40);
  w.app.setTraces({t});
  w.viewer->selectTrace(t.id());
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer}, {1100, 700});
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(h.press("Zoom in"));  // wider than the pane
  h.settle();
  auto canvas = h.findLabel("Trace timeline");
  ASSERT_TRUE(canvas.exists());
  const std::size_t bars = canvas.accessibilityChildCount();
  ASSERT_GT(bars, 2u);
  ui::Element* scroll = canvas.element();
  while (scroll && !scroll->node->scrollsContent()) scroll = scroll->parent;
  ASSERT_NE(scroll, nullptr);
  auto shows = [&](std::size_t bar) {
    const ui::Rect f = canvas.accessibilityChild(bar)->frame, pane = scroll->frame;
    // Its leading edge in view (the root's bar is wider than the pane) and its whole height.
    return f.x >= pane.x && f.x < pane.maxX() && f.y >= pane.y && f.maxY() <= pane.maxY();
  };
  ASSERT_TRUE(shows(0));
  ASSERT_FALSE(shows(bars - 1));
  const ui::Rect rootBar = canvas.accessibilityChild(0)->frame;
  h.click({rootBar.x + 10, rootBar.midY()});
  h.settle();
  const std::string first = w.viewer->selectedSpanId();
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  EXPECT_NE(w.viewer->selectedSpanId(), first);
  ASSERT_TRUE(h.key(ui::KeyEquivalent::end));
  h.settle();
  EXPECT_TRUE(shows(bars - 1));
  EXPECT_FALSE(shows(0));
  const std::string last = w.viewer->selectedSpanId();
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  EXPECT_EQ(w.viewer->selectedSpanId(), last);
  ASSERT_TRUE(h.key(ui::KeyEquivalent::home));
  h.settle();
  EXPECT_EQ(w.viewer->selectedSpanId(), first);
  EXPECT_TRUE(shows(0));
  EXPECT_EQ(w.app.selectedSpan()->spanId.text(), first);
}

TEST(TimelineSurface, TraceReloadRebuildsTheLanes) {
  Workspace w;
  w.app.setTraces({agentTrace(6)});
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer});
  ASSERT_TRUE(h.findAccessibilityChild("llm.chat 6, 1s").has_value());
  // Same file id, new content after a reload: no bar of the old content stays.
  w.app.setTraces({agentTrace(2)});
  h.settle();
  EXPECT_FALSE(h.findAccessibilityChild("llm.chat 6, 1s").has_value());
  EXPECT_TRUE(h.findAccessibilityChild("llm.chat 2, 1s").has_value());
}

TEST(TimelineSurface, ManyLanesStayInsideTheWindow) {
  // Forty spans over the same second need forty lanes, more labels than a short window holds.
  Workspace w;
  std::vector<TelemetrySpan> spans{span(1, 0, 2, "root")};
  for (std::uint64_t i = 0; i < 40; ++i) spans.push_back(span(2 + i, 0.5, 1.5, "parallel " + std::to_string(i), 1));
  w.app.setTraces({trace(spans)});
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer}, {1200, 640});
  auto title = h.findText("Execution runway");
  ASSERT_TRUE(title.exists());
  EXPECT_GE(title.frame().y, 0.0);
  EXPECT_LT(title.frame().y, 120.0);
}

// On a runway too narrow for the trace's name, the timeline's and the event stream's titles cut
// it in the middle, so both ends read, and show it whole in the tooltip.
TEST(TimelineSurface, ANarrowRunwayCutsTheTitleInTheMiddle) {
  const std::string name = "invoke_agent travel-planner-with-a-rather-long-itinerary";
  for (int surface = 0; surface < 2; ++surface) {
    SCOPED_TRACE(surface);
    Workspace w;
    w.app.setTraces({trace({span(1, 0, 2, name)})});
    auto& h = surface == 0 ? w.show(TraceWorkspaceTimelineSurface{w.viewer}, {700, 640}) : w.show(TraceWorkspaceEventsSurface{w.viewer}, {700, 640});
    const ui::test::Found* title = nullptr;
    const auto shown = h.findAllText(name);
    for (const auto& t : shown)
      if (t.frame().y < 120 && t.frame().x > 290) title = &t;  // the surface's title, not the trace list's row
    ASSERT_NE(title, nullptr);
    const auto drawn = title->element()->node->drawnCutText(*title->element());
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->starts_with("invoke")) << *drawn;
    EXPECT_TRUE(drawn->ends_with("rary")) << *drawn;
    EXPECT_EQ(title->help(), name);
  }
}

TEST(TimelineSurface, LaneLabelsScrollWithTheirLanes) {
  Workspace w;
  std::vector<TelemetrySpan> spans{span(1, 0, 2, "root")};
  for (std::uint64_t i = 0; i < 40; ++i) spans.push_back(span(2 + i, 0.5, 1.5, "parallel " + std::to_string(i), 1));
  w.app.setTraces({trace(spans)});
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer}, {1200, 640});
  auto barOf = [&](const std::string& name) { return h.findAccessibilityChild(name + ", 1s"); };
  const auto first = barOf("parallel 2");
  ASSERT_TRUE(first.has_value());
  const platform::ui::Rect at = first->first.accessibilityChild(first->second)->frame;
  EXPECT_NEAR(h.findText("parallel 2").frame().midY(), at.midY(), 1.0);

  h.scroll(at.center(), 0, 480);
  h.settle();
  for (const char* name : {"parallel 16", "parallel 20"}) {
    SCOPED_TRACE(name);
    const auto bar = barOf(name);
    ASSERT_TRUE(bar.has_value());
    const auto label = h.findText(name);
    ASSERT_TRUE(label.exists());
    EXPECT_NEAR(label.frame().midY(), bar->first.accessibilityChild(bar->second)->frame.midY(), 1.0);
  }
  // The lanes scrolled out of view take their labels with them.
  EXPECT_FALSE(h.findText("parallel 2").exists());
}

// The ruler's drawing, the innermost element under its label.
platform::ui::Rect rulerAxisFrame(ui::test::Harness& h) {
  platform::ui::Element* e = h.findLabel("Timeline ruler").element();
  while (e && !e->children.empty()) e = e->children.front().get();
  return e ? e->frame : platform::ui::Rect();
}

TEST(TimelineSurface, RulerTicksScrollSidewaysWithTheBars) {
  Workspace w;
  w.app.setTraces({trace({span(1, 0, 2, "root"), span(2, 1, 2, "late", 1)})});
  w.app.setTimelineZoomScale(4);
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer}, {1200, 640});
  auto barX = [&] {
    const auto bar = h.findAccessibilityChild("late, 1s");
    return bar ? bar->first.accessibilityChild(bar->second)->frame.x : -1.0;
  };
  const double before = barX(), axisBefore = rulerAxisFrame(h).x;
  ASSERT_GT(before, 0);

  h.scroll({600, 400}, 300, 0);
  h.settle();
  const double moved = before - barX();
  EXPECT_NEAR(moved, 300, 1.0);
  // A tick stays over the time of the bars beneath it.
  EXPECT_NEAR(axisBefore - rulerAxisFrame(h).x, moved, 0.5);

  // Zooming out clamps the canvas's scroll (at 1.25 the content stays a little wider than the
  // view); the ruler follows the clamped offset, as it does back at the left edge.
  w.app.setTimelineZoomScale(1.25);
  h.settle();
  const double clamped = barX() - rulerAxisFrame(h).x;
  EXPECT_LT(rulerAxisFrame(h).x, axisBefore - 1);
  h.scroll({600, 400}, -2000, 0);
  h.settle();
  EXPECT_NEAR(rulerAxisFrame(h).x, axisBefore, 0.5);
  EXPECT_NEAR(barX() - rulerAxisFrame(h).x, clamped, 0.5);

  // At zoom 1 the whole trace fits: nothing is left to scroll to.
  w.app.setTimelineZoomScale(1);
  h.settle();
  h.scroll({600, 400}, 500, 0);
  h.settle();
  EXPECT_NEAR(rulerAxisFrame(h).x, axisBefore, 0.5);
}

// At zoom 1, in a window of any size and after a resize, the trace's last bar ends inside the
// canvas's pane and the ruler is exactly as wide as the pane.
TEST(TimelineSurface, ZoomOneFitsTheTraceIntoThePane) {
  Workspace w;
  w.app.setTraces({trace({span(1, 0, 782, "root"), span(2, 700, 782, "late", 1)})});
  auto& h = w.show(TraceWorkspaceTimelineSurface{w.viewer}, {1188, 820});
  for (double width : {1188.0, 1600.0, 1000.0}) {
    SCOPED_TRACE(width);
    h.resize({width, 820});
    h.settle();
    auto bar = h.findAccessibilityChild("late, 1m 22s");
    if (!bar) bar = h.findAccessibilityChild("late, 1m 22s, slow");  // on the critical path
    ASSERT_TRUE(bar.has_value());
    const ui::Rect pane = rulerAxisFrame(h);  // at zoom 1 the axis is as wide as the pane
    const ui::Rect end = bar->first.accessibilityChild(bar->second)->frame;
    EXPECT_NEAR(end.maxX(), pane.maxX() - 16, 1.0);  // the right padding
    EXPECT_NEAR(h.findLabel("Timeline ruler").frame().width, pane.width, 0.5);
  }
}

TEST(EventsSurface, ChipsRowsAndTheDetailTab) {
  Workspace w;
  Trace t = agentTrace(3);
  w.app.setTraces({t});
  auto& h = w.show(TraceWorkspaceEventsSurface{w.viewer});
  EXPECT_TRUE(h.findText("Trace event stream").exists());
  EXPECT_TRUE(h.findLabel("All, 9 events").exists());
  EXPECT_TRUE(h.findLabel("Hardware, 3 events").exists());
  EXPECT_FALSE(h.findLabel("Policy, 0 events").exists());
  w.png("events-surface.png");

  ASSERT_TRUE(h.press("Hardware, 3 events"));
  h.settle();
  EXPECT_FALSE(h.findLabel("zolva.stage.decode, Uncategorized, source llama3").exists());
  ASSERT_TRUE(h.findLabel("zolva.hw.thermal, Hardware, source llama3").exists());
  ASSERT_TRUE(h.press("zolva.hw.thermal, Hardware, source llama3"));
  h.settle();
  EXPECT_EQ(w.viewer->selectedTab.peek(), skorvel::TraceViewerPlaygroundState::DetailTab::events);
  EXPECT_EQ(w.viewer->selectedSpanId(), t.orderedSpans()[1].spanId.text());
  EXPECT_TRUE(h.findText("llama3").exists());  // the "Selected span" tile
  ASSERT_TRUE(h.press("All, 9 events"));
  h.settle();
  EXPECT_TRUE(h.findLabel("zolva.first_token, Lifecycle, source planner").exists());
}

// Clicked, the stream takes the keys: End selects the last event (and opens its span), scrolling
// it in; Home goes back to the first; the arrows step and hold at the ends.
TEST(EventsSurface, KeysMoveTheSelectedEventAndKeepItInView) {
  Workspace w;
  Trace t = agentTrace(20);
  w.app.setTraces({t});
  w.viewer->selectTrace(t.id());
  auto& h = w.show(TraceWorkspaceEventsSurface{w.viewer}, {1100, 700});
  const char* first = "zolva.first_token, Lifecycle, source planner";
  ASSERT_TRUE(h.findLabel(first).exists());
  const std::string lastStep = t.orderedSpans()[t.orderedSpans().size() - 2].spanId.text();  // llm.chat 20
  ASSERT_EQ(t.orderedSpans()[t.orderedSpans().size() - 2].name, "llm.chat 20");
  h.click(h.findLabel(first).frame().center());
  h.settle();
  EXPECT_EQ(w.viewer->selectedSpanId(), t.orderedSpans()[0].spanId.text());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::end));
  h.settle();
  EXPECT_EQ(w.viewer->selectedSpanId(), lastStep);
  EXPECT_EQ(w.viewer->selectedTab.peek(), skorvel::TraceViewerPlaygroundState::DetailTab::events);
  EXPECT_FALSE(h.findLabel(first).exists());  // scrolled away to the last row
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  EXPECT_EQ(w.viewer->selectedSpanId(), lastStep);
  ASSERT_TRUE(h.key(ui::KeyEquivalent::home));
  h.settle();
  EXPECT_TRUE(h.findLabel(first).exists());
  EXPECT_EQ(w.viewer->selectedSpanId(), t.orderedSpans()[0].spanId.text());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  EXPECT_EQ(w.viewer->selectedSpanId(), t.orderedSpans()[0].spanId.text());  // the root's second event
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  EXPECT_EQ(w.viewer->selectedSpanId(), t.orderedSpans()[1].spanId.text());
}

// The event table's columns over panel widths (a 558-point panel is the 1100-point window's):
// SOURCE and ATTRIBUTE widen to their texts while EVENT keeps its names whole, then TYPE narrows
// to its badges, the columns shrink to their texts, ATTRIBUTE drops and SOURCE gives way; in the
// narrowest panels (the span detail open beside it) TYPE and then SOURCE step aside whole.
TEST(EventsSurface, ColumnsGiveWayInTurn) {
  const TraceWorkspaceEventTextWidths demo{.type = 80, .event = 140, .source = 140, .attribute = 240};
  struct Case {
    double panel;
    TraceWorkspaceEventTextWidths wanted;
    double type, source, attribute;
  };
  const Case cases[] = {
      {1300, {}, 128, 160, 190},       // nothing measured: the standard widths
      {1300, demo, 128, 160, 240},     // ATTRIBUTE widens to its text
      {866, demo, 128, 160, 240},      // and EVENT still holds its names
      {805, demo, 80, 160, 240},       // TYPE narrows to its badges
      {785, demo, 80, 140, 240},       // SOURCE shrinks to its text
      {760, demo, 80, 140, 0},         // ATTRIBUTE drops
      {558, demo, 80, 140, 0},
      {400, demo, 80, 80, 0},          // SOURCE gives way down to 80
      {363, demo, 0, 80, 0},           // then TYPE steps aside, so EVENT keeps its minimum
      {220, demo, 0, 0, 0},            // and SOURCE after it
  };
  // A prompt as an attribute's preview wants no more than a wide column.
  std::vector<TraceWorkspaceEventItem> items(1);
  const std::string prompt(2000, 'p');
  items[0].name = "gen_ai.content.prompt";
  items[0].source = "chat";
  items[0].attribute = prompt;
  EXPECT_EQ(TraceWorkspaceEventTextWidths::of(items).attribute, TraceWorkspaceEventTextWidths::maximumAttribute);
  for (const Case& c : cases) {
    const auto columns = TraceWorkspaceEventColumns::fitting(c.panel, c.wanted);
    EXPECT_EQ(columns.type, c.type) << c.panel;
    EXPECT_EQ(columns.source, c.source) << c.panel;
    EXPECT_EQ(columns.attribute, c.attribute) << c.panel;
  }
}

// In the page a 1100-point window leaves (the trace list beside the stream), an event's name and
// its source read whole.
TEST(EventsSurface, NamesAndSourcesReadWholeInANarrowPanel) {
  Workspace w;
  auto chat = span(1, 0, 2, "chat llama-3.2-3b-coreml");
  chat.attributes["gen_ai.request.model"] = TelemetryAttributeValue::makeString("llama-3.2-3b-coreml");
  for (const char* stage : {"message_start", "content_block_delta", "message_stop"})
    chat.events.push_back(event(0.5, stage, {{"zolva.token.stage", TelemetryAttributeValue::makeString(stage)}}));
  w.app.setTraces({trace({chat})});
  auto& h = w.show(TraceWorkspaceEventsSurface{w.viewer}, {848, 700});
  for (const char* text : {"content_block_delta", "llama-3.2-3b-coreml"}) {
    const auto shown = h.findAllText(text);
    ASSERT_FALSE(shown.empty()) << text;
    for (const auto& t : shown) {
      if (!inChosenCandidate(t)) continue;
      EXPECT_EQ(t.element()->node->drawnCutText(*t.element()), std::nullopt) << text;
    }
  }
}

// Beside the open span detail the stream is as narrow as 220 points: the header's labels and the
// column titles still read whole (the tiles scroll sideways, TYPE and SOURCE step aside).
TEST(EventsSurface, LabelsAndColumnTitlesReadWholeBesideTheSpanDetail) {
  Workspace w;
  std::vector<TraceWorkspaceEventItem> items(1);
  items[0].name = "message_start";
  items[0].source = "llama-3.2-3b-coreml";
  const TraceWorkspaceEventSummary summary(items);
  for (double width : {220.0, 363.0, 418.0}) {
    const auto columns = TraceWorkspaceEventColumns::fitting(width, {.type = 80, .event = 100, .source = 140});
    auto& h = w.show(ui::VStack(0, {ui::View(TraceWorkspaceEventsHeader{"zolva.session", TraceViewerSample::SpanStatus::ok, summary, "retrieve_context"}),
                                    ui::View(TraceWorkspaceEventTableHeader{columns})}),
                     {width, 300});
    for (const char* text : {"Trace event stream", "Events", "Anomalies", "Hardware", "Policy", "Selected span", "TIME", "EVENT"}) {
      bool seen = false;
      for (const auto& t : h.findAllText(text)) {
        if (!inChosenCandidate(t)) continue;
        seen = true;
        EXPECT_EQ(t.element()->node->drawnCutText(*t.element()), std::nullopt) << text << " at " << width;
      }
      EXPECT_TRUE(seen) << text << " at " << width;
    }
  }
}

TEST(EventsSurface, EmptyStates) {
  {
    Workspace w;
    auto& none = w.show(TraceWorkspaceEventsSurface{w.viewer});
    EXPECT_TRUE(none.findText("Select a trace").exists());
  }
  Workspace quiet;
  quiet.app.setTraces({trace({span(1, 0, 1, "root")})});
  auto& h = quiet.show(TraceWorkspaceEventsSurface{quiet.viewer});
  EXPECT_TRUE(h.findText("No events in this trace").exists());
  EXPECT_TRUE(h.findLabel("All, 0 events").exists());
  EXPECT_TRUE(h.findText("-").exists());
}

TEST(AgentTraceSurface, EmptyWordingFollowsTheReceiverAndEvalSetUsesTheShownTrace) {
  {
    Workspace w;
    auto& h = w.show(TraceWorkspaceAgentTraceSurface{w.viewer});
    EXPECT_TRUE(h.findText("Select a trace").exists());
    w.startReceiver();
    ASSERT_TRUE(w.scope.manual.runUntil([&] { return w.app.isReceiverRunning(); }));
    h.settle();
    EXPECT_TRUE(h.findText("Waiting for spans").exists());
  }

  Workspace e;
  Trace a = agentTrace(2, "2000-a.json", 7), b = agentTrace(3, "3000-b.json", 8);
  e.app.setTraces({a, b});
  e.app.selectTrace(a);
  e.viewer->selectTrace(b.id());
  auto& g = e.show(TraceWorkspaceAgentTraceSurface{e.viewer});
  ASSERT_TRUE(g.press("Create Eval Set"));
  g.settle();
  ASSERT_TRUE(e.app.selectedTrace().has_value());
  EXPECT_EQ(e.app.selectedTrace()->id(), b.id());
}

// The surface draws its rows from its own render model: a trace too large to be prepared on
// selection gets no application flow graph, no span-tree rows and no enrichment from opening the
// surface; its first detail card asks for the enrichment it shows.
TEST(AgentTraceSurface, ALargeTraceIsEnrichedWhenItsFirstCardOpensAndBuildsNoFlowGraph) {
  using namespace std::chrono_literals;
  Workspace w;
  const Trace t = agentTrace(1200);  // 2,401 spans
  ASSERT_GT(t.spanCount(), AppState::eagerSelectionWorkSpanCount);
  w.app.setTraces({t});
  w.app.selectTrace(t);
  w.viewer->selectTrace(t.id());
  auto& h = w.show(TraceWorkspaceAgentTraceSurface{w.viewer});
  ASSERT_TRUE(w.scope.manual.runUntil([&] {
    h.settle();
    return h.findText("llm.chat 1").exists();
  }));
  w.scope.manual.runUntil([] { return false; }, 200ms);  // what the opening started has time to run
  h.settle();
  EXPECT_EQ(w.app.flowGraphModel(), nullptr);
  EXPECT_EQ(w.viewer->liveCacheBuildCounts().spanTree, 0);  // the tree surface's rows
  EXPECT_EQ(w.app.traceEnrichmentOrchestrator().taskCount(), 0u);
  EXPECT_EQ(w.app.cachedEnrichment(t), nullptr);
  EXPECT_FALSE(h.findText("Insight").exists());

  ASSERT_TRUE(h.press("Expand"));
  ASSERT_TRUE(w.scope.manual.runUntil([&] {
    h.settle();
    return h.findText("Insight").exists();
  }));
  EXPECT_NE(w.app.cachedEnrichment(t), nullptr);
  EXPECT_EQ(w.app.flowGraphModel(), nullptr);
  // A second card reuses the snapshot.
  ASSERT_TRUE(h.press("Expand"));
  h.settle();
  EXPECT_EQ(w.app.traceEnrichmentOrchestrator().taskCount(), 0u);
}

// Where the span detail opens over the graph, a click on a step opens it and the graph keeps the
// keyboard: the arrows go on moving the selection, Escape clears it.
TEST(AgentTraceSurface, OpeningTheDetailLeavesTheKeysWithTheGraph) {
  Workspace w;
  const Trace t = agentTrace(4);
  w.app.setTraces({t});
  w.app.selectTrace(t);
  w.viewer->selectTrace(t.id());
  auto& h = w.show(TraceWorkspaceAgentTraceSurface{w.viewer}, {1100, 700});
  ASSERT_TRUE(w.scope.manual.runUntil([&] {
    h.settle();
    return h.findText("llm.chat 1").exists();
  }));
  ASSERT_FALSE(h.findText("Metadata").exists());  // no detail yet
  h.click(h.findText("llm.chat 1").frame().center());
  h.settle();
  ASSERT_TRUE(h.findText("Metadata").exists());
  EXPECT_TRUE(h.findText("llm.chat 1").isInFocusedView());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  ASSERT_TRUE(w.app.selectedSpan().has_value());
  EXPECT_EQ(w.app.selectedSpan()->name, "tool.search");
  EXPECT_TRUE(h.findText("llm.chat 1").isInFocusedView());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::escape));
  h.settle();
  EXPECT_EQ(w.app.agentTraceSelectedNodeID.peek(), std::nullopt);
}

// Hand-written traces often number their spans alike. A step selected and opened in one trace
// stays that trace's: the agent trace of another trace with the same span ids starts at its root,
// as the detail beside it does; the first trace shown again takes its steps back.
TEST(AgentTraceSurface, ASelectedStepBelongsToItsTrace) {
  Workspace w;
  const Trace a = agentTrace(2, "2000-a.json", 7), b = agentTrace(3, "3000-b.json", 8);
  const std::string root = a.orderedSpans().front().spanId.text(), step = "0000000000000002";
  ASSERT_EQ(b.orderedSpans().front().spanId.text(), root);
  w.app.setTraces({a, b});
  w.viewer->selectTrace(a.id());
  auto& h = w.show(TraceWorkspaceAgentTraceSurface{w.viewer}, {1440, 900});
  auto shows = [&](const char* text) {
    return w.scope.manual.runUntil([&] {
      h.settle();
      return h.findText(text).exists();
    });
  };
  ASSERT_TRUE(shows("llm.chat 2"));
  h.click(h.findText("llm.chat 1").frame().center());
  h.settle();
  ASSERT_TRUE(h.key(ui::KeyEquivalent::returnKey));  // opens the step's card
  h.settle();
  ASSERT_EQ(w.viewer->selectedSpanId(), step);
  ASSERT_EQ(w.app.agentTraceSelectedNodeID.peek(), step);
  ASSERT_EQ(w.app.agentTraceExpandedNodeIDs.peek(), std::set<std::string>{step});
  const char* card = "Expanded details for llm.chat 1";
  ASSERT_TRUE(h.findLabel(card).exists());

  w.viewer->selectTrace(b.id());
  ASSERT_TRUE(shows("llm.chat 3"));
  ASSERT_TRUE(w.app.selectedTrace().has_value());
  EXPECT_EQ(w.app.selectedTrace()->id(), b.id());
  EXPECT_EQ(w.viewer->selectedSpanId(), root);
  ASSERT_TRUE(w.app.selectedSpan().has_value());
  EXPECT_EQ(w.app.selectedSpan()->spanId.text(), root);
  EXPECT_EQ(w.app.agentTraceSelectedNodeID.peek(), root);
  EXPECT_TRUE(w.app.agentTraceExpandedNodeIDs.peek().empty());
  EXPECT_FALSE(h.findLabel(card).exists());

  // A step of the first trace chosen again in a new view of it comes back with its card.
  w.viewer->selectTrace(a.id());
  ASSERT_TRUE(shows("llm.chat 2"));
  h.click(h.findText("llm.chat 1").frame().center());
  h.settle();
  ASSERT_TRUE(h.key(ui::KeyEquivalent::returnKey));
  h.settle();
  auto& again = w.show(TraceWorkspaceAgentTraceSurface{w.viewer}, {1440, 900});
  ASSERT_TRUE(w.scope.manual.runUntil([&] {
    again.settle();
    return again.findLabel(card).exists();
  }));
  EXPECT_EQ(w.app.agentTraceSelectedNodeID.peek(), step);
}

// With the span detail open, at the surface widths of a 1440, 1280 and 1100-point window, the
// steps narrow to the graph beside the detail: each keeps its duration pill and its status dot
// (the row's last 16 points) left of the detail, the failed step's red dot too.
TEST(AgentTraceSurface, StepsKeepTheirDurationAndStatusLeftOfTheOpenDetail) {
  Workspace w;
  const Trace t = agentTrace(4);
  w.app.setTraces({t});
  w.app.selectTrace(t);
  w.viewer->selectTrace(t.id());
  w.viewer->openSpan(t.spans()[1].spanId.text());
  auto& h = w.show(TraceWorkspaceAgentTraceSurface{w.viewer}, {1188, 900});
  for (double width : {1188.0, 1028.0, 848.0}) {
    SCOPED_TRACE(width);
    h.resize({width, 900});
    ASSERT_TRUE(w.scope.manual.runUntil([&] {
      h.settle();
      return h.findText("llm.chat 1").exists();
    }));
    ASSERT_TRUE(h.findText("Metadata").exists());
    const double detailLeft = width - TraceViewerPanelWidths::detail;
    for (auto [label, duration] : {std::pair{"agent.run, 7.00s, completed", "7.00s"}, std::pair{"llm.chat 1, 1.20s, completed", "1.20s"},
                                   std::pair{"tool.search, 500ms, error", "500ms"}}) {
      const auto row = h.findLabel(label);
      ASSERT_TRUE(row.exists()) << label;
      EXPECT_LE(row.frame().maxX(), detailLeft) << label;
      std::optional<ui::Rect> pill;
      for (const auto& found : h.findAllText(duration))
        if (found.frame().midY() > row.frame().minY() && found.frame().midY() < row.frame().maxY()) pill = found.frame();
      ASSERT_TRUE(pill.has_value()) << label;
      EXPECT_LE(pill->maxX() + 16, detailLeft) << label;  // the dot and the gap before it
    }
  }
}

// Beside the open detail of a 1440-point window the list stays whole and the graph's first step
// keeps its full 400 points; at 1280 the list stands as its rail until the user shows it, then
// whole beside the detail, the steps still keeping their duration left of the detail.
TEST(AgentTraceSurface, TheListStandsBesideTheOpenDetailOnceShown) {
  Workspace w;
  const Trace t = agentTrace(4);
  w.app.setTraces({t});
  w.app.selectTrace(t);
  w.viewer->selectTrace(t.id());
  w.viewer->openSpan(t.spans()[1].spanId.text());
  auto& h = w.show(TraceWorkspaceAgentTraceSurface{w.viewer}, {1188, 900});
  auto stepsShown = [&] {
    return w.scope.manual.runUntil([&] {
      h.settle();
      return h.findText("llm.chat 1").exists();
    });
  };
  ASSERT_TRUE(stepsShown());
  EXPECT_TRUE(h.findText("TRACES").exists());
  EXPECT_TRUE(h.findText("Metadata").exists());
  const auto root = h.findLabel("agent.run, 7.00s, completed");
  ASSERT_TRUE(root.exists());
  EXPECT_GE(root.frame().minX(), TraceViewerPanelWidths::traces);
  EXPECT_DOUBLE_EQ(root.frame().width, 400);
  h.resize({1028, 900});
  ASSERT_TRUE(stepsShown());
  EXPECT_FALSE(h.findText("TRACES").exists());
  ASSERT_TRUE(h.press("Show trace list"));
  ASSERT_TRUE(stepsShown());
  EXPECT_TRUE(h.findText("TRACES").exists());
  EXPECT_TRUE(h.findText("Metadata").exists());
  const double detailLeft = 1028 - TraceViewerPanelWidths::detail;
  const auto step = h.findLabel("llm.chat 1, 1.20s, completed");
  ASSERT_TRUE(step.exists());
  EXPECT_GE(step.frame().minX(), TraceViewerPanelWidths::traces);
  EXPECT_LE(step.frame().maxX(), detailLeft);
  bool pillInView = false;
  for (const auto& found : h.findAllText("1.20s"))
    if (found.frame().midY() > step.frame().minY() && found.frame().midY() < step.frame().maxY())
      pillInView = found.frame().maxX() + 16 <= detailLeft && found.element()->node->drawnCutText(*found.element()) == std::nullopt;
  EXPECT_TRUE(pillInView);
}

class SavePanel : public platform::host::PanelPresenter {
 public:
  std::optional<std::filesystem::path> answer;
  std::string offeredName;
  void chooseFolder(const platform::host::OpenFolderOptions&, platform::host::Window*, platform::host::PathCompletion done) override { done(std::nullopt); }
  void chooseSaveLocation(const platform::host::SaveOptions& o, platform::host::Window*, platform::host::PathCompletion done) override {
    offeredName = o.nameFieldValue;
    done(answer);
  }
};
class Alerts : public platform::host::AlertPresenter {
 public:
  std::vector<std::string> messages;
  void present(const platform::host::Alert& a, platform::host::Window*, platform::host::AlertCompletion done) override {
    messages.push_back(a.messageText);
    done(0);
  }
};

// At the default window the evidence table's span column holds a tool span's dotted name whole;
// a name longer than the column keeps both ends and reads whole on hover.
TEST(DiagnosticsView, EvidenceSpanNamesReadWholeOrKeepBothEnds) {
  const std::string tool = "tool.call.retrieve_context";
  const std::string longName = "tool.call.retrieve_context_from_the_workspace_knowledge_base_index";
  for (const platform::ui::Size size : {platform::ui::Size{1440, 900}, platform::ui::Size{1552, 952}}) {
    SCOPED_TRACE(size.width);
    Workspace w;
    std::vector<TelemetrySpan> spans{span(1, 0, 3, "zolva.session"), span(2, 0.5, 1, tool, 1), span(3, 1, 2, longName, 1)};
    for (auto& s : spans) s.attributes["zolva.runtime"] = TelemetryAttributeValue::makeString("coreml");
    w.app.setTraces({trace(spans)});
    auto& h = w.show(TraceDiagnosticsView{}, size);
    const auto evidenceTitle = h.findText("Runtime Evidence").frame();
    std::size_t toolRows = 0, longRows = 0;
    for (const auto& t : platform::ui::visibleTexts(h.host())) {
      if (t.frame.minY() < evidenceTitle.maxY()) continue;
      if (t.text == tool) {
        ++toolRows;
        EXPECT_FALSE(t.drawnCut) << *t.drawnCut;
      }
    }
    for (const auto& found : h.findAllText(longName)) {
      if (found.frame().minY() < evidenceTitle.maxY()) continue;
      ++longRows;
      EXPECT_EQ(found.help(), longName);
      const auto drawn = found.element()->node->drawnCutText(*found.element());
      ASSERT_TRUE(drawn.has_value());
      EXPECT_TRUE(drawn->starts_with("tool.")) << *drawn;
      EXPECT_TRUE(drawn->ends_with("index")) << *drawn;
    }
    EXPECT_EQ(toolRows, 1u);
    EXPECT_EQ(longRows, 1u);
  }
}

// In the smallest window (the page 708 points wide) the runtime card takes the room its reason
// needs from the cards whose texts are short, so the reason reads whole.
TEST(DiagnosticsView, TheRuntimeReasonReadsWholeInTheSmallestWindow) {
  Workspace w;
  std::vector<TelemetrySpan> spans{span(1, 0, 3, "zolva.session"), span(2, 0.5, 1, "gen_ai.inference", 1)};
  for (auto& s : spans) s.attributes["zolva.runtime"] = TelemetryAttributeValue::makeString("coreml");
  w.app.setTraces({trace(spans)});
  auto& h = w.show(TraceDiagnosticsView{}, {708, 526});
  for (const char* text : {"high \u00B7 runtime_exact_coreml", "runtime keys found", "zolva.session"}) {
    const auto shown = h.findText(text);
    ASSERT_TRUE(shown.exists()) << text;
    EXPECT_EQ(shown.element()->node->drawnCutText(*shown.element()), std::nullopt) << text;
  }
}

TEST(DiagnosticsView, NoTracesPickerRulesCopyAndExport) {
  {
    Workspace empty;
    auto& e = empty.show(TraceDiagnosticsView{});
    EXPECT_TRUE(e.findText("No traces loaded").exists());
    EXPECT_TRUE(e.findText("None").exists());
    EXPECT_FALSE(e.findText("Copy Trace ID").exists());
  }

  Workspace w;
  Trace older = agentTrace(2, "2000-older.json", 7), newer = agentTrace(3, "3000-newer.json", 8);
  w.app.setTraces({older, newer});
  auto& h = w.show(TraceDiagnosticsView{});
  EXPECT_TRUE(h.findText("Span Linkage").exists());
  EXPECT_TRUE(h.findText("agent.run \u00B7 7 spans").exists());  // the newest trace
  w.png("diagnostics.png");
  w.app.selectTrace(older);
  h.settle();
  EXPECT_TRUE(h.findText("agent.run \u00B7 7 spans").exists());  // the view keeps its own choice
  ASSERT_TRUE(h.press("Use Navigator Selection"));
  h.settle();
  EXPECT_TRUE(h.findText("agent.run \u00B7 5 spans").exists());

  ASSERT_TRUE(h.press("Copy Trace ID"));
  EXPECT_EQ(h.host().pasteboard(), older.traceID().text());
  EXPECT_EQ(h.host().pasteboard().size(), 32u);

  shelltest::fs::path out = w.scope.folder / "export.json";
  auto panel = std::make_shared<SavePanel>();
  panel->answer = out;
  platform::host::setPanelPresenter(panel);
  ASSERT_TRUE(h.press("Export JSON"));
  EXPECT_EQ(panel->offeredName, "trace-diagnostics-agent.run.json");
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"linkDiagnostics\""), std::string::npos);
  EXPECT_LT(text.find("\"appVersion\""), text.find("\"generatedAt\""));  // sorted keys

  auto alerts = std::make_shared<Alerts>();
  platform::host::setAlertPresenter(alerts);
  panel->answer = w.scope.folder;  // a folder cannot be replaced by the file
  ASSERT_TRUE(h.press("Export JSON"));
  EXPECT_EQ(alerts->messages, std::vector<std::string>{"Could not export trace diagnostics."});
  platform::host::setPanelPresenter(nullptr);
  platform::host::setAlertPresenter(nullptr);
}

// A run of `spans` spans under one root; the last `missing` name a parent the trace lacks.
Trace flatRun(std::size_t spans, std::uint64_t traceLo, std::string file, std::size_t missing) {
  std::vector<TelemetrySpan> all{span(1, 0, 100, "agent.run", std::nullopt, traceLo)};
  for (std::uint64_t id = 2; id <= spans; ++id) {
    const double t = double(id) * 0.001;
    all.push_back(span(id, t, t + 0.0005, "step", id + missing > spans ? std::optional<std::uint64_t>(999'999) : 1, traceLo));
  }
  return trace(std::move(all), std::move(file));
}

// Over a large trace the page shows at once, saying it computes the linkage; the snapshot made
// for a trace the page no longer shows is dropped, the one for the trace shown lands, and the
// table lays out only the rows in view.
TEST(DiagnosticsView, ALargeTraceShowsAtOnceAndKeepsOnlyTheSnapshotOfTheTraceShown) {
  Workspace w;
  platform::concurrency::ManualExecutor worker;
  const Trace older = flatRun(12'000, 2, "2000-older.json", 3), newer = flatRun(11'000, 3, "3000-newer.json", 0);
  w.app.setTraces({older, newer});
  auto& h = w.show(TraceDiagnosticsView{.snapshotWorker = &worker});
  EXPECT_TRUE(h.findText("Trace Integrity").exists());
  EXPECT_TRUE(h.findText("Computing span linkage\u2026").exists());
  EXPECT_FALSE(h.findText("Span Linkage").exists());
  EXPECT_FALSE(h.findText("Copy Trace ID").exists());
  w.png("diagnostics-computing.png");

  // The newer trace's snapshot is still being made when the page turns to the older one.
  w.scope.manual.runUntilIdle();
  EXPECT_EQ(worker.readyJobCount(), 1u);
  w.app.selectTrace(older);
  ASSERT_TRUE(h.press("Use Navigator Selection"));
  h.settle();
  w.scope.manual.runUntilIdle();
  EXPECT_TRUE(h.findText("Computing span linkage\u2026").exists());
  EXPECT_EQ(worker.runUntilIdle(), 2u);
  w.scope.manual.runUntilIdle();
  h.settle();

  EXPECT_FALSE(h.findText("Computing span linkage\u2026").exists());
  EXPECT_TRUE(h.findText("roots 1 \u00B7 linked 11996 \u00B7 missing 3 \u00B7 cross-trace 0").exists());
  EXPECT_TRUE(h.findText("12000 spans").exists());
  EXPECT_FALSE(h.findText("11000 spans").exists());
  EXPECT_TRUE(h.findText("Copy Trace ID").exists());
  const std::size_t rows = h.findAllText("step").size();
  EXPECT_GT(rows, 0u);
  EXPECT_LT(rows, 40u);  // a 900-point window holds about 20 rows of 36 points
}

}  // namespace
