// The Classic dashboard on screen over a real application state (a temporary traces folder):
// where its figures come from and when they are recomputed, the live indicator, the tabs, the
// timeframe, the hero variants and reduce motion.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardView.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
// Dates the demo sessions and sets the fixture's clock to the same moment.
constexpr platform::foundation::Date kNow = 1'750'000'000;

// Tests write any trace files first, then call make and settle, and then open the view. That order
// matters because open hands *state to the view's environment, so the state must exist by then.
class ClassicDashboardTest : public AppStateFixture {
 protected:
  void SetUp() override {
    AppStateFixture::SetUp();
    ui::test::ensureApplication();
  }
  void TearDown() override {
    // The view holds the application state through its environment, so the harness goes before the
    // base class tears down.
    harness.reset();
    AppStateFixture::TearDown();
  }
  void open(LinearDashboardView view, bool reduceMotion = false) {
    harness = std::make_unique<ui::test::Harness>(ui::View(view).environment(*state).reduceMotion(reduceMotion),
                                                  ui::Size{1440, 900});
    pump();
  }
  void pump() {
    // Work queued by a frame runs in the next round, and its result is drawn by the advance after
    // it. Three rounds also move the animations on by 1.5 seconds.
    for (int i = 0; i < 3; ++i) {
      manual.runUntilIdle();
      harness->advance(std::chrono::milliseconds(500));
    }
  }
  bool shows(std::string_view text) { return harness->findText(text).exists(); }
  bool showsContaining(std::string_view text) { return harness->findTextContaining(text).exists(); }

  static LinearDashboardView demo() {
    return {.demoMetrics = makeDashboardDemoMetrics(), .demoSessions = makeDashboardDemoSessions(kNow),
            .demoReceiverLive = true};
  }

  // Declared before the harness, so it is destroyed after it.
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::unique_ptr<ui::test::Harness> harness;
};

// At the smallest window the tiles go two rows of three rather than cutting their labels.
TEST_F(ClassicDashboardTest, TileLabelsReadWholeAtTheSmallestWindow) {
  make();
  settle();
  for (const ui::Size size : {ui::Size{1280, 710}, ui::Size{1440, 810}}) {
    harness = std::make_unique<ui::test::Harness>(ui::View(demo()).environment(*state), size);
    pump();
    std::size_t labels = 0;
    for (const auto& t : ui::visibleTexts(harness->host())) {
      if (t.text != "Latency p50" && t.text != "TTFT p50" && t.text != "Tokens / sec") continue;
      ++labels;
      // The message is evaluated only when the check fails, so drawnCut holds a value whenever it
      // is dereferenced.
      EXPECT_FALSE(t.drawnCut) << t.text << " at " << size.width << ": drawn as " << *t.drawnCut;
    }
    // Without this the loop would pass even if none of the labels were on screen.
    EXPECT_GE(labels, 3u) << size.width;  // "TTFT p50" names a chart series too
  }
}

TEST_F(ClassicDashboardTest, DemoInputsShowTheDemoFiguresAndLive) {
  make();
  settle();
  // No trace file was written, so these figures have to come from the demo inputs.
  open(demo());
  EXPECT_TRUE(shows("1,284 traces observed."));
  EXPECT_TRUE(shows("Attention"));
  EXPECT_TRUE(shows("Showing 8 of 9"));
  EXPECT_TRUE(shows("Live"));
  EXPECT_TRUE(shows("Orrin Tablet"));
  EXPECT_TRUE(shows("Request timeline"));
  EXPECT_TRUE(shows("Latency and throughput across last 24 hours"));
  EXPECT_TRUE(shows("87.0%"));
  EXPECT_TRUE(shows("5120 MB"));
}

TEST_F(ClassicDashboardTest, TheLiveDotPulsesBetweenHalfAndFullOpacity) {
  make();
  settle();
  open(demo());
  // The navigation bar's indicator: the dot beside "Live" in its row.
  ui::Element* dot = nullptr;
  // From each "Live" text this climbs to the nearest ancestor with two or more children. It
  // accepts a row of exactly two within the top 48 points, so the same word further down the page
  // is not picked.
  for (auto& live : harness->findAllText("Live")) {
    ui::Element* row = live.element();
    while (row && row->children.size() < 2) row = row->parent;
    if (row && row->children.size() == 2 && row->frame.y < 48) dot = row->children[0].get();
  }
  while (dot && dot->children.size() == 1) dot = dot->children[0].get();  // the circle, under its opacity
  ASSERT_NE(dot, nullptr);
  // The bounds start reversed, so the first sample sets both of them.
  double lowest = 1, highest = 0;
  // Twelve samples 400 ms apart cover 4.8 seconds of the pulse, enough to see it both dim and
  // bright without knowing its phase.
  for (int i = 0; i < 12; ++i) {
    harness->advance(std::chrono::milliseconds(400));
    const double o = ui::test::Found(dot).opacity();
    lowest = std::min(lowest, o), highest = std::max(highest, o);
  }
  EXPECT_LT(lowest, 0.7);
  EXPECT_GT(highest, 0.9);
  EXPECT_GE(lowest, 0.55 - 1e-6);
}

