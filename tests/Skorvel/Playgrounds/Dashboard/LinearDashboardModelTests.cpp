// The Classic dashboard's derived figures: status and prose, tab badges, series and markers, the
// pipeline bar, the sessions card's figures and the hardware meters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/Charts/Chart.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardModel.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardScope.h"

namespace skorvel::classic {
namespace {

using Tone = LinearStatusPill::Tone;

// Latencies stay at their defaults, which is why the prose cases below read "0ms".
DashboardMetrics metricsWith(double errorRate, std::int64_t anomalies, std::int64_t traces = 10,
                             std::int64_t models = 0) {
  DashboardMetrics m;
  m.errorRate = errorRate;
  m.anomalyCount = anomalies;
  m.totalTraces = traces;
  m.uniqueModels = models;
  return m;
}

// The id and x are both the index, so a marker's x tells which value it was placed on.
std::vector<ChartPoint> pointsOf(std::vector<double> ys) {
  std::vector<ChartPoint> out;
  for (std::size_t i = 0; i < ys.size(); ++i) out.push_back({.id = i, .x = double(i), .y = ys[i]});
  return out;
}

TEST(ClassicHero, StatusFollowsErrorsThenAnomalies) {
  struct Case {
    double errorRate;
    std::int64_t anomalies;
    const char* label;
    Tone tone;
  };
  // Either figure above zero ends the nominal state. An error rate up to and including 0.02 is a
  // warning and 0.0201 is already danger; two anomalies are a warning and three are danger.
  for (const Case& c : {Case{0, 0, "All systems nominal", Tone::nominal}, Case{0.02, 0, "Attention", Tone::warning},
                        Case{0.0201, 0, "Degraded", Tone::danger}, Case{0, 2, "Attention", Tone::warning},
                        Case{0, 3, "Degraded", Tone::danger}, Case{0.001, 0, "Attention", Tone::warning}}) {
    const HeroStatus status = heroStatus(metricsWith(c.errorRate, c.anomalies));
    EXPECT_EQ(status.label, c.label) << c.errorRate << " " << c.anomalies;
    EXPECT_EQ(status.tone, c.tone) << c.errorRate << " " << c.anomalies;
  }
}

TEST(ClassicHero, HeadlineAndProse) {
  struct Case {
    DashboardMetrics metrics;
    const char* headline;
    const char* prose;
  };
  const char* waiting = "Launch a Zolva-instrumented app or connect the OTLP receiver to begin observation.";
  DashboardMetrics demo = makeDashboardDemoMetrics();
  // Zero traces win over everything else, even an error rate of 0.5 with four anomalies. Otherwise
  // a sentence is added for each of error rate, anomalies and models that is above zero, with a
  // singular form for 1. The headline groups thousands ("1,234") while the prose does not ("1234
  // anomalies").
  for (const Case& c :
       {Case{metricsWith(0, 0, 0), "Awaiting first trace.", waiting},
        Case{metricsWith(0.5, 4, 0), "Awaiting first trace.", waiting},
        Case{metricsWith(0, 0, 1), "1 trace observed.", "Median latency 0ms; p95 held at 0ms."},
        Case{metricsWith(0, 1, 1234, 1), "1,234 traces observed.",
             "Median latency 0ms; p95 held at 0ms. 1 anomaly flagged for review. 1 model in rotation."},
        Case{metricsWith(0, 1234, 2), "2 traces observed.",
             "Median latency 0ms; p95 held at 0ms. 1234 anomalies flagged for review."},
        Case{demo, "1,284 traces observed.",
             "Median latency 318ms; p95 held at 902ms. Error rate 1.8%. 2 anomalies flagged for review. 3 models in "
             "rotation."}}) {
    EXPECT_EQ(heroHeadline(c.metrics), c.headline);
    EXPECT_EQ(heroProse(c.metrics), c.prose);
  }
}

TEST(ClassicTabs, BadgesCountOnlyWhatIsThere) {
  const DashboardMetrics m = metricsWith(0, 0, 12480);
  // The overview has no badge at all, which differs from a badge of 0: an empty session list or no
  // anomalies still gives 0.
  EXPECT_EQ(tabCount(DashboardTab::overview, m, 5), std::nullopt);
  EXPECT_EQ(tabCount(DashboardTab::traces, m, 5), 12480);
  EXPECT_EQ(tabCount(DashboardTab::sessions, m, 0), 0);
  EXPECT_EQ(tabCount(DashboardTab::anomalies, m, 0), 0);
}

TEST(ClassicSeries, SyntheticLatencyStaysAboveItsFloor) {
  // Without sessions the series is synthetic, and even empty metrics give the full 48 points.
  const auto series = latencySeries({}, DashboardMetrics{});
  ASSERT_EQ(series.size(), 48u);
  for (const auto& p : series) EXPECT_GE(p.y, 0.0375 - 1e-12);
  EXPECT_TRUE(syntheticSeries(1, 0.45, 0).empty());
  // The count is signed, so a negative one must give an empty series and not turn into a huge
  // size.
  EXPECT_TRUE(syntheticSeries(1, 0.45, -3).empty());
  // A NaN base gives exact zeros, so no NaN reaches the chart.
  for (const auto& p : syntheticSeries(std::numeric_limits<double>::quiet_NaN(), 0.45, 4)) EXPECT_EQ(p.y, 0);
  // A zero figure still gets a line, but one that stays under 0.001.
  for (double v : sparkSeries(0)) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 0.001);
  }
  EXPECT_EQ(sparkSeries(std::numeric_limits<double>::infinity()).size(), 16u);
  // The series derived from latency has no floor of its own: zero stays zero.
  EXPECT_EQ(ttftSeries(pointsOf({0}))[0].y, 0);
}

