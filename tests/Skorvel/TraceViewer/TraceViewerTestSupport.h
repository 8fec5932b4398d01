#pragma once
// Small span and trace builders for the trace viewer tests.
#include <string>
#include <utility>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel::test {

namespace tkv = zolva::tracekit;

struct SpanSpec {
  std::uint64_t id = 1;
  std::optional<std::uint64_t> parent;
  std::string name = "op";
  double start = 0, end = 1;
  bool error = false;
  std::vector<std::pair<std::string, tkv::TelemetryAttributeValue>> attributes;
};

inline tkv::TelemetrySpan makeSpan(const SpanSpec& s, std::uint64_t traceLo = 7) {
  tkv::TelemetrySpan span;
  span.traceId = {0x1234, traceLo};
  span.spanId = {s.id};
  if (s.parent) span.parentSpanId = tkv::TelemetrySpanId{*s.parent};
  span.name = s.name;
  span.startTime = s.start;
  span.endTime = s.end;
  span.hasEnded = true;
  span.status = s.error ? tkv::TelemetryStatus::error("failed") : tkv::TelemetryStatus::unset();
  for (const auto& [k, v] : s.attributes) span.attributes.insert_or_assign(k, v);
  return span;
}

inline tkv::Trace makeTrace(const std::vector<SpanSpec>& specs, std::string id = "700000000000-t", std::uint64_t traceLo = 7) {
  std::vector<tkv::TelemetrySpan> spans;
  for (const auto& s : specs) spans.push_back(makeSpan(s, traceLo));
  return *tkv::Trace::make(std::move(id), std::move(spans));
}

inline tkv::TelemetryAttributeValue str(std::string v) { return tkv::TelemetryAttributeValue::makeString(std::move(v)); }
inline tkv::TelemetryAttributeValue num(std::int64_t v) { return tkv::TelemetryAttributeValue::makeInt(v); }
inline tkv::TelemetryAttributeValue dbl(double v) { return tkv::TelemetryAttributeValue::makeDouble(v); }

// An agent run: `steps` steps, each one LLM call with tokens and a prompt plus `tools` tool calls.
inline tkv::Trace agentRun(int steps, int tools, std::string id = "700000000000-agent", std::uint64_t traceLo = 9) {
  std::vector<tkv::TelemetrySpan> spans;
  spans.reserve(size_t(steps) * size_t(tools + 2) + 1);
  std::uint64_t next = 1;
  const double total = double(steps);
  spans.push_back(makeSpan({.id = next++, .name = "agent.executor", .start = 0, .end = total}, traceLo));
  for (int si = 0; si < steps; ++si) {
    const double s = si;
    const std::uint64_t step = next++;
    spans.push_back(makeSpan({.id = step, .parent = 1, .name = "agent.step", .start = s, .end = s + 0.9}, traceLo));
    spans.push_back(makeSpan({.id = next++, .parent = step, .name = "ChatAnthropic", .start = s + 0.01, .end = s + 0.3,
                              .attributes = {{"gen_ai.request.model", str("claude-3-5-sonnet")},
                                             {"gen_ai.usage.input_tokens", num(1200 + si)},
                                             {"gen_ai.usage.output_tokens", num(300)},
                                             {"gen_ai.prompt.0.role", str("user")},
                                             {"gen_ai.prompt.0.content", str("Plan step " + std::to_string(si))}}},
                             traceLo));
    for (int t = 0; t < tools; ++t) {
      const double at = s + 0.3 + 0.6 * t / tools;
      spans.push_back(makeSpan({.id = next++, .parent = step, .name = "tool.call.search", .start = at, .end = at + 0.01,
                                .error = (t == 7 && si % 50 == 0), .attributes = {{"tool.name", str("search")}}},
                               traceLo));
    }
  }
  return *tkv::Trace::make(std::move(id), std::move(spans));
}

}  // namespace skorvel::test
