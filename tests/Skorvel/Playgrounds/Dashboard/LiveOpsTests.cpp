// The Live Ops design: its sample content, the mini line's shape, the health bar's segments and
// the rail on screen.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Dashboard/LiveOperationsDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/LiveOpsModel.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

// Matching is by exact case, and an unknown or empty text gives no status instead of a default.
TEST(LiveOps, StatusRawValuesAreExact) {
  EXPECT_EQ(liveOpsStatusFromRaw("Healthy"), LiveOpsStatus::healthy);
  EXPECT_EQ(liveOpsStatusFromRaw("Failed"), LiveOpsStatus::failed);
  EXPECT_EQ(liveOpsStatusFromRaw("healthy"), std::nullopt);
  EXPECT_EQ(liveOpsStatusFromRaw(""), std::nullopt);
}

TEST(LiveOps, HealthBarsHaveTheirSpikes) {
  const auto& bars = LiveOpsPreviewData::healthBars();
  ASSERT_EQ(bars.size(), 42u);
  struct Case {
    std::size_t i;
    double healthy, degraded, failed;
  };
  // Bars 0 and 41 show the usual shares. Bar 6 has a failed spike of 0.065 and bar 3 a degraded
  // one of 0.105. The healthy share is what remains, as in 1 - 0.055 - 0.065 = 0.88, so a spike
  // takes its room from there and each bar still sums to 1.
  for (const Case& c : {Case{0, 0.919, 0.055, 0.026}, Case{6, 0.88, 0.055, 0.065}, Case{3, 0.869, 0.105, 0.026},
                        Case{41, 0.919, 0.055, 0.026}}) {
    EXPECT_NEAR(bars[c.i].healthy, c.healthy, 1e-12) << c.i;
    EXPECT_DOUBLE_EQ(bars[c.i].degraded, c.degraded) << c.i;
    EXPECT_DOUBLE_EQ(bars[c.i].failed, c.failed) << c.i;
  }
  for (const auto& b : bars) EXPECT_NEAR(b.healthy + b.degraded + b.failed, 1, 1e-12);
  // Heights are the shares times 40: 1.04, 2.2 and 36.76, together the full 40.
  const auto h = healthBarHeights(bars[0], 40);
  EXPECT_NEAR(h.failed, 1.04, 1e-9);
  EXPECT_NEAR(h.degraded, 2.2, 1e-9);
  EXPECT_NEAR(h.healthy, 36.76, 1e-9);
}

TEST(LiveOps, SampleListsHoldTheirShapes) {
  for (const auto& m : LiveOpsPreviewData::metrics()) {
    // The sessions metric has neither line nor unit, so it leaves the loop before the check for
    // ten points.
    if (m.id == "sessions") {
      EXPECT_TRUE(m.sparkline.empty());
      EXPECT_TRUE(m.unit.empty());
      continue;
    }
    EXPECT_EQ(m.sparkline.size(), 10u) << m.id;
  }
  int negative = 0;
  // The comparison adds 1 for each falling trend and 0 otherwise.
  for (const auto& issue : LiveOpsPreviewData::issues()) negative += issue.trend < 0;
  EXPECT_EQ(negative, 1);
  EXPECT_EQ(LiveOpsPreviewData::incidents().size(), 2u);
  EXPECT_EQ(LiveOpsPreviewData::navItems().size(), 8u);
}

TEST(LiveOps, LineShapeStretchesToItsRectangle) {
  struct Case {
    std::vector<double> values;
    std::vector<ui::Point> points;
  };
  const ui::Rect rect{0, 0, 100, 20};
  // The smallest value sits on the bottom edge, y = 20, and the largest on the top, with x spread
  // evenly. In 1, 3, 2 the 2 is halfway and lands at 10. A single value makes no line. Equal
  // values have no range to divide by and all lie on the bottom.
  for (const Case& c : {Case{{}, {}}, Case{{0.5}, {}}, Case{{0.4, 0.6}, {{0, 20}, {100, 0}}},
                        Case{{0.3, 0.3, 0.3}, {{0, 20}, {50, 20}, {100, 20}}},
                        Case{{1, 3, 2}, {{0, 20}, {50, 0}, {100, 10}}}}) {
    const auto points = lineShapePoints(c.values, rect);
    // Stops here on a wrong count, because the loop indexes both lists.
    ASSERT_EQ(points.size(), c.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, c.points[i].x, 1e-9);
      EXPECT_NEAR(points[i].y, c.points[i].y, 1e-9);
    }
  }
  // Offset rectangles keep their origin.
  EXPECT_EQ(lineShapePoints({0, 1}, ui::Rect{10, 5, 20, 10})[0].x, 10);
  // The smaller value lies on the bottom edge, 5 + 10 = 15.
  EXPECT_EQ(lineShapePoints({0, 1}, ui::Rect{10, 5, 20, 10})[0].y, 15);
}

TEST(LiveOps, TheRailShowsActivityAndIncidents) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(LiveOperationsDashboardView{}), {1440, 900});
  h.settle();
  EXPECT_TRUE(h.findText("Live Activity").exists());
  EXPECT_TRUE(h.findText("Increased model errors").exists());
  EXPECT_TRUE(h.findText("Tool timeout rate elevated").exists());
  EXPECT_TRUE(h.findText("Investigating").exists());
  EXPECT_EQ(h.findAllText("Investigating").size(), 2u);
  // The heading starts inside the strip of kRailWidth at the window's right edge, so it belongs to
  // the rail.
  EXPECT_EQ(h.findText("Live Activity").frame().x > 1440 - LiveOperationsDashboardView::kRailWidth, true);
}

}  // namespace
}  // namespace skorvel
