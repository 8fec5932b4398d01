// The cycle cards: ring percentages and colours, usage bars, a limit of zero, the scaled trend and
// the header's figures.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearCycleVariant.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

WorkspacePreview usage(std::int64_t traces, std::int64_t traceLimit, std::int64_t mau, std::int64_t mauLimit) {
  WorkspacePreview w = WorkspacePreviewData::workspaces().front();
  w.monthTraces = traces;
  w.monthTraceLimit = traceLimit;
  w.mauUsed = mau;
  w.mauLimit = mauLimit;
  return w;
}

TEST(WorkspaceCycle, RingsOfTheSamplesAreTruncated) {
  const char* rings[] = {"52", "34", "17", "43", "79", "58"};
  const auto& all = WorkspacePreviewData::workspaces();
  ASSERT_EQ(all.size(), 6u);
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(cycleMetrics(all[i]).ringText, rings[i]) << all[i].name;
  const CycleMetrics dava = cycleMetrics(all.front());
  EXPECT_EQ(CycleMetrics::barText(dava.traceRatio), "37%");
  EXPECT_EQ(CycleMetrics::barText(dava.mauRatio), "69%");
  EXPECT_EQ(dava.ringColor, LinearPalette::accent);
}

TEST(WorkspaceCycle, RingColourBands) {
  struct Case {
    std::int64_t used, limit;
    ui::Color color;
  };
  for (const Case& c : {Case{85, 100, LinearPalette::accent}, Case{95, 100, LinearPalette::warning},
                        Case{9'500'001, 10'000'000, LinearPalette::danger}, Case{0, 100, LinearPalette::accent}})
    EXPECT_EQ(cycleMetrics(usage(c.used, c.limit, c.used, c.limit)).ringColor, c.color) << c.used << "/" << c.limit;
}

TEST(WorkspaceCycle, OverfullAndZeroLimits) {
  EXPECT_EQ(CycleMetrics::barText(1.2), "120%");
  EXPECT_EQ(CycleMetrics::barFill(1.2), 1);
  EXPECT_EQ(CycleMetrics::barFill(0.25), 0.25);
  const CycleMetrics over = cycleMetrics(usage(12, 10, 12, 10));
  EXPECT_EQ(over.ringText, "120");
  EXPECT_EQ(over.ringFraction, 1);

  // No ratio: the bar and ring read a dash and are full, the ring in danger.
  const CycleMetrics zero = cycleMetrics(usage(5, 0, 10, 100));
  EXPECT_EQ(CycleMetrics::barText(zero.traceRatio), "\u2014");
  EXPECT_EQ(CycleMetrics::barFill(zero.traceRatio), 1);
  EXPECT_EQ(CycleMetrics::barText(zero.mauRatio), "10%");
  EXPECT_EQ(zero.ringText, "\u2014");
  EXPECT_EQ(zero.ringFraction, 1);
  EXPECT_EQ(zero.ringColor, LinearPalette::danger);
  EXPECT_EQ(cycleMetrics(usage(5, -3, 10, 0)).ringText, "\u2014");
  // A ratio too large for an integer reads a dash rather than an undefined cast.
  EXPECT_EQ(cycleMetrics(usage(INT64_MAX, 1, INT64_MAX, 1)).ringText, "\u2014");
}

TEST(WorkspaceCycle, TrendIsScaledByTraces) {
  const auto& base = WorkspacePreviewData::traceVolumeSeries();
  ASSERT_EQ(base.size(), 30u);
  const auto small = cycleSeries(22'804);
  const auto large = cycleSeries(28'000'000);
  ASSERT_EQ(small.size(), 30u);
  ASSERT_EQ(large.size(), 30u);
  EXPECT_DOUBLE_EQ(small.front(), 38 * 0.4);
  EXPECT_DOUBLE_EQ(large.back(), 168 * 5.6);
}

TEST(WorkspaceCycle, HeaderAndCardsShow) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(WorkspaceLinearCycleVariant{}), {1620, 1400});
  for (const char* text : {"6 cycles", "47.7M", "52", "69%", "37%", "Active", "22.8K", "482.1K", "142", "38", "dava-ios.skorvel.app"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(h.findAllText("Open").size(), 5u);
  EXPECT_EQ(h.findAllText("CURRENT").size(), 1u);
  // The pointer on a card and then off every card: hover comes and goes without a frame pending.
  h.hover(h.findText("Orbit Labs").frame().center());
  h.hover({5, 5});
  h.render(1);
  EXPECT_FALSE(h.host().needsFrame());
}

}  // namespace
}  // namespace skorvel
