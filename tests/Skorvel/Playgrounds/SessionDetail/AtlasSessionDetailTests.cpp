// The atlas design: lane packing, geometry and texts, and the screen over small traces (default
// selection, tap, hover tooltip, the ring under reduce motion, the total's glow).
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/SessionDetail/AtlasSessionDetailView.h"
#include "tests/Skorvel/Playgrounds/SessionDetail/SessionDetailFixtures.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
using Atlas = AtlasSessionDetailView;
using namespace std::chrono_literals;

// Lists the lanes in the order nodes() returns them. The specs below are written in start order,
// so each position in the expected list can be read as the span at that position.
std::vector<std::int64_t> lanes(const std::vector<SpanSpec>& spans) {
  std::vector<std::int64_t> out;
  for (const auto& node : Atlas::nodes(fixtureTrace("lanes", spans))) out.push_back(node.lane);
  return out;
}

TEST(AtlasLayout, PacksLanesGreedilyInStartOrder) {
  // Disjoint spans share lane 0; touching ones too.
  EXPECT_EQ(lanes({{.id = 1, .start = 0, .end = 1}, {.id = 2, .start = 2, .end = 3}, {.id = 3, .start = 3, .end = 4}}),
            (std::vector<std::int64_t>{0, 0, 0}));
  // Six overlapping fill 0 to 5; a 7th (index 6) goes to 0 and an 8th to 1, each taking the lane's end.
  std::vector<SpanSpec> busy;
  // Starts run from 0.00 to 0.07 and every end is 10, so no lane is free again when a later span
  // arrives. That forces the overflow rule for the last two.
  for (std::uint64_t i = 0; i < 8; ++i) busy.push_back({.id = i + 1, .start = 0.01 * double(i), .end = 10});
  EXPECT_EQ(lanes(busy), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 0, 1}));
  // A short 7th span in lane 0 frees it before the long first span would have.
  busy.resize(6);
  // With six lanes busy until 10, this span overflows into lane 0 and sets the lane's end to 0.6.
  // The next one starts at 0.7 and finds lane 0 free. Had the lane kept its old end of 10, the
  // eighth span would have gone to lane 1, as in the case above.
  busy.push_back({.id = 7, .start = 0.5, .end = 0.6});
  busy.push_back({.id = 8, .start = 0.7, .end = 0.8});
  EXPECT_EQ(lanes(busy), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 0, 0}));

  // The second span ends 0.3 s before it starts. Its duration is held at 0 rather than going
  // negative, and the radius then falls to its minimum.
  auto nodes = Atlas::nodes(fixtureTrace("backwards", {{.id = 1, .start = 0, .end = 1}, {.id = 2, .start = 0.5, .end = 0.2}}));
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[1].durationSeconds, 0);
  EXPECT_EQ(Atlas::radius(nodes[1]), 6);
}

