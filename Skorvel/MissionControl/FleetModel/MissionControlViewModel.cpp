/*
 * Turns a list of traces into the fleet metrics. compute cuts out the 24 hours before now and the
 * 24 hours before that, flattens each window into a pool of span pointers, and derives rates,
 * percentiles and peaks from the pools. Deltas compare the two windows, while sessions, incidents,
 * breakdowns and trends come from the current window alone. The pools point into the window
 * vectors, so those vectors must stay alive and unchanged until the last metric is filled in.
 */
#include "Skorvel/MissionControl/FleetModel/MissionControlViewModel.h"

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/MissionControl/FleetModel/FleetText.h"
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

// Listed by precedence: the first key that holds a readable number wins, even when a later key
// holds a larger one.
const std::string kMemoryPeakKeys[] = {"zolva.process.memory_peak_mb", "process.memory.peak_mb",
                                       "zolva.hw.rss_mb"};

// A memory figure as the peak reads it: text parsed whole without trimming, ints and doubles as
// they are, negatives allowed; nothing for other kinds or unreadable text.
std::optional<double> rawMemoryValue(const TelemetryAttributes& attributes) {
  for (const auto& key : kMemoryPeakKeys) {
    auto it = attributes.find(key);
    if (it == attributes.end()) continue;
    const auto& value = it->second;
    if (const auto* text = value.asString()) {
      // Text that doesn't parse falls through to the next key instead of ending the search.
      if (auto number = platform::foundation::parseDouble(*text)) return number;
    } else if (const auto* i = value.asInt()) {
      return static_cast<double>(*i);
    } else if (const auto* d = value.asDouble()) {
      return *d;
    }
  }
  return std::nullopt;
}

// Flattens the spans of all traces, in trace order, without copying them. The pointers are valid
// only while the traces behind the argument live.
std::vector<const TelemetrySpan*> spanPool(std::span<const Trace> traces) {
  std::vector<const TelemetrySpan*> pool;
  std::size_t total = 0;
  for (const auto& trace : traces) total += trace.spanCount();
  pool.reserve(total);
  for (const auto& trace : traces) {
    for (const auto& span : trace.spanVector()) pool.push_back(&span);
  }
  return pool;
}

// Figures gathered from one window. ttft and e2e are in seconds, decode keeps the rate as it was
// reported.
struct Samples {
  std::vector<double> ttft;
  std::vector<double> e2e;
  std::vector<double> decode;
};

// A span without a figure adds nothing, not a zero, so missing telemetry doesn't pull the
// percentiles down and the three lists can differ in length.
Samples collectSamples(const std::vector<const TelemetrySpan*>& pool) {
  Samples samples;
  for (const TelemetrySpan* span : pool) {
    // Latencies are reported in milliseconds and kept in seconds: 250 becomes 0.25.
    if (auto v = Attr::doubleValue(span->attributes, Attr::ttftKeys)) samples.ttft.push_back(*v / 1000.0);
    if (auto v = Attr::doubleValue(span->attributes, Attr::e2eLatencyKeys)) samples.e2e.push_back(*v / 1000.0);
    if (auto v = Attr::doubleValue(span->attributes, Attr::tokensPerSecondKeys)) samples.decode.push_back(*v);
  }
  return samples;
}

}  // namespace

// Picks the traces that started in the 24 hours ending at now plus offsetHours, both ends
// included. An offset of 0 gives the last day, and -24 gives the span from 48 to 24 hours ago.
// Without a now the result is nullopt, which compute treats differently from a window that is
// merely empty.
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

// A share from 0 to 1, not a percentage: 3 failing traces of 12 give 0.25. A trace counts once
// however many of its spans failed. An empty window gives 0, which avoids dividing by zero.
double MissionControlViewModel::errorRate(std::span<const Trace> traces) {
  if (traces.empty()) return 0;
  const auto errors = std::count_if(traces.begin(), traces.end(), [](const Trace& t) { return t.hasError(); });
  return static_cast<double>(errors) / static_cast<double>(traces.size());
}

