#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Skorvel/Pages/Dashboard/Model/AIInsight.h"
#include "Skorvel/Pages/Dashboard/Model/ComputeRoutes.h"
#include "Skorvel/Pages/Dashboard/Model/KPIFigures.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryCardModels.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryInsightRules.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

using namespace skorvel;
using namespace skorvel::observatory;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const std::string emDash = "\u2014";

TEST(ObservatoryFormatters, Durations) {
  struct Case {
    double seconds;
    std::string text, value, unit;
  };
  const Case cases[] = {
      {0, emDash, emDash, ""},          {-1, emDash, emDash, ""},       {nan, emDash, emDash, ""},
      {0.0005, "500\u00b5s", "500", "\u00b5s"}, {0.001, "1ms", "1", "ms"}, {0.0123, "12ms", "12", "ms"},
      {0.25, "250ms", "250", "ms"},     {1, "1.00s", "1.00", "s"},      {1.234, "1.23s", "1.23", "s"},
      {1.5, "1.50s", "1.50", "s"},      {75.5, "75.50s", "75.50", "s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(formatDuration(c.seconds), c.text);
    EXPECT_EQ(formatDurationValue(c.seconds), c.value);
    EXPECT_EQ(durationUnit(c.seconds), c.unit);
  }
  const std::pair<double, std::string> ms[] = {{0, emDash}, {999, "999ms"}, {1000, "1.00s"}, {2345, "2.35s"}};
  for (const auto& [v, t] : ms) EXPECT_EQ(formatDurationMs(v), t) << v;
  const std::pair<double, std::string> card[] = {{0, emDash}, {250, "250 ms"}, {1000, "1.00 s"}, {1500, "1.50 s"}};
  for (const auto& [v, t] : card) EXPECT_EQ(formatMs(v), t) << v;
}

TEST(ObservatoryFormatters, ReplayTimesAndFillPercents) {
  const std::pair<double, std::string> replay[] = {{0, "00:00"}, {59.4, "00:59"}, {59.5, "01:00"}, {-3, "00:00"}, {3725, "62:05"}, {nan, "00:00"}};
  for (const auto& [v, t] : replay) EXPECT_EQ(formatReplayDuration(v), t) << v;
  const std::pair<double, std::string> fill[] = {{0.125, "13%"}, {0.005, "1%"}, {0.994, "99%"}, {0, "0%"}, {1, "100%"}, {nan, emDash}};
  for (const auto& [v, t] : fill) EXPECT_EQ(formatFillPercent(v), t) << v;
}

DashboardSession sessionWithSpeeds(std::vector<double> speeds) {
  DashboardSession s;
  s.id = "s";
  DashboardLLMGeneration g;
  for (double v : speeds) {
    DashboardLLMGenerationPoint p;
    p.tokensPerSecond = v;
    g.points.push_back(p);
  }
  s.llmGenerations.push_back(g);
  return s;
}

TEST(ObservatoryFormatters, TokensPerSecondFollowsTheSessionThenTheMetrics) {
  DashboardMetrics m;
  EXPECT_EQ(tokensPerSecondDisplayValue(std::nullopt, m), emDash);
  m.tokensPerSecondP50 = 12.25;
  EXPECT_EQ(tokensPerSecondDisplayValue(std::nullopt, m), "12.2");
  EXPECT_EQ(tokensPerSecondDisplayValue(sessionWithSpeeds({}), m), "12.2");  // no points: the metrics
  EXPECT_EQ(tokensPerSecondDisplayValue(sessionWithSpeeds({40, 10, 20}), m), "20.0");
  EXPECT_EQ(tokensPerSecondDisplayValue(sessionWithSpeeds({10, 20}), m), "15.0");
}

TEST(ObservatoryFormatters, TrendsAndArrows) {
  DashboardMetrics m;
  EXPECT_EQ(latencyTrend(m), "No data");
  m.p50Duration = 0.2;
  m.p95Duration = 0.3;
  m.p99Duration = 0.6;
  EXPECT_EQ(latencyTrend(m), "\u25b2 high variance");
  EXPECT_TRUE(latencyTrendIsHot(m));  // 0.2 > 0.18
  m.p99Duration = 0.45;
  EXPECT_EQ(latencyTrend(m), "stable");
  m.p95Duration = 0;
  EXPECT_EQ(latencyTrend(m), "No data");
  EXPECT_EQ(trendArrow(latencyTrend(m)), "minus");

  const std::pair<double, std::string> ttft[] = {{0, "No data"}, {0.19, "\u25bc fast"}, {0.2, "stable"}, {0.5, "\u25b2 slow"}};
  for (const auto& [v, t] : ttft) {
    m.ttftP50 = v;
    EXPECT_EQ(ttftTrend(m), t) << v;
  }
  const std::pair<double, std::string> tokens[] = {{0, "No data"}, {30, "stable"}, {30.1, "\u25bc excellent"}, {15, "\u25b2 below target"}};
  for (const auto& [v, t] : tokens) {
    m.tokensPerSecondP50 = v;
    EXPECT_EQ(tokensTrend(m), t) << v;
  }
  EXPECT_EQ(trendArrow("stable"), "arrow.down");
  EXPECT_EQ(trendArrow("2x Faster"), "arrow.down");
  EXPECT_EQ(trendArrow("12% from last"), "arrow.up");
  EXPECT_EQ(trendArrow("\u25bc fast"), "minus");
}

TEST(ObservatoryFormatters, DeviceSubtitleNamesTheOperatingSystemNeutrally) {
  EXPECT_EQ(sessionDeviceSubtitle(std::nullopt), "No data");
  DashboardSession s;
  s.device.name = "Pixel Lab";
  EXPECT_EQ(sessionDeviceSubtitle(s), "Pixel Lab");
  s.device.osVersion = "14.5";
  EXPECT_EQ(sessionDeviceSubtitle(s), "Pixel Lab \u2022 OS 14.5");
  s.device.osVersion = "";
  EXPECT_EQ(sessionDeviceSubtitle(s), "Pixel Lab \u2022 OS ");
  s.startedAt = 10;
  s.endedAt = 5;
  EXPECT_EQ(formatDuration(sessionLengthSeconds(s)), emDash);
}

TEST(ComputeRoutes, Table) {
  struct Case {
    std::optional<std::string> observed, requested, capture, estimate;
    std::vector<std::pair<std::string, DashboardTone>> pills;
  };
  using T = DashboardTone;
  const Case cases[] = {
      {"A", "A", {}, {}, {{"A", T::hardware}}},
      {"A", "B", {}, {}, {{"A", T::hardware}, {"B fallback", T::perf}}},
      {{}, "B", {}, {}, {{"B fallback", T::perf}}},
      {{}, {}, "capture", "ane", {{"capture", T::cyan}}},
      {{}, {}, {}, "ane", {{"ane", T::hardware}}},
      {"A", {}, {}, "ane", {{"A", T::hardware}}},
      {{}, {}, {}, {}, {{"Unknown", T::ghost}}},
      {"gpu", {}, "gpu", {}, {{"gpu", T::hardware}, {"gpu", T::cyan}}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    DashboardMetrics m;
    m.dominantObservedRoute = c.observed;
    m.dominantRequestedRoute = c.requested;
    m.dominantCaptureMode = c.capture;
    DashboardSession s;
    s.computePathEstimate = c.estimate;
    const auto routes = buildComputeRoutes(s, m);
    ASSERT_EQ(routes.size(), c.pills.size());
    for (std::size_t k = 0; k < routes.size(); ++k) {
      EXPECT_EQ(routes[k].label, c.pills[k].first);
      EXPECT_EQ(routes[k].tone, c.pills[k].second);
    }
    // Equal labels still key apart.
    if (routes.size() == 2) {
      EXPECT_NE(routes[0].key, routes[1].key);
    }
  }
  EXPECT_EQ(buildComputeRoutes(std::nullopt, DashboardMetrics{})[0].label, "Unknown");
}

TEST(BoldMarkup, SplitsPairsLeftToRight) {
  using R = std::vector<BoldMarkupRun>;
  struct Case {
    std::string text;
    R runs;
  };
  const Case cases[] = {
      {"", {}},
      {"plain", {{"plain", false}}},
      {"a *single* star", {{"a *single* star", false}}},
      {"rate **8.3%** of traces", {{"rate ", false}, {"8.3%", true}, {" of traces", false}}},
      {"**a** then **b", {{"a", true}, {" then **b", false}}},
      {"***word***", {{"*word", true}, {"*", false}}},
      {"**a****b**", {{"a", true}, {"b", true}}},
      {"****", {{"", true}}},
      {"open ** only", {{"open ** only", false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitBoldMarkup(c.text), c.runs) << c.text;
}

TEST(InsightRules, ThresholdsAndBodies) {
  DashboardMetrics m;
  m.totalTraces = 12;
  m.p50Duration = 0.25;
  auto ids = [](const std::vector<AIInsight>& list) {
    std::vector<std::string> out;
    for (const auto& i : list) out.push_back(i.id);
    return out;
  };
  auto clear = buildInsights(m);
  ASSERT_EQ(ids(clear), std::vector<std::string>{"all-clear"});
  EXPECT_EQ(clear[0].body, "No anomalies detected. Error rate **0%**, p50 **250ms**, stall rate **0.0%**.");
  EXPECT_EQ(clear[0].detail, "12 traces analysed");
  EXPECT_FALSE(clear[0].primaryAction);

  m.errorRate = 0.05;
  EXPECT_EQ(ids(buildInsights(m)), std::vector<std::string>{"all-clear"});
  m.errorRate = 0.0501;
  auto error = buildInsights(m);
  ASSERT_EQ(ids(error), std::vector<std::string>{"elevated-error-rate"});
  EXPECT_TRUE(error[0].body.starts_with("**5.0%** of traces are failing."));
  EXPECT_EQ(error[0].detail, "error rate \u2022 12 traces");
  EXPECT_EQ(error[0].primaryActionKind, DashboardInsightAction::filterErrors);
  EXPECT_EQ(error[0].secondaryActionKind, DashboardInsightAction::dismiss);

  m.errorRate = 0;
  m.peakGPUPercent = 71;
  m.p50Duration = 1;
  EXPECT_EQ(ids(buildInsights(m)), std::vector<std::string>{"all-clear"});
  m.p50Duration = 1.5;
  auto gpu = buildInsights(m);
  ASSERT_EQ(ids(gpu), std::vector<std::string>{"gpu-saturation-latency"});
  EXPECT_EQ(gpu[0].body, "GPU occupancy peaked at **71%** while p50 latency is **1.50s**. Consider enabling ANE offload.");
  EXPECT_FALSE(gpu[0].secondaryAction);
  m.peakGPUPercent = 70;
  EXPECT_EQ(ids(buildInsights(m)), std::vector<std::string>{"all-clear"});
  m.peakGPUPercent = 70.4;
  m.p50Duration = 2;
  EXPECT_TRUE(buildInsights(m)[0].body.contains("**70%**"));

  m.peakGPUPercent = 0;
  m.stalledTokenRate = 0.01;
  EXPECT_EQ(ids(buildInsights(m)), std::vector<std::string>{"all-clear"});
  m.stalledTokenRate = 0.0234;
  m.stalledTokenCount = 12;
  auto stall = buildInsights(m);
  ASSERT_EQ(ids(stall), std::vector<std::string>{"stalled-token-generation"});
  EXPECT_EQ(stall[0].body, "**2.3%** stall rate detected (12 events). Decode throughput may be memory-bandwidth limited.");

  m.errorRate = 0.2;
  m.peakGPUPercent = 90;
  EXPECT_EQ(ids(buildInsights(m)),
            (std::vector<std::string>{"elevated-error-rate", "gpu-saturation-latency", "stalled-token-generation"}));
  m.errorRate = nan;
  m.peakGPUPercent = nan;
  m.stalledTokenRate = nan;
  EXPECT_EQ(ids(buildInsights(m)), std::vector<std::string>{"all-clear"});
}

TEST(VitalScore, TextsFollowTheFlagsAndFiniteFills) {
  struct Case {
    VitalMetrics v;
    std::string score;
  };
  const Case cases[] = {
      {{0.5, 0.75, 0, true, true, false}, "64"},
      {{1.0, 0.5, 0.0, true, true, true}, "50"},
      {{0.125, 0.125, 0.125, true, true, true}, "13"},
      {{0, 0, 0.8, false, false, true}, "80"},
      {{0, 0, 0, false, false, false}, emDash},
      {{nan, 0.5, 0.5, true, true, true}, emDash},
  };
  for (const auto& c : cases) EXPECT_EQ(compositeScoreText(c.v), c.score);
  EXPECT_EQ(compositeScoreAccessibilityLabel(VitalMetrics{}), "Composite score: 0 out of 100");
  EXPECT_EQ(ringAccessibilityLabel("Pipeline", 1.2, true), "Pipeline: 120%");
  EXPECT_EQ(ringAccessibilityLabel("Health", 0.5, false), "Health: no data");
  EXPECT_EQ(ringAccessibilityLabel("Health", nan, true), "Health: " + emDash);
}

TEST(HardwareCard, GaugesPanelAndAdvisory) {
  DashboardMetrics m;
  auto g = hardwareGauges(m);
  for (const auto& gauge : g) EXPECT_EQ(gauge.valueText, emDash);
  m.peakGPUPercent = 150;
  m.peakKVUsagePercent = 0.4;
  m.peakMemoryMB = 1024;
  g = hardwareGauges(m);
  EXPECT_EQ(g[0].valueText, "150%");
  EXPECT_DOUBLE_EQ(g[0].fill, 1.5);
  EXPECT_EQ(g[1].valueText, "1.0 GB");
  EXPECT_NEAR(g[1].fill, 1.0 / 6, 1e-12);
  EXPECT_EQ(g[2].valueText, "0%");
  EXPECT_NEAR(g[2].fill, 0.004, 1e-12);
  const std::pair<double, std::string> memory[] = {{1023.6, "1024 MB"}, {512, "512 MB"}, {1536, "1.5 GB"}, {6144, "6.0 GB"}, {12288, "12.0 GB"}, {0, emDash}, {nan, emDash}};
  for (const auto& [v, t] : memory) EXPECT_EQ(memoryDisplayValue(v), t) << v;
  m.peakMemoryMB = 12288;
  EXPECT_DOUBLE_EQ(hardwareGauges(m)[1].fill, 1);

  DashboardMetrics e;
  EXPECT_FALSE(efficiencyFigures(e));
  e.espressoComputeBoundOpsTotal = 1;
  auto f = efficiencyFigures(e);
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)[0].value, emDash);
  EXPECT_EQ((*f)[1].value, emDash);
  EXPECT_EQ((*f)[2].value, "0");
  EXPECT_EQ((*f)[3].value, "1");
  DashboardMetrics z;
  z.espressoAverageEfficiency = 0;
  ASSERT_TRUE(efficiencyFigures(z));
  EXPECT_EQ((*efficiencyFigures(z))[1].value, "0%");
  z.espressoAverageEfficiency = 0.87;
  EXPECT_EQ((*efficiencyFigures(z))[1].value, "87%");

  DashboardMetrics s;
  s.stalledTokenRate = 0.005;
  EXPECT_FALSE(stallAdvisory(s));
  s.stalledTokenRate = 0.0051;
  s.stalledTokenCount = 37;
  ASSERT_TRUE(stallAdvisory(s));
  EXPECT_EQ(stallAdvisory(s)->rateLine, "Stall Rate: 0.5%");
  EXPECT_EQ(stallAdvisory(s)->countLine, "37 stalled token events detected");
}

TEST(PipelineBreakdown, StagesSplitAndStallTexts) {
  DashboardMetrics m;
  auto b = pipelineBreakdown(m);
  ASSERT_EQ(b.stages.size(), 5u);
  EXPECT_EQ(b.stages[4].name, "Unattributed");
  for (const auto& s : b.stages) EXPECT_EQ(formatDuration(s.duration), emDash);
  EXPECT_EQ(splitDisplayValue(0), "0% / 100%");
  EXPECT_EQ(stallRateText(0), "0%");

  m.ttftP50 = 0.8;
  m.queueP50 = 0.1;
  m.modelLoadP50 = 0.2;
  m.promptEvalP50 = 0.3;
  m.decodeP50 = 0.1;
  b = pipelineBreakdown(m);
  EXPECT_EQ(formatDuration(b.stages[4].duration), "100ms");
  EXPECT_DOUBLE_EQ(b.totalAvg, 0.8);
  EXPECT_DOUBLE_EQ(maxStageDuration(b.stages), 0.3);
  m.ttftP50 = 0.5;
  EXPECT_DOUBLE_EQ(pipelineBreakdown(m).stages[4].duration, 0);
  m.ttftP50 = nan;
  EXPECT_DOUBLE_EQ(pipelineBreakdown(m).stages[4].duration, 0);
  EXPECT_DOUBLE_EQ(maxStageDuration({}), 1);

  const std::pair<double, std::string> split[] = {{0.625, "63% / 37%"}, {0, "0% / 100%"}, {1, "100% / 0%"}, {nan, emDash}};
  for (const auto& [v, t] : split) EXPECT_EQ(splitDisplayValue(v), t) << v;
  const std::pair<double, std::string> stall[] = {{0.034, "3.4%"}, {0.0005, "0%"}, {0, "0%"}};
  for (const auto& [v, t] : stall) EXPECT_EQ(stallRateText(v), t) << v;
}

TEST(KPIFigures, GridOfZeroMetrics) {
  DashboardMetrics m;
  const auto sections = kpi::gridSections(m);
  ASSERT_EQ(sections.size(), 6u);
  std::size_t rows = 0;
  for (const auto& s : sections) {
    rows += s.rows.size();
    for (const auto& r : s.rows) EXPECT_FALSE(r.accent) << r.label;
  }
  EXPECT_EQ(rows, 36u);
  auto value = [&](const std::string& label) {
    for (const auto& s : kpi::gridSections(m))
      for (const auto& r : s.rows)
        if (r.label == label) return r;
    ADD_FAILURE() << label;
    return kpi::Row{};
  };
  EXPECT_EQ(value("p50").value, "0ms");
  EXPECT_EQ(value("Stalled Tokens").value, "0");
  EXPECT_EQ(value("Prompt/Decode Split").value, "0% / 100%");
  EXPECT_EQ(value("Stall Rate").value, "0.0%");
  EXPECT_EQ(value("Error Rate").value, "0%");
  EXPECT_EQ(value("Observed Route").value, emDash);
  EXPECT_EQ(value("Model Footprint").value, emDash);
  EXPECT_EQ(value("KV Usage Peak").value, emDash);
  EXPECT_EQ(value("Runtime Parity").value, "0");

  m.p99Duration = 5;
  EXPECT_FALSE(value("p99").accent);
  m.p99Duration = 5.01;
  EXPECT_EQ(value("p99").accent, DashboardTone::error);
  m.ttftP99 = 2.5;
  EXPECT_EQ(value("TTFT p99").accent, DashboardTone::warning);
  m.stalledTokenRate = 0.05;
  EXPECT_FALSE(value("Stall Rate").accent);
  m.errorRate = 0.0004;
  EXPECT_EQ(value("Error Rate").value, "0.0%");
  EXPECT_EQ(value("Error Rate").accent, DashboardTone::error);
  m.anomalyCount = 1;
  EXPECT_EQ(value("Anomalies").accent, DashboardTone::error);
  m.dominantObservedRoute = "";
  EXPECT_EQ(value("Observed Route").value, emDash);
  m.peakModelFootprintMB = 1536.4;
  EXPECT_EQ(value("Model Footprint").value, "1,536 MB");
  m.promptDecodeSplit = 0.347;
  EXPECT_EQ(value("Prompt/Decode Split").value, "35% / 65%");
}

TEST(KPIFigures, RuntimeSummaryTies) {
  using R = TraceRuntimeFilter;
  struct Case {
    std::map<R, std::int64_t> counts;
    std::string text;
  };
  const Case cases[] = {
      {{{R::ollama, 3}, {R::lmStudio, 3}}, "LM Studio:3"},
      {{{R::llamaCpp, 2}, {R::openClawGateway, 2}}, "OpenClaw Gateway:2"},
      {{{R::all, 10}, {R::other, 4}}, "4"},
      {{{R::ollama, 0}, {R::other, 2}}, "2"},
      {{}, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(kpi::runtimeBadgeSummary(c.counts), c.text);
}

TEST(KPIFigures, StripPillsAndTheErrorsToggle) {
  DashboardMetrics m;
  auto pills = kpi::stripPills(m, std::nullopt, std::nullopt);
  ASSERT_EQ(pills.size(), 7u);
  const char* labels[] = {"CALLS", "AGENTS", "MODELS", "EVENTS", "ERRORS", "P50", "SPANS"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(pills[i].label, labels[i]);
  EXPECT_EQ(pills[4].value, "0%");
  EXPECT_EQ(pills[4].valueTone, DashboardTone::normal);
  m.errorRate = 0.125;
  m.toolCallCount = 12345;
  pills = kpi::stripPills(m, std::nullopt, std::nullopt);
  EXPECT_EQ(pills[4].value, "12.5%");
  EXPECT_EQ(pills[4].valueTone, DashboardTone::perf);
  EXPECT_EQ(pills[0].value, "12345");

  EXPECT_TRUE(kpi::errorsFilterAfterClick(false, 0.1));
  EXPECT_FALSE(kpi::errorsFilterAfterClick(true, 0.1));
  EXPECT_FALSE(kpi::errorsFilterAfterClick(false, 0));
  EXPECT_FALSE(kpi::errorsFilterAfterClick(true, 0));  // an active filter always clears
}

// The P50 pill of a selected trace is that trace's length, read in the same shared form as the
// percentile over all traces, the trace list and the span tree.
TEST(KPIFigures, P50OfASelectedTraceReadsItsLengthAsEverySurface) {
  struct Case {
    double seconds;
    const char* selected;
    const char* percentile;
  };
  const Case cases[] = {{0.328, "328ms", "328ms"}, {1.08, "1s", "1s"},         {1.52, "2s", "2s"},
                        {125.9, "2m 6s", "2m 6s"},  {3725, "1h 2m", "1h 2m"}, {22 * 3600 + 60 + 19, "22h 1m", "22h 1m"}};
  for (const auto& c : cases) {
    const auto trace = skorvel::testing::makeTrace("p50", {skorvel::testing::SpanBuilder(1, 1).time(100, 100 + c.seconds)});
    DashboardMetrics m;
    m.p50Duration = c.seconds;
    EXPECT_EQ(kpi::stripPills(m, trace, std::nullopt)[5].value, c.selected) << c.seconds;
    EXPECT_EQ(kpi::stripPills(m, std::nullopt, std::nullopt)[5].value, c.percentile) << c.seconds;
  }
}

}  // namespace
