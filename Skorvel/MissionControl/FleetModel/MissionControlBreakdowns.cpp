// Runtime breakdown, per-trace trend series and fleet coverage.

#include "Skorvel/MissionControl/FleetModel/FleetText.h"
#include "Skorvel/MissionControl/FleetModel/MissionControlViewModel.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>
#include <unordered_set>

namespace skorvel {

using zolva::tracekit::Trace;
using Attr = TraceTelemetryAttributes;

// Groups the traces by runtime and takes the medians over the samples of all spans in a group
// together, so a trace with many samples weighs more than one with few. The error rate counts
// traces, not spans: one failing trace among four gives 0.25 however many of its spans failed. The
// groups hold pointers into traces, valid for the length of the call.
std::vector<RuntimeStats> MissionControlViewModel::buildRuntimeBreakdown(std::span<const Trace> traces) {
  std::map<TraceRuntimeFilter, std::vector<const Trace*>> groups;
  for (const auto& trace : traces) groups[fleetRuntime(trace)].push_back(&trace);

  std::vector<RuntimeStats> breakdown;
  for (const auto& [runtime, members] : groups) {
    if (runtime == TraceRuntimeFilter::all || members.empty()) continue;
    std::vector<double> ttft;
    std::vector<double> e2e;
    std::int64_t errors = 0;
    for (const Trace* trace : members) {
      if (trace->hasError()) ++errors;
      for (const auto& span : trace->spans()) {
        // Samples arrive in milliseconds and are reported here in seconds, so 850 becomes 0.85;
        // buildTrendSeries keeps milliseconds.
        if (auto v = Attr::doubleValue(span.attributes, Attr::ttftKeys)) ttft.push_back(*v / 1000.0);
        if (auto v = Attr::doubleValue(span.attributes, Attr::e2eLatencyKeys)) e2e.push_back(*v / 1000.0);
      }
    }
    breakdown.push_back(RuntimeStats{
        .runtime = runtime,
        .traceCount = static_cast<std::int64_t>(members.size()),
        .ttftP50 = percentile(std::move(ttft), 0.5),
        .e2eP50 = percentile(std::move(e2e), 0.5),
        .errorRate = static_cast<double>(errors) / static_cast<double>(members.size()),
    });
  }
  std::stable_sort(breakdown.begin(), breakdown.end(), [](const RuntimeStats& a, const RuntimeStats& b) {
    if (a.traceCount != b.traceCount) return a.traceCount > b.traceCount;
    // The title settles equal counts; without it they would stay in the key order of the map.
    return fleetRuntimeTitle(a.runtime) < fleetRuntimeTitle(b.runtime);
  });
  return breakdown;
}

// Sorts pointers by start time, then id, and adds one value per trace to each of the three series,
// so index i means the same trace in all of them. A trace without samples still gets its entry,
// from percentile of an empty list; skipping it would shift the later points.
MissionControlTrendSeries MissionControlViewModel::buildTrendSeries(std::span<const Trace> traces) {
  std::vector<const Trace*> sorted;
  sorted.reserve(traces.size());
  for (const auto& trace : traces) sorted.push_back(&trace);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Trace* a, const Trace* b) {
    if (a->startTime() != b->startTime()) return a->startTime() < b->startTime();
    return a->id() < b->id();
  });

  MissionControlTrendSeries series;
  series.errorRates.reserve(sorted.size());
  series.ttftP50Milliseconds.reserve(sorted.size());
  series.e2eP50Milliseconds.reserve(sorted.size());
  std::vector<double> ttft;
  std::vector<double> e2e;
  for (const Trace* trace : sorted) {
    ttft.clear();
    e2e.clear();
    for (const auto& span : trace->spans()) {
      if (auto v = Attr::doubleValue(span.attributes, Attr::ttftKeys)) ttft.push_back(*v);
      if (auto v = Attr::doubleValue(span.attributes, Attr::e2eLatencyKeys)) e2e.push_back(*v);
    }
    series.errorRates.push_back(trace->hasError() ? 1.0 : 0.0);
    series.ttftP50Milliseconds.push_back(percentile(ttft, 0.5));
    series.e2eP50Milliseconds.push_back(percentile(e2e, 0.5));
  }
  return series;
}

std::set<std::string> MissionControlViewModel::rosterIdentityKeys(const MissionControlDeviceRosterEntry& entry) {
  std::set<std::string> keys;
  for (const auto* field : {&entry.id, &entry.deviceName, &entry.hostName}) {
    if (!*field) continue;
    auto k = fleet_text::key(**field);
    // An empty key is dropped, because it would match a roster entry with any device that also had
    // a blank field.
    if (!k.empty()) keys.insert(std::move(k));
  }
  return keys;
}

// A roster entry counts as matched when any one of its keys equals a key of a reporting device.
// Devices missing from the roster still count, so the total is the reporting devices plus the
// unmatched entries: 3 reporting and 5 deployed, of which 2 match, give {3, 6}.
FleetCoverage MissionControlViewModel::buildFleetCoverage(
    std::span<const DeviceInfo> reportingDevices,
    std::span<const MissionControlDeviceRosterEntry> deployedDevices, std::int64_t fallbackTotalTraces) {
  std::unordered_set<std::string> ids;
  std::unordered_set<std::string> reportingKeys;
  for (const auto& device : reportingDevices) {
    ids.insert(device.id);
    for (auto& k : device.identityKeys()) reportingKeys.insert(k);
  }
  const auto reporting = static_cast<std::int64_t>(ids.size());

  if (deployedDevices.empty()) {
    // Without a roster both figures are the same; if no device reports either, a fallback of 7
    // gives {7, 7}.
    const std::int64_t count = reporting > 0 ? reporting : fallbackTotalTraces;
    return {count, count};
  }
  std::int64_t unmatched = 0;
  for (const auto& entry : deployedDevices) {
    const auto keys = rosterIdentityKeys(entry);
    const bool matched = std::any_of(keys.begin(), keys.end(),
                                     [&](const std::string& k) { return reportingKeys.contains(k); });
    if (!matched) ++unmatched;
  }
  return {reporting, reporting + unmatched};
}

}  // namespace skorvel
