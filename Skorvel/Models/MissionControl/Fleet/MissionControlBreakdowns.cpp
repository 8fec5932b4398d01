// Runtime breakdown, per-trace trend series and fleet coverage.

#include "Skorvel/Models/MissionControl/Fleet/FleetFacts.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetText.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>
#include <unordered_set>

namespace skorvel {

using zolva::tracekit::Trace;
using Attr = TraceTelemetryAttributes;

std::vector<RuntimeStats> MissionControlViewModel::buildRuntimeBreakdown(std::span<const Trace> traces) {
  return fleet::runtimeBreakdown(fleet::readAll(traces));
}

MissionControlTrendSeries MissionControlViewModel::buildTrendSeries(std::span<const Trace> traces) {
  return fleet::trendSeries(fleet::readAll(traces));
}

// Collects the trimmed, lower-cased names an entry may be known by. Absent or blank fields add
// nothing, so two blank names cannot match each other; an id "Mac-1" and a host name " mac-1 "
// collapse into one key.
std::set<std::string> MissionControlViewModel::rosterIdentityKeys(const MissionControlDeviceRosterEntry& entry) {
  std::set<std::string> keys;
  for (const auto* field : {&entry.id, &entry.deviceName, &entry.hostName}) {
    if (!*field) continue;
    auto k = fleet_text::key(**field);
    if (!k.empty()) keys.insert(std::move(k));
  }
  return keys;
}

// Returns the number of distinct reporting ids, then that number plus the roster entries no
// reporting device matches. With 3 reporting devices and a roster of 4, of which 2 match, the
// result is 3 and 5; a reporting device missing from the roster still counts.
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
    // Without a roster both figures are equal, taken from the trace total when no device reports.
    const std::int64_t count = reporting > 0 ? reporting : fallbackTotalTraces;
    return {count, count};
  }
  std::int64_t unmatched = 0;
  for (const auto& entry : deployedDevices) {
    // An entry without usable names has no keys and so counts as unmatched.
    const auto keys = rosterIdentityKeys(entry);
    const bool matched = std::any_of(keys.begin(), keys.end(),
                                     [&](const std::string& k) { return reportingKeys.contains(k); });
    if (!matched) ++unmatched;
  }
  return {reporting, reporting + unmatched};
}

}  // namespace skorvel