TEST(ClassicSeries, ThroughputScalesToTheLatencyPeak) {
  const auto latency = pointsOf({1, 2, 4});
  // The throughput takes its points from the latency series, so without latency there is nothing
  // to draw, however many sessions there are.
  EXPECT_TRUE(throughputSeriesNormalized({}, makeDashboardDemoSessions(0)).empty());
  // Nine sessions of 30 + k tokens/s, cut to the three latency points: 30, 31, 32.
  const auto sessions = makeDashboardDemoSessions(0);
  const auto t = throughputSeriesNormalized(latency, sessions);
  ASSERT_EQ(t.size(), 3u);
  // The highest rate, 32, lands at 85% of the latency peak of 4, which is 3.4. The rate of 30 then
  // lands at 3.4 * 30 / 32 = 3.1875.
  EXPECT_DOUBLE_EQ(t[2].y, 0.85 * 4);
  EXPECT_DOUBLE_EQ(t[0].y, 0.85 * 4 * 30 / 32);
  // At most one token a second is not divided.
  auto slow = sessions;
  slow.resize(1);
  slow[0].llmGenerations[0].points[0].tokensPerSecond = 0.5;
  // The divisor is at least 1, so 0.5 tokens a second gives 3.4 * 0.5 = 1.7. Divided by its own
  // peak it would be drawn at the full 3.4.
  EXPECT_DOUBLE_EQ(throughputSeriesNormalized(latency, slow)[0].y, 0.85 * 4 * 0.5);
  // No positive values: synthetic around 12, still peaking at 85 % of the latency.
  slow[0].llmGenerations[0].points[0].tokensPerSecond = 0;
  const auto synthetic = throughputSeriesNormalized(latency, slow);
  ASSERT_EQ(synthetic.size(), 3u);
  double peak = 0;
  for (const auto& p : synthetic) peak = std::max(peak, p.y);
  EXPECT_DOUBLE_EQ(peak, 0.85 * 4);
}

TEST(ClassicSeries, AnomalyMarkersPickTheHighestStably) {
  struct Case {
    std::vector<double> ys;
    std::int64_t count;
    std::vector<double> markerXs;
  };
  // Ties keep the earlier point first, so the two fives give 1 and then 3. Asking for nine markers
  // over five points gives three. The same peaks in a series of four points give no markers at
  // all, and neither does a count of zero.
  for (const Case& c : {Case{{1, 5, 2, 5, 3}, 2, {1, 3}}, Case{{1, 5, 2, 5, 3}, 9, {1, 3, 4}},
                        Case{{1, 5, 2, 5}, 2, {}}, Case{{1, 5, 2, 5, 3}, 0, {}}, Case{{1, 2, 3, 4, 9}, 1, {4}}}) {
    std::vector<double> xs;
    for (const auto& p : anomalyMarkers(pointsOf(c.ys), c.count)) xs.push_back(p.x);
    EXPECT_EQ(xs, c.markerXs) << c.count;
  }
}

