// Large inputs are read in runs on the worker pool; these tests hold the result to the one the
// calling thread reaches alone, down to the last bit of every figure.

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using VM = MissionControlViewModel;

// A fixed clock, in seconds, is handed to compute, so the results do not depend on when the tests
// run.
constexpr double kNow = 1'000'000;
constexpr double kDay = 86'400;

// Traces of both windows, each different, so that every name, peak and count lands in some run
// but not in all of them: the highest GPU and memory readings sit in the middle, a NaN reading in
// between, agents only some traces name.
std::vector<Trace> mixedTraces(int count) {
  // The empty first entry yields failed spans that carry no status message.
  static const char* kMessages[] = {"", "out of memory", "tool call failed", "model load failed", "blocked by safety"};
  static const char* kModels[] = {"llama-3-8b", "mlx-community/phi-3", "qwen-2.gguf", "mistral-7b"};
  std::vector<Trace> traces;
  for (int t = 0; t < count; ++t) {
    // One trace in three falls into the previous window. With t = 2 the start is 1,000,000 -
    // 86,400 - 102 = 913,498, more than a day back; with t = 3 it is 1,000,000 - 60 - 30 =
    // 999,910. The step of 10 keeps the other traces inside the last day only while t stays below
    // about 8,600, so a far larger count would change which window they land in.
    const double start = t % 3 == 2 ? kNow - kDay - 100 - t : kNow - 60 - t * 10;
    std::vector<TelemetrySpan> spans;
    // One to four spans a trace, so runs with equal numbers of traces can still hold different
    // numbers of spans.
    const int spanCount = 1 + t % 4;
    for (int s = 0; s < spanCount; ++s) {
      SpanBuilder span(static_cast<std::uint64_t>(t + 1), static_cast<std::uint64_t>(s + 1));
      span.name(t % 17 == 5 && s == 0 ? "thermal throttle" : (s == 0 ? "gen_ai.inference" : "tool.call"))
          .time(start + s, start + s + 0.5 + (t % 7) * 0.1);
      span.resource("device.name", str("Device " + std::to_string(t % 9)));
      // The host is present on a quarter of the traces only, so the same device name turns up both
      // with and without one.
      if (t % 4 == 0) span.resource("host.name", str("host-" + std::to_string(t % 5) + ".local"));
      // Up to 37 agent names, spread by the remainder of t, so one name recurs in traces far
      // apart. Adding up the distinct counts of the runs would therefore count it several times;
      // the sets themselves have to be united.
      if (t % 5 != 1) span.attr("gen_ai.agent.name", str("agent-" + std::to_string(t % 37)));
      if (s > 0) span.attr("gen_ai.tool.name", str("tool-" + std::to_string((t + s) % 11)));
      span.attr("gen_ai.request.model", str(kModels[(t + s) % 4]));
      span.attr("zolva.latency.ttft_ms", num(50 + (t * 13 + s) % 200));
      span.attr("zolva.latency.e2e_ms", num(300 + (t * 37 + s * 11) % 1500));
      if (s == 0) span.attr("zolva.stream.tokens_per_second", num(10 + (t * 7) % 40 + 0.25));
      // Ordinary readings are fractions from 0 to 0.89, which count as 0 to 89 percent, so the
      // 97.5 of trace 100 is the peak. The NaN of trace 136 comes after it, and a join that let
      // NaN replace a number would lose the peak.
      const double gpu = t == 100 ? 97.5 : (t == 136 ? std::numeric_limits<double>::quiet_NaN() : ((t * 3 + s) % 90) / 100.0);
      span.attr("zolva.hw.gpu_occupancy_pct", num(gpu));
      // Ordinary values end at 1,499, so the 9000 of trace 120 is the sole source of the memory
      // peak.
      span.attr("zolva.hw.rss_mb", integer(t == 120 ? 9000 : 500 + (t * 37 + s) % 1000));
      // Other cache values stay below 50, which leaves 88.5 as the peak. Index 90 must remain a
      // multiple of 6, or the attribute would not be set there at all.
      if (t % 6 == 0) span.attr("zolva.cache.kv_usage_pct", num(t == 90 ? 88.5 : (t % 50) * 1.0));
      span.attr("zolva.exec.route.observed", str((t + s) % 3 == 0 ? "ane" : "gpu"));
      if (t % 8 == 3) span.attr("zolva.thermal.state", str(t % 16 == 3 ? "serious" : "nominal"));
      // The remainder of 13 shares no factor with the 5 messages, so failed spans meet each
      // message as t grows.
      if ((t + s) % 13 == 0) {
        span.error();
        // An empty message sets no attribute, which differs from setting an empty one.
        if (const char* message = kMessages[t % 5]; *message) span.attr("otel.status.message", str(message));
      }
      if (t % 10 == 7) span.event(start + s + 0.1, s % 2 ? "oom warning" : "thermal_state_changed");
      spans.push_back(span);
    }
    // Sorted as text, split-10 comes before split-2, so joining the id lists of the runs in input
    // order does not give a sorted list.
    traces.push_back(makeTrace("split-" + std::to_string(t), std::move(spans)));
  }
  return traces;
}

