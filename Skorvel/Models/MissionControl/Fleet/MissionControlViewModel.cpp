/*
 * Splits the loaded traces into a current and a previous day, reads both in one call and derives
 * the fleet figures from the resulting facts. The small functions at the top (window, rate,
 * percentile, relative change) depend only on their arguments, and compute strings them together
 * with the fleet builders. Within compute, the facts and the device list run in parallel by index,
 * and the later steps share both. The order counts: facts are read first, device identities are
 * then moved out of them, and the end-to-end 95th percentile must exist before notable sessions
 * are picked.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"

#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetFacts.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace skorvel {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using Attr = TraceTelemetryAttributes;

namespace {

constexpr double kDaySeconds = 86'400;

}  // namespace

// Absent means there is no clock to measure from, which compute treats differently from an empty
// window. Both ends are inclusive, so a trace started exactly 24 hours before now belongs to the
// current and the previous window.
std::optional<std::vector<Trace>> MissionControlViewModel::windowedTraces(std::span<const Trace> traces,
                                                                          std::optional<Date> now,
                                                                          double offsetHours) {
  if (!now) return std::nullopt;
  const Date end = *now + offsetHours * 60 * 60;
  const Date start = end - kDaySeconds;
  std::vector<Trace> window;
  for (const auto& trace : traces) {
    if (trace.startTime() >= start && trace.startTime() <= end) window.push_back(trace);
  }
  return window;
}

double MissionControlViewModel::errorRate(std::span<const Trace> traces) {
  // Avoids 0 / 0, which would put NaN into the rate and its delta.
  if (traces.empty()) return 0;
  const auto errors = std::count_if(traces.begin(), traces.end(), [](const Trace& t) { return t.hasError(); });
  return static_cast<double>(errors) / static_cast<double>(traces.size());
}

double MissionControlViewModel::percentile(std::vector<double> samples, double p) {
  const std::size_t n = samples.size();
  if (n == 0) return 0;
  // The clamp keeps the index inside the samples: a p below 0 gives the smallest and a p above 1
  // the largest.
  const double position = std::clamp(static_cast<double>(n - 1) * p, 0.0, static_cast<double>(n - 1));
  const auto lower = static_cast<std::size_t>(position);
  // Only the two neighbours of the position matter: select them instead of sorting everything.
  const auto at = samples.begin() + static_cast<std::ptrdiff_t>(lower);
  std::nth_element(samples.begin(), at, samples.end());
  const double low = *at;
  // After nth_element everything behind the chosen place is at least as large, so the smallest of
  // that tail is the next sample in sorted order. At the last sample there is no tail and low
  // stands in, which makes the interpolation add nothing.
  const double high = lower + 1 < n ? *std::min_element(at + 1, samples.end()) : low;
  return low + (position - static_cast<double>(lower)) * (high - low);
}

std::optional<double> MissionControlViewModel::samplePercentile(std::vector<double> samples, double p) {
  if (samples.empty()) return std::nullopt;
  return percentile(std::move(samples), p);
}

// The result is a fraction: 120 to 150 gives 0.25. The zero test prevents a division by zero.
double MissionControlViewModel::relativeChange(double current, double previous) {
  if (previous == 0) return current;
  return (current - previous) / previous;
}

MissionControlMetrics MissionControlViewModel::compute(
    std::span<const Trace> traces, std::span<const MissionControlDeviceRosterEntry> deployedDevices,
    std::optional<Date> now) {
  return compute(traces, deployedDevices, now, ComputeOptions{});
}

MissionControlMetrics MissionControlViewModel::compute(
    std::span<const Trace> traces, std::span<const MissionControlDeviceRosterEntry> deployedDevices,
    std::optional<Date> now, const ComputeOptions& options) {
  MissionControlMetrics metrics;
  // Without traces every field keeps its default, and the roster is not looked at.
  if (traces.empty()) return metrics;

  // Without a clock all traces count as current and the previous window is empty, so the deltas
  // have nothing to compare with.
  auto currentWindow = windowedTraces(traces, now, 0);
  const std::vector<Trace> current = currentWindow ? std::move(*currentWindow)
                                                   : std::vector<Trace>(traces.begin(), traces.end());
  const std::vector<Trace> previous = windowedTraces(traces, now, -24).value_or(std::vector<Trace>{});
  metrics.hasPreviousWindowData = !previous.empty();

  // One pass over every span of both windows, spread over the pool; the builders below work from
  // these facts.
  fleet::Accumulator accumulator;
  // The order here fixes the indexes below: facts[0] is current, facts[1] previous. Only the
  // current window feeds the accumulator, so the peaks, the routes and the distinct agents, tools
  // and models describe the current window alone.
  const fleet::WindowRead windows[] = {{current, &accumulator, true}, {previous, nullptr, false}};
  const std::size_t threads =
      options.threads != 0 ? options.threads : platform::concurrency::WorkerPool::shared().threadCount();
  auto facts = fleet::readWindows(windows, threads, options.minimumTraces, options.minimumSpans);
  std::vector<fleet::TraceFacts> currentFacts = std::move(facts[0]);
  std::vector<fleet::TraceFacts> previousFacts = std::move(facts[1]);

  struct Samples {
    std::vector<double> ttft, e2e, decode;
    std::int64_t spans = 0;
  };
  // Pools the samples of all traces of a window, so a trace with ten samples weighs ten times as
  // much as a trace with one. Latencies turn from milliseconds into seconds here; decode speeds
  // stay in tokens per second.
  auto collect = [](const std::vector<fleet::TraceFacts>& facts) {
    Samples samples;
    for (const auto& trace : facts) {
      samples.spans += static_cast<std::int64_t>(trace.trace->spanCount());
      for (double v : trace.ttftMs) samples.ttft.push_back(v / 1000.0);
      for (double v : trace.e2eMs) samples.e2e.push_back(v / 1000.0);
      samples.decode.insert(samples.decode.end(), trace.tokensPerSecond.begin(), trace.tokensPerSecond.end());
    }
    return samples;
  };
  const Samples currentSamples = collect(currentFacts);
  const Samples previousSamples = collect(previousFacts);

  const double currentRate = errorRate(current);
  const double previousRate = errorRate(previous);
  metrics.errorCount = std::count_if(current.begin(), current.end(), [](const Trace& t) { return t.hasError(); });

  std::vector<DeviceInfo> deviceInfos;
  deviceInfos.reserve(currentFacts.size());
  // The move leaves an emptied device inside each fact. From here on identity must come from
  // deviceInfos, whose entry i belongs to currentFacts entry i.
  for (auto& facts : currentFacts) deviceInfos.push_back(std::move(*facts.device));

  metrics.allSessions = fleet::sessions(currentFacts, deviceInfos);
  // Computed once, so the threshold handed to the notable sessions is the very figure reported as
  // e2eP95. It is absent when no trace has an end-to-end sample.
  const std::optional<double> fleetE2EP95 = samplePercentile(currentSamples.e2e, 0.95);

  std::int64_t thermalSpans = 0;
  std::int64_t thermalEvents = 0;
  for (const auto& facts : currentFacts) {
    thermalSpans += facts.thermalSpanCount;
    thermalEvents += facts.thermalEventCount;
  }

  metrics.errorRate = currentRate;
  // A difference of fractions, not a relative change: 0.05 after 0.03 gives 0.02. With an empty
  // previous window the earlier rate is 0 and the delta equals the current rate, so readers must
  // check hasPreviousWindowData first.
  metrics.errorRateDelta = currentRate - previousRate;
  // Counts the whole input, including traces outside both windows; the current window's own count
  // is tracesToday. Dividing errorCount by totalTraces therefore need not give errorRate.
  metrics.totalTraces = static_cast<std::int64_t>(traces.size());
  // A change needs a figure on both sides; without either there is no delta, not a 0 one.
  auto change = [](std::optional<double> current, std::optional<double> previous) -> std::optional<double> {
    if (!current || !previous) return std::nullopt;
    return *current - *previous;
  };
  metrics.ttftP50 = samplePercentile(currentSamples.ttft, 0.5);
  metrics.ttftP95 = samplePercentile(currentSamples.ttft, 0.95);
  metrics.ttftP50Delta = change(metrics.ttftP50, samplePercentile(previousSamples.ttft, 0.5));
  metrics.e2eP50 = samplePercentile(currentSamples.e2e, 0.5);
  metrics.e2eP95 = fleetE2EP95;
  metrics.e2eP50Delta = change(metrics.e2eP50, samplePercentile(previousSamples.e2e, 0.5));

  metrics.fleetCoverage =
      buildFleetCoverage(deviceInfos, deployedDevices, static_cast<std::int64_t>(current.size()));
  metrics.activeIncidents = fleet::incidents(currentFacts, deviceInfos);
  metrics.runtimeBreakdown = fleet::runtimeBreakdown(currentFacts);
  for (const auto& facts : currentFacts) fleet::addCategories(facts, metrics.errorBreakdown);
  metrics.trends = fleet::trendSeries(currentFacts);
  metrics.notableSessions = fleet::notableSessions(currentFacts, deviceInfos, fleetE2EP95);

  metrics.gpuUtilPeak = accumulator.gpuPeak;
  metrics.peakMemoryMB = accumulator.memoryPeak;
  metrics.kvCachePeak = accumulator.kvPeak;
  // The share of current spans counted as such routes, 30 of 120 giving 0.25; the test prevents 0
  // / 0 when the window has no spans.
  metrics.aneHitRate = currentSamples.spans == 0
                           ? 0
                           : static_cast<double>(accumulator.aneRoutes) / static_cast<double>(currentSamples.spans);
  metrics.thermalEventCount = thermalSpans + thermalEvents;

  auto& throughput = metrics.throughput;
  throughput.tracesToday = static_cast<std::int64_t>(current.size());
  throughput.tracesDeltaPercent =
      relativeChange(static_cast<double>(current.size()), static_cast<double>(previous.size()));
  throughput.decodeSpeed = samplePercentile(currentSamples.decode, 0.5);
  // Unlike the latency deltas, which are differences in seconds, this is a relative change: 40 to
  // 50 tokens per second gives 0.25.
  if (const auto previousDecode = samplePercentile(previousSamples.decode, 0.5); throughput.decodeSpeed && previousDecode)
    throughput.decodeSpeedDelta = relativeChange(*throughput.decodeSpeed, *previousDecode);
  throughput.totalSpans = currentSamples.spans;
  throughput.spansDeltaPercent =
      relativeChange(static_cast<double>(currentSamples.spans), static_cast<double>(previousSamples.spans));
  throughput.uniqueAgents = static_cast<std::int64_t>(accumulator.agents.size());
  throughput.uniqueTools = static_cast<std::int64_t>(accumulator.tools.size());
  throughput.uniqueModels = static_cast<std::int64_t>(accumulator.models.size());
  throughput.hasAgentTelemetry = !accumulator.agents.empty();
  throughput.hasToolTelemetry = !accumulator.tools.empty();
  throughput.hasModelTelemetry = !accumulator.models.empty();

  // These ask for samples, not traces: a previous window can hold traces and still have none of a
  // given figure.
  metrics.hasPreviousTTFTSamples = !previousSamples.ttft.empty();
  metrics.hasPreviousE2ESamples = !previousSamples.e2e.empty();
  metrics.hasPreviousDecodeSamples = !previousSamples.decode.empty();

  metrics.sourceTraceIDs.reserve(traces.size());
  for (const auto& trace : traces) metrics.sourceTraceIDs.push_back(trace.id());
  // Sorting makes the list independent of the order in which the traces were loaded.
  std::sort(metrics.sourceTraceIDs.begin(), metrics.sourceTraceIDs.end());
  return metrics;
}

}  // namespace skorvel
