/*
 * Checks the figures and texts of the fleet screen: grades, deltas, sparklines, runtime shares,
 * ages and the hero tiles. The functions are static and take plain values, so most tests are
 * tables of inputs and expected results. heroTiles brings the pieces together, turning a metrics
 * object into tiles with text, grade, trend points and delta. Latencies enter in seconds and are
 * shown and graded in milliseconds. A figure without samples reads as a dash, which keeps it apart
 * from a real zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"

namespace skorvel {
namespace {

using F = FleetScreenFigures;
using Sev = ObservatoryThresholdSeverity;
using Tone = FleetDeltaText::Tone;
// NaN compares unequal even to itself, so results for it are checked through the returned text or
// an empty value.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(FleetScreenFiguresTest, GradesAtTheThresholdsInclusive) {
  struct Case {
    double value, warning, critical;
    Sev expected;
    // Null where the row checks the grade alone; the text is the rate as a percentage with two
    // decimals.
    const char* text;
  };
  const Case cases[] = {
      {0.0099, F::errorRateWarning, F::errorRateCritical, Sev::nominal, "0.99"},
      {0.01, F::errorRateWarning, F::errorRateCritical, Sev::warning, "1.00"},
      {0.025, F::errorRateWarning, F::errorRateCritical, Sev::critical, "2.50"},
      {199.9, F::ttftWarningMs, F::ttftCriticalMs, Sev::nominal, nullptr},
      {200, F::ttftWarningMs, F::ttftCriticalMs, Sev::warning, nullptr},
      {350, F::ttftWarningMs, F::ttftCriticalMs, Sev::critical, nullptr},
      {599.9, F::e2eWarningMs, F::e2eCriticalMs, Sev::nominal, nullptr},
      {600, F::e2eWarningMs, F::e2eCriticalMs, Sev::warning, nullptr},
      {1200, F::e2eWarningMs, F::e2eCriticalMs, Sev::critical, nullptr},
  };
  for (const auto& c : cases) {
    // The grade uses the unrounded value and a threshold belongs to the higher grade: 199.9 is
    // nominal, 200 is a warning.
    EXPECT_EQ(F::grade(c.value, c.warning, c.critical), c.expected) << c.value;
    if (c.text) {
      EXPECT_EQ(F::errorRateText(c.value), c.text);
    }
  }
  // A session's latency in seconds: absent is nominal, the thresholds in milliseconds hold.
  EXPECT_EQ(F::ttftGrade(std::nullopt), Sev::nominal);
  EXPECT_EQ(F::ttftGrade(0.1999), Sev::nominal);
  EXPECT_EQ(F::ttftGrade(0.35), Sev::critical);
  EXPECT_EQ(F::e2eGrade(std::nullopt), Sev::nominal);
  EXPECT_EQ(F::e2eGrade(0.6), Sev::warning);
  EXPECT_EQ(F::e2eGrade(0.5999), Sev::nominal);
  EXPECT_EQ(F::millisecondsText(0.1999), "200");  // shows 200, graded nominal above
  // 0.0005 s is 0.5 ms, which rounds to 1.
  EXPECT_EQ(F::millisecondsText(0.0005), "1");     // halves away from zero
  EXPECT_EQ(F::millisecondsText(nan), "\u2014");
  EXPECT_EQ(F::millisecondsText(1e300), "\u2014");
  EXPECT_EQ(F::errorRateText(inf), "\u2014");
}

TEST(FleetScreenFiguresTest, DeltaLines) {
  struct Case {
    double delta;
    const char* suffix;
    bool hero;
    FleetDeltaText expected;
  };
  // The sign shows in the arrow and the text holds the size alone. Very small changes such as 0.04
  // are neutral. That is decided before rounding, so 0.4 ms still gets an arrow and a tone
  // although it reads 0ms. Percentages have two decimals on hero tiles and none in secondary
  // cells.
  const Case cases[] = {
      // Hero tiles: a rise is unfavourable.
      {0.4, "%", true, {"\u2191", "0.40%", Tone::unfavourable}},
      {-0.4, "%", true, {"\u2193", "0.40%", Tone::favourable}},
      {0.04, "%", true, {"\u2014", "0.04%", Tone::neutral}},
      {-18, "ms", true, {"\u2193", "18ms", Tone::favourable}},
      {22, "ms", true, {"\u2191", "22ms", Tone::unfavourable}},
      {0.4, "ms", true, {"\u2191", "0ms", Tone::unfavourable}},
      {0.04, "ms", true, {"\u2014", "0ms", Tone::neutral}},
      {18.5, "ms", true, {"\u2191", "19ms", Tone::unfavourable}},
      {nan, "ms", true, {"\u2014", "\u2014", Tone::neutral}},
      // Secondary cells: a rise is favourable, whole percentages.
      {18, "%", false, {"\u2191", "18%", Tone::favourable}},
      {-4, "%", false, {"\u2193", "4%", Tone::unfavourable}},
      {0.04, "%", false, {"\u2014", "0%", Tone::neutral}},
  };
  for (const auto& c : cases) {
    // The last argument sets the meaning of a rise: true makes it unfavourable, false favourable.
    const auto got = c.hero ? F::heroDelta(c.delta, c.suffix, true) : F::secondaryDelta(c.delta, c.suffix, false);
    EXPECT_EQ(got, c.expected) << c.delta << c.suffix;
  }
}

TEST(FleetScreenFiguresTest, SparklinePointsAndVertices) {
  using V = std::vector<double>;
  EXPECT_EQ(F::sparklinePoints(V{}), V{});
  EXPECT_EQ(F::sparklinePoints(V{1}), V{});
  // Two finite values are the least that make a line, so one number beside a NaN gives no points.
  EXPECT_EQ(F::sparklinePoints(V{1, nan}), V{});
  EXPECT_EQ(F::sparklinePoints(V{nan, nan, nan}), V{});
  // Values are scaled from the lowest to the highest: 4 lies halfway between 2 and 6 and becomes
  // 0.5.
  EXPECT_EQ(F::sparklinePoints(V{2, 4, 6}), (V{0, 0.5, 1}));
  // A flat series has a range of zero, so it maps to 0 throughout instead of being divided by that
  // range.
  EXPECT_EQ(F::sparklinePoints(V{5, 5, 5}), (V{0, 0, 0}));
  EXPECT_EQ(F::sparklinePoints(V{2, inf, 4}), (V{0, 1}));
  EXPECT_TRUE(F::sparklineVertices(V{0.5}, 100, 20).empty());
  // Points spread evenly over the width, and y is flipped because it grows downwards: 0 lands on
  // the bottom edge at 20 and 1 at the top. In the next case 0.5 falls at 60 of 120 across and 14
  // of 28 down.
  EXPECT_EQ(F::sparklineVertices(V{0, 1}, 100, 20), (std::vector<F::Vertex>{{0, 20}, {100, 0}}));
  EXPECT_EQ(F::sparklineVertices(V{0, 0.5, 1}, 120, 28), (std::vector<F::Vertex>{{0, 28}, {60, 14}, {120, 0}}));
}

TEST(FleetScreenFiguresTest, AgentsSubtitleAndRuntimeTexts) {
  ThroughputDeltas t;
  EXPECT_EQ(F::agentsSubtitle(t), "metadata unavailable");
  // Each count depends on its own flag. Without the flag a dash stands in, and with neither flag
  // the whole line is replaced.
  t.hasToolTelemetry = true;
  t.uniqueTools = 14;
  EXPECT_EQ(F::agentsSubtitle(t), "14 tools \u00B7 \u2014 models");
  t.hasToolTelemetry = false;
  t.hasModelTelemetry = true;
  t.uniqueModels = 6;
  EXPECT_EQ(F::agentsSubtitle(t), "\u2014 tools \u00B7 6 models");

  EXPECT_EQ(F::runtimeCountLine({}), "Awaiting traces");
  std::vector<RuntimeStats> one{{TraceRuntimeFilter::mlx, 1}};
  // The first number is the sum of traces, with its noun in the singular for one; the second is
  // the number of runtimes.
  EXPECT_EQ(F::runtimeCountLine(one), "1 trace \u00B7 1");
  EXPECT_EQ(F::runtimeShare(1, 1), "100%");
  std::vector<RuntimeStats> three{{TraceRuntimeFilter::mlx, 1000}, {TraceRuntimeFilter::ollama, 200}, {TraceRuntimeFilter::coreML, 34}};
  EXPECT_EQ(F::runtimeCountLine(three), "1,234 traces \u00B7 3");
  std::vector<RuntimeStats> split{{TraceRuntimeFilter::mlx, 6}, {TraceRuntimeFilter::ollama, 3}, {TraceRuntimeFilter::coreML, 1}};
  // Widths follow the share of all traces: 6 of 10 on 500 is 300.
  EXPECT_EQ(F::runtimeSegmentWidths(split, 500), (std::vector<double>{300, 150, 50}));
  EXPECT_EQ(F::runtimeShare(6, 10), "60%");
  EXPECT_EQ(F::runtimeShare(3, 10), "30%");
  EXPECT_EQ(F::runtimeShare(1, 10), "10%");
  std::vector<RuntimeStats> tiny{{TraceRuntimeFilter::mlx, 9999}, {TraceRuntimeFilter::ollama, 1}};
  // One trace in 10,000 would be 0.05 wide, so a minimum of 2 keeps the segment visible; the share
  // text still rounds to 0%.
  EXPECT_EQ(F::runtimeSegmentWidths(tiny, 500)[1], 2);
  EXPECT_EQ(F::runtimeShare(1, 10000), "0%");

  // The badge needs a rate above 0.001, not equal to it. NaN fails that comparison and gives no
  // badge.
  EXPECT_EQ(F::runtimeErrorBadge(0.001), std::nullopt);
  EXPECT_EQ(F::runtimeErrorBadge(0.0011), "ERR 0.1%");
  EXPECT_EQ(F::runtimeErrorBadge(0.25), "ERR 25.0%");
  EXPECT_EQ(F::runtimeErrorBadge(nan), std::nullopt);
  EXPECT_EQ(F::grouped(1234), "1,234");
  EXPECT_EQ(F::grouped(512), "512");
  EXPECT_EQ(F::fixed(42.6, 1), "42.6");
  EXPECT_EQ(F::fixed(0, 1), "0.0");
}

TEST(FleetScreenFiguresTest, RelativeAgesAndCountSubtitle) {
  const Date now = 1000000;
  // Ages are cut off, not rounded, and change unit exactly at 60, 3600 and 86400 seconds: 3599 is
  // still 59m. A time in the future, here by 25 seconds, reads 0s.
  const std::pair<double, const char*> ages[] = {{59.9, "59s"}, {60, "1m"},     {3599, "59m"}, {3600, "1h"},
                                                 {86399, "23h"}, {86400, "1d"}, {0, "0s"},     {-25, "0s"}};
  for (const auto& [age, text] : ages) EXPECT_EQ(F::relativeAge(now - age, now), text) << age;
  EXPECT_EQ(F::relativeAge(nan, now), "\u2014");

  EXPECT_EQ(F::sessionsCountSubtitle(2, 5, true, "Ctrl+F"), " \u00B7 2 of 5 \u00B7 Ctrl+F to focus search");
  // With all five shown, the "of" form is dropped even though the flag is still true.
  EXPECT_EQ(F::sessionsCountSubtitle(5, 5, true, "Ctrl+F"), " \u00B7 5 active \u00B7 click to inspect");
  EXPECT_EQ(F::sessionsCountSubtitle(0, 0, false, "Ctrl+F"), " \u00B7 0 active \u00B7 click to inspect");
}

// Which window has samples decides what a latency tile reads: its value, grade, trend and delta.
TEST(FleetScreenFiguresTest, HeroTilesOfFiguresWithAndWithoutSamples) {
  struct Case {
    const char* name;
    std::optional<double> ttft, ttftDelta;
    bool previousWindow;
    std::vector<std::optional<double>> trend;
    std::string value;
    Sev severity;
    std::size_t points;
    std::optional<double> delta;
  };
  // The third case has data in the previous window but no TTFT samples there, so it gets no delta.
  // One trend sample gives 0 points, as a line needs two. In the last case -0.02 s becomes a delta
  // of -20 ms.
  const Case cases[] = {
      {"no samples anywhere", std::nullopt, std::nullopt, true, {std::nullopt, std::nullopt}, "\u2014", Sev::nominal, 0, std::nullopt},
      {"one sample, previous empty", 0.4, std::nullopt, false, {std::nullopt, 400.0}, "400", Sev::critical, 0, std::nullopt},
      {"one sample, previous without", 0.25, std::nullopt, true, {250.0, std::nullopt}, "250", Sev::warning, 0, std::nullopt},
      {"samples on both sides", 0.1, -0.02, true, {90.0, std::nullopt, 110.0}, "100", Sev::nominal, 2, -20.0},
  };
  for (const Case& c : cases) {
    MissionControlMetrics m;
    m.ttftP50 = c.ttft;
    m.ttftP50Delta = c.ttftDelta;
    m.hasPreviousWindowData = c.previousWindow;
    m.trends.ttftP50Milliseconds = c.trend;
    const auto tiles = F::heroTiles(m);
    ASSERT_EQ(tiles.size(), 3u);
    const FleetHeroTile& t = tiles[1];
    EXPECT_EQ(t.label, "TTFT P50") << c.name;
    EXPECT_EQ(t.valueText, c.value) << c.name;
    EXPECT_EQ(t.unit, "ms") << c.name;
    // numericValue stays in seconds, while valueText is in milliseconds.
    EXPECT_EQ(t.numericValue, c.ttft) << c.name;
    EXPECT_EQ(t.severity, c.severity) << c.name;
    EXPECT_EQ(t.points.size(), c.points) << c.name;
    ASSERT_EQ(t.delta.has_value(), c.delta.has_value()) << c.name;
    if (c.delta) {
      // Compared with a tolerance, since scaling seconds to milliseconds in floating point need
      // not give exactly -20.
      EXPECT_NEAR(*t.delta, *c.delta, 1e-9) << c.name;
    }
    // The other latency tile has no samples in any case.
    EXPECT_EQ(tiles[2].valueText, "\u2014") << c.name;
    EXPECT_EQ(tiles[2].delta, std::nullopt) << c.name;
  }
}

TEST(FleetScreenFiguresTest, ErrorRateTileAlwaysHasAValueAndItsBaselineFollowsThePreviousWindow) {
  MissionControlMetrics m;
  m.errorRate = 0.5;
  m.errorRateDelta = 0.5;
  m.trends.errorRates = {0, 1};
  EXPECT_EQ(F::heroTiles(m)[0].valueText, "50.00");
  // errorRateDelta is set, but it stays hidden until the previous window is known to have data;
  // then 0.5 appears as 50.
  EXPECT_EQ(F::heroTiles(m)[0].delta, std::nullopt);
  EXPECT_EQ(F::heroTiles(m)[0].points, (std::vector<double>{0, 1}));
  m.hasPreviousWindowData = true;
  EXPECT_EQ(F::heroTiles(m)[0].delta, 50.0);
}

TEST(FleetScreenFiguresTest, DecodeTextIsADashWithoutSamples) {
  ThroughputDeltas t;
  EXPECT_EQ(F::decodeText(t), "\u2014");
  // Zero is a measured speed and is shown as such; a missing value gives the dash.
  t.decodeSpeed = 0;
  EXPECT_EQ(F::decodeText(t), "0.0");
  t.decodeSpeed = 42.26;
  EXPECT_EQ(F::decodeText(t), "42.3");
}

TEST(FleetScreenFiguresTest, SparklineOverAGappedSeriesSkipsTheGaps) {
  using O = std::vector<std::optional<double>>;
  // Gaps are removed before scaling, so 2 and 4 become neighbours at 0 and 1 and no zero is drawn
  // for a gap.
  EXPECT_EQ(F::sparklinePoints(O{std::nullopt, 2.0, std::nullopt, 4.0}), (std::vector<double>{0, 1}));
  EXPECT_EQ(F::sparklinePoints(O{std::nullopt, 2.0}), std::vector<double>{});
}

}  // namespace
}  // namespace skorvel
