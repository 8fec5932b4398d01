// The quality insights design: the KPI cards select the drilldown, the pills move only their
// highlight, and the chart, failure bar and latency histogram place what they draw.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInsightsVariant.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

TEST(InsightsDesign, CardClickMovesTheDrilldownAndPillsMoveOnlyTheirHighlight) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearInsightsVariant{}), {1620, 940});
  for (const char* text : {"Quality Insights", "Failure breakdown by suite", "Eval runtime, ms buckets", "Last 7 days",
                           "TOP CONTRIBUTORS", "RECENT ACTIVITY", "Replay run completed", "Release Gate", "Safety Regression"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  // The pass-rate card and its drilldown both show 83%.
  EXPECT_EQ(h.findAllText("83%").size(), 2u);
  EXPECT_EQ(h.findAllText("PASS RATE").size(), 2u);
  // Once only: the latency figure is on its card, while the drilldown still shows the pass rate.
  EXPECT_EQ(h.findAllText("1.42s").size(), 1u);

  // Until this click the label belongs to the card alone; the click then brings the drilldown's
  // copy. `front()` needs at least one match.
  h.click(h.findAllText("P95 EVAL LATENCY").front().frame().center());
  h.settle();
  // The counts trade places: latency now shows on its card and in the drilldown, and the pass rate
  // keeps just its card.
  EXPECT_EQ(h.findAllText("1.42s").size(), 2u);
  EXPECT_EQ(h.findAllText("83%").size(), 1u);
  // The contributors do not follow the selection.
  EXPECT_TRUE(h.findText("Tool Use Accuracy").exists());

  // Taken after the click has settled, so that texts still changing with the drilldown cannot be
  // blamed on the pills.
  const auto before = h.allTexts();
  EXPECT_TRUE(h.press("90d"));
  EXPECT_TRUE(h.press("24h"));
  h.settle();
  EXPECT_EQ(h.allTexts(), before);
}

// At the default windows the top contributors' names read whole beside their score bars.
TEST(InsightsDesign, TopContributorsReadWholeAtTheDefaultWindow) {
  ui::test::ensureApplication();
  const std::set<std::string> names{"Release Gate", "Safety Regression", "Tool Use Accuracy"};
  for (const ui::Size size : {ui::Size{1440, 900}, ui::Size{1552, 952}}) {
    SCOPED_TRACE(size.width);
    ui::test::Harness h(ui::View(EvalLinearInsightsVariant{}), size);
    // The same suite names also label the failure breakdown, so the heading's left edge serves to
    // tell the contributors' copies apart.
    const double contributorsX = h.findText("TOP CONTRIBUTORS").frame().minX();
    std::set<std::string> seen;
    for (const auto& t : ui::visibleTexts(h.host())) {
      if (!names.contains(t.text) || t.frame.minX() < contributorsX) continue;
      seen.insert(t.text);
      // `drawnCut` is dereferenced only when the expectation fails, which is when it holds a text;
      // the message is not evaluated otherwise.
      EXPECT_FALSE(t.drawnCut) << t.text << " drawn as " << *t.drawnCut;
    }
    // Without this the loop would pass on a page that shows none of the names.
    EXPECT_EQ(seen, names);
  }
}

TEST(InsightsDesign, AreaChartPoints) {
  const ui::Size size{700, 96};
  const auto drift = insights::areaTrendPoints(info(InsightsKPI::drift).sparklineValues, size);
  // Twelve values span the full width, from x = 0 to 700. The height keeps 4 points free at both
  // ends, so the lowest value lies at 96 - 4 = 92 and the highest at 4; the drift series starts at
  // its lowest and ends at its highest.
  ASSERT_EQ(drift.size(), 12u);
  EXPECT_DOUBLE_EQ(drift.front().x, 0);
  EXPECT_DOUBLE_EQ(drift.front().y, 96 - 4);
  EXPECT_DOUBLE_EQ(drift.back().x, 700);
  EXPECT_DOUBLE_EQ(drift.back().y, 4);
  EXPECT_TRUE(insights::areaTrendPoints({0.5}, size).empty());
  EXPECT_TRUE(insights::areaTrendPoints({}, size).empty());
  // A flat series has no range to divide by and stays on the lower line, 92.
  for (const auto& p : insights::areaTrendPoints({0.7, 0.7, 0.7}, size)) EXPECT_DOUBLE_EQ(p.y, 92);
}

TEST(InsightsDesign, FailureSegments) {
  // Failed runs are grouped by suite: four failures make three segments with counts 2, 1 and 1.
  // The colour comes from the segment's position, not from its suite.
  const auto segments = insights::failureSegments(EvaluationPreviewData::runs());
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].label, "Release Gate");
  EXPECT_EQ(segments[0].count, 2);
  EXPECT_EQ(segments[0].color, LinearPalette::danger);
  EXPECT_EQ(segments[1].label, "Safety Regression");
  EXPECT_EQ(segments[1].color, LinearPalette::warning);
  EXPECT_EQ(segments[2].label, "Latency Budget");
  const auto widths = insights::segmentWidths(segments, 400);
  // Each share of the width loses 2 points: 400 * 2 / 4 - 2 = 198, and 400 * 1 / 4 - 2 = 98 for
  // the other two.
  EXPECT_DOUBLE_EQ(widths[0], 400 / 2.0 - 2);
  EXPECT_DOUBLE_EQ(widths[1], 400 / 4.0 - 2);
  EXPECT_DOUBLE_EQ(widths[2], 400 / 4.0 - 2);
  // The share would be 4 * 1 / 4 - 2 = -1, which the floor raises to 2. Floored segments can
  // therefore add up to more than the given width.
  EXPECT_DOUBLE_EQ(insights::segmentWidths(segments, 4)[1], 2);  // never narrower than 2

  // `auto` makes a copy, so changing the statuses leaves the preview table as it was for other
  // tests.
  auto passed = EvaluationPreviewData::runs();
  for (auto& r : passed) r.status = EvaluationRunStatus::passed;
  EXPECT_TRUE(insights::failureSegments(passed).empty());
  EXPECT_TRUE(insights::segmentWidths({}, 400).empty());

  // A sixth suite takes the first colour again.
  std::vector<EvaluationRunPreview> six;
  // The runs share one id but differ in suite. Grouping by suite gives six segments, which is what
  // makes index 5 below valid.
  for (int i = 0; i < 6; ++i) six.push_back({.id = "r", .suite = "s" + std::to_string(i), .status = EvaluationRunStatus::failed});
  EXPECT_EQ(insights::failureSegments(six)[5].color, LinearPalette::danger);
}

