// The analytics dashboard: the id-seeded trend, chart points, repeating gradients, the band's
// totals and a timeframe that moves only its highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceVercelAnalyticsVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

TEST(WorkspaceAnalytics, SeriesAreSeededByTheId) {
  // "ws-dava-ios" sums to 1067: phase 1.8.
  const auto dava = analyticsSeries("ws-dava-ios");
  ASSERT_EQ(dava.size(), 30u);
  // The first point is 38 * (0.6 + 0.5 * sin(phase)). With sin(1.8) near 0.974 that is 38 * 1.087,
  // about 41.30.
  EXPECT_NEAR(dava.front(), 38 * (0.6 + 0.5 * std::sin(1.8)), 1e-9);
  EXPECT_NEAR(dava.front(), 41.30, 0.01);
  EXPECT_NEAR(dava.back(), 162.99, 0.01);
  // The highest value is the last of the 30 points.
  EXPECT_EQ(std::max_element(dava.begin(), dava.end()) - dava.begin(), 29);
  // "ws-orbit" has the phase 2.4 of 35.63 … 184.01.
  const auto orbit = analyticsSeries("ws-orbit");
  EXPECT_NEAR(orbit.front(), 35.63, 0.01);
  EXPECT_NEAR(*std::max_element(orbit.begin(), orbit.end()), 184.01, 0.01);
  EXPECT_NEAR(analyticsSeries("").front(), 22.8, 1e-9);
  // Compared exactly: the same id must give the same curve on each call.
  EXPECT_EQ(analyticsSeries("ws-orbit"), orbit);
  EXPECT_EQ(analyticsSeries("\xff\xfe").size(), 30u);  // bad UTF-8 still gives a curve
}

TEST(WorkspaceAnalytics, ChartPointsSpanTheArea) {
  const auto points = analyticsChartPoints({1, 2, 4}, {200, 92});
  ASSERT_EQ(points.size(), 3u);
  EXPECT_DOUBLE_EQ(points[0].x, 0);
  EXPECT_DOUBLE_EQ(points[2].x, 200);
  EXPECT_DOUBLE_EQ(points[2].y, 4);  // the largest value 4 below the top
  // Of the height of 92, 4 stay free at the top and 4 at the bottom, which leaves 84. The value 1
  // is a quarter of the largest, 4, so y is 92 - 21 - 4 = 67.
  EXPECT_DOUBLE_EQ(points[0].y, 92 - 0.25 * 84 - 4);
  // A single value has no gap to spread over the width, so it sits at the left edge.
  EXPECT_EQ(analyticsChartPoints({7}, {200, 92}).front().x, 0);
  EXPECT_TRUE(analyticsChartPoints({}, {200, 92}).empty());
}

TEST(WorkspaceAnalytics, GradientsRepeatAndTheBandSums) {
  // The gradients repeat after six, so 6 gives the same as 0 and 11 the same as 5.
  EXPECT_EQ(analyticsGradient(6), analyticsGradient(0));
  EXPECT_EQ(analyticsGradient(0), (std::vector<ui::Color>{WorkspaceVercelPalette::blue, WorkspaceVercelPalette::cyan}));
  EXPECT_EQ(analyticsGradient(11), analyticsGradient(5));
  const AnalyticsBand band = analyticsBand();
  EXPECT_EQ(band.workspaces, "6");
  EXPECT_EQ(band.members, "294");
  EXPECT_EQ(band.traces, "47.7M");
  EXPECT_EQ(band.maus, "1.1M");
}

TEST(WorkspaceAnalytics, TimeframeMovesOnlyItsHighlight) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(WorkspaceVercelAnalyticsVariant{}), {1620, 1400});
  // Taken before the press, so the comparison at the end covers all texts, figures included.
  const auto before = h.allTexts();
  for (const char* text : {"Workspace Analytics", "294", "1.1M", "47.7M", "CURRENT", "Active", "17.2K", "TRACES \u00B7 30D"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  // Five of the six workspaces offer "Open"; the current one reads "Active".
  EXPECT_EQ(h.findAllText("Open").size(), 5u);
  ASSERT_TRUE(h.press("1h"));
  EXPECT_EQ(h.allTexts(), before);
}

}  // namespace
}  // namespace skorvel
