/*
 * Builds in-memory traces from loop indices alone, with no randomness, so equal arguments give
 * equal data and benchmark runs can be compared. Each trace's spans are filled with attributes and
 * events, collected in one list and handed to Trace::make at the end. Remainders with different
 * divisors spread devices, sessions, models, tools and failures, so a span's values can be worked
 * out from its trace and span number.
 */
#pragma once

// Synthetic traces for the dashboard and fleet benchmarks: inference spans with latencies, speeds,
// hardware figures and a thermal state, a few errors, and events carrying token speeds and signals.

#include "ZolvaTraceKit/Trace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skorvel::bench {

inline std::vector<zolva::tracekit::Trace> syntheticTraces(int traceCount, int spansPerTrace, int eventsPerSpan,
                                                           double now = 1'000'000) {
  using zolva::tracekit::TelemetryAttributeValue;
  using zolva::tracekit::TelemetrySpan;
  static const char* kThermal[] = {"nominal", "fair", "serious", "nominal"};
  static const char* kModels[] = {"llama-3-8b", "mistral-7b", "phi-3", "qwen-2"};
  std::vector<zolva::tracekit::Trace> traces;
  traces.reserve(static_cast<std::size_t>(traceCount));
  for (int t = 0; t < traceCount; ++t) {
    std::vector<TelemetrySpan> spans;
    spans.reserve(static_cast<std::size_t>(spansPerTrace));
    // Starts fall into 40 hourly steps back from now, and the extra t seconds keep traces in the
    // same step apart: t = 1 starts 3601 s before now, t = 41 starts 3641 s before.
    const double start = now - 3600.0 * (t % 40) - t;
    for (int s = 0; s < spansPerTrace; ++s) {
      TelemetrySpan span;
      span.traceId = {0x1234, static_cast<std::uint64_t>(t + 1)};
      span.spanId = {static_cast<std::uint64_t>(s + 1)};
      // Every later span hangs directly under the first one, whose id is 1, so the tree is flat.
      // Span ids repeat from trace to trace.
      if (s > 0) span.parentSpanId = zolva::tracekit::TelemetrySpanId{1};
      span.name = s % 5 == 0 ? "gen_ai.inference" : "tool.call";
      span.startTime = start + s * 0.01;
      span.endTime = span.startTime + 0.2 + (s % 7) * 0.05;
      span.resource.attributes["service.name"] = TelemetryAttributeValue::makeString("Bench App");
      span.resource.attributes["device.name"] = TelemetryAttributeValue::makeString("Device " + std::to_string(t % 12));
      span.resource.attributes["os.version"] = TelemetryAttributeValue::makeString("15.1");
      auto& a = span.attributes;
      a["zolva.session.id"] = TelemetryAttributeValue::makeString("session-" + std::to_string(t % 25));
      a["gen_ai.request.model"] = TelemetryAttributeValue::makeString(kModels[s % 4]);
      a["gen_ai.operation.name"] = TelemetryAttributeValue::makeString(s % 5 == 0 ? "chat" : "execute_tool");
      a["gen_ai.tool.name"] = TelemetryAttributeValue::makeString("tool-" + std::to_string(s % 9));
      a["gen_ai.agent.name"] = TelemetryAttributeValue::makeString("agent-" + std::to_string(s % 3));
      if (s % 5 == 0) {
        // Inference spans report latencies and decode speed; tool spans do not.
        a["zolva.latency.ttft_ms"] = TelemetryAttributeValue::makeDouble(80 + s % 50);
        a["zolva.latency.e2e_ms"] = TelemetryAttributeValue::makeDouble(400 + (s * 37) % 900);
        a["zolva.stream.tokens_per_second"] = TelemetryAttributeValue::makeDouble(20 + s % 30);
      }
      a["zolva.hw.gpu_occupancy_pct"] = TelemetryAttributeValue::makeDouble((s % 100) / 100.0);
      a["zolva.hw.rss_mb"] = TelemetryAttributeValue::makeInt(800 + s % 400);
      a["zolva.exec.route.observed"] = TelemetryAttributeValue::makeString(s % 3 == 0 ? "ane" : "gpu");
      // Spans 0, 10, 20 and so on carry a state; "serious" first appears at span 20, so a trace
      // needs at least 21 spans to show it.
      if (s % 10 == 0) a["zolva.thermal.state"] = TelemetryAttributeValue::makeString(kThermal[(s / 10) % 4]);
      // The number runs on through all traces, so failures land at different places: with 20 spans
      // per trace, span 0 of trace 0 fails and the next is number 97, span 17 of trace 4.
      if ((t * spansPerTrace + s) % 97 == 0) {
        span.status = zolva::tracekit::TelemetryStatus::error("failed");
        a["otel.status.message"] = TelemetryAttributeValue::makeString("inference timeout");
      }
      for (int e = 0; e < eventsPerSpan; ++e) {
        TelemetrySpan::Event event;
        event.timestamp = span.startTime + e * 0.01;
        event.name = e % 4 == 0 ? "token" : "progress";
        event.attributes["zolva.stream.tokens_per_second"] = TelemetryAttributeValue::makeDouble(15 + e);
        if (e % 5 == 0) event.attributes["zolva.hw.rss_mb"] = TelemetryAttributeValue::makeInt(900 + e);
        span.events.push_back(std::move(event));
      }
      spans.push_back(std::move(span));
    }
    auto trace = zolva::tracekit::Trace::make(std::to_string(1'700'000'000'000LL + t) + "-bench", std::move(spans));
    // Trace::make can yield nothing; such a trace is left out, so the result may be shorter than
    // traceCount.
    if (trace) traces.push_back(std::move(*trace));
  }
  return traces;
}

}  // namespace skorvel::bench