TEST(InsightsDesign, LatencyBars) {
  const auto& buckets = EvalLinearInsightsVariant::latencyBuckets();
  const int most = insights::latencyMaxCount(buckets);
  EXPECT_EQ(most, 22);
  // The fullest bucket gets the height less 16 points, 104 of 120; an empty one still shows as a
  // 2-point bar.
  EXPECT_DOUBLE_EQ(insights::latencyBarHeight(22, most, 120), 120 - 16);
  EXPECT_DOUBLE_EQ(insights::latencyBarHeight(0, most, 120), 2);
  // The marker stands in the middle of its bucket: each is 700 / 7 = 100 wide, so index 3 gives
  // 3.5 * 100 = 350.
  EXPECT_DOUBLE_EQ(insights::latencyMedianX(3, 7, 700), 3.5 * 700 / 7);
  // All-zero counts and no buckets: a floor of 1, so 2-point bars and no division by zero.
  EXPECT_EQ(insights::latencyMaxCount({{"a", 0}, {"b", 0}}), 1);
  EXPECT_EQ(insights::latencyMaxCount({}), 1);
  // A maximum of 0 is passed straight in here, past the floor in latencyMaxCount, and the bar is
  // still 2 points high.
  EXPECT_DOUBLE_EQ(insights::latencyBarHeight(0, 0, 120), 2);
  EXPECT_DOUBLE_EQ(insights::latencyMedianX(3, 0, 700), 0);
}

}  // namespace
}  // namespace skorvel
