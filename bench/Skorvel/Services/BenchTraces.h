#pragma once

// Synthetic traces shaped like real exports: GenAI and runtime keys mixed with plain ones.

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel::bench {

using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

inline TelemetrySpan benchSpan(std::uint64_t traceIndex, std::uint64_t spanIndex, int attributeCount, int eventCount) {
  static const char* const realKeys[] = {
      "gen_ai.operation.name",       "gen_ai.request.model",        "gen_ai.usage.input_tokens",
      "gen_ai.usage.output_tokens",  "zolva.latency.ttft_ms",       "zolva.stream.tokens_per_second",
      "zolva.latency.e2e_ms",        "zolva.latency.decode_ms",     "zolva.latency.prompt_eval_ms",
      "zolva.hw.gpu_occupancy_pct",  "zolva.memory.model_footprint_mb", "zolva.cache.kv_usage_pct",
      "zolva.exec.route.observed",   "zolva.exec.route.requested",  "zolva.runtime",
      "gen_ai.tool.name",            "zolva.session.id",            "zolva.hw.rss_mb"};
  TelemetrySpan span;
  span.traceId = {0x1234, traceIndex + 1};
  span.spanId = {spanIndex + 1};
  if (spanIndex > 0) span.parentSpanId = zolva::tracekit::TelemetrySpanId{spanIndex};
  span.name = spanIndex % 7 == 0 ? "gen_ai.tool" : fmt::format("step.{}", spanIndex % 13);
  span.startTime = static_cast<double>(traceIndex) * 100 + static_cast<double>(spanIndex) * 0.01;
  span.endTime = span.startTime + 0.5;
  span.hasEnded = true;
  for (int a = 0; a < attributeCount; ++a) {
    const std::size_t realCount = sizeof(realKeys) / sizeof(realKeys[0]);
    if (static_cast<std::size_t>(a) < realCount) {
      const std::string key = realKeys[a];
      if (key == "gen_ai.operation.name") {
        span.attributes.emplace(key, TelemetryAttributeValue::makeString(spanIndex % 3 == 0 ? "chat" : "execute_tool"));
      } else if (key == "gen_ai.request.model" || key == "zolva.exec.route.observed" ||
                 key == "zolva.exec.route.requested" || key == "zolva.runtime" || key == "gen_ai.tool.name" ||
                 key == "zolva.session.id") {
        span.attributes.emplace(key, TelemetryAttributeValue::makeString(fmt::format("value-{}", spanIndex % 5)));
      } else {
        span.attributes.emplace(key, TelemetryAttributeValue::makeDouble(static_cast<double>(spanIndex % 97) + 0.5));
      }
    } else {
      span.attributes.emplace(fmt::format("app.custom.attribute_{}", a),
                              TelemetryAttributeValue::makeString("some payload text"));
    }
  }
  for (int e = 0; e < eventCount; ++e) {
    TelemetrySpan::Event event;
    event.timestamp = span.startTime + e * 0.001;
    event.name = e % 2 == 0 ? "zolva.token.lifecycle" : "zolva.hw.sample";
    event.attributes.emplace("zolva.token.index", TelemetryAttributeValue::makeInt(e));
    event.attributes.emplace("zolva.hw.gpu_occupancy_pct", TelemetryAttributeValue::makeDouble(0.4));
    span.events.push_back(std::move(event));
  }
  return span;
}

inline std::vector<Trace> benchTraces(int traceCount, int spansPerTrace, int attributeCount, int eventCount) {
  std::vector<Trace> traces;
  traces.reserve(static_cast<std::size_t>(traceCount));
  for (int t = 0; t < traceCount; ++t) {
    std::vector<TelemetrySpan> spans;
    spans.reserve(static_cast<std::size_t>(spansPerTrace));
    for (int s = 0; s < spansPerTrace; ++s) {
      spans.push_back(benchSpan(static_cast<std::uint64_t>(t), static_cast<std::uint64_t>(s), attributeCount, eventCount));
    }
    traces.push_back(*Trace::make(fmt::format("{}-bench", 1700000000000 + t), std::move(spans)));
  }
  return traces;
}

}  // namespace skorvel::bench
