// The release-gate cycle page: its two twelve-value series, the gate bar's 3 : 1 : 1 shares, the
// Gantt bars and the current-day marker, the default span and the page's fixed texts.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/WeightedStack.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearCycleVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

TEST(CycleDesign, SeriesAndGateBarShares) {
  const auto rising = cycle::series(0.3, 0.056, 0.92);
  const auto falling = cycle::series(0.92, -0.056, 0.3);
  ASSERT_EQ(rising.size(), 12u);
  ASSERT_EQ(falling.size(), 12u);
  EXPECT_NEAR(rising.back(), 0.916, 1e-12);
  EXPECT_NEAR(falling.back(), 0.304, 1e-12);
  EXPECT_TRUE(cycle::series(0.3, 0, 0.92).empty());  // no step: no endless series
  EXPECT_EQ(cycle::series(0, 1, 1e9).size(), 1000u);

  const std::vector<double> weights{3, 1, 1};
  const auto shares = ui::weightedShares(304, 2, weights);
  ASSERT_EQ(shares.size(), 3u);
  EXPECT_DOUBLE_EQ(shares[0], 300 * 3 / 5.0);
  EXPECT_DOUBLE_EQ(shares[1], 300 / 5.0);
  EXPECT_DOUBLE_EQ(shares[2], 300 / 5.0);
}

TEST(CycleDesign, GanttBarsMarkerAndDefaultSpan) {
  const double d = 100, width = 8 * d;
  struct Case {
    const char* id;
    double x, w;
  };
  for (const Case& c : {Case{"score", 3, 8 * d - 6}, Case{"safety", 3, 8 * d - 6}, Case{"latency", 2 * d + 3, 6 * d - 6},
                        Case{"drift", 3 * d + 3, 4 * d - 6}}) {
    const auto span = cycle::gateSpan(c.id, 0, 8);
    ASSERT_TRUE(span.has_value()) << c.id;
    const auto bar = cycle::barPlacement(*span, 8, width);
    EXPECT_DOUBLE_EQ(bar.x, c.x) << c.id;
    EXPECT_DOUBLE_EQ(bar.width, c.w) << c.id;
  }
  EXPECT_DOUBLE_EQ(cycle::markerX(5, 8, width), 4.5 * d);
  // A one-day bar on a narrow timeline keeps 8 points.
  EXPECT_DOUBLE_EQ(cycle::barPlacement({4, 4}, 8, 80).width, 8);
  // Names are compared whole: near misses take the default span.
  EXPECT_EQ(cycle::gateSpan("Score", 2, 8), (cycle::DaySpan{3, 8}));
  EXPECT_EQ(cycle::gateSpan(" drift", 0, 8), (cycle::DaySpan{1, 8}));
  // Four unknown gates in a three-day cycle: the fourth starts after the last day and has no bar.
  EXPECT_EQ(cycle::gateSpan("g3", 2, 3), (cycle::DaySpan{3, 3}));
  EXPECT_FALSE(cycle::gateSpan("g4", 3, 3).has_value());

  ui::test::ensureApplication();
  EvalLinearCycleVariant shortCycle;
  shortCycle.cycleDays = 3;
  shortCycle.elapsedDays = 2;
  shortCycle.gates = {{"g1", "One", "a", EvaluationRunStatus::passed, "1"},
                      {"g2", "Two", "b", EvaluationRunStatus::failed, "2"},
                      {"g3", "Three", "c", EvaluationRunStatus::queued, "3"},
                      {"g4", "Four", "d", EvaluationRunStatus::running, "4"}};
  ui::test::Harness h(ui::View(shortCycle), {1620, 940});
  EXPECT_TRUE(h.findText("Four").exists());
  EXPECT_TRUE(h.findText("D3").exists());
  EXPECT_FALSE(h.findText("D4").exists());
}

TEST(CycleDesign, PageTexts) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearCycleVariant{}), {1620, 940});
  for (const char* text : {"Cycle 42 \u00b7 Release Gate", "May 15 \u2192 May 29 \u00b7 8 days remaining", "5d", "4 / 5", "+4.2%",
                           "Velocity 4.2%", "Move next cycle", "SCORE VELOCITY", "Gate", "Value", "Minimum quality score",
                           "Drift warnings", "1.42s", "D1", "D8"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_FALSE(h.findText("D9").exists());
}

}  // namespace
}  // namespace skorvel