TEST(AtlasLayout, RadiusPositionTooltipAndTexts) {
  struct Case {
    double ms, radius;
  };
  // The expected radii fit 6 * log10(ms + 1): 9 ms gives 6 * 1, 999 ms gives 6 * 3, and 100 ms
  // gives 6 * 2.0043 = 12.026. For 0 ms the formula gives 0, and the radius is held at 6 so that
  // the node can still be seen.
  for (const Case& c : {Case{9, 6}, Case{100, 12.026}, Case{999, 18}, Case{0, 6}}) {
    AtlasNode node{.span = {}, .lane = 0, .durationSeconds = c.ms / 1000};
    EXPECT_NEAR(Atlas::radius(node), c.radius, 0.001) << c.ms << " ms";
  }
  // The trace runs from 0 to 2 s and the second span starts at 1 s, so it sits halfway along the
  // 536 wide time axis that begins at x = 22. The spans overlap, which puts them in lanes 0 and 1,
  // with centres 70 apart at 35 and 105.
  const auto trace = fixtureTrace("geo", {{.id = 1, .start = 0, .end = 2}, {.id = 2, .start = 1, .end = 1.5}});
  const auto nodes = Atlas::nodes(trace);
  const ui::Size canvas{Atlas::canvasWidth, Atlas::canvasHeight};
  EXPECT_DOUBLE_EQ(Atlas::position(nodes[0], trace, canvas).x, 22);
  EXPECT_DOUBLE_EQ(Atlas::position(nodes[0], trace, canvas).y, 35);
  EXPECT_DOUBLE_EQ(Atlas::position(nodes[1], trace, canvas).x, 22 + 0.5 * 536);
  EXPECT_DOUBLE_EQ(Atlas::position(nodes[1], trace, canvas).y, 105);
  // A trace of no length has no time axis to divide by. Its nodes stay at the left edge, where a
  // plain division would give NaN.
  const auto instant = fixtureTrace("instant", {{.id = 1, .start = 0, .end = 0}, {.id = 2, .start = 0, .end = 0}});
  for (const auto& node : Atlas::nodes(instant)) EXPECT_DOUBLE_EQ(Atlas::position(node, instant, canvas).x, 22);

  // The tooltip's centre is 12 to the right of the pointer, then held inside the canvas. 200
  // becomes 212, 570 would become 582 and stops at 520, and 0 would become 12 and is raised to 60.
  // The height has a floor of 14.
  EXPECT_EQ(Atlas::tooltipCenter({570, 5}).x, 520);
  EXPECT_EQ(Atlas::tooltipCenter({570, 5}).y, 14);
  EXPECT_EQ(Atlas::tooltipCenter({0, 100}).x, 60);
  EXPECT_EQ(Atlas::tooltipCenter({200, 100}).x, 212);
  // Seconds become whole milliseconds with halves rounded up, so 2.5 reads as 3, 0.4 as 0 and 12.6
  // as 13.
  EXPECT_EQ(Atlas::durationText(0.0025), "3 ms");
  EXPECT_EQ(Atlas::durationText(0.0004), "0 ms");
  EXPECT_EQ(Atlas::durationText(0.0126), "13 ms");
  EXPECT_EQ(Atlas::durationText(std::numeric_limits<double>::infinity()), "\u2014");
  // This value is finite, but its milliseconds fit no 64-bit integer, so it gets the same dash as
  // infinity.
  EXPECT_EQ(Atlas::durationText(1e300), "\u2014");
  // An unknown id and a missing id both give no node. There is no fall back to the first one here.
  EXPECT_EQ(Atlas::selectedNode(nodes, std::string("nomatch")), std::nullopt);
  EXPECT_EQ(Atlas::selectedNode(nodes, std::nullopt), std::nullopt);
  EXPECT_EQ(Atlas::selectedNode(nodes, nodes[1].id())->span.spanId.id, 2u);
}

// Each trace holds one span, so the trace's total is that span's length. The cases lie inside the
// bands and do not fix the exact bounds. A total of 0 is nominal.
TEST(AtlasLayout, TotalGlowsAmberAndRedPastTheThresholds) {
  struct Case {
    double seconds;
    ObservatoryThresholdSeverity severity;
  };
  for (const Case& c : {Case{0.3, ObservatoryThresholdSeverity::nominal}, Case{0.8, ObservatoryThresholdSeverity::warning},
                        Case{1.5, ObservatoryThresholdSeverity::critical}, Case{0, ObservatoryThresholdSeverity::nominal}}) {
    EXPECT_EQ(Atlas::totalSeverity(fixtureTrace("t", {{.id = 1, .start = 0, .end = c.seconds}})), c.severity) << c.seconds;
  }
}

class AtlasScreenTest : public ::testing::Test {
 protected:
  AtlasScreenTest() { ui::test::ensureApplication(); }
  // The three durations, 800, 100 and 200 ms, all differ, so a duration text on screen shows which
  // span is selected. Only tool.call carries an error, and only prompt.build has a kind set here.
  static SessionSummary session() {
    return fixtureSession({.id = "4f1c-9a2e-77b0", .device = "Atlas Phone", .errors = 1,
                           .spans = {{.id = 1, .name = "agent.run", .start = 0, .end = 0.8},
                                     {.id = 2, .parent = 1, .name = "prompt.build", .start = 0.1, .end = 0.2,
                                      .kind = zolva::tracekit::TelemetrySpanKind::server},
                                     {.id = 3, .parent = 1, .name = "tool.call", .start = 0.3, .end = 0.5, .error = true}}});
  }
  static ui::View atlas(SessionSummary s) { return ui::View(Atlas{.session = std::move(s)}); }
};

