/*
 * Checks the whole fleet result that compute derives from traces, a device roster and an optional
 * current time. Helpers build traces at chosen times, compute sorts them into the last day and the
 * day before, and the assertions look at figures, their changes between the windows and the lists
 * built from the current one. Latencies go in as milliseconds and come out as seconds. A figure
 * without samples must be absent instead of 0.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using VM = MissionControlViewModel;

constexpr double kNow = 1'000'000;
constexpr double kDay = 86'400;

// Shared by the tests and never reset, so trace ids are unique within a run of the program. The
// number a trace gets depends on which tests ran before, so compare with the trace's own id
// instead of a literal.
std::uint64_t nextId = 1;

// Gives a trace with a single span of one second, so span counts equal trace counts wherever only
// this helper is used.
Trace traceAt(double start, std::vector<std::pair<std::string, TelemetryAttributeValue>> spanAttrs = {},
              bool error = false) {
  const auto id = nextId++;
  SpanBuilder span(id, 1);
  span.time(start, start + 1);
  for (auto& [k, v] : spanAttrs) span.attr(k, v);
  if (error) span.error();
  return makeTrace("t" + std::to_string(id), {span});
}

// Each inner list becomes one span of the same trace. The spans share their times, so only their
// attributes differ.
Trace traceWithSpans(double start, std::vector<std::vector<std::pair<std::string, TelemetryAttributeValue>>> spans) {
  const auto id = nextId++;
  std::vector<TelemetrySpan> list;
  std::uint64_t spanId = 1;
  for (auto& attributes : spans) {
    SpanBuilder span(id, spanId++);
    span.time(start, start + 1);
    for (auto& [k, v] : attributes) span.attr(k, v);
    list.push_back(span);
  }
  return makeTrace("t" + std::to_string(id), list);
}

TEST(FleetPercentileTest, SortsAndInterpolates) {
  // Empty input gives 0 here, so callers that must tell "no samples" from 0 have to check before
  // they ask.
  EXPECT_EQ(VM::percentile({}, 0.5), 0);
  EXPECT_EQ(VM::percentile({7}, 0.95), 7);
  EXPECT_DOUBLE_EQ(VM::percentile({4, 1, 3, 2}, 0.5), 2.5);
  // The rank is 0.95 * 3 = 2.85 in the sorted values, so the result lies 0.85 of the way from 3 to
  // 4.
  EXPECT_DOUBLE_EQ(VM::percentile({4, 1, 3, 2}, 0.95), 3.85);
}

TEST(FleetRelativeChangeTest, PreviousZeroGivesTheCurrentFigure) {
  EXPECT_EQ(VM::relativeChange(0, 0), 0);
  // Dividing by 0 is avoided by returning the current value itself; otherwise the result is a
  // fraction, (5 - 4) / 4 = 0.25.
  EXPECT_EQ(VM::relativeChange(5, 0), 5);
  EXPECT_DOUBLE_EQ(VM::relativeChange(5, 4), 0.25);
}

TEST(FleetComputeTest, NoTracesGiveEmptyMetricsWhateverTheRoster) {
  // Three roster devices would normally count as deployed, but without traces the coverage stays
  // at 0 of 0.
  const std::vector<MissionControlDeviceRosterEntry> roster{{"a", {}, {}}, {"b", {}, {}}, {"c", {}, {}}};
  const auto metrics = VM::compute({}, roster, kNow);
  EXPECT_EQ(metrics.fleetCoverage, (FleetCoverage{0, 0}));
  EXPECT_EQ(metrics.trends, MissionControlTrendSeries::empty);
  EXPECT_FALSE(metrics.hasPreviousWindowData);
  EXPECT_EQ(metrics.totalTraces, 0);
  EXPECT_TRUE(metrics.errorBreakdown.empty());
  EXPECT_TRUE(metrics.allSessions.empty());
  EXPECT_TRUE(metrics.sourceTraceIDs.empty());
}

TEST(FleetComputeTest, WindowBoundsAreInclusive) {
  // A trace exactly one day old belongs to both windows; one second earlier it is in the previous
  // one only.
  const auto both = traceAt(kNow - kDay);
  const auto previousOnly = traceAt(kNow - kDay - 1);
  // A start after the current time falls outside both windows, yet the trace still counts in the
  // total and in the source ids.
  const auto future = traceAt(kNow + 1);
  const auto current = traceAt(kNow);
  const std::vector<Trace> traces{both, previousOnly, future, current};
  const auto metrics = VM::compute(traces, {}, kNow);
  EXPECT_EQ(metrics.throughput.tracesToday, 2);
  EXPECT_TRUE(metrics.hasPreviousWindowData);
  EXPECT_EQ(metrics.totalTraces, 4);
  EXPECT_EQ(metrics.sourceTraceIDs.size(), 4u);
  EXPECT_TRUE(std::is_sorted(metrics.sourceTraceIDs.begin(), metrics.sourceTraceIDs.end()));
  // Previous window: `both` and `previousOnly`, so 2 against 2.
  EXPECT_EQ(metrics.throughput.tracesDeltaPercent, 0);
}

TEST(FleetComputeTest, WithoutNowEverythingIsCurrent) {
  // The second trace starts at 3,000,000 and still counts as current, since without a clock no
  // window is cut.
  const std::vector<Trace> traces{
      traceAt(1, {{"zolva.latency.ttft_ms", num(200)}, {"zolva.latency.e2e_ms", num(500)}}, true),
      traceAt(kNow * 3, {{"zolva.stream.tokens_per_second", num(30)}})};
  const auto metrics = VM::compute(traces, {}, std::nullopt);
  EXPECT_EQ(metrics.throughput.tracesToday, 2);
  EXPECT_FALSE(metrics.hasPreviousWindowData);
  EXPECT_EQ(metrics.errorRate, 0.5);
  // The error rate is measured against 0 when there is no previous window, unlike the latency
  // figures below.
  EXPECT_EQ(metrics.errorRateDelta, 0.5);
  // Nothing to compare with: the figures stand, their changes are absent rather than measured against 0.
  EXPECT_EQ(metrics.ttftP50, 0.2);
  EXPECT_EQ(metrics.ttftP50Delta, std::nullopt);
  EXPECT_FALSE(metrics.hasPreviousTTFTSamples);
  EXPECT_FALSE(metrics.hasPreviousDecodeSamples);
  EXPECT_EQ(metrics.e2eP50, 0.5);
  EXPECT_EQ(metrics.e2eP50Delta, std::nullopt);
  // With no previous traces the change is the count itself, 2, as relativeChange gives for a
  // previous value of 0.
  EXPECT_EQ(metrics.throughput.tracesDeltaPercent, 2);
  EXPECT_EQ(metrics.throughput.decodeSpeed, 30);
  EXPECT_EQ(metrics.throughput.decodeSpeedDelta, std::nullopt);
  EXPECT_EQ(metrics.throughput.spansDeltaPercent, 2);
}

TEST(FleetComputeTest, TraceCountDeltas) {
  std::vector<Trace> traces;
  for (int i = 0; i < 4; ++i) traces.push_back(traceAt(kNow - kDay - 100 - i));
  for (int i = 0; i < 5; ++i) traces.push_back(traceAt(kNow - 100 - i));
  auto metrics = VM::compute(traces, {}, kNow);
  // Five against four is (5 - 4) / 4, a fraction and not 25.
  EXPECT_DOUBLE_EQ(metrics.throughput.tracesDeltaPercent, 0.25);
  EXPECT_TRUE(metrics.hasPreviousWindowData);

  // The four older traces were added first, so erasing from the front leaves only the current
  // window.
  traces.erase(traces.begin(), traces.begin() + 4);
  metrics = VM::compute(traces, {}, kNow);
  EXPECT_EQ(metrics.throughput.tracesDeltaPercent, 5.0);
  EXPECT_FALSE(metrics.hasPreviousWindowData);
}

TEST(FleetComputeTest, LatencyPercentilesAndDeltas) {
  std::vector<Trace> traces;
  for (double ms : {100.0, 200.0, 300.0, 400.0}) traces.push_back(traceAt(kNow - 10, {{"zolva.latency.ttft_ms", num(ms)}}));
  // This single older sample is what makes a change in time to first token measurable; the other
  // latency has no samples in either window.
  traces.push_back(traceAt(kNow - kDay - 10, {{"zolva.latency.ttft_ms", num(200)}}));
  const auto metrics = VM::compute(traces, {}, kNow);
  EXPECT_TRUE(metrics.hasPreviousTTFTSamples);
  EXPECT_FALSE(metrics.hasPreviousE2ESamples);
  EXPECT_EQ(metrics.e2eP50, std::nullopt);
  EXPECT_EQ(metrics.e2eP50Delta, std::nullopt);
  EXPECT_DOUBLE_EQ(metrics.ttftP50.value_or(-1), 0.25);
  // The rank 2.85 lies between 300 and 400 ms, which gives 385 ms.
  EXPECT_DOUBLE_EQ(metrics.ttftP95.value_or(-1), 0.385);
  // The change is a difference in seconds, 0.25 - 0.2, not a ratio. The tolerance covers the
  // rounding of that subtraction.
  EXPECT_NEAR(metrics.ttftP50Delta.value_or(-1), 0.05, 1e-12);
}

// Traces as the OpenTelemetry SDKs write them: token counts and a model, no latency or speed keys.
TEST(FleetComputeTest, FiguresWithoutSamplesAreAbsentNotZero) {
  // The third trace gives the previous window data but no samples, so the flag for the window is
  // set while the changes stay absent.
  const std::vector<Trace> traces{
      traceAt(kNow - 10, {{"gen_ai.request.model", str("gpt-4o")}, {"gen_ai.usage.output_tokens", integer(40)}}),
      traceAt(kNow - 20, {{"gen_ai.request.model", str("gpt-4o")}}, true),
      traceAt(kNow - kDay - 10, {{"gen_ai.request.model", str("gpt-4o")}})};
  const auto metrics = VM::compute(traces, {}, kNow);
  EXPECT_TRUE(metrics.hasPreviousWindowData);
  for (const auto& figure : {metrics.ttftP50, metrics.ttftP95, metrics.ttftP50Delta, metrics.e2eP50, metrics.e2eP95,
                             metrics.e2eP50Delta, metrics.throughput.decodeSpeed, metrics.throughput.decodeSpeedDelta})
    EXPECT_EQ(figure, std::nullopt);
  ASSERT_EQ(metrics.runtimeBreakdown.size(), 1u);
  EXPECT_EQ(metrics.runtimeBreakdown[0].ttftP50, std::nullopt);
  EXPECT_EQ(metrics.runtimeBreakdown[0].e2eP50, std::nullopt);
  EXPECT_EQ(metrics.trends.ttftP50Milliseconds, (std::vector<std::optional<double>>{std::nullopt, std::nullopt}));
  // Only the error makes a session notable: an absent fleet p95 is no latency threshold of 0.
  ASSERT_EQ(metrics.notableSessions.size(), 1u);
  EXPECT_EQ(metrics.notableSessions[0].reason.kind, NotableReason::Kind::error);
}

TEST(FleetComputeTest, OneSampleIsItsOwnMedianAndTheOthersStayAbsent) {
  // The one current sample is both median and 95th percentile. The change is 0.18 - 0.15 = 0.03,
  // and the trace without a sample does not pull either figure down.
  const std::vector<Trace> traces{traceAt(kNow - 10, {{"zolva.latency.ttft_ms", num(180)}}), traceAt(kNow - 20),
                                  traceAt(kNow - kDay - 10, {{"zolva.latency.ttft_ms", num(150)}})};
  const auto metrics = VM::compute(traces, {}, kNow);
  EXPECT_EQ(metrics.ttftP50, 0.18);
  EXPECT_EQ(metrics.ttftP95, 0.18);
  EXPECT_NEAR(metrics.ttftP50Delta.value_or(-1), 0.03, 1e-12);
  EXPECT_EQ(metrics.e2eP50, std::nullopt);
  // Oldest first: the trace without a sample is a gap in the trend, not a 0.
  EXPECT_EQ(metrics.trends.ttftP50Milliseconds, (std::vector<std::optional<double>>{std::nullopt, 180.0}));
}

TEST(FleetComputeTest, EmptyPreviousWindowGivesFiguresWithoutChanges) {
  // With samples now and none before, the figures must appear while their changes stay absent; a
  // change of 0.4 or 25 would read as a sudden rise.
  const std::vector<Trace> traces{traceAt(kNow - 10, {{"zolva.latency.e2e_ms", num(400)},
                                                      {"zolva.stream.tokens_per_second", num(25)}})};
  const auto metrics = VM::compute(traces, {}, kNow);
  EXPECT_FALSE(metrics.hasPreviousWindowData);
  EXPECT_EQ(metrics.e2eP50, 0.4);
  EXPECT_EQ(metrics.e2eP50Delta, std::nullopt);
  EXPECT_EQ(metrics.throughput.decodeSpeed, 25);
  EXPECT_EQ(metrics.throughput.decodeSpeedDelta, std::nullopt);
}

TEST(FleetComputeTest, AttributeReadingOfSamples) {
  const std::vector<Trace> traces{
      traceAt(kNow, {{"zolva.latency.ttft_ms", num(-5)}, {"gen_ai.server.time_to_first_token", num(120)}}),
      traceAt(kNow, {{"zolva.latency.ttft_ms", str(" 80 ")}})};
  const auto metrics = VM::compute(traces, {}, kNow);
  // The first trace gives 120 because its negative reading is passed over, the second 80 from
  // text, so the median is 100 ms.
  EXPECT_DOUBLE_EQ(metrics.ttftP50.value_or(-1), 0.1);
}

TEST(FleetComputeTest, HardwarePeaks) {
  // GPU readings up to 1 are taken as fractions, so 0.5 becomes 50 and beats 37. Cache readings
  // are not scaled: 0.7 would otherwise become 70 and beat 55. In the memory readings, a span
  // whose peak value is -1 is left out altogether, so its 5000 and 9000 do not count and 1200
  // remains the highest.
  const std::vector<Trace> traces{traceWithSpans(
      kNow, {{{"zolva.hw.gpu_occupancy_pct", num(0.5)}},
             {{"zolva.hw.gpu_occupancy_pct", integer(37)}},
             {{"process.memory.peak_mb", str(" 900")}, {"zolva.hw.rss_mb", integer(850)}},
             {{"zolva.memory.model_footprint_mb", num(1200)}},
             {{"zolva.process.memory_peak_mb", num(-1)}, {"zolva.hw.rss_mb", num(5000)},
              {"zolva.memory.model_footprint_mb", num(9000)}},
             {{"zolva.cache.kv_usage_pct", num(0.7)}},
             {{"zolva.cache.kv_usage_pct", num(55)}}})};
  const auto metrics = VM::compute(traces, {}, kNow);
  EXPECT_EQ(metrics.gpuUtilPeak, 50);
  EXPECT_EQ(metrics.peakMemoryMB, 1200);
  EXPECT_EQ(metrics.kvCachePeak, 55);
}

TEST(FleetComputeTest, NeuralEngineShareAndThermalCount) {
  const auto id = nextId++;
  const auto trace = makeTrace(
      "ane", {SpanBuilder(id, 1).time(kNow, kNow + 1).name("thermal check")
                  .attr("zolva.exec.route.observed", str("ANE"))
                  .event(kNow, "thermal warning"),
              SpanBuilder(id, 2).time(kNow, kNow + 1).attr("zolva.exec.route.observed", str("gpu"))});
  const auto metrics = VM::compute(std::vector<Trace>{trace}, {}, kNow);
  // One of the two routed spans ran on the neural engine, and the match ignores case.
  EXPECT_EQ(metrics.aneHitRate, 0.5);
  // The first span counts twice, once for its name and once for its event.
  EXPECT_EQ(metrics.thermalEventCount, 2);
}

TEST(FleetComputeTest, DistinctNamesAreCaseSensitive) {
  const std::vector<Trace> traces{traceWithSpans(
      kNow, {{{"gen_ai.agent.name", str("Planner")}},
             {{"zolva.agent.name", str(" Planner ")}},
             {{"agent.name", str("planner")}},
             {{"gen_ai.request.model", str("m")}}})};
  const auto metrics = VM::compute(traces, {}, kNow);
  // Blanks around a name are trimmed, so the first two agree, but "planner" with a small letter is
  // a second agent. The three different keys feed one set.
  EXPECT_EQ(metrics.throughput.uniqueAgents, 2);
  EXPECT_TRUE(metrics.throughput.hasAgentTelemetry);
  EXPECT_EQ(metrics.throughput.uniqueTools, 0);
  EXPECT_FALSE(metrics.throughput.hasToolTelemetry);
  EXPECT_EQ(metrics.throughput.uniqueModels, 1);
  EXPECT_EQ(metrics.throughput.totalSpans, 4);
}

TEST(FleetComputeTest, BuildersSeeOnlyTheCurrentWindow) {
  const auto old = traceAt(kNow - kDay - 10, {{"zolva.latency.e2e_ms", num(9000)}}, true);
  const auto fresh = traceAt(kNow - 10, {{"zolva.latency.e2e_ms", num(100)}}, true);
  // The roster device matches neither trace, so it adds one to the deployed devices.
  const std::vector<MissionControlDeviceRosterEntry> roster{{"elsewhere", {}, {}}};
  const auto metrics = VM::compute(std::vector<Trace>{old, fresh}, roster, kNow);
  ASSERT_EQ(metrics.allSessions.size(), 1u);
  EXPECT_EQ(metrics.allSessions[0].id(), fresh.id());
  ASSERT_EQ(metrics.notableSessions.size(), 1u);
  EXPECT_EQ(metrics.notableSessions[0].id(), fresh.id());
  EXPECT_EQ(metrics.activeIncidents.size(), 1u);
  EXPECT_EQ(metrics.errorCount, 1);
  // Each window holds one trace and it failed, so both rates are 1 and the change is 0.
  EXPECT_EQ(metrics.errorRateDelta, 0);
  EXPECT_EQ(metrics.errorBreakdown, (std::map<ErrorCategory, std::int64_t>{{ErrorCategory::inferenceTimeout, 1}}));
  EXPECT_EQ(metrics.trends.errorRates, (std::vector<double>{1}));
  EXPECT_EQ(metrics.fleetCoverage, (FleetCoverage{1, 2}));
  ASSERT_EQ(metrics.runtimeBreakdown.size(), 1u);
  EXPECT_EQ(metrics.runtimeBreakdown[0].traceCount, 1);
  // Had the older 9000 ms sample leaked in, the 95th percentile would be 8.555 seconds.
  EXPECT_DOUBLE_EQ(metrics.e2eP95.value_or(-1), 0.1);
}

}  // namespace
}  // namespace skorvel