TEST_F(ClassicDashboardTest, WithoutDemoInputsTheTracesGiveTheFiguresAndChangesRecompute) {
  writeFile("800000000001", {span(1, 101, 100, 100.5)});
  // The last argument marks this span as failed. One failure in two traces is an error rate of
  // 0.5, far above the 0.02 where the status turns to danger.
  writeFile("800000000002", {span(2, 201, 200, 200.25, true)});
  make();
  settle();
  ASSERT_EQ(state->traces().size(), 2u);
  open(LinearDashboardView{});
  EXPECT_TRUE(shows("2 traces observed."));
  EXPECT_TRUE(shows("Offline"));
  EXPECT_TRUE(shows("Idle"));
  EXPECT_TRUE(shows("Degraded"));  // one of two traces failed

  // Selecting a trace narrows the metrics to it; clearing brings all back.
  for (const auto& t : state->traces())
    if (!t.hasError()) state->selectTrace(t);
  // The loop picked the trace without an error, so the narrowed error rate is 0 and the status
  // returns to nominal.
  pump();
  EXPECT_TRUE(shows("1 trace observed."));
  EXPECT_TRUE(shows("All systems nominal"));
  state->selectTrace(std::nullopt);
  pump();
  EXPECT_TRUE(shows("2 traces observed."));

  // A new trace on disk changes the count and recomputes.
  writeFile("800000000003", {span(3, 301, 300, 300.1)});
  // Writing the file is not enough here: the reload reads it, settle lets the state finish
  // loading, and pump lets the view pick up the new count.
  state->requestReload();
  settle();
  pump();
  EXPECT_TRUE(shows("3 traces observed."));
}

TEST_F(ClassicDashboardTest, NoTracesShowTheWaitingStates) {
  make();
  settle();
  open(LinearDashboardView{});
  EXPECT_TRUE(shows("Awaiting first trace."));
  EXPECT_TRUE(shows("Awaiting signal"));
  EXPECT_TRUE(shows("Showing 0 of 0"));
  EXPECT_TRUE(shows("No active session"));
  // Zero errors and zero anomalies count as nominal, even while the headline is still waiting for
  // a trace.
  EXPECT_TRUE(shows("All systems nominal"));
}

TEST_F(ClassicDashboardTest, TabsTimeframeAndHeroVariants) {
  make();
  settle();
  open(demo());
  EXPECT_TRUE(shows("1284"));  // the Traces badge, without grouping
  EXPECT_TRUE(harness->press("7D"));
  pump();
  EXPECT_TRUE(shows("Latency and throughput across last 7 days"));
  // Matched as part of a longer text, unlike the exact match above.
  EXPECT_TRUE(showsContaining("LAST 7 DAYS"));

  EXPECT_TRUE(harness->press("Sessions"));
  pump();
  EXPECT_TRUE(shows("1,284 traces observed."));  // the page is otherwise unchanged

  EXPECT_TRUE(harness->press("Command"));
  pump();
  EXPECT_TRUE(shows("TOKENS/SEC"));
  EXPECT_TRUE(shows("42.6"));
  // The headline has to be gone: this variant replaces the prose hero and is not added to it.
  EXPECT_FALSE(shows("1,284 traces observed."));
  EXPECT_TRUE(harness->press("Ambient"));
  pump();
  EXPECT_TRUE(shows("1,284 traces observed."));
  EXPECT_FALSE(shows("TOKENS/SEC"));
}

TEST_F(ClassicDashboardTest, ReduceMotionShowsEveryRowAtOnce) {
  make();
  settle();
  open(demo(), true);
  auto row = harness->findText("Orrin Tablet");
  ASSERT_TRUE(row.exists());
  // Exactly 1 right after opening, so no row is left part way through a fade.
  EXPECT_DOUBLE_EQ(row.opacity(), 1);
  EXPECT_TRUE(harness->press("Ambient"));
  // This settles the harness, not the application state as the fixture's own settle does.
  harness->settle();
  EXPECT_FALSE(shows("TOKENS/SEC"));
  EXPECT_TRUE(shows("1,284 traces observed."));
}

}  // namespace
}  // namespace skorvel::test