// Interpolates linearly between the two nearest ranks. For 10, 20, 30, 40 and p 0.5 the position
// is 3 * 0.5 = 1.5, halfway between 20 and 30, so the result is 25. The samples are taken by value
// because they get sorted here; the caller's order is left alone. No samples give 0.
double MissionControlViewModel::percentile(std::vector<double> samples, double p) {
  const std::size_t n = samples.size();
  if (n == 0) return 0;
  std::sort(samples.begin(), samples.end());
  // The clamp holds a p outside 0 to 1 at the smallest or largest sample, so the index below can't
  // leave the vector.
  const double position = std::clamp(static_cast<double>(n - 1) * p, 0.0, static_cast<double>(n - 1));
  const auto lower = static_cast<std::size_t>(position);
  // At the last sample upper equals lower, so the interpolation adds nothing and no element past
  // the end is read.
  const std::size_t upper = std::min(lower + 1, n - 1);
  return samples[lower] + (position - static_cast<double>(lower)) * (samples[upper] - samples[lower]);
}

// A fraction, not a percentage: 15 after 12 gives 0.25. With a previous value of 0 there is
// nothing to divide by, and the current value itself is returned.
double MissionControlViewModel::relativeChange(double current, double previous) {
  if (previous == 0) return current;
  return (current - previous) / previous;
}

