// Device identity, one session per trace, and the sessions that deserve attention.

#include "Skorvel/Models/MissionControl/Fleet/FleetFacts.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetText.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>

namespace skorvel {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using zolva::tracekit::TraceSpanList;
using Attr = TraceTelemetryAttributes;

namespace {

// A missing key, a value without scalar text and a text of nothing but blanks all come back
// absent, so firstString moves on to its next candidate instead of stopping at an empty name.
std::optional<std::string> usableText(const TelemetryAttributes& attributes, const std::string& key) {
  auto it = attributes.find(key);
  if (it == attributes.end()) return std::nullopt;
  auto text = fleet_text::scalarText(it->second);
  if (!text) return std::nullopt;
  auto trimmed = fleet_text::trim(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::int64_t errorSpanCount(const Trace& trace) {
  return std::count_if(trace.spans().begin(), trace.spans().end(),
                       [](const TelemetrySpan& span) { return span.status.isError(); });
}

}  // namespace

// The set folds equal keys together: an id "MBP-1" and a name " mbp-1" leave one key. A missing
// host name becomes an empty view and is dropped by the same test as an empty id. Were empty keys
// kept, unrelated devices would have a key in common.
std::set<std::string> MissionControlViewModel::DeviceInfo::identityKeys() const {
  std::set<std::string> keys;
  const std::string_view host = hostName ? std::string_view(*hostName) : std::string_view();
  for (std::string_view value : {std::string_view(id), std::string_view(name), host}) {
    auto k = fleet_text::key(value);
    if (!k.empty()) keys.insert(std::move(k));
  }
  return keys;
}

// Span order outranks key order. With keys {a, b}, a first span that has only b wins over a second
// span that has a.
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
  return fallbackDeviceName(trace, fleetRuntime(trace));
}

// A span's name says what ran, not where: a device without a name key or a service name is
// named after the kind of machine its runtime runs on.
std::string MissionControlViewModel::fallbackDeviceName(const Trace&, TraceRuntimeFilter runtime) {
  // Passed to classifyDevice, these names give iPhone, macBook and mac, while "Cloud Server" and
  // "Device" give unknown, so rewording one can change the device class.
  switch (runtime) {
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
  // Reached only by a value outside the enumerators; the switch has no default, which lets a
  // compiler warn when a new runtime is not handled.
  return "Device";
}

// The device is dereferenced unchecked, so this relies on a default-constructed reader filling it
// in.
MissionControlViewModel::DeviceInfo MissionControlViewModel::extractDeviceInfo(const Trace& trace) {
  return *fleet::FactReader().read(trace).device;
}

DeviceClass MissionControlViewModel::classifyDevice(std::string_view deviceName) {
  const std::string name = fleet_text::lower(deviceName);
  auto contains = [&name](std::string_view word) { return name.find(word) != std::string::npos; };
  // Phones and tablets match only at the start of the name: "my iphone" is unknown, whereas "my
  // macbook" is still a macBook.
  if (name.starts_with("iphone")) return DeviceClass::iPhone;
  if (name.starts_with("ipad")) return DeviceClass::iPad;
  // Must come before the next test, because "macbook" also starts with "mac" and would be classed
  // as a desktop.
  if (contains("macbook")) return DeviceClass::macBook;
  if (name.starts_with("mac") || contains("imac") || contains("mac mini") || contains("mac pro") ||
      contains("mac studio")) {
    return DeviceClass::mac;
  }
  return DeviceClass::unknown;
}

std::optional<std::string> MissionControlViewModel::firstModelName(const TraceSpanList& spans) {
  for (const auto& span : spans) {
    // Only the span's own attributes are searched here, not its resource, and the first span that
    // names a model decides.
    if (auto model = Attr::stringValue(span.attributes, Attr::modelKeys)) return model;
  }
  return std::nullopt;
}

ContextStat MissionControlViewModel::buildContextStat(const Trace& trace) {
  const std::int64_t errors = errorSpanCount(trace);
  // Errors displace the span count: 2 failed spans out of 40 show as "Errors 2" with the alert
  // set, and none as "Spans 40" without it.
  if (errors > 0) return {"Errors", std::to_string(errors), true};
  return {"Spans", std::to_string(trace.spanCount()), false};
}

std::vector<SessionSummary> MissionControlViewModel::buildAllSessions(std::span<const Trace> traces,
                                                                      std::span<const DeviceInfo> deviceInfos) {
  // Reads the traces afresh, whereas compute hands the same step facts it already has, with one
  // device entry per trace in trace order.
  return fleet::sessions(fleet::readAll(traces), deviceInfos);
}

std::vector<NotableSession> MissionControlViewModel::buildNotableSessions(
    std::span<const Trace> traces, std::span<const DeviceInfo> deviceInfos, std::optional<double> fleetE2EP95) {
  return fleet::notableSessions(fleet::readAll(traces), deviceInfos, fleetE2EP95);
}

}  // namespace skorvel