// Every figure of the result, doubles in hexadecimal so that no bit goes unseen.
std::string describe(const MissionControlMetrics& m) {
  std::string out;
  // Hexadecimal output is exact and writes negative zero as -0x0p+0, apart from 0x0p+0. Comparing
  // text also lets a NaN match a NaN, which == on the doubles would refuse.
  auto add = [&out](const char* label, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %s=%a", label, v);
    out += buffer;
  };
  auto addText = [&out](const char* label, const std::string& text) { out += std::string(" ") + label + "=" + text; };
  // An absent figure prints as "none", so it cannot be mistaken for a measured 0.
  auto addOptional = [&](const char* label, const std::optional<double>& v) {
    if (v) add(label, *v); else addText(label, "none");
  };
  add("errorRate", m.errorRate);
  add("errorRateDelta", m.errorRateDelta);
  add("errorCount", static_cast<double>(m.errorCount));
  add("totalTraces", static_cast<double>(m.totalTraces));
  addOptional("ttftP50", m.ttftP50);
  addOptional("ttftP50Delta", m.ttftP50Delta);
  addOptional("ttftP95", m.ttftP95);
  addOptional("e2eP50", m.e2eP50);
  addOptional("e2eP50Delta", m.e2eP50Delta);
  addOptional("e2eP95", m.e2eP95);
  add("reporting", static_cast<double>(m.fleetCoverage.reportingDevices));
  add("deployed", static_cast<double>(m.fleetCoverage.deployedDevices));
  // Lists are printed in the order they arrive, so a result with the right entries in another
  // order fails too.
  for (const auto& i : m.activeIncidents) {
    addText("\nincident", i.id + "|" + i.description + "|" + i.deviceName);
    add("severity", static_cast<double>(i.severity));
    add("timeAgo", i.timeAgo);
  }
  for (const auto& r : m.runtimeBreakdown) {
    addText("\nruntime", std::string(r.id()));
    add("traces", static_cast<double>(r.traceCount));
    addOptional("ttft", r.ttftP50);
    addOptional("e2e", r.e2eP50);
    add("errors", r.errorRate);
  }
  for (const auto& [category, spans] : m.errorBreakdown) {
    addText("\ncategory", std::string(rawValue(category)));
    add("spans", static_cast<double>(spans));
  }
  add("\ngpuPeak", m.gpuUtilPeak);
  add("memoryPeak", m.peakMemoryMB);
  add("aneHitRate", m.aneHitRate);
  add("kvPeak", m.kvCachePeak);
  add("thermal", static_cast<double>(m.thermalEventCount));
  const auto& t = m.throughput;
  addOptional("decode", t.decodeSpeed);
  addOptional("decodeDelta", t.decodeSpeedDelta);
  // Counts and flags go through double to share one loop. They carry the same label, so their
  // place in this list is what tells them apart in a failure message.
  for (double v : {static_cast<double>(t.tracesToday), t.tracesDeltaPercent,
                   static_cast<double>(t.totalSpans), t.spansDeltaPercent, static_cast<double>(t.uniqueAgents),
                   static_cast<double>(t.uniqueTools), static_cast<double>(t.uniqueModels),
                   static_cast<double>(t.hasAgentTelemetry), static_cast<double>(t.hasToolTelemetry),
                   static_cast<double>(t.hasModelTelemetry)}) {
    add("throughput", v);
  }
  out += "\ntrend";
  for (double v : m.trends.errorRates) add("", v);
  for (const auto* series : {&m.trends.ttftP50Milliseconds, &m.trends.e2eP50Milliseconds}) {
    out += "\ntrend";
    for (const auto& v : *series) addOptional("", v);
  }
  for (const auto& n : m.notableSessions) {
    addText("\nnotable", n.id() + "|" + n.deviceName + "|" + n.reason.description + "|" + n.contextStat.label + "|" +
                             n.contextStat.value + "|" + std::string(fleetRuntimeRawValue(n.runtime)));
    add("class", static_cast<double>(n.deviceClass));
    add("kind", static_cast<double>(n.reason.kind));
    add("alert", n.contextStat.isAlert);
    addOptional("ttft", n.ttft);
    addOptional("e2e", n.e2e);
    add("at", n.timestamp);
  }
  for (const auto& s : m.allSessions) {
    addText("\nsession", s.id() + "|" + s.deviceName + "|" + s.modelName.value_or("none") + "|" +
                             std::string(fleetRuntimeRawValue(s.runtime)));
    add("class", static_cast<double>(s.deviceClass));
    add("spans", static_cast<double>(s.spanCount));
    addOptional("ttft", s.ttft);
    addOptional("e2e", s.e2e);
    add("errors", static_cast<double>(s.errorCount));
    add("at", s.timestamp);
  }
  add("\nprevious", m.hasPreviousWindowData);
  add("previousTTFT", m.hasPreviousTTFTSamples);
  add("previousE2E", m.hasPreviousE2ESamples);
  add("previousDecode", m.hasPreviousDecodeSamples);
  for (const auto& id : m.sourceTraceIDs) addText("id", id);
  return out;
}