TEST(ClassicChart, AxesDomainAndMarkersOverTheNewestDot) {
  // The newest point is also the highest: its anomaly marker paints after (over) the accent dot.
  const auto latency = pointsOf({0.8, 0.9, 1.0, 1.1, 1.2});
  DashboardMetrics m = metricsWith(0, 1);
  // Five points are enough for markers, and the one anomaly asks for a single marker.
  const auto spec = primaryChartSpec(latency, {}, m.anomalyCount);
  EXPECT_EQ(spec.xAxis.desiredCount, 6);
  EXPECT_EQ(spec.yAxis.desiredCount, 4);
  EXPECT_EQ(spec.yAxis.side, platform::ui::charts::AxisSide::leading);  // labels clear of the latency line's end
  EXPECT_FALSE(spec.yIncludesZero);
  ASSERT_EQ(spec.points.size(), 2u);
  // The order in this list is the paint order: the dot of size 32 first, then the marker of size
  // 60 on the same point, x = 4.
  EXPECT_EQ(spec.points[0].symbolSize, 32);
  EXPECT_EQ(spec.points[1].symbolSize, 60);
  EXPECT_EQ(spec.points[1].x, 4);
  EXPECT_EQ(spec.annotations.size(), 1u);
  const auto proxy = platform::ui::charts::chartProxy(spec, {600, 200});
  EXPECT_GT(proxy.y.domain.lower, 0.1);  // fits the lines (TTFT near half the latency) instead of starting at zero
}

TEST(ClassicPipeline, EmptyMetricsLetDecodeFillTheBar) {
  const auto stages = pipelineStages(DashboardMetrics{});
  const double total = pipelineTotal(stages);
  // The total never falls to zero, so the shares and widths below can be divided by it.
  EXPECT_DOUBLE_EQ(total, 0.0001);
  const auto segments = pipelineSegments(stages, total, 300);
  ASSERT_EQ(segments.size(), 5u);
  // Stages without time keep a visible width of 2, but that width does not push the later ones
  // along: all of them, decode included, start at 0.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(segments[i].x, 0);
    EXPECT_EQ(segments[i].width, 2);
  }
  EXPECT_EQ(segments[4].x, 0);
  EXPECT_EQ(segments[4].width, 300);
  EXPECT_EQ(shareText(0, total), "0%");

  DashboardMetrics one;
  // Only the third stage has time, so its share is the whole bar: 299 points of width and 1 of gap
  // make the 300 at which the next stage starts.
  one.promptEvalP50 = 0.5;
  const auto oneStages = pipelineStages(one);
  const auto oneSegments = pipelineSegments(oneStages, pipelineTotal(oneStages), 300);
  EXPECT_EQ(oneSegments[2].width, 299);  // a 1-point gap before the stages after it
  EXPECT_EQ(oneSegments[3].x, 300);
  EXPECT_EQ(shareText(0.5, 0.5), "100%");
}

TEST(ClassicSessions, CardFigures) {
  // At most eight sessions are listed; below that the first figure is the count itself.
  EXPECT_EQ(showingText(23), "Showing 8 of 23");
  EXPECT_EQ(showingText(0), "Showing 0 of 0");
  EXPECT_EQ(showingText(9), "Showing 8 of 9");
  // The second figure gets a tenth of headroom: 300 * 1.1 = 330, which exceeds the 310 beside it.
  // When all three are tiny the scale stays at 1, so bars are not stretched against a fraction of
  // a millisecond.
  EXPECT_DOUBLE_EQ(latencyBarScale(120, 300, 310), 330);
  EXPECT_DOUBLE_EQ(latencyBarScale(0.4, 0.4, 0.4), 1);
  EXPECT_EQ(latencyLabel(120), "120ms");
  // A small latency rounds to "0ms", while exactly zero means no figure and shows a dash.
  EXPECT_EQ(latencyLabel(0.4), "0ms");
  EXPECT_EQ(latencyLabel(0), "\u2014");

  auto sessions = makeDashboardDemoSessions(0);
  // The subtitle joins the system version and the model. Either one stands alone, without the
  // separator, when the other is missing, and a dash is shown when both are.
  EXPECT_EQ(sessionSubtitle(sessions[0]), "17.4 \u00B7 llama-3.1-8b-instruct");
  EXPECT_EQ(sessionSubtitle(sessions[4]), "14.3");
  sessions[4].device.osVersion.reset();
  EXPECT_EQ(sessionSubtitle(sessions[4]), "\u2014");
  sessions[1].device.osVersion.reset();
  EXPECT_EQ(sessionSubtitle(sessions[1]), "phi-3-mini");
  sessions[1].inferenceSamples[0].modelName.reset();
  EXPECT_EQ(firstModelName(sessions[1]), "phi-3-mini");  // a later sample names it
  // With start and end exchanged the duration is held at 0.
  std::swap(sessions[0].startedAt, sessions[0].endedAt);
  EXPECT_EQ(sessionDurationSeconds(sessions[0]), 0);
}

