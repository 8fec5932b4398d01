// The Observatory wall: cell sizes, number and age texts, the heatmap shares, the latency shape,
// the thermal ticks, the half-circle arc, the summary changes, and the wall over the demo fleet.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryCells.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryModel.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::observatory {
namespace {

namespace ui = platform::ui;
// The fleet's ages and the fixture's clock both come from this instant, so texts such as "1m ago"
// are stable.
const Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ObservatoryModel, CellSizesFollowTheWindow) {
  // A width loses 70 points and is split over four columns: (1280 - 70) / 4 = 302.5. A height
  // loses 100 and is split over three rows: (800 - 100) / 3 = 233.33. At 600 that would be 166.67,
  // so the minimum of 180 applies.
  EXPECT_DOUBLE_EQ(obsCellSize({1280, 800}).width, 302.5);
  EXPECT_NEAR(obsCellSize({1280, 800}).height, 233.333, 1e-3);
  EXPECT_DOUBLE_EQ(obsCellSize({1280, 600}).height, 180);
  EXPECT_DOUBLE_EQ(obsCellSize({60, 100}).width, 0);  // narrower than 70: no negative width
}

TEST(ObservatoryModel, DurationsAgesAndChanges) {
  struct MsCase {
    double seconds;
    const char* text;
  };
  // Durations stay in milliseconds however long they are, so 1.2 reads 1200ms. Halves round up:
  // 0.0005 gives 1ms and 0.0015 gives 2ms. NaN and 1e300 have no usable whole number of
  // milliseconds and read as a dash.
  for (const MsCase& c : {MsCase{0.2346, "235ms"}, MsCase{0.0005, "1ms"}, MsCase{0, "0ms"}, MsCase{0.0004, "0ms"},
                          MsCase{0.0015, "2ms"}, MsCase{1.2, "1200ms"}, MsCase{kNaN, "\u2014"}, MsCase{1e300, "\u2014"}})
    EXPECT_EQ(msString(c.seconds), c.text) << c.seconds;

  struct AgeCase {
    double age;
    const char* text;
  };
  // Hours are the largest unit, so two days read 48h. A future timestamp is not clamped and keeps
  // its minus sign.
  for (const AgeCase& c : {AgeCase{59.9, "59s ago"}, AgeCase{60, "1m ago"}, AgeCase{90, "1m ago"}, AgeCase{3599, "59m ago"},
                           AgeCase{3600, "1h ago"}, AgeCase{86400, "24h ago"}, AgeCase{172800, "48h ago"}, AgeCase{-5, "-5s ago"}})
    EXPECT_EQ(relativeTime(kNow - c.age, kNow), c.text) << c.age;
  EXPECT_EQ(relativeTime(kNaN, kNow), "\u2014");

  struct ChangeCase {
    const char* label;
    double delta;
    const char* text;
    bool good;
  };
  // The label picks both the unit and the good direction. TTFT and E2E read in milliseconds, the
  // others in percent with two decimals; a fall is good for errors and latency, a rise for traces.
  // The sign comes from the raw delta, so -0.00002 still reads -0.00%, while an exact 0 has no
  // sign and does not count as good.
  for (const ChangeCase& c : {ChangeCase{"ERROR RATE", -0.004, "-0.40%", true}, ChangeCase{"TTFT p50", -0.018, "-18ms", true},
                              ChangeCase{"E2E p50", 0.022, "+22ms", false}, ChangeCase{"E2E p50", 0, "0ms", false},
                              ChangeCase{"ERROR RATE", -0.00002, "-0.00%", true}, ChangeCase{"TRACES", 0.05, "+5.00%", true},
                              ChangeCase{"TRACES", -0.05, "-5.00%", false}}) {
    const auto change = kpiChange(c.label, c.delta);
    EXPECT_EQ(change.text, c.text) << c.label << " " << c.delta;
    EXPECT_EQ(change.good, c.good) << c.label << " " << c.delta;
  }

  // The deployed count is raised to at least 1, so 0 of 0 reads 0% and nothing is divided by zero.
  // The share is cut, not rounded, so 2 of 3 is 66%, and it may go past 100%.
  EXPECT_EQ(coverageCaption(3, 4), "OF 4 \u00b7 75%");
  EXPECT_EQ(coverageCaption(0, 0), "OF 1 \u00b7 0%");
  EXPECT_EQ(coverageCaption(5, 4), "OF 4 \u00b7 125%");
  EXPECT_EQ(coverageCaption(2, 3), "OF 3 \u00b7 66%");
  EXPECT_EQ(truncatedText(1240.9), "1240");
  EXPECT_EQ(roundedText(62.5), "63");
  EXPECT_EQ(roundedText(-5), "-5");
}