MissionControlMetrics MissionControlViewModel::compute(
    std::span<const Trace> traces, std::span<const MissionControlDeviceRosterEntry> deployedDevices,
    std::optional<Date> now) {
  MissionControlMetrics metrics;
  // With no traces the metrics keep their defaults and the device roster isn't read.
  if (traces.empty()) return metrics;

  // Without a now every trace counts as current and the previous window is empty, so the
  // differences against it equal the current figures and hasPreviousWindowData stays false.
  auto currentWindow = windowedTraces(traces, now, 0);
  const std::vector<Trace> current = currentWindow ? std::move(*currentWindow)
                                                   : std::vector<Trace>(traces.begin(), traces.end());
  const std::vector<Trace> previous = windowedTraces(traces, now, -24).value_or(std::vector<Trace>{});
  const auto currentSpans = spanPool(current);
  const auto previousSpans = spanPool(previous);
  metrics.hasPreviousWindowData = !previous.empty();

  const double currentRate = errorRate(current);
  const double previousRate = errorRate(previous);
  metrics.errorCount = std::count_if(current.begin(), current.end(), [](const Trace& t) { return t.hasError(); });

  const Samples currentSamples = collectSamples(currentSpans);
  const Samples previousSamples = collectSamples(previousSpans);

  // One entry per current trace in the same order, so deviceInfos[i] describes current[i]. The
  // builders below are handed both lists and depend on that pairing.
  std::vector<DeviceInfo> deviceInfos;
  deviceInfos.reserve(current.size());
  for (const auto& trace : current) deviceInfos.push_back(extractDeviceInfo(trace));

  metrics.allSessions = buildAllSessions(current, deviceInfos);
  // Computed once and used twice, so the p95 shown and the one handed to buildNotableSessions
  // can't differ.
  const double fleetE2EP95 = percentile(currentSamples.e2e, 0.95);

  std::unordered_set<std::string> agents;
  std::unordered_set<std::string> tools;
  std::unordered_set<std::string> models;
  double gpuPeak = 0;
  double memoryPeak = 0;
  double kvPeak = 0;
  std::int64_t aneRoutes = 0;
  std::int64_t thermalSpans = 0;
  for (const TelemetrySpan* span : currentSpans) {
    const auto& attributes = span->attributes;
    // Without attributes the lookups below would find nothing. The span name can still be a
    // thermal signal, so that check runs before the span is skipped.
    if (attributes.empty()) {
      if (isThermalSignal(span->name, attributes)) ++thermalSpans;
      continue;
    }
    if (auto name = Attr::stringValue(attributes, Attr::agentNameKeys)) agents.insert(std::move(*name));
    if (auto name = Attr::stringValue(attributes, Attr::toolNameKeys)) tools.insert(std::move(*name));
    if (auto name = Attr::stringValue(attributes, Attr::modelKeys)) models.insert(std::move(*name));
    if (auto g = Attr::doubleValue(attributes, Attr::gpuOccupancyKeys)) {
      // Values up to 1 are taken as shares and scaled: 0.85 becomes 85, while 72 stays 72.
      const double percent = *g <= 1 ? *g * 100 : *g;
      gpuPeak = std::max(gpuPeak, percent);
    }
    auto memory = rawMemoryValue(attributes);
    // The model footprint stands in only when the span has no readable process memory figure; the
    // two are not compared with each other.
    if (!memory) memory = Attr::doubleValue(attributes, Attr::modelFootprintMBKeys);
    // The peak starts at 0, so negative readings, which rawMemoryValue lets through, never become
    // the peak.
    if (memory && *memory > memoryPeak) memoryPeak = *memory;
    if (auto k = Attr::doubleValue(attributes, Attr::kvUsagePercentKeys)) kvPeak = std::max(kvPeak, *k);
    if (auto route = Attr::stringValue(attributes, Attr::routeObservedKeys);
        route && fleet_text::containsLowered(*route, "ane")) {
      ++aneRoutes;
    }
    if (isThermalSignal(span->name, attributes)) ++thermalSpans;
  }
  // Events are counted apart from spans, and the two counts are added below. A thermal span that
  // holds two thermal events adds 3 to thermalEventCount.
  std::int64_t thermalEvents = 0;
  for (const TelemetrySpan* span : currentSpans) {
    for (const auto& event : span->events) {
      if (isThermalSignal(event.name, event.attributes)) ++thermalEvents;
    }
  }

  metrics.errorRate = currentRate;
  metrics.errorRateDelta = currentRate - previousRate;
  // Counts every trace passed in, whatever its age; tracesToday below counts only the current
  // window.
  metrics.totalTraces = static_cast<std::int64_t>(traces.size());
  metrics.ttftP50 = percentile(currentSamples.ttft, 0.5);
  metrics.ttftP95 = percentile(currentSamples.ttft, 0.95);
  metrics.ttftP50Delta = metrics.ttftP50 - percentile(previousSamples.ttft, 0.5);
  metrics.e2eP50 = percentile(currentSamples.e2e, 0.5);
  metrics.e2eP95 = fleetE2EP95;
  metrics.e2eP50Delta = metrics.e2eP50 - percentile(previousSamples.e2e, 0.5);

  metrics.fleetCoverage =
      buildFleetCoverage(deviceInfos, deployedDevices, static_cast<std::int64_t>(current.size()));
  metrics.activeIncidents = buildIncidents(current, deviceInfos);
  metrics.runtimeBreakdown = buildRuntimeBreakdown(current);
  metrics.errorBreakdown = categorizeErrors(currentSpans);
  metrics.trends = buildTrendSeries(current);
  metrics.notableSessions = buildNotableSessions(current, deviceInfos, fleetE2EP95);

  metrics.gpuUtilPeak = gpuPeak;
  metrics.peakMemoryMB = memoryPeak;
  metrics.kvCachePeak = kvPeak;
  // The share is taken over all current spans, including those that report no route.
  metrics.aneHitRate =
      currentSpans.empty() ? 0 : static_cast<double>(aneRoutes) / static_cast<double>(currentSpans.size());
  metrics.thermalEventCount = thermalSpans + thermalEvents;

  auto& throughput = metrics.throughput;
  throughput.tracesToday = static_cast<std::int64_t>(current.size());
  throughput.tracesDeltaPercent =
      relativeChange(static_cast<double>(current.size()), static_cast<double>(previous.size()));
  throughput.decodeSpeed = percentile(currentSamples.decode, 0.5);
  throughput.decodeSpeedDelta = relativeChange(throughput.decodeSpeed, percentile(previousSamples.decode, 0.5));
  throughput.totalSpans = static_cast<std::int64_t>(currentSpans.size());
  throughput.spansDeltaPercent =
      relativeChange(static_cast<double>(currentSpans.size()), static_cast<double>(previousSpans.size()));
  throughput.uniqueAgents = static_cast<std::int64_t>(agents.size());
  throughput.uniqueTools = static_cast<std::int64_t>(tools.size());
  throughput.uniqueModels = static_cast<std::int64_t>(models.size());
  throughput.hasAgentTelemetry = !agents.empty();
  throughput.hasToolTelemetry = !tools.empty();
  throughput.hasModelTelemetry = !models.empty();

  // Ids of all the traces passed in, not only those in the window. Sorting makes the list
  // independent of the input order.
  metrics.sourceTraceIDs.reserve(traces.size());
  for (const auto& trace : traces) metrics.sourceTraceIDs.push_back(trace.id());
  std::sort(metrics.sourceTraceIDs.begin(), metrics.sourceTraceIDs.end());
  return metrics;
}

}  // namespace skorvel
