// Device identity, one session per trace, and the sessions that deserve attention.

#include "Skorvel/MissionControl/FleetModel/FleetText.h"
#include "Skorvel/MissionControl/FleetModel/MissionControlViewModel.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <fmt/format.h>

#include <algorithm>

namespace skorvel {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using zolva::tracekit::TraceSpanList;
using Attr = TraceTelemetryAttributes;

namespace {

// In these lists an earlier key is preferred over a later one within the same span.
const std::vector<std::string> kDeviceIDKeys{"device.id", "host.id", "service.instance.id"};
const std::vector<std::string> kDeviceNameKeys{"device.name", "host.name", "device.model.name"};
const std::vector<std::string> kHostNameKeys{"host.name"};

// Missing, non-scalar and blank values all come back as nullopt, so firstString moves on to the
// next place instead of settling for an empty text.
std::optional<std::string> usableText(const TelemetryAttributes& attributes, const std::string& key) {
  auto it = attributes.find(key);
  if (it == attributes.end()) return std::nullopt;
  auto text = fleet_text::scalarText(it->second);
  if (!text) return std::nullopt;
  auto trimmed = fleet_text::trim(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// The first sample of a trace: the first span, in stored order, that reports one; in seconds.
std::optional<double> firstSample(const Trace& trace, const std::vector<std::string>& keys) {
  for (const auto& span : trace.spans()) {
    if (auto ms = Attr::doubleValue(span.attributes, keys)) return *ms / 1000.0;
  }
  return std::nullopt;
}

std::int64_t errorSpanCount(const Trace& trace) {
  return std::count_if(trace.spans().begin(), trace.spans().end(),
                       [](const TelemetrySpan& span) { return span.status.isError(); });
}

// The events are read in a second pass, reached when no span matched; this order affects the cost,
// not the answer.
bool hasThermalSignal(const Trace& trace) {
  for (const auto& span : trace.spans()) {
    if (MissionControlViewModel::isThermalSignal(span.name, span.attributes)) return true;
  }
  for (const auto& span : trace.spans()) {
    for (const auto& event : span.events) {
      if (MissionControlViewModel::isThermalSignal(event.name, event.attributes)) return true;
    }
  }
  return false;
}

bool hasAnomaly(const Trace& trace) {
  for (const auto& span : trace.spans()) {
    for (const auto& event : span.events) {
      if (event.name.starts_with("zolva.anomaly")) return true;
      // Keys are sorted, so the keys with the prefix sit together from lower_bound on.
      auto it = event.attributes.lower_bound(std::string_view("zolva.anomaly."));
      // If the first key at or after the prefix does not carry it, no later key does, so one look
      // is enough.
      if (it != event.attributes.end() && it->first.starts_with("zolva.anomaly.")) return true;
    }
  }
  return false;
}

// Smaller sorts first. The ranking follows the order of the tests in buildNotableSessions, so keep
// the two in step.
int priority(NotableReason::Kind kind) {
  switch (kind) {
    case NotableReason::Kind::error: return 0;
    case NotableReason::Kind::thermal: return 1;
    case NotableReason::Kind::highLatency: return 2;
    case NotableReason::Kind::anomaly: return 3;
  }
  return 3;
}

}  // namespace

// Must build its keys the same way as rosterIdentityKeys, since buildFleetCoverage compares the
// two sets by exact equality. An absent host becomes an empty view and is dropped like any other
// blank.
std::set<std::string> MissionControlViewModel::DeviceInfo::identityKeys() const {
  std::set<std::string> keys;
  const std::string_view host = hostName ? std::string_view(*hostName) : std::string_view();
  for (std::string_view value : {std::string_view(id), std::string_view(name), host}) {
    auto k = fleet_text::key(value);
    if (!k.empty()) keys.insert(std::move(k));
  }
  return keys;
}

// The earliest span wins, then the earlier key, then the resource over the span's own attributes.
// If the first span has just host.id and the second has device.id, the result is the host.id of
// the first.
std::optional<std::string> MissionControlViewModel::firstString(const TraceSpanList& spans,
                                                                std::span<const std::string> keys) {
  for (const auto& span : spans) {
    for (const auto& key : keys) {
      if (auto text = usableText(span.resource.attributes, key)) return text;
      if (auto text = usableText(span.attributes, key)) return text;
    }
  }
  return std::nullopt;
}

std::string MissionControlViewModel::fallbackDeviceName(const Trace& trace) {
  const auto display = fleet_text::trim(trace.displayName());
  // A display name equal to the trace id says nothing about a device, so the runtime picks a
  // generic name instead. No path returns an empty string, and extractDeviceInfo may end up using
  // the result as the id.
  if (!display.empty() && display != trace.id()) return std::string(display);
  switch (fleetRuntime(trace)) {
    case TraceRuntimeFilter::coreML:
    case TraceRuntimeFilter::foundationModels: return "iPhone";
    case TraceRuntimeFilter::mlx: return "MacBook Pro";
    case TraceRuntimeFilter::ollama:
    case TraceRuntimeFilter::lmStudio:
    case TraceRuntimeFilter::llamaCpp: return "Mac Studio";
    case TraceRuntimeFilter::openClawGateway:
    case TraceRuntimeFilter::httpAPI: return "Cloud Server";
    case TraceRuntimeFilter::all:
    case TraceRuntimeFilter::other: return "Device";
  }
  return "Device";
}

// The name has to be settled before the id, which falls back to it. Traces that report neither can
// then share an id: two mlx traces without a usable display name both become "MacBook Pro" and
// count as one device in buildFleetCoverage.
MissionControlViewModel::DeviceInfo MissionControlViewModel::extractDeviceInfo(const Trace& trace) {
  const auto spans = trace.spans();
  DeviceInfo info;
  auto idValue = firstString(spans, kDeviceIDKeys);
  info.name = firstString(spans, kDeviceNameKeys).value_or(std::string());
  if (info.name.empty()) info.name = fallbackDeviceName(trace);
  info.hostName = firstString(spans, kHostNameKeys);
  info.id = idValue ? std::move(*idValue) : info.name;
  return info;
}

DeviceClass MissionControlViewModel::classifyDevice(std::string_view deviceName) {
  const std::string name = fleet_text::lower(deviceName);
  auto contains = [&name](std::string_view word) { return name.find(word) != std::string::npos; };
  if (name.starts_with("iphone")) return DeviceClass::iPhone;
  if (name.starts_with("ipad")) return DeviceClass::iPad;
  // Has to come before the "mac" prefix test, which "macbook pro" would pass as well.
  if (contains("macbook")) return DeviceClass::macBook;
  if (name.starts_with("mac") || contains("imac") || contains("mac mini") || contains("mac pro") ||
      contains("mac studio")) {
    return DeviceClass::mac;
  }
  return DeviceClass::unknown;
}

std::optional<std::string> MissionControlViewModel::firstModelName(const TraceSpanList& spans) {
  for (const auto& span : spans) {
    if (auto model = Attr::stringValue(span.attributes, Attr::modelKeys)) return model;
  }
  return std::nullopt;
}

// Error spans take precedence over the span count: 2 failing among 10 give "2" with the flag set,
// none failing gives "10" without it.
ContextStat MissionControlViewModel::buildContextStat(const Trace& trace) {
  const std::int64_t errors = errorSpanCount(trace);
  if (errors > 0) return {"Errors", std::to_string(errors), true};
  return {"Spans", std::to_string(trace.spanCount()), false};
}

// deviceInfos[i] must describe traces[i]; the loop ends with the shorter list. ttft and e2e are
// first samples in seconds, not medians, and stay unset when no span reports one.
std::vector<SessionSummary> MissionControlViewModel::buildAllSessions(std::span<const Trace> traces,
                                                                      std::span<const DeviceInfo> deviceInfos) {
  std::vector<SessionSummary> sessions;
  sessions.reserve(traces.size());
  for (std::size_t i = 0; i < traces.size() && i < deviceInfos.size(); ++i) {
    const Trace& trace = traces[i];
    const DeviceInfo& device = deviceInfos[i];
    sessions.push_back(SessionSummary{
        .trace = trace,
        .deviceName = device.name,
        .deviceClass = classifyDevice(device.name),
        .runtime = fleetRuntime(trace),
        .modelName = firstModelName(trace.spans()),
        .spanCount = static_cast<std::int64_t>(trace.spanCount()),
        .ttft = firstSample(trace, Attr::ttftKeys),
        .e2e = firstSample(trace, Attr::e2eLatencyKeys),
        .errorCount = errorSpanCount(trace),
        .timestamp = trace.startTime(),
    });
  }
  // Newest first; the sort is stable, so sessions with equal times keep the order of traces.
  std::stable_sort(sessions.begin(), sessions.end(), [](const SessionSummary& a, const SessionSummary& b) {
    return a.timestamp > b.timestamp;
  });
  return sessions;
}

// Gives a trace at most one reason, from the first test that holds: error, thermal, latency,
// anomaly. A failed trace that was also slow is therefore listed as an error, and a trace that
// meets no test is left out. fleetE2EP95 must be in seconds, like the samples it is compared with.
std::vector<NotableSession> MissionControlViewModel::buildNotableSessions(
    std::span<const Trace> traces, std::span<const DeviceInfo> deviceInfos, double fleetE2EP95) {
  // The floor stops a fast fleet from flagging quick sessions: a P95 of 0.8 gives a threshold of
  // 1.2, while 3.5 stays 3.5. A NaN fails the comparison and gives 1.2 too.
  const double threshold = fleetE2EP95 >= 1.2 ? fleetE2EP95 : 1.2;
  std::vector<NotableSession> notable;
  for (std::size_t i = 0; i < traces.size() && i < deviceInfos.size(); ++i) {
    const Trace& trace = traces[i];
    const auto e2e = firstSample(trace, Attr::e2eLatencyKeys);

    std::optional<NotableReason> reason;
    if (trace.hasError()) {
      std::string text = "Error";
      for (const auto& span : trace.spans()) {
        if (!span.status.isError()) continue;
        if (auto message = Attr::stringValue(span.attributes, Attr::statusMessageKeys)) {
          text = std::move(*message);
        }
        // The search ends at the first error span even if it has no message; "Error" then stays,
        // whatever later spans say.
        break;
      }
      reason = NotableReason::error(std::move(text));
    } else if (hasThermalSignal(trace)) {
      reason = NotableReason::thermal("Thermal event detected");
    } else if (e2e && *e2e >= threshold) {
      // One decimal is shown, so 2.34 reads "E2E latency 2.3s"; the comparison above uses the full
      // value.
      reason = NotableReason::highLatency("E2E latency " + fmt::format("{:.1f}s", *e2e));
    } else if (hasAnomaly(trace)) {
      reason = NotableReason::anomaly("Anomaly detected");
    }
    if (!reason) continue;

    const DeviceInfo& device = deviceInfos[i];
    notable.push_back(NotableSession{
        .trace = trace,
        .deviceName = device.name,
        .deviceClass = classifyDevice(device.name),
        .reason = std::move(*reason),
        .ttft = firstSample(trace, Attr::ttftKeys),
        .e2e = e2e,
        .contextStat = buildContextStat(trace),
        .runtime = fleetRuntime(trace),
        .timestamp = trace.startTime(),
    });
  }
  // Stable, so sessions with the same kind of reason keep the order of traces; timestamps play no
  // part.
  std::stable_sort(notable.begin(), notable.end(), [](const NotableSession& a, const NotableSession& b) {
    return priority(a.reason.kind) < priority(b.reason.kind);
  });
  return notable;
}

}  // namespace skorvel
