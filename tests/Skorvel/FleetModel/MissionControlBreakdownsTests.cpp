/*
 * Checks the builders behind the fleet screen one at a time: the breakdown by runtime, the trend
 * series and the device coverage. Each gets small hand-made traces or device lists directly,
 * without the time windows that compute applies first. Breakdown latencies come out in seconds
 * while trend latencies stay in milliseconds, so the same sample appears as 0.12 in one and 120 in
 * the other.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using VM = MissionControlViewModel;

// The id serves as both trace number and name, so callers must pass a different one for each
// trace.
Trace runtimeTrace(std::uint64_t id, const std::string& runtime, double start = 0, bool error = false) {
  SpanBuilder span(id, 1);
  span.time(start, start + 1).attr("zolva.runtime", str(runtime));
  if (error) span.error();
  return makeTrace("t" + std::to_string(id), {span});
}

TEST(FleetRuntimeBreakdownTest, EmptyAndSingleRuntime) {
  EXPECT_TRUE(VM::buildRuntimeBreakdown({}).empty());
  const std::vector<Trace> traces{runtimeTrace(1, "mlx"), runtimeTrace(2, "mlx", 0, true)};
  const auto breakdown = VM::buildRuntimeBreakdown(traces);
  ASSERT_EQ(breakdown.size(), 1u);
  EXPECT_EQ(breakdown[0].runtime, TraceRuntimeFilter::mlx);
  EXPECT_EQ(breakdown[0].id(), "mlx");
  EXPECT_EQ(breakdown[0].traceCount, 2);
  // One failed trace out of two gives 1 / 2.
  EXPECT_EQ(breakdown[0].errorRate, 0.5);
}

TEST(FleetRuntimeBreakdownTest, LargerFirstThenTitleByCodePoint) {
  std::vector<Trace> traces;
  // The input order differs from the expected one, so keeping the order of arrival would not pass.
  std::uint64_t id = 1;
  for (const auto& [runtime, count] : std::vector<std::pair<std::string, int>>{
           {"ollama", 2}, {"llama_cpp", 2}, {"mlx", 2}, {"coreml", 3}}) {
    for (int i = 0; i < count; ++i) traces.push_back(runtimeTrace(id++, runtime));
  }
  // Traces that name no runtime count as other. Two of them bring it level with ollama, llama_cpp
  // and mlx, so those four are ordered by title alone.
  traces.push_back(makeTrace("plain", {SpanBuilder(99, 1)}));
  traces.push_back(makeTrace("plain2", {SpanBuilder(98, 1)}));
  const auto breakdown = VM::buildRuntimeBreakdown(traces);
  std::vector<TraceRuntimeFilter> order;
  for (const auto& r : breakdown) order.push_back(r.runtime);
  // By code point capitals come before small letters ('Z' is 90, 'a' is 97), which puts llamaCpp
  // last among the equals.
  EXPECT_EQ(order, (std::vector<TraceRuntimeFilter>{TraceRuntimeFilter::coreML, TraceRuntimeFilter::mlx,
                                                     TraceRuntimeFilter::ollama, TraceRuntimeFilter::other,
                                                     TraceRuntimeFilter::llamaCpp}));
}

TEST(FleetRuntimeBreakdownTest, LatencyMediansInSeconds) {
  // The negative first reading is passed over for the next key, giving 120 ms. Text with blanks
  // around a number is read, but "250ms" is dropped; had it counted, the median would be 0.275
  // instead of 0.3.
  const auto trace = makeTrace("a", {SpanBuilder(1, 1).attr("zolva.runtime", str("mlx"))
                                         .attr("zolva.latency.ttft_ms", num(-5))
                                         .attr("gen_ai.server.time_to_first_token", num(120)),
                                     SpanBuilder(1, 2).attr("zolva.latency.e2e_ms", str(" 300 ")),
                                     SpanBuilder(1, 3).attr("zolva.latency.e2e_ms", str("250ms"))});
  const auto breakdown = VM::buildRuntimeBreakdown(std::vector<Trace>{trace});
  ASSERT_EQ(breakdown.size(), 1u);
  // An absent figure turns into -1 and fails the comparison, where reading an empty optional
  // directly would be undefined.
  EXPECT_DOUBLE_EQ(breakdown[0].ttftP50.value_or(-1), 0.12);
  EXPECT_DOUBLE_EQ(breakdown[0].e2eP50.value_or(-1), 0.3);
  const auto trend = VM::buildTrendSeries(std::vector<Trace>{trace});
  EXPECT_EQ(trend.ttftP50Milliseconds, (std::vector<std::optional<double>>{120.0}));
}

TEST(FleetTrendSeriesTest, OneEntryPerTraceOldestFirstTiesById) {
  const auto b = makeTrace("b", {SpanBuilder(1, 1).time(5, 6).attr("zolva.latency.ttft_ms", num(100)),
                                 SpanBuilder(1, 2).time(5, 6).attr("zolva.latency.ttft_ms", num(300))});
  // The median of 100, 200 and 900 is 200, while the mean would be 400. Only one of the three
  // spans failed.
  const auto a = makeTrace("a", {SpanBuilder(2, 1).time(5, 6).error()
                                     .attr("latency_ms", num(100)),
                                 SpanBuilder(2, 2).attr("latency_ms", num(200)).time(5, 6),
                                 SpanBuilder(2, 3).attr("latency_ms", num(900)).time(5, 6)});
  const auto early = makeTrace("z", {SpanBuilder(3, 1).time(1, 2)});
  const auto series = VM::buildTrendSeries(std::vector<Trace>{b, a, early});
  // The rate is per trace: one failed span makes it 1, not a third. Trace "z" leads because it
  // started first, and the tie at 5 puts "a" before "b".
  EXPECT_EQ(series.errorRates, (std::vector<double>{0, 1, 0}));
  // A trace without a sample is a gap, not a 0.
  EXPECT_EQ(series.ttftP50Milliseconds, (std::vector<std::optional<double>>{std::nullopt, std::nullopt, 200.0}));
  EXPECT_EQ(series.e2eP50Milliseconds, (std::vector<std::optional<double>>{std::nullopt, 200.0, std::nullopt}));
  EXPECT_EQ(VM::buildTrendSeries({}), MissionControlTrendSeries::empty);
}

VM::DeviceInfo device(std::string id, std::string name, std::optional<std::string> host = std::nullopt) {
  return {std::move(id), std::move(name), std::move(host)};
}

TEST(FleetCoverageTest, WithoutRoster) {
  // Repeated devices count once, so four entries make two devices.
  const std::vector<VM::DeviceInfo> reporting{device("a", "A"), device("b", "B"), device("a", "A"), device("b", "B")};
  EXPECT_EQ(VM::buildFleetCoverage(reporting, {}, 4), (FleetCoverage{2, 2}));
  EXPECT_EQ(VM::buildFleetCoverage({}, {}, 0), (FleetCoverage{0, 0}));
  // With no device known, the third argument stands in for both figures.
  EXPECT_EQ(VM::buildFleetCoverage({}, {}, 3), (FleetCoverage{3, 3}));
}

TEST(FleetCoverageTest, IdsCountExactlyWhileRosterMatchesFolded) {
  // Ids that differ in case are two reporting devices, yet the roster's host matches despite its
  // case and blanks, so it adds no third.
  const std::vector<VM::DeviceInfo> reporting{device("Lab-01", "Lab", "Box.local"), device("lab-01", "Lab")};
  const std::vector<MissionControlDeviceRosterEntry> roster{{std::nullopt, std::nullopt, " box.LOCAL "}};
  EXPECT_EQ(VM::buildFleetCoverage(reporting, roster, 2), (FleetCoverage{2, 2}));
}

TEST(FleetCoverageTest, UnmatchedAndBlankEntriesAddDevices) {
  const std::vector<VM::DeviceInfo> reporting{device("d1", "One"), device("d2", "Two")};
  // "D1" matches d1. The blank entry yields no key to match by and "elsewhere" matches nothing, so
  // each adds a device: 2 + 2 = 4 deployed.
  const std::vector<MissionControlDeviceRosterEntry> roster{
      {"D1", std::nullopt, std::nullopt}, {std::nullopt, std::string("  "), std::nullopt},
      {std::nullopt, std::nullopt, "elsewhere"}};
  EXPECT_EQ(VM::buildFleetCoverage(reporting, roster, 2), (FleetCoverage{2, 4}));
  EXPECT_TRUE(VM::rosterIdentityKeys({std::nullopt, std::string("  "), std::nullopt}).empty());
}

}  // namespace
}  // namespace skorvel