// Fills only the runtime and the two figures whose product weighs it in the heatmap; the other
// fields keep their defaults.
RuntimeStats stats(TraceRuntimeFilter runtime, std::int64_t traces, double errorRate) {
  return RuntimeStats{.runtime = runtime, .traceCount = traces, .errorRate = errorRate};
}

TEST(ObservatoryModel, HeatmapSharesEachCategoryOverItsFourRuntimes) {
  MissionControlMetrics m;
  m.errorBreakdown = {{ErrorCategory::inferenceTimeout, 10}};
  // A runtime's weight is its traces times its error rate: 40 × 0.05 = 2 for coreML, 20 × 0.1 = 2
  // for ollama and 0 for mlx. The ten timeouts are split by weight, 10 × 2 / 4 = 5 for each of the
  // first two. A runtime without stats, or a category without errors, gives 0.
  m.runtimeBreakdown = {stats(TraceRuntimeFilter::coreML, 40, 0.05), stats(TraceRuntimeFilter::ollama, 20, 0.1),
                        stats(TraceRuntimeFilter::mlx, 10, 0)};
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::coreML, ErrorCategory::inferenceTimeout), 5);
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::ollama, ErrorCategory::inferenceTimeout), 5);
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::mlx, ErrorCategory::inferenceTimeout), 0);
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::llamaCpp, ErrorCategory::inferenceTimeout), 0);
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::coreML, ErrorCategory::oomCrash), 0);
  // A runtime outside the four reads as the first.
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::httpAPI, ErrorCategory::inferenceTimeout), 5);
  // The scale is the category's full count of 10, not the 5 of its largest cell.
  EXPECT_EQ(heatmapScale(m), 10);

  // Halves round away from zero; shares are rounded separately.
  m.errorBreakdown = {{ErrorCategory::oomCrash, 5}, {ErrorCategory::safetyBlock, 7}};
  m.runtimeBreakdown = {stats(TraceRuntimeFilter::coreML, 10, 0.1), stats(TraceRuntimeFilter::ollama, 10, 0.1)};
  // Two equal weights give 2.5 each, and both round to 3, so a row can add up to 6 when there were
  // 5 errors. Code that needs the true total must not sum the cells.
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::coreML, ErrorCategory::oomCrash), 3);
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::ollama, ErrorCategory::oomCrash), 3);
  m.runtimeBreakdown.push_back(stats(TraceRuntimeFilter::mlx, 10, 0.1));
  // With a third equal weight, 7 / 3 = 2.33 rounds to 2, so here the row adds up to less than the
  // real 7.
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::mlx, ErrorCategory::safetyBlock), 2);

  // Errors without any weighted runtime show nowhere; an empty breakdown scales by 1.
  m.runtimeBreakdown = {stats(TraceRuntimeFilter::coreML, 10, 0), stats(TraceRuntimeFilter::httpAPI, 50, 0.5)};
  // The httpAPI weight of 50 × 0.5 = 25 lies outside the four runtimes and is left out. The
  // remaining total is zero, and the share must come back as 0 without dividing by it.
  EXPECT_EQ(heatmapValue(m, TraceRuntimeFilter::coreML, ErrorCategory::oomCrash), 0);
  EXPECT_EQ(heatmapScale(MissionControlMetrics{}), 1);
}

