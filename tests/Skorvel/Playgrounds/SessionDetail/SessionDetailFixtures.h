#pragma once
// Small fleets for the session-detail playground's tests: spans at given offsets (seconds after
// a fixed start), sessions over them, and a fleet of a few sessions.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundData.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::test {

namespace tk = zolva::tracekit;

inline constexpr double kFixtureStart = 800'000'000;

struct SpanSpec {
  std::uint64_t id = 1;
  std::optional<std::uint64_t> parent;
  std::string name = "op";
  double start = 0;  // seconds after kFixtureStart
  double end = 0;
  bool error = false;
  tk::TelemetrySpanKind kind = tk::TelemetrySpanKind::internal;
  tk::TelemetryAttributes attributes = {};
};

inline tk::TelemetrySpan fixtureSpan(const SpanSpec& spec) {
  tk::TelemetrySpan s;
  s.traceId = {0, 42};
  s.spanId = {spec.id};
  if (spec.parent) s.parentSpanId = tk::TelemetrySpanId{*spec.parent};
  s.name = spec.name;
  s.kind = spec.kind;
  s.attributes = spec.attributes;
  s.startTime = kFixtureStart + spec.start;
  s.endTime = kFixtureStart + spec.end;
  s.hasEnded = true;
  s.status = spec.error ? tk::TelemetryStatus::error("failed") : tk::TelemetryStatus::ok();
  return s;
}

// Trace ids are file names, which start with their timestamp: "1700000000000-calm".
inline std::string fixtureID(const std::string& label) { return "1700000000000-" + label; }

inline tk::Trace fixtureTrace(const std::string& label, const std::vector<SpanSpec>& specs) {
  std::vector<tk::TelemetrySpan> spans;
  for (const auto& spec : specs) spans.push_back(fixtureSpan(spec));
  auto made = tk::Trace::make(fixtureID(label), std::move(spans));
  if (!made) throw std::runtime_error("fixture trace " + label + ": " + std::string(tk::description(made.error())));
  return *std::move(made);
}

struct SessionSpec {
  std::string id;  // the label of the trace id
  std::string device = "Test Phone";
  TraceRuntimeFilter runtime = TraceRuntimeFilter::ollama;
  std::int64_t errors = 0;
  std::optional<double> ttft;
  std::optional<double> e2e;
  double minutesAgo = 0;
  std::vector<SpanSpec> spans = {SpanSpec{.id = 1, .name = "root", .start = 0, .end = 0.5}};
};

inline SessionSummary fixtureSession(const SessionSpec& spec) {
  SessionSummary s{.trace = fixtureTrace(spec.id, spec.spans)};
  s.deviceName = spec.device;
  s.deviceClass = DeviceClass::iPhone;
  s.runtime = spec.runtime;
  s.spanCount = static_cast<std::int64_t>(spec.spans.size());
  s.ttft = spec.ttft;
  s.e2e = spec.e2e;
  s.errorCount = spec.errors;
  s.timestamp = kFixtureStart + 3600 - spec.minutesAgo * 60;
  return s;
}

// Three sessions in the fleet's order "calm" (MLX), "worst" (Ollama, 2 errors), "slow" (LM Studio);
// worst first they step worst, slow, calm.
inline std::shared_ptr<const SessionDetailPlaygroundFleet> fixtureFleet() {
  return SessionDetailPlaygroundFleet::make(
      {}, {},
      {fixtureSession({.id = "calm", .device = "Calm Mac", .runtime = TraceRuntimeFilter::mlx, .ttft = 0.1, .e2e = 0.3}),
       fixtureSession({.id = "worst", .device = "Worst Phone", .errors = 2, .ttft = 0.25, .e2e = 0.5,
                       .spans = {{.id = 1, .name = "root", .start = 0, .end = 1},
                                 {.id = 2, .parent = 1, .name = "child", .start = 0.2, .end = 0.6, .error = true}}}),
       fixtureSession({.id = "slow", .device = "Slow Pad", .runtime = TraceRuntimeFilter::lmStudio, .ttft = 0.4})});
}

}  // namespace skorvel::test