TEST_F(AtlasScreenTest, OpensOnTheFirstSpanAndATapSelectsAnother) {
  ui::test::Harness h(atlas(session()), {1400, 900});
  EXPECT_TRUE(h.findText("ATLAS").exists());
  EXPECT_TRUE(h.findText("00000000").exists());  // the short trace id (of trace id 42)
  EXPECT_TRUE(h.findText("OLLAMA").exists());
  EXPECT_TRUE(h.findText("agent.run").exists());  // selected at once
  EXPECT_TRUE(h.findText("INTERNAL").exists());
  EXPECT_TRUE(h.findText("800 ms").exists());
  EXPECT_TRUE(h.findText("ROOTS").exists());

  // Nodes are looked up by their accessibility label, name and duration together, because a bare
  // span name is on screen only for the selected or hovered span.
  auto failed = h.findLabel("tool.call \u00B7 200 ms");
  ASSERT_TRUE(failed.exists());
  h.click(failed.frame().center());
  h.advance(300ms);
  EXPECT_TRUE(h.findText("tool.call").exists());
  EXPECT_TRUE(h.findText("200 ms").exists());
  // The name text belongs to the selection, so the old one must vanish when another node is
  // tapped.
  EXPECT_FALSE(h.findText("agent.run").exists());

  // Hovering shows the tooltip; leaving the node hides it.
  auto server = h.findLabel("prompt.build \u00B7 100 ms");
  ASSERT_TRUE(server.exists());
  // At this point tool.call is selected, so the text prompt.build can come only from the tooltip.
  h.hover(server.frame().center());
  h.settle();
  EXPECT_TRUE(h.findText("prompt.build").exists());
  // A point in the corner of the window, away from the node, ends the hover.
  h.hover({5, 5});
  h.settle();
  EXPECT_FALSE(h.findText("prompt.build").exists());
  h.click(server.frame().center());
  h.advance(300ms);
  // The kind and status now belong to the tapped span: SERVER from its kind, and OK because it has
  // no error.
  EXPECT_TRUE(h.findText("SERVER").exists());
  EXPECT_TRUE(h.findText("OK").exists());
}

TEST_F(AtlasScreenTest, ReduceMotionDropsOnlyTheRing) {
  // Gives a yes or no, not a number: whether the host still wants another frame.
  auto ringCount = [](ui::test::Harness& h) {
    // The ring is the only view that keeps animating.
    return h.host().needsFrame();
  };
  ui::EnvironmentValues reduced;
  reduced.reduceMotion = true;
  ui::test::Harness calm(atlas(session()), {1400, 900}, reduced);
  // Two seconds give one-off animations time to end, so a frame still wanted after that points to
  // one that repeats. The moving harness below gets the same time.
  calm.advance(2s);
  EXPECT_FALSE(ringCount(calm));
  EXPECT_TRUE(calm.findText("agent.run").exists());
  // The counterpart with motion allowed. Without it, the check above would also pass if the ring
  // never animated at all.
  ui::test::Harness moving(atlas(session()), {1400, 900});
  moving.advance(2s);
  EXPECT_TRUE(ringCount(moving));
}

// With a single span there is no parent, no second lane and nothing else to select. The screen
// must still open with that span's name and duration shown.
TEST_F(AtlasScreenTest, OneSpanDrawsOneNode) {
  ui::test::Harness h(atlas(fixtureSession({.id = "one", .spans = {{.id = 1, .name = "solo", .start = 0, .end = 0.3}}})),
                      {1400, 900});
  EXPECT_TRUE(h.findText("solo").exists());
  EXPECT_TRUE(h.findText("300 ms").exists());
}

}  // namespace
}  // namespace skorvel::test