TEST(ObservatoryModel, LatencyShapeThermalTicksAndArc) {
  // The shape climbs to its peak at the fifth bar and then falls to the last. The values are
  // rounded to four decimals, hence the tolerance.
  const double expected[] = {0.32, 0.4745, 0.6291, 0.7836, 0.9382, 0.9073, 0.7527, 0.5982, 0.5073, 0.4482, 0.3891, 0.35};
  const auto bars = latencyBars(0.2, 0.5);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(bars[i], expected[i], 1e-4) << i;
  // Without any latency each bar keeps a sliver of 0.05, so the row does not vanish.
  for (double b : latencyBars(0, 0)) EXPECT_DOUBLE_EQ(b, 0.05);
  const auto tall = latencyBars(0.1, 0.15);
  // When the two latencies lie close together the peak goes past 1, so whoever draws the bars
  // cannot take 1 as their upper limit.
  EXPECT_NEAR(*std::max_element(tall.begin(), tall.end()), 1.058, 1e-3);

  // With a count of zero all 24 ticks are equally low. Any count used below breaks that flat line,
  // and the height then depends on the tick's index.
  for (int i = 0; i < 24; ++i) EXPECT_DOUBLE_EQ(thermalTickShare(i, 0), 0.08);
  EXPECT_DOUBLE_EQ(thermalTickShare(2, 1), 0.9);
  EXPECT_DOUBLE_EQ(thermalTickShare(21, 12), 0.9);
  EXPECT_DOUBLE_EQ(thermalTickShare(0, 1), 0.35);
  EXPECT_DOUBLE_EQ(thermalTickShare(20, 1), 0.35);
  EXPECT_DOUBLE_EQ(thermalTickShare(3, 1), 0.12);

  // The box is twice as wide as it is high, so the arc has radius 120 around the middle of the
  // bottom edge at (120, 120). It runs from the left end over the top to the right end.
  const ui::Rect r{0, 0, 240, 120};
  const auto half = semicircleArcPath(r, 0.5).currentPosition();
  EXPECT_NEAR(half.x(), 120, 1e-6);  // half way ends at the top
  EXPECT_NEAR(half.y(), 0, 1e-6);
  // A share above 1 is held at the full arc, so 1.3 ends at the right end and does not run on
  // below the baseline.
  const auto full = semicircleArcPath(r, 1.3).currentPosition();
  EXPECT_NEAR(full.x(), 240, 1e-6);
  EXPECT_NEAR(full.y(), 120, 1e-6);
  // A negative share or NaN gives an empty path, so no stray dot or broken arc is drawn.
  EXPECT_TRUE(semicircleArcPath(r, -0.05).isEmpty());
  EXPECT_TRUE(semicircleArcPath(r, kNaN).isEmpty());
  EXPECT_NEAR(semicircleArcPath(r, 0.25).pointAtPercent(0).x(), 0, 1e-6);  // starts at the left end
}

TEST(ObservatoryModel, ScatterScale) {
  // No sessions give a scale of 1 on both axes, which leaves something to divide by.
  EXPECT_DOUBLE_EQ(scatterScale({}).e2e, 1);
  EXPECT_EQ(scatterScale({}).errors, 1);
  const auto fleet = MissionControlPlaygroundData::makeFleet(kNow);
  SessionSummary zero = fleet.sessions[0];
  zero.e2e = 0;
  zero.errorCount = 0;
  // A latency of zero is raised to 0.001 for the same reason. Otherwise each axis takes its own
  // maximum over the sessions, 1.2 seconds and 4 errors in the mixed list.
  EXPECT_DOUBLE_EQ(scatterScale({zero}).e2e, 0.001);
  SessionSummary slow = fleet.sessions[1];
  slow.e2e = 1.2;
  slow.errorCount = 4;
  EXPECT_DOUBLE_EQ(scatterScale({zero, slow}).e2e, 1.2);
  EXPECT_EQ(scatterScale({zero, slow}).errors, 4);
}

// Each test gets a fresh fixture, so a change to the fleet cannot reach another test. The clock
// and the fleet are made before the constructor body runs, and the application exists before a
// test builds its first harness.
struct ObservatoryFixture : ::testing::Test {
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::shared_ptr<MissionControlDemoFleet> fleet =
      std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
  ObservatoryFixture() { ui::test::ensureApplication(); }
  // The view gets three pointers that share ownership of the fleet, so the wall may outlive the
  // fixture's own handle.
  ui::View wall(bool live = true) {
    return ui::View(ObservatoryMissionControlView{.metrics = {fleet, &fleet->metrics}, .sessions = {fleet, &fleet->sessions},
                                                  .notable = {fleet, &fleet->notable}, .receiverLive = live});
  }
};

