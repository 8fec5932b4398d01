#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceReadiness.h"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/Services/HostAddresses.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Services/TraceDiagnostics.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace {

using Readiness = DashboardFirstTraceReadiness;
using Check = Readiness::Check;
using Kind = Readiness::CheckKind;
using Status = Readiness::CheckStatus;

bool blank(const std::string& s) {
  return std::ranges::all_of(s, [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; });
}

Check sdkCheck(const std::vector<std::string>& names) {
  if (names.empty())
    return {Kind::sdk, Status::pending, "SDK Installed",
            "Add Zolva to your app, configure the exporter, then run one inference."};
  std::string shown = names[0];
  if (names.size() > 1) shown += ", " + names[1];
  return {Kind::sdk, Status::passed, "Device Discovered",
          "Discovery sees " + shown + ". Run one instrumented flow to send a trace."};
}

Check traceCheck(const zolva::tracekit::Trace* trace, const std::optional<double>& arrivedAt) {
  if (!trace) {
    if (!arrivedAt) return {Kind::trace, Status::pending, "First Trace", "Waiting for a real trace file from the receiver."};
    return {Kind::trace, Status::failed, "First Trace", "A trace arrival was detected, but no readable trace loaded yet."};
  }
  const std::size_t n = trace->spanCount();
  return {Kind::trace, Status::passed, "First Trace",
          fmt::format("{} \u00b7 {} span{}", trace->displayName(), n, n == 1 ? "" : "s")};
}

bool hasFocusedMetadata(const zolva::tracekit::Trace& trace) {
  const auto& keys = TraceTelemetryAttributes::focusedTelemetryAttributeKeys();
  const auto& prefixes = TraceTelemetryAttributes::focusedTelemetryAttributePrefixes;
  for (const auto& span : trace.spanVector())
    for (const auto& [key, value] : span.attributes) {
      if (keys.contains(key)) return true;
      for (const auto& prefix : prefixes)
        if (std::string_view(key).starts_with(prefix)) return true;
    }
  return false;
}

Check metadataCheck(const zolva::tracekit::Trace* trace) {
  constexpr const char* title = "Telemetry Metadata";
  if (!trace) return {Kind::metadata, Status::pending, title, "Runtime, model, route, and latency checks run after the first trace."};
  const bool focused = hasFocusedMetadata(*trace);
  const RuntimeDiagnostics diagnostics = TraceDiagnosticsService::analyzeRuntime(*trace);
  if (diagnostics.confidence == TraceRuntimeDetectionConfidence::none && !focused && diagnostics.evidence.empty())
    return {Kind::metadata, Status::warning, title,
            "Trace is readable. Add Zolva GenAI attributes for model, route, token, and latency insight."};
  return {Kind::metadata, Status::passed, title, "Zolva/GenAI metadata found. Fleet metrics can use this trace."};
}

}  // namespace

std::optional<Check> DashboardFirstTraceReadiness::metadataWarning() const {
  for (const auto& c : checks)
    if (c.kind == Kind::metadata && c.status == Status::warning) return c;
  return std::nullopt;
}

std::string DashboardFirstTraceReadiness::displayHost(bool bindAll) {
  if (!bindAll) return "localhost";
  return platform::services::firstNonLoopbackIPv4Address().value_or("localhost");
}

DashboardFirstTraceReadiness DashboardFirstTraceReadiness::resolve(const AppState& app, double now) {
  Inputs in;
  in.traces = app.traces();
  in.isReceiverRunning = app.isReceiverRunning();
  in.receiverLive = app.isReceiverLive(now, 5.0);
  in.lastTraceReceivedAt = app.lastTraceReceivedAt();
  in.receiverError = app.receiverStartError();
  in.bindAddress = displayHost(app.isOTLPReceiverBindAll());
  in.port = AppSettings::otlpReceiverPort();
  for (const auto& device : app.discoveredDevices()) in.discoveredDeviceNames.push_back(device.deviceName);
  return resolve(in);
}

DashboardFirstTraceReadiness DashboardFirstTraceReadiness::resolve(const Inputs& in) {
  DashboardFirstTraceReadiness r;
  r.endpoint = fmt::format("http://{}:{}/v1/traces", in.bindAddress, in.port);

  const zolva::tracekit::Trace* first = nullptr;
  for (const auto& t : in.traces)
    if (!first || t.startTime() > first->startTime() || (t.startTime() == first->startTime() && t.id() < first->id()))
      first = &t;

  Check receiver;
  if (in.receiverError && !blank(*in.receiverError)) receiver = {Kind::receiver, Status::failed, "Receiver", *in.receiverError};
  else if (in.isReceiverRunning)
    receiver = {Kind::receiver, Status::passed, in.receiverLive ? "Receiver Live" : "Receiver Listening",
                "Listening at " + r.endpoint};
  else receiver = {Kind::receiver, Status::actionRequired, "Receiver", "Start the OTLP receiver before running your app."};

  if (first) r.phase = Phase::ready;
  else if (in.lastTraceReceivedAt) r.phase = Phase::validating;
  else if (in.isReceiverRunning) r.phase = Phase::listening;
  else r.phase = Phase::setup;

  if (in.receiverLive) r.receiverSummary = "Live trace stream detected";
  else if (in.isReceiverRunning) r.receiverSummary = "Listening at " + r.endpoint;
  else r.receiverSummary = "Receiver not running";

  if (first) {
    r.firstTraceID = first->traceID().text();
    r.firstTraceName = first->displayName();
  }
  r.checks = {receiver, sdkCheck(in.discoveredDeviceNames), traceCheck(first, in.lastTraceReceivedAt), metadataCheck(first)};
  return r;
}

}  // namespace skorvel