TEST(ClassicHardware, MetersFillAndColourByShare) {
  struct Case {
    double value, maxValue;
    const char* unit;
    const char* text;
    double fraction;
    platform::ui::Color color;
  };
  using namespace LinearPalette;
  // Text and bar are separate: 120 of 100 reads "120%" while the bar stops at 1. Figures from 100
  // up lose their decimal, smaller ones keep one, and zero shows a dash. A maximum of 0 gives an
  // empty bar instead of a division by zero. The colour follows the share: accent at 0.749,
  // warning at 0.8, danger at 0.95.
  for (const Case& c : {Case{80, 100, "%", "80.0%", 0.8, warning}, Case{95, 100, "%", "95.0%", 0.95, danger},
                        Case{120, 100, "%", "120%", 1, danger}, Case{74.9, 100, "%", "74.9%", 0.749, accent},
                        Case{0, 100, "%", "\u2014", 0, accent}, Case{612, 1024, " MB", "612 MB", 612.0 / 1024, accent},
                        Case{3.2, 50, " ms", "3.2 ms", 0.064, accent}, Case{5, 0, " ms", "5.0 ms", 0, accent}}) {
    EXPECT_EQ(meterText(c.value, c.unit), c.text);
    EXPECT_DOUBLE_EQ(meterFraction(c.value, c.maxValue), c.fraction) << c.text;
    EXPECT_EQ(meterColor(meterFraction(c.value, c.maxValue)), c.color) << c.text;
  }
  DashboardMetrics m;
  m.peakMemoryMB = 2000;
  m.aneHardwareExecutionP50 = 0.045;
  const auto meters = hardwareMeters(m);
  // A meter's maximum leaves a quarter of headroom above the figure: 2000 MB gives 2500, and 0.045
  // s is 45 ms and gives 56.25. Empty metrics fall back to 1024 and 50, so the maximum is never
  // zero.
  EXPECT_DOUBLE_EQ(meters[1].maxValue, 2500);
  EXPECT_DOUBLE_EQ(meters[2].maxValue, 56.25);
  EXPECT_DOUBLE_EQ(hardwareMeters(DashboardMetrics{})[1].maxValue, 1024);
  EXPECT_DOUBLE_EQ(hardwareMeters(DashboardMetrics{})[2].maxValue, 50);
}

// An activity title wraps only between words: never inside a figure and its unit ("42.8 t/s").
TEST(LinearDashboardActivity, TitlesWrapBetweenWordsOnly) {
  platform::ui::test::ensureApplication();
  for (const auto& item : syntheticActivity()) {
    // Line starts and lengths are positions in this QString; in the UTF-8 title a dash would shift
    // them.
    const QString title = QString::fromStdString(item.title);
    platform::ui::TextLayouts layouts(title, {.font = LinearType::body, .lineLimit = 2});
    for (double width = 180; width <= 320; width += 2) {
      const auto laid = layouts.forOffer(width, std::nullopt);
      // The last line is left out because it ends with the text, not at a wrap. Writing i + 1 on
      // the left also keeps an empty layout from wrapping the unsigned size.
      for (std::size_t i = 0; i + 1 < laid->lines.size(); ++i) {
        const int end = laid->lines[i].start + laid->lines[i].length;
        // Stops the test before end - 1 could index in front of the title.
        ASSERT_GT(end, 0);
        const QChar before = title[end - 1];
        // The character before the break must be a space, a hyphen or a dash; a break after the
        // slash in "t/s" fails here.
        EXPECT_TRUE(before.isSpace() || before == u'-' || before == u'\u2014') << item.title << " at " << width << ": breaks after \""
                                                                               << title.left(end).toStdString() << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace skorvel::classic