TEST_F(ObservatoryFixture, WallShowsTheDemoFleet) {
  ui::test::Harness h(wall(), {1280, 800});
  // One text from many cells is enough to show that each is wired to its figure. The coverage is
  // 147 of 200, or 73.5%, which is cut to 73%.
  for (const char* text : {"OBSERVATORY \u00b7 FLEET TELEMETRY", "147/200", "OF 200 \u00b7 73%", "412ms", "% PEAK", "78", "86%",
                           "-0.40%", "-18ms", "+22ms", "4 FLAGGED", "LIVE", "RUNTIME \u00d7 CAT", "2.80%", "142ms", "438ms",
                           "1240", "62%", "EVENTS LOGGED"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findLabel("critical").exists());

  // Every cell is 302.5 × 233.33 in a 1280 × 800 window.
  const auto coverage = h.findText("FLEET COVERAGE");
  ASSERT_TRUE(coverage.exists());
  const auto summary = h.findText("SUMMARY");
  ASSERT_TRUE(summary.exists());
  const auto cov = coverage.frame();
  const auto last = summary.frame();
  // The two labels sit at the same place within their cells, so their distance is that of the
  // cells: three columns of 312.5 make 937.5 points across, and two rows of 243.33 make 486.67
  // down. The tolerance leaves room for rounding to whole points.
  EXPECT_NEAR(last.x - cov.x, 3 * (302.5 + 10), 0.51);
  EXPECT_NEAR(last.y - cov.y, 2 * (700.0 / 3 + 10), 0.51);

  // A short window keeps cells 180 high.
  ui::test::Harness low(wall(false), {1280, 600});
  const auto top = low.findText("FLEET COVERAGE").frame();
  const auto bottom = low.findText("SESSION SCATTER").frame();
  // The minimum height wins over the 166.67 that would fit, so two rows measure 2 × 190 = 380
  // points and the grid becomes taller than the window.
  EXPECT_NEAR(bottom.y - top.y, 2 * (180 + 10), 0.51);
  EXPECT_TRUE(low.findText("IDLE").exists());
}

TEST_F(ObservatoryFixture, OverflowClipsAndTextStaysPlain) {
  // A copy of the metrics takes the extreme values, so the sessions and notable list beside it
  // still come from the unchanged fleet.
  auto m = std::make_shared<MissionControlMetrics>(fleet->metrics);
  m->kvCachePeak = 1.5;  // the fill rises past the gauge; the read-out still says so
  m->peakMemoryMB = -20;
  // The text mixes Markdown and HTML on purpose. It must be shown character by character, as a
  // description is data and not markup.
  Incident loud{.id = "x", .severity = Incident::IncidentSeverity::warning, .description = "*hot* <i>on</i> [rig](x)",
                .timeAgo = kNow - 90};
  // All twenty incidents share the id "x", so the list must also cope with repeated ids while it
  // overflows its cell.
  m->activeIncidents.assign(20, loud);
  ui::test::Harness h(ui::View(ObservatoryMissionControlView{.metrics = m, .sessions = {fleet, &fleet->sessions},
                                                             .notable = {fleet, &fleet->notable}}),
                      {1280, 800});
  EXPECT_TRUE(h.findText("150%").exists());
  EXPECT_TRUE(h.findText("-20").exists());
  EXPECT_TRUE(h.findText("*hot* <i>on</i> [rig](x)").exists());
  EXPECT_TRUE(h.findText("1m ago").exists());
  EXPECT_TRUE(h.findText("20").exists());  // the incident count beside the cell label
}

TEST_F(ObservatoryFixture, TinySizesDrawWithoutNegativeShapes) {
  // A window under 70 points wide gives cells no width; the bars and scatter spans collapse too.
  ui::test::Harness narrow(wall(), {60, 150});
  // Rendering makes the cells really paint, which a search for text alone would not. Shapes with
  // no width or height are the risk at this size.
  EXPECT_FALSE(narrow.render(1).isNull());
  EXPECT_TRUE(narrow.findText("FLEET COVERAGE").exists());
  // The cell is built without the wall, so it can be given a size far smaller than the wall's
  // minimum height would allow.
  ui::test::Harness scatter(sessionScatterCell({fleet, &fleet->sessions}), {5, 5});
  EXPECT_FALSE(scatter.render(1).isNull());
  ui::test::Harness bars(latencyDistributionCell(fleet->metrics), {20, 30});
  EXPECT_FALSE(bars.render(1).isNull());
  // The read-out must remain even where the bars have no room left.
  EXPECT_TRUE(bars.findText("142ms").exists());
}

TEST_F(ObservatoryFixture, EmptyFleetShowsZeros) {
  auto none = std::make_shared<MissionControlMetrics>();
  // More devices report than are deployed. The header prints the raw 2/0, while the caption raises
  // the divisor to 1 and so reads 2 / 1 = 200%.
  none->fleetCoverage = {.reportingDevices = 2, .deployedDevices = 0};
  ui::test::Harness h(ui::View(ObservatoryMissionControlView{.metrics = none, .receiverLive = false}), {1280, 800});
  EXPECT_TRUE(h.findText("2/0").exists());  // the header does not clamp
  EXPECT_TRUE(h.findText("OF 1 \u00b7 200%").exists());
  EXPECT_TRUE(h.findText("0 FLAGGED").exists());
  // With no sessions the latency axis falls back to one second, so its end is marked 1000ms.
  EXPECT_TRUE(h.findText("1000ms").exists());  // the scatter's scale without any latency
  EXPECT_TRUE(h.findText("0.00%").exists());
}

}  // namespace
}  // namespace skorvel::observatory
