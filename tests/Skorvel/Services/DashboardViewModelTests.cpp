/*
 * Checks the dashboard figures computed from lists of traces. The first tests feed small hand-made
 * spans through compute() and compare with worked values: units, fallbacks between attributes,
 * percentiles, counts and dominant texts. The later ones generate a large mixed workload, write
 * every figure compared into one exact text, and require the same text however the work is spread
 * over threads. The last tests hold the percentile code to the order of a full sort, with repeats,
 * zeros, infinities and NaN.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include <fmt/format.h>

#include "Skorvel/Services/DashboardViewModel.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;

// All the spans go into one trace, so rates per span and peaks can be worked out by hand.
DashboardMetrics computeSpans(std::vector<TelemetrySpan> spans) {
  const std::vector<Trace> traces{makeTrace(std::move(spans))};
  return DashboardViewModel::compute(traces);
}

TEST(DashboardViewModel, EmptyListGivesZerosAndAbsentValues) {
  const DashboardMetrics m = DashboardViewModel::compute({});
  EXPECT_EQ(m.totalTraces, 0);
  EXPECT_EQ(m.totalSpans, 0);
  EXPECT_EQ(m.averageDuration, 0);
  EXPECT_EQ(m.errorRate, 0);
  EXPECT_EQ(m.p99Duration, 0);
  EXPECT_EQ(m.promptDecodeSplit, 0);
  EXPECT_EQ(m.stalledTokenRate, 0);
  EXPECT_EQ(m.peakMemoryMB, 0);
  // Every runtime has an entry even when its count is 0, which is what lets other tests use at()
  // without a check. Figures that have no sensible zero are absent instead.
  EXPECT_EQ(m.runtimeCounts.size(), 10u);
  for (const auto& [runtime, count] : m.runtimeCounts) EXPECT_EQ(count, 0);
  EXPECT_FALSE(m.espressoAverageEfficiency.has_value());
  EXPECT_FALSE(m.dominantObservedRoute.has_value());
  EXPECT_FALSE(m.dominantProbeSource.has_value());
}

TEST(DashboardViewModel, DurationPercentiles) {
  std::vector<Trace> traces;
  for (int i = 1; i <= 4; ++i) {
    // Each trace has its own id and one span from 0 to i, so the durations are 1, 2, 3 and 4.
    traces.push_back(makeTrace({makeSpan(1, "s", {}, 0, i, static_cast<std::uint64_t>(i))}));
  }
  const auto m = DashboardViewModel::compute(traces);
  // Percentiles interpolate between ranks: p * (n - 1) gives 0.5 * 3 = 1.5, halfway between 2 and
  // 3, and 0.95 * 3 = 2.85, which is 3 + 0.85 * (4 - 3) = 3.85.
  EXPECT_DOUBLE_EQ(m.p50Duration, 2.5);
  EXPECT_DOUBLE_EQ(m.p95Duration, 3.85);
  EXPECT_DOUBLE_EQ(m.p99Duration, 3.97);
  EXPECT_DOUBLE_EQ(m.averageDuration, 2.5);

  const std::vector<Trace> one{makeTrace({makeSpan(1, "s", {}, 0, 2)})};
  const auto single = DashboardViewModel::compute(one);
  EXPECT_EQ(single.p50Duration, 2);
  EXPECT_EQ(single.p95Duration, 2);
  EXPECT_EQ(single.p99Duration, 2);
}

TEST(DashboardViewModel, LatencyListsConvertMillisecondsToSeconds) {
  // Latencies are divided by 1000, so 250 ms becomes 0.25, while tokens per second stay as they
  // are. A number written as a string counts too, and plain "latency_ms" feeds the end-to-end
  // figure. The negative queue time leaves that figure at 0.
  const auto m = computeSpans({makeSpan(1, "s",
                                        attrs({{"zolva.latency.ttft_ms", integer(250)},
                                               {"zolva.stream.tokens_per_second", integer(42)},
                                               {"latency_ms", str("120")},
                                               {"zolva.latency.queue_ms", integer(-5)}}))});
  EXPECT_DOUBLE_EQ(m.ttftP50, 0.25);
  EXPECT_DOUBLE_EQ(m.tokensPerSecondP99, 42);
  EXPECT_DOUBLE_EQ(m.e2eP50, 0.12);
  EXPECT_EQ(m.queueP50, 0);
}

TEST(DashboardViewModel, Identities) {
  // Names come from an attribute first. Without one, a span marked as a tool call gives its own
  // name, "gen_ai.tool" gives "tool", and a blank agent span gives "agent". Case matters, so
  // "Planner" and "planner" are two agents, and the integer 7 counts as a name. Calls are counted
  // per span, so "search" adds two calls but one tool.
  const auto m = computeSpans({
      makeSpan(1, "a", attrs({{"gen_ai.tool.name", str("search")}})),
      makeSpan(2, "b", attrs({{"gen_ai.tool.name", str("search")}})),
      makeSpan(3, "gen_ai.tool"),
      makeSpan(4, "fetch_weather", attrs({{"gen_ai.operation.name", str("execute_tool")}})),
      makeSpan(5, "x", attrs({{"gen_ai.agent.name", str("Planner")}})),
      makeSpan(6, "y", attrs({{"gen_ai.agent.name", str("planner")}})),
      makeSpan(7, " ", attrs({{"gen_ai.operation.name", str("invoke_agent")}})),
      makeSpan(8, "z", attrs({{"gen_ai.request.model", str("llama3")}, {"zolva.agent.name", integer(7)}})),
  });
  EXPECT_EQ(m.uniqueTools, 3);  // search, tool, fetch_weather
  EXPECT_EQ(m.toolCallCount, 4);
  EXPECT_EQ(m.uniqueAgents, 4);  // Planner, planner, agent, 7
  EXPECT_EQ(m.uniqueModels, 1);
}

TEST(DashboardViewModel, GpuFractionsAndEventAttributes) {
  auto gpu = [](TelemetryAttributeValue v) {
    return computeSpans({makeSpan(1, "s", attrs({{"zolva.hw.gpu_occupancy_pct", v}}))}).peakGPUPercent;
  };
  // Figures up to and including 1 are read as fractions and multiplied by 100; anything above is
  // taken as a percentage already, so 1.5 stays 1.5.
  EXPECT_DOUBLE_EQ(gpu(dbl(0.42)), 42);
  EXPECT_DOUBLE_EQ(gpu(integer(1)), 100);
  EXPECT_DOUBLE_EQ(gpu(dbl(1.5)), 1.5);
  // Attributes on an event count just like those on its span.
  const auto fromEvent =
      computeSpans({withEvent(makeSpan(1, "s"), "zolva.hw.sample", attrs({{"zolva.hw.gpu_occupancy_pct", dbl(0.5)}}))});
  EXPECT_DOUBLE_EQ(fromEvent.peakGPUPercent, 50);
  EXPECT_EQ(fromEvent.hardwareTelemetryEventCount, 1);
}

TEST(DashboardViewModel, MemoryChain) {
  auto memory = [](TelemetryAttributes a) { return computeSpans({makeSpan(1, "s", std::move(a))}); };
  // This is a chain of fallbacks, not a maximum: the first key that can be read wins, so 512 is
  // reported although 900 is present. " 512" with its leading blank cannot be read, and the chain
  // moves on to 900.
  EXPECT_DOUBLE_EQ(memory(attrs({{"zolva.process.memory_peak_mb", str("512")}, {"zolva.hw.rss_mb", integer(900)}}))
                       .peakMemoryMB,
                   512);
  // The model footprint stands in for peak memory when nothing better is given, and still fills
  // its own figure.
  const auto footprintOnly = memory(attrs({{"zolva.memory.model_footprint_mb", integer(300)}}));
  EXPECT_DOUBLE_EQ(footprintOnly.peakMemoryMB, 300);
  EXPECT_DOUBLE_EQ(footprintOnly.peakModelFootprintMB, 300);
  EXPECT_DOUBLE_EQ(memory(attrs({{"zolva.process.memory_peak_mb", str(" 512")}, {"zolva.hw.rss_mb", integer(900)}}))
                       .peakMemoryMB,
                   900);
  // A negative figure ends the chain without raising the peak.
  EXPECT_DOUBLE_EQ(memory(attrs({{"zolva.process.memory_peak_mb", integer(-1)}, {"zolva.hw.rss_mb", integer(900)}}))
                       .peakMemoryMB,
                   0);
}

TEST(DashboardViewModel, NeuralEngineFigures) {
  const auto m = computeSpans({makeSpan(1, "s",
                                        attrs({{"zolva.hw.ane.hw_execution_time_ns", integer(2500000)},
                                               {"zolva.ane.host_overhead_us", integer(800)}}))});
  // Both figures end up in seconds: 2,500,000 ns is 0.0025 and 800 us is 0.0008.
  EXPECT_DOUBLE_EQ(m.aneHardwareExecutionP50, 0.0025);
  EXPECT_DOUBLE_EQ(m.aneHostOverheadP50, 0.0008);
  // With both units present the millisecond key wins, giving 1.5 ms = 0.0015 s.
  const auto ms = computeSpans({makeSpan(1, "s",
                                         attrs({{"zolva.hw.ane.host_overhead_ms", dbl(1.5)},
                                                {"zolva.ane.host_overhead_us", integer(800)}}))});
  EXPECT_DOUBLE_EQ(ms.aneHostOverheadP50, 0.0015);
}

TEST(DashboardViewModel, PromptDecodeSplitPairsByPosition) {
  // The first prompt time is paired with the first decode time: 100 / (100 + 900) = 0.1. The
  // second prompt time has no partner and is left out; counting it would give 400 / 1300. With no
  // pair at all the split is 0.
  const auto m = computeSpans({makeSpan(1, "a", attrs({{"zolva.latency.prompt_eval_ms", integer(100)},
                                                       {"zolva.latency.decode_ms", integer(900)}})),
                               makeSpan(2, "b", attrs({{"zolva.latency.prompt_eval_ms", integer(300)}}))});
  EXPECT_DOUBLE_EQ(m.promptDecodeSplit, 0.1);
  EXPECT_EQ(computeSpans({makeSpan(1, "a", attrs({{"zolva.latency.prompt_eval_ms", integer(100)}}))}).promptDecodeSplit,
            0);
}

TEST(DashboardViewModel, EventCounts) {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t i = 1; i <= 10; ++i) spans.push_back(makeSpan(i, "s"));
  // A stalled token is counted both on its own and among the anomalies. Two of them over ten spans
  // give the rate 0.2, and the total of four includes the event with a plain name.
  spans[0] = withEvent(spans[0], "zolva.anomaly.stalled_token");
  spans[1] = withEvent(spans[1], "zolva.anomaly.stalled_token");
  spans[2] = withEvent(spans[2], "zolva.recommendation");
  spans[2] = withEvent(spans[2], "plain");
  const auto m = computeSpans(spans);
  EXPECT_EQ(m.stalledTokenCount, 2);
  EXPECT_DOUBLE_EQ(m.stalledTokenRate, 0.2);
  EXPECT_EQ(m.anomalyCount, 2);
  EXPECT_EQ(m.recommendationCount, 1);
  EXPECT_EQ(m.totalEventCount, 4);
}

TEST(DashboardViewModel, RuntimeCounts) {
  auto t = [](std::uint64_t id, const char* runtime) {
    return makeTrace({makeSpan(1, "s", attrs({{"zolva.runtime", str(runtime)}}), 0, 1, id)});
  };
  const std::vector<Trace> traces{t(1, "ollama"), t(2, "ollama"), t(3, "mlx")};
  const auto m = DashboardViewModel::compute(traces);
  EXPECT_EQ(m.runtimeCounts.at(TraceRuntimeFilter::ollama), 2);
  EXPECT_EQ(m.runtimeCounts.at(TraceRuntimeFilter::mlx), 1);
  // The sum equals the number of traces, because each trace is counted under exactly one runtime.
  std::int64_t total = 0;
  for (const auto& [runtime, count] : m.runtimeCounts) total += count;
  EXPECT_EQ(total, 3);
}

TEST(DashboardViewModel, RuntimeCountsAgreeWithTheClassifier) {
  // The expected runtime is not written out here: the classifier's own answer is the reference,
  // and the cases mix keys that disagree, odd case, padding and a list where a string is usual.
  const std::vector<TelemetryAttributes> cases = {
      attrs({{"zolva.runtime", str("LM Studio")}}),
      attrs({{"zolva.runtime", str("vllm")}, {"gen_ai.request.model", str("mlx-community/Llama-3")}}),
      attrs({{"zolva.runtime", str("vllm")}, {"gen_ai.response.model", str("ollama/x")}}),
      attrs({{"zolva.runtime", str("openclaw_gateway")}}),
      attrs({{"zolva.openclaw.gateway", str(" True ")}, {"zolva.runtime", str("ollama")}}),
      attrs({{"zolva.openclaw.mode", str("Gateway-Proxy")}}),
      attrs({{"zolva.openclaw.mode", str("diagnostics")}, {"zolva.runtime", str("openclaw_gateway")}}),
      attrs({{"zolva.runtime", TelemetryAttributeValue::makeStringArray({"mlx"})}}),
      attrs({}),
  };
  // Only a label that tells the failing combination.
  std::uint64_t id = 1;
  for (const auto& a : cases) {
    for (const char* file : {"1700000000000", "1700000000000-gateway.log"}) {
      // The telling attributes sit on the second span, so looking at the first alone is not
      // enough. Each case also runs with a second file name, since the name is part of what a
      // trace offers the classifier.
      const std::vector<Trace> traces{
          makeTrace({makeSpan(1, "plain", attrs({{"x", integer(1)}})), makeSpan(2, "s", a)}, file)};
      const auto expected = TraceRuntimeClassifier::classify(traces[0]).runtime;
      // Three routes to the same answer must agree: the full classification, the shorter detection
      // and the tally made by compute().
      EXPECT_EQ(TraceRuntimeClassifier::detectRuntime(traces[0]), expected) << id;
      EXPECT_EQ(DashboardViewModel::compute(traces).runtimeCounts.at(expected), 1) << id;
      ++id;
    }
  }
}

TEST(DashboardViewModel, DominantRoutes) {
  using V = std::vector<std::string>;
  // Texts are trimmed and compared without case, so "ANE" and " ane" make two against one "GPU".
  // In the next line the tie goes to "ANE" although "gpu" came first, and blank texts do not count
  // at all.
  EXPECT_EQ(DashboardViewModel::dominantDisplayValue(V{"ANE", " ane", "GPU"}), "ANE");
  EXPECT_EQ(DashboardViewModel::dominantDisplayValue(V{"gpu", "ANE"}), "ANE");
  EXPECT_EQ(DashboardViewModel::dominantDisplayValue(V{" ", ""}), std::nullopt);
  const auto m = computeSpans({makeSpan(1, "a", attrs({{"zolva.exec.route.observed", str("ANE")}})),
                               makeSpan(2, "b", attrs({{"zolva.exec.route.observed", str(" ane")}})),
                               makeSpan(3, "c", attrs({{"zolva.exec.route.observed", str("GPU")}}))});
  EXPECT_EQ(m.dominantObservedRoute, "ANE");
}

TEST(DashboardViewModel, EspressoSumsAndMean) {
  // The same keys on the span and on its event are both taken: 3 + 4 = 7 operations, and a mean of
  // (0.5 + 1.0) / 2 = 0.75.
  auto span = withEvent(makeSpan(1, "s", attrs({{"zolva.espresso.memory_bound_ops", integer(3)},
                                                 {"zolva.espresso.avg_work_unit_efficiency", dbl(0.5)}})),
                        "zolva.espresso.sample",
                        attrs({{"zolva.espresso.memory_bound_ops", integer(4)},
                               {"zolva.espresso.avg_work_unit_efficiency", dbl(1.0)}}));
  const auto m = computeSpans({span});
  EXPECT_EQ(m.espressoMemoryBoundOpsTotal, 7);
  EXPECT_EQ(m.espressoAverageEfficiency, 0.75);
  // Absurd counts saturate instead of overflowing.
  const auto huge = computeSpans({withEvent(
      makeSpan(1, "s", attrs({{"zolva.espresso.compute_bound_ops", integer(INT64_MAX)}})), "e",
      attrs({{"zolva.espresso.compute_bound_ops", integer(5)}}))});
  EXPECT_EQ(huge.espressoComputeBoundOpsTotal, INT64_MAX);
}

TEST(DashboardViewModel, PercentileHelper) {
  // percentile() works on the caller's vector and may reorder it, so it needs a named, non-const
  // list, even for the empty one.
  std::vector<double> values{4, 1, 3, 2};
  EXPECT_DOUBLE_EQ(DashboardViewModel::percentile(values, 0.5), 2.5);
  std::vector<double> empty;
  EXPECT_EQ(DashboardViewModel::percentile(empty, 0.5), 0);
}

// A mixed workload over many traces: numbers of every kind (negative, both zeros, NaN, huge
// counters), blank and padded route texts, lists, names made from non-string values.
std::vector<Trace> mixedTraces(int traceCount, std::uint64_t maxSpans = 30) {
  using V = TelemetryAttributeValue;
  // A fixed seed makes the workload the same on each call with the same arguments, so results can
  // be compared without storing any.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&](std::uint64_t bound) {
    // The multiplication is meant to wrap, which unsigned arithmetic allows. The low bits of such
    // a generator repeat quickly, so they are shifted out before the remainder is taken. The bound
    // must not be 0.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % bound;
  };
  const std::vector<std::string> keys{
      "gen_ai.agent.name", "gen_ai.tool.name", "gen_ai.request.model", "gen_ai.operation.name", "zolva.latency.ttft_ms",
      "zolva.latency.e2e_ms", "zolva.latency.queue_ms", "zolva.latency.prompt_eval_ms", "zolva.latency.decode_ms",
      "zolva.stream.tokens_per_second", "zolva.hw.gpu_occupancy_pct", "zolva.hw.rss_mb",
      "zolva.memory.model_footprint_mb", "zolva.cache.kv_usage_pct", "zolva.espresso.total_gflops",
      "zolva.espresso.avg_work_unit_efficiency", "zolva.espresso.memory_bound_ops", "zolva.espresso.compute_bound_ops",
      "zolva.hw.ane.hw_execution_time_ns", "zolva.hw.ane.host_overhead_ms", "zolva.exec.route.observed",
      "zolva.exec.route.requested", "zolva.hw.ane.probe_status", "zolva.runtime", "zolva.openclaw.mode"};
  const std::vector<std::string> texts{"ANE", "ane ", " Gpu", "gpu", "", "  ", "ollama", "MLX", "12.5", "-3", "chat",
                                       "execute_tool", "Gateway"};
  // Eight kinds, equally likely, with no regard for the key they land on, so many values do not
  // suit their figure and the reading rules are exercised too.
  auto value = [&]() -> V {
    switch (next(8)) {
      case 0: return str(texts[next(texts.size())]);
      case 1: return integer(static_cast<std::int64_t>(next(2000)) - 100);
      // Five away from either end of the range: adding two of the same sign would overflow, which
      // drives the totals into saturation.
      case 2: return integer(next(2) ? std::numeric_limits<std::int64_t>::max() - 5 : std::numeric_limits<std::int64_t>::min() + 5);
      case 3: return dbl(static_cast<double>(next(100000)) / 37.0 - 5);
      // The two zeros compare equal, but their signs show in the fingerprint.
      case 4: return dbl(next(2) ? 0.0 : -0.0);
      case 5: return dbl(next(2) ? std::numeric_limits<double>::quiet_NaN() : 1e300);
      case 6: return boolean(next(2) == 0);
      default: return V::makeStringArray({"a", "b"});
    }
  };
  auto fill = [&](TelemetryAttributes& map, std::uint64_t count) {
    // A key drawn twice is overwritten, so count is the most keys a map gains, not the exact
    // number.
    for (std::uint64_t i = 0; i < count; ++i) map.insert_or_assign(keys[next(keys.size())], value());
  };
  std::vector<Trace> traces;
  for (int t = 0; t < traceCount; ++t) {
    std::vector<TelemetrySpan> spans;
    // From 1 to maxSpans, so no trace is empty.
    const std::uint64_t n = 1 + next(maxSpans);
    for (std::uint64_t i = 0; i < n; ++i) {
      // Starts stay below 143 and ends begin above 333, so no span has a negative duration. A
      // quarter of the names are "gen_ai.tool", another quarter "invoke_agent" and half "step".
      TelemetrySpan span = makeSpan(i + 1, next(4) == 0 ? "gen_ai.tool" : (next(3) == 0 ? "invoke_agent" : "step"), {},
                                    static_cast<double>(next(1000)) / 7, static_cast<double>(1000 + next(1000)) / 3,
                                    static_cast<std::uint64_t>(t + 1));
      // Route texts that differ only in case and blanks, so which one is shown depends on order.
      const std::vector<std::string> routes{" Ane", "ANE", "ane ", "GPU", "gpu"};
      // Set before fill(), which may still replace it with any other kind of value.
      span.attributes.insert_or_assign("zolva.exec.route.observed", str(routes[next(routes.size())]));
      fill(span.attributes, next(14));
      // The draw happens once, giving 0 to 3 events.
      for (std::uint64_t e = next(4); e > 0; --e) {
        TelemetrySpan::Event event{0, next(3) == 0 ? "zolva.anomaly.stalled_token" : "zolva.hw.sample", {}};
        fill(event.attributes, next(4));
        span.events.push_back(std::move(event));
      }
      spans.push_back(next(10) == 0 ? withError(std::move(span)) : std::move(span));
    }
    // Every ninth trace, starting with the first, gets a suffix in its file name, so that the name
    // varies as well as the attributes.
    traces.push_back(makeTrace(std::move(spans), std::to_string(1700000000000 + t) + (t % 9 == 0 ? "-openclaw-x" : "")));
  }
  return traces;
}

// Every figure with its exact bits, so that a different order of additions or a zero of the other
// sign shows.
std::string fingerprint(const DashboardMetrics& m) {
  std::string out;
  // Hexadecimal floating point shows the exact value, so two figures that differ in the last bit,
  // or 0 and -0, give different text.
  auto d = [&](const char* name, double v) { out += fmt::format("{} {:a}\n", name, v); };
  auto i = [&](const char* name, std::int64_t v) { out += fmt::format("{} {}\n", name, v); };
  // The brackets make padding visible and tell an empty text from an absent one.
  auto o = [&](const char* name, const std::optional<std::string>& v) { out += fmt::format("{} {}\n", name, v ? "[" + *v + "]" : "none"); };
// The member's name is both label and value, so a line cannot carry the wrong label. A new field
// has to be listed below by hand, otherwise the thread tests do not compare it.
#define SKORVEL_D(x) d(#x, m.x)
#define SKORVEL_I(x) i(#x, m.x)
  SKORVEL_I(totalTraces); SKORVEL_I(totalSpans); SKORVEL_D(averageDuration); SKORVEL_D(errorRate); SKORVEL_I(uniqueAgents);
  SKORVEL_I(uniqueTools); SKORVEL_I(uniqueModels); SKORVEL_I(toolCallCount); SKORVEL_D(p50Duration); SKORVEL_D(p95Duration);
  SKORVEL_D(p99Duration); SKORVEL_D(ttftP50); SKORVEL_D(ttftP95); SKORVEL_D(ttftP99); SKORVEL_D(modelLoadP50);
  SKORVEL_D(modelLoadP95); SKORVEL_D(modelLoadP99); SKORVEL_D(queueP50); SKORVEL_D(queueP95); SKORVEL_D(queueP99);
  SKORVEL_D(e2eP50); SKORVEL_D(e2eP95); SKORVEL_D(e2eP99); SKORVEL_D(promptEvalP50); SKORVEL_D(promptEvalP95);
  SKORVEL_D(promptEvalP99); SKORVEL_D(decodeP50); SKORVEL_D(decodeP95); SKORVEL_D(decodeP99); SKORVEL_D(tokensPerSecondP50);
  SKORVEL_D(tokensPerSecondP95); SKORVEL_D(tokensPerSecondP99); SKORVEL_D(promptDecodeSplit); SKORVEL_I(stalledTokenCount);
  SKORVEL_D(stalledTokenRate); SKORVEL_I(recommendationCount); SKORVEL_I(anomalyCount); SKORVEL_I(hardwareTelemetryEventCount);
  SKORVEL_I(totalEventCount); SKORVEL_D(peakGPUPercent); SKORVEL_D(peakMemoryMB); SKORVEL_D(peakModelFootprintMB);
  SKORVEL_D(peakKVUsagePercent); SKORVEL_D(espressoPeakGFLOPS); SKORVEL_I(espressoMemoryBoundOpsTotal);
  SKORVEL_I(espressoComputeBoundOpsTotal); SKORVEL_D(aneHardwareExecutionP50); SKORVEL_D(aneHardwareExecutionP95);
  SKORVEL_D(aneHardwareExecutionP99); SKORVEL_D(aneHostOverheadP50); SKORVEL_D(aneHostOverheadP95); SKORVEL_D(aneHostOverheadP99);
#undef SKORVEL_D
#undef SKORVEL_I
  // An absent mean writes no line at all, so absent and 0 still differ.
  if (m.espressoAverageEfficiency) d("espressoAverageEfficiency", *m.espressoAverageEfficiency);
  o("observed", m.dominantObservedRoute);
  o("requested", m.dominantRequestedRoute);
  o("estimated", m.dominantEstimatedPrimaryRoute);
  o("capture", m.dominantCaptureMode);
  o("confidence", m.dominantRouteConfidence);
  o("probeStatus", m.dominantProbeStatus);
  o("probeSource", m.dominantProbeSource);
  for (const auto& [runtime, count] : m.runtimeCounts) out += fmt::format("{} {}\n", TraceRuntimeFilters::rawValue(runtime), count);
  return out;
}

// Spreading the traces over threads changes nothing, bit for bit, however they are split.
TEST(DashboardViewModel, SpreadOverThreadsGivesTheFiguresOfOnePass) {
  const auto traces = mixedTraces(400);
  // The single-threaded pass is the reference for every split of these traces.
  const std::string alone = fingerprint(DashboardViewModel::compute(traces, {.threads = 1, .minimumSpans = 0}));
  // The workload reaches the figures whose joining needs care.
  EXPECT_NE(alone.find("espressoMemoryBoundOpsTotal 9223372036854775807"), std::string::npos) << alone;
  EXPECT_EQ(alone.find("observed none"), std::string::npos) << alone;
  // 400 traces divide evenly by 2 and 8 but not by 3 or 17, so both equal and unequal shares
  // occur.
  for (std::size_t threads : {2u, 3u, 8u, 17u}) {
    EXPECT_EQ(fingerprint(DashboardViewModel::compute(traces, {.threads = threads, .minimumSpans = 0})), alone) << threads;
  }
  // The default options must give the same figures too, whatever split they lead to.
  EXPECT_EQ(fingerprint(DashboardViewModel::compute(traces)), alone);
  // Long traces are cut into parts tallied apart; their runtimes and lists join the same way.
  const auto longTraces = mixedTraces(12, 400);
  const std::string longAlone = fingerprint(DashboardViewModel::compute(longTraces, {.threads = 1}));
  // Forty threads are more than the twelve traces, so they can be kept busy only if traces are
  // cut.
  for (std::size_t threads : {2u, 8u, 40u}) {
    EXPECT_EQ(fingerprint(DashboardViewModel::compute(longTraces, {.threads = threads, .minimumSpans = 0})), longAlone)
        << threads;
  }
  // With a single trace, work can be shared only by dividing its spans.
  const std::span<const Trace> one(longTraces.data(), 1);
  EXPECT_EQ(fingerprint(DashboardViewModel::compute(one, {.threads = 8, .minimumSpans = 0})),
            fingerprint(DashboardViewModel::compute(one, {.threads = 1})));
  // A handful of traces, split one per run.
  const std::span<const Trace> few(traces.data(), 3);
  EXPECT_EQ(fingerprint(DashboardViewModel::compute(few, {.threads = 8, .minimumSpans = 0})),
            fingerprint(DashboardViewModel::compute(few, {.threads = 1})));
}

// Percentiles found by selecting ranks read what a full sort reads, duplicates and zeros included.
TEST(DashboardViewModel, LatencyPercentilesMatchTheSortedList) {
  std::uint64_t state = 12345;
  // Sizes run 1, 8, 15 and so on up to 57, from a single value to lists with many ranks.
  for (int size = 1; size <= 60; size += 7) {
    std::vector<TelemetrySpan> spans;
    std::vector<double> seconds;
    for (int i = 0; i < size; ++i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      const double ms = static_cast<double>((state >> 40) % 50) * 1.5;  // many repeats, and zeros
      spans.push_back(makeSpan(static_cast<std::uint64_t>(i + 1), "s", attrs({{"zolva.latency.ttft_ms", dbl(ms)}})));
      // The same division the figures need, since another route to seconds could differ in the
      // last bit and the comparison is exact.
      seconds.push_back(ms / 1000);
    }
    const auto m = computeSpans(std::move(spans));
    // Comparing bits is stricter than comparing doubles, which would accept -0 for 0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(m.ttftP50), std::bit_cast<std::uint64_t>(DashboardViewModel::percentile(seconds, 0.5))) << size;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(m.ttftP95), std::bit_cast<std::uint64_t>(DashboardViewModel::percentile(seconds, 0.95))) << size;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(m.ttftP99), std::bit_cast<std::uint64_t>(DashboardViewModel::percentile(seconds, 0.99))) << size;
  }
}

// NaN sorts last and infinities stay infinite, with or without NaN in the list.
TEST(DashboardViewModel, PercentileOrdersNaNLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> values;
    double p;
    double expected;  // NaN: the result is NaN
  };
  // With {3, NaN, 1, 2} the order is 1, 2, 3, NaN, and rank 0.5 * 3 = 1.5 gives 2.5, so NaN takes
  // up a place without spoiling the middle. In {inf, NaN, 1, inf} the rank falls between two
  // infinities, where inf - inf in a plain interpolation would yield NaN.
  const std::vector<Case> cases{
      {{3, nan, 1, 2}, 0.5, 2.5},      {{3, nan, 1, 2}, 0.0, 1},   {{3, nan, 1, 2}, 1.0, nan},
      {{nan, nan, 5}, 0.0, 5},         {{3, 1, 2}, 0.5, 2},        {{inf, 1, inf}, 1.0, inf},
      {{inf, nan, 1, inf}, 0.5, inf},  {{-0.0, 4, 0.0, 2}, 0.5, 1},
  };
  for (const Case& c : cases) {
    // A copy, because the call reorders the list and the cases are const.
    std::vector<double> values = c.values;
    const double got = DashboardViewModel::percentile(values, c.p);
    // NaN is not equal to itself, so it needs a test of its own.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.p;
    } else {
      EXPECT_EQ(got, c.expected) << c.p;
    }
    // The list must also be left fully sorted. The comparison puts NaN after every number and
    // treats two NaNs as equal, which keeps it a valid ordering; plain < would not be one.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), [](double a, double b) {
      return !std::isnan(a) && (std::isnan(b) || a < b);
    }));
  }
}

}  // namespace
}  // namespace skorvel