// The first entry differs from the fixture's "Device 1" in case alone; the second gives a device
// name and a host together.
const std::vector<MissionControlDeviceRosterEntry> kRoster{{"device 1", std::nullopt, std::nullopt},
                                                          {std::nullopt, "Device 3", "host-2.local"}};

TEST(FleetComputeSplitTest, RunsOnThePoolGiveTheCallingThreadsResult) {
  const auto traces = mixedTraces(300);
  // One thread is the yardstick for the whole test: the split results are compared with this text,
  // not with figures written down by hand.
  const std::string alone = describe(VM::compute(traces, kRoster, kNow, {.threads = 1}));
  // The fixture must reach every figure the runs join.
  const auto reference = VM::compute(traces, kRoster, kNow, {.threads = 1});
  // These checks stop the test if the fixture loses its special readings, since two results that
  // both lack a figure would agree without proving anything.
  ASSERT_EQ(reference.gpuUtilPeak, 97.5);
  ASSERT_EQ(reference.peakMemoryMB, 9000);
  ASSERT_EQ(reference.kvCachePeak, 88.5);
  ASSERT_GT(reference.throughput.uniqueAgents, 30);
  ASSERT_TRUE(reference.hasPreviousWindowData);
  ASSERT_FALSE(reference.activeIncidents.empty());
  ASSERT_FALSE(reference.notableSessions.empty());
  for (std::size_t threads : {2, 3, 8, 64}) {
    SCOPED_TRACE(threads);
    // Both minimums are set to 0 so that the size of the input does not keep the work on the
    // calling thread.
    EXPECT_EQ(describe(VM::compute(traces, kRoster, kNow, {.threads = threads, .minimumTraces = 0, .minimumSpans = 0})), alone);
  }
  // Default options must give the same result, whichever way they choose to run.
  EXPECT_EQ(describe(VM::compute(traces, kRoster, kNow)), alone);
}

TEST(FleetComputeSplitTest, InputsOfEverySizeAgree) {
  // Down to fewer traces than threads, and runs of one trace each.
  for (int count : {2, 5, 9, 40, 97}) {
    SCOPED_TRACE(count);
    const auto traces = mixedTraces(count);
    EXPECT_EQ(describe(VM::compute(traces, {}, kNow, {.threads = 8, .minimumTraces = 0, .minimumSpans = 0})),
              describe(VM::compute(traces, {}, kNow, {.threads = 1})));
  }
}

TEST(FleetComputeSplitTest, CallsFromThePoolsOwnWorkersSplitAndAgreeToo) {
  const auto traces = mixedTraces(200);
  const std::string alone = describe(VM::compute(traces, kRoster, kNow, {.threads = 1}));
  // More calls than the pool has threads, each wanting to split again from inside a pool task. A
  // join that only blocked its worker until another one came free could hang here.
  const std::size_t calls = platform::concurrency::WorkerPool::shared().threadCount() * 2;
  std::vector<std::string> results(calls);
  platform::concurrency::forkJoin(calls, calls, [&](std::size_t i) {
    // The vector has its full size beforehand and each call writes its own slot, so no lock is
    // needed.
    results[i] = describe(VM::compute(traces, kRoster, kNow, {.threads = 4, .minimumTraces = 0, .minimumSpans = 0}));
  });
  for (std::size_t i = 0; i < calls; ++i) EXPECT_EQ(results[i], alone) << i;
}

TEST(FleetComputeSplitTest, PeaksThatAreAllNaNOrNegativeStayAtZeroAsAlone) {
  // Readings that never beat the starting zero must not win when the runs are joined.
  std::vector<Trace> traces;
  // GPU readings alternate between -0.0 and NaN, cache readings between -5 and NaN. None is
  // greater than 0: comparisons with NaN are false, and -0.0 equals 0.0.
  for (int t = 0; t < 80; ++t) {
    SpanBuilder span(static_cast<std::uint64_t>(t + 1), 1);
    span.time(kNow - 60 - t, kNow - 59 - t);
    span.attr("zolva.hw.gpu_occupancy_pct", num(t % 2 ? std::numeric_limits<double>::quiet_NaN() : -0.0));
    span.attr("zolva.cache.kv_usage_pct", num(t % 3 ? -5.0 : std::numeric_limits<double>::quiet_NaN()));
    traces.push_back(makeTrace("peak-" + std::to_string(t), {span}));
  }
  const auto split = VM::compute(traces, {}, kNow, {.threads = 8, .minimumTraces = 0, .minimumSpans = 0});
  EXPECT_EQ(describe(split), describe(VM::compute(traces, {}, kNow, {.threads = 1})));
  // The sign needs its own check because -0.0 == 0 holds, so the equality below would accept a
  // negative zero.
  EXPECT_FALSE(std::signbit(split.gpuUtilPeak));
  EXPECT_EQ(split.gpuUtilPeak, 0);
  EXPECT_EQ(split.kvCachePeak, 0);
}

}  // namespace
}  // namespace skorvel
